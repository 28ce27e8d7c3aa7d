// The parameter view against the simulated drive seeded from a shipped model database.
#include "shell/kovalin/ParaView.h"
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/SplitterControl.h"
#include "shell/controls/TipEdit.h"
#include "shell/controls/WebWnd.h"
#include "shell/controls/kovalin/MyListCtrl.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace kovalin;

// The cases share one simulated drive and the global settings. Ticks, set values, the chosen model
// and the scripted answers outlive a case, so a case that depends on them sets them first. Qt Test
// runs the slots in declared order.
class ParaViewTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;
    QString m_install;

    // A set is enough here because the auto read repeats its requests: the checks ask whether an
    // address was read, not how often.
    QSet<int> ReadAddresses() const
    {
        QSet<int> out;
        for (const auto& r : m_sim.Requests())
            if (r.frame.size() >= 6 && r.frame[1] == 0x03)
                out.insert((r.frame[2] << 8) | r.frame[3]);
        return out;
    }
    static CSysParam& sys() { return GetSysParam(); }
    // Taken from the loaded database, so the result changes with it.
    static int AddressOf(const QString& code)
    {
        CDBPARAMETER p;
        GetSysParam().GetParam(code, p);
        return p.m_nAddress;
    }

    // Prompt texts in the order they appeared; the cases check the first, the last or the count.
    QStringList m_prompts;
    QString m_saveAs;
    QString m_openPath;
    // Answers: Yes to the communication question unless told otherwise, No to every other question.
    int m_commAnswer = IDYES;
    // Whole prompt texts to answer with Yes; a partial match does not count.
    QStringList m_yesTo;

    void Prompts()
    {
        // The handler reads the answer members when a prompt arrives, so a case can change
        // m_commAnswer or a path between two commands without installing it again.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            // The communication question has a parameter code in its text, so it is recognised by
            // the first eight characters of string 6329. The other questions are compared whole
            // with m_yesTo.
            if (r.style & MB_YESNO)
                a.button = r.text.startsWith(LoadResString(6329).left(8)) ? m_commAnswer
                           : m_yesTo.contains(r.text)                     ? IDYES
                                                                          : IDNO;
            if (r.kind == platform::PromptRequest::SaveFile)
                a.path = m_saveAs;
            if (r.kind == platform::PromptRequest::OpenFile)
                a.path = m_openPath;
            return a;
        });
    }
    // A list, not a set, because the cases check the order and repetition of writes. Function 06
    // writes one register and 10 (hex) a block; a block counts by its start address, so bytes 05
    // 05 give 1285.
    QList<int> Written() const
    {
        QList<int> out;
        for (const auto& r : m_sim.Requests())
            if (r.frame.size() >= 6 && (r.frame[1] == 0x06 || r.frame[1] == 0x10))
                out.append((r.frame[2] << 8) | r.frame[3]);
        return out;
    }
    // The value is the raw register number, without the decimal point: 600 stands for 0.600 in
    // P1700. With known false the row keeps its value but counts as "--", as if never read.
    static void Set(const QString& code, std::int64_t value, bool ticked = true, bool known = true)
    {
        GetSysParam().m_ParamMap.Update(code, [&](CDBPARAMETER& r) {
            r.m_nCurValue = value;
            r.m_bChecked = ticked ? 1 : 0;
            r.m_bValueValid = known ? 1 : 0;
        });
    }
    // The ticks live in the shared parameter map, not in a view, so ticks left by an earlier case
    // would otherwise join the next write.
    static void UntickAll()
    {
        GetSysParam().m_ParamMap.ForEachMutable([](CDBPARAMETER& r) { r.m_bChecked = 0; });
    }
    // A view with the given rows, auto read off, every question scripted.
    std::unique_ptr<CParaView> CommandView(const QStringList& rows)
    {
        auto view = std::make_unique<CParaView>(GetSysParam());
        // Without this the background reads would mix with the command's own requests in the
        // drive's log.
        view->m_autoRead->setChecked(false);
        // Replaces the dialog that lists the rows about to be written, which would otherwise hold
        // up the command until someone closed it.
        view->m_confirmWriteList = [](const QList<CDBPARAMETER>&) { return true; };
        view->m_model->SetRows(rows);
        m_prompts.clear();
        // Cleared after the view is built, so the log and m_prompts hold nothing from its
        // construction. Faults set by an earlier case go as well.
        m_sim.ClearRequests();
        m_sim.ClearFaults();
        return view;
    }

    // The port to the simulated drive open (again, where a case closed it) and the link connected.
    bool OpenLink()
    {
        // The port is opened only if it is closed, so a case can call this without knowing what
        // ran before it. The connected flag is raised only once the port is open.
        CSysParam& settings = GetSysParam();
        if (!IsLinkOpen(&settings.m_ModbusOper) &&
            !settings.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY,
                                          TWOSTOPBITS))
            return false;
        settings.m_bConnected = TRUE;
        return true;
    }

private slots:
    void initTestCase()
    {
        // The program is pointed at a scratch copy of its data directories, so files written
        // beside them do not end up in the build output.
        m_install = testenv::ScratchDir("paraview");
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/RoruZiza", m_install + "/RoruZiza"));
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/Help", m_install + "/Help"));
        SetExeDirectory(m_install);
        platform::SetPromptHandler(
            [](const platform::PromptRequest& r) { return platform::DefaultAnswer(r); });
        // The later checks of status tips and of the range message compare with Chinese text.
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        SetLanguageTextFile(LanguageTextFileFor(m_install, LANG_CHINESE_SIMPLIFIED));
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = m_install + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620R.mdb";
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
        QVERIFY(sys.LoadGroups());
        QVERIFY(m_sim.Start());
        m_sim.SetLowWordFirst(true); // as the settings read 32-bit pairs
        // Both sides must use the same word order; otherwise the halves of a 32-bit value swap and
        // 0x00010002 arrives as 0x00020001.
        sys.m_bLowWordFirst = TRUE;
        // Seeded from the database the settings have just loaded, so the drive answers at the
        // addresses the view asks for. The lower bound catches a seed that found almost nothing.
        QVERIFY(m_sim.SeedFromModelDatabase((sys.m_strDatabaseDir + sys.m_strDatabase).toStdString()) > 250);
        m_sim.SeedStatusRegisters();
        // Comes after Start because the port path is taken from the running simulator.
        QVERIFY(OpenLink());
    }
    void cleanupTestCase()
    {
        // The flag goes down first, then the port closes, and the drive stops last, so nothing
        // still counts as connected when the other end disappears.
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
        SetExeDirectory(QString());
    }

    void autoReadFollowsTheRowsOnShow()
    {
        CParaView view(GetSysParam());
        view.resize(1400, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // An empty group number shows the rows of all groups, which gives a list much longer than
        // the window.
        view.SelectGroup(QString(), true);
        QVERIFY(view.m_model->rowCount() > 100);
        QVERIFY(view.IsRefreshRunning());
        const QString first = view.m_model->Rows().front();
        const QString last = view.m_model->Rows().back();
        m_sim.ClearRequests();
        QTRY_VERIFY_WITH_TIMEOUT(ReadAddresses().contains(AddressOf(first)), 3000);
        QVERIFY(!ReadAddresses().contains(AddressOf(last)));
        // The drive column shows "--" until a read has delivered a value.
        QTRY_VERIFY(view.m_model->index(0, ColDriveValue).data().toString() != "--");

        view.m_list->scrollToBottom();
        // Lets the view handle the scroll before the log is cleared.
        QCoreApplication::processEvents();
        m_sim.ClearRequests();
        QTRY_VERIFY_WITH_TIMEOUT(ReadAddresses().contains(AddressOf(last)), 3000);
        // Cleared a second time: a pass begun before the scroll may still have asked for the first
        // row, and the 700 ms below must hold requests for the new position only.
        m_sim.ClearRequests();
        QTest::qWait(700);
        QVERIFY(!ReadAddresses().contains(AddressOf(first)));

        // Off: no traffic from the view and every drive cell "--".
        view.m_autoRead->setChecked(false);
        // Checked without a retry: the worker has stopped by the time the box is unticked.
        QVERIFY(!view.IsRefreshRunning());
        m_sim.ClearRequests();
        QTest::qWait(700);
        QCOMPARE(m_sim.RequestCount(), size_t(0));
        // The top, a middle and the last row: cells out of sight have to be reset too.
        for (int row : {0, 100, view.m_model->rowCount() - 1})
            QCOMPARE(view.m_model->index(row, ColDriveValue).data().toString(), QString("--"));
        view.m_autoRead->setChecked(true);
        QVERIFY(view.IsRefreshRunning());
        view.close();
        QVERIFY(!view.IsRefreshRunning()); // the close stops the worker, not only the destructor
    }

    void levelTwoAsksForTheCode()
    {
        CParaView view(GetSysParam());
        int asked = 0;
        bool answer = false;
        // Stands in for the access question. It captures by reference, so changing answer below
        // changes the next reply.
        view.m_askFactoryAccess = [&] {
            ++asked;
            return answer;
        };
        const int groups = view.m_tree->topLevelItem(0)->childCount();
        view.m_level->setCurrentIndex(2);
        // Called directly, as changing the index in code does not raise the question: asked is 1
        // after both lines, not 2.
        view.OnLevelChanged(2);
        QCOMPARE(asked, 1);
        // A refusal puts the level box back to 0 and leaves the group tree as it was.
        QCOMPARE(view.m_level->currentIndex(), 0);
        QCOMPARE(view.m_tree->topLevelItem(0)->childCount(), groups);
        answer = true;
        view.m_level->setCurrentIndex(2);
        view.OnLevelChanged(2);
        QCOMPARE(view.m_nLevel, 2);
        QVERIFY(view.m_tree->topLevelItem(0)->childCount() >= groups);
        view.SelectGroup(QString(), false);
        const int all = view.m_model->rowCount();
        view.m_level->setCurrentIndex(0);
        view.OnLevelChanged(0);
        // The rows are filled again after the level change so that the two counts compare the same
        // selection at levels 2 and 0.
        view.SelectGroup(QString(), false);
        QVERIFY(view.m_model->rowCount() < all);
        // One question for the refusal and one for the grant; going back down to level 0 asks
        // nothing.
        QCOMPARE(asked, 2);
    }

    void linkControlsFollowTheStatus()
    {
        CParaView view(GetSysParam());
        // A new view starts with the control disabled even though the settings say connected; it
        // waits for EnableLinkControls.
        QVERIFY(!view.m_autoRead->isEnabled());
        view.EnableLinkControls(TRUE);
        QVERIFY(view.m_autoRead->isEnabled());
        view.EnableLinkControls(FALSE);
        QVERIFY(!view.m_autoRead->isEnabled());
    }

    void writeAsksAboutTheCommunicationParameter()
    {
        CSysParam& sys = GetSysParam();
        // The model decides which code counts as the communication parameter: P0A00 for this one.
        sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620R"); // RS-485
        Prompts();
        UntickAll();
        auto view = CommandView({"P0004", "P0A00", "P0505", "P0200", "P0A13"});
        Set("P0004", 1);
        Set("P0A00", 2);
        Set("P0505", 7);
        Set("P0200", 9); // read-only: never written
        // No drops that one row and clears its tick; the rest of the write goes on.
        m_commAnswer = IDNO;
        view->OnCommand(2010);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains("P0A00"));
        CDBPARAMETER r;
        sys.GetParam("P0A00", r);
        QCOMPARE(r.m_bChecked, 0);
        // The hex digits of a code give its address: P0505 is 0x0505 = 1285. P0A00 is missing
        // after the No, P0200 because it is read-only and P0A13 because it has no tick.
        QCOMPARE(Written(), (QList<int>{4, 1285}));
        QCOMPARE(m_sim.GetRegister(1285), std::optional<uint16_t>(7));
        // The answer is a member, so it is put back for the cases that follow.
        m_commAnswer = IDYES;

        // Another model asks about its own code; a pulse model about none.
        sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620E");
        QCOMPARE(view->CommunicationCode(), QString("P0A13"));
        sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620A");
        QCOMPARE(view->CommunicationCode(), QString());
        // Back to the model whose database is loaded.
        sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620R");
    }

    void writeRefusalsAndSkips()
    {
        Prompts();
        UntickAll();
        auto view = CommandView({"P0001", "P0004", "P0505"});
        Set("P0001", 1); // stop setting
        Set("P0004", 1);
        Set("P0505", 3, true, false);      // shown "--"
        m_sim.SetRegister(0x2028, 0x2000); // enabled
        view->OnCommand(2010);
        // P0001 may not change while the drive is enabled, and that refuses the whole command:
        // P0004 is not written either.
        QVERIFY(Written().isEmpty());
        // Two messages in order: first the count of rows without a known value, then the refusal.
        QVERIFY(m_prompts.back() == LoadResString(6330));
        QVERIFY(m_prompts.front().contains("1")); // one row without a known value
        m_sim.SetAddressException(0x2028, 4);     // a state that cannot be read does not refuse
        m_prompts.clear();
        view->OnCommand(2010);
        // P0505 is still missing: its value is unknown whatever the drive's state.
        QCOMPARE(Written(), (QList<int>{1, 4}));
        m_sim.ClearFaults();
        m_sim.SetRegister(0x2028, 0);
        // With no rows on show the command ends in a message of its own.
        view->m_model->SetRows({});
        view->OnCommand(2010);
        QCOMPARE(m_prompts.back(), LoadResString(6332));
    }

    void factoryRowsNeedThePassword()
    {
        Prompts();
        UntickAll();
        CSysParam& sys = GetSysParam();
        sys.m_bDriveFactoryAccess = FALSE;
        sys.m_Access.m_strFactoryPassword = "4660";
        auto view = CommandView({"P1700", "P0004"});
        Set("P1700", 600); // within [0.500, 1.500]
        Set("P0004", 2);
        bool answer = true;
        // Captured by reference, so the second write below can be refused without a new hook.
        view->m_askFactoryPassword = [&] { return answer; };
        view->OnCommand(2010);
        // The code goes to 0x0500 ahead of the factory row P1700 (0x1700 = 5888), since that row
        // needs the access it gives.
        QCOMPARE(Written(), (QList<int>{0x0500, 5888, 4})); // the code first, then the rows in order
        QCOMPARE(m_sim.GetRegister(0x0500).has_value(), true);
        m_sim.ClearRequests();
        answer = false;
        view->OnCommand(2010);
        // The first write did not leave access open: the password is asked for again, and a
        // refusal drops P1700 but still writes P0004.
        QCOMPARE(Written(), (QList<int>{4}));

        // Reading without access leaves the factory rows alone.
        m_sim.ClearRequests();
        m_sim.SetRegister(5888, 66);
        view->OnCommand(2011);
        QSet<int> reads;
        for (const auto& r : m_sim.Requests())
            if (r.frame[1] == 0x03)
                reads.insert((r.frame[2] << 8) | r.frame[3]);
        QVERIFY(reads.contains(4) && !reads.contains(5888));
    }

    // Without scripted questions the view asks through its own dialogs: the factory password
    // first, then the list about to be written; answering both with Cancel writes nothing.
    void writeAsksThroughItsOwnDialogs()
    {
        Prompts();
        UntickAll();
        CSysParam& sys = GetSysParam();
        sys.m_bDriveFactoryAccess = FALSE;
        sys.m_Access.m_strFactoryPassword = "4660";
        // Built directly, because CommandView would replace the list dialog this case needs to
        // see.
        auto view = std::make_unique<CParaView>(GetSysParam());
        view->m_autoRead->setChecked(false);
        view->m_model->SetRows({"P1700", "P0004"});
        Set("P1700", 600); // within [0.500, 1.500]
        Set("P0004", 2);
        m_sim.ClearRequests();
        QStringList shown;
        // Stays at -1 if no dialog with the list appears, which tells that apart from an empty
        // list.
        int listRows = -1;
        QTimer closer;
        // OnCommand blocks while a modal dialog is open, but the dialog's event loop still runs
        // timers. Each tick therefore notes the open dialog and rejects it, which lets the command
        // go on.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown.append(dialog->objectName());
            if (auto* list = dialog->findChild<QListWidget*>(QStringLiteral("1088")))
                listRows = list->count();
            dialog->reject();
        });
        closer.start(20);
        view->OnCommand(2010);
        closer.stop();
        // The password dialog comes first, then the list. Each name appears once, as a rejected
        // dialog is gone before the next tick.
        QCOMPARE(shown, (QStringList{QStringLiteral("6103"), QStringLiteral("164")}));
        QCOMPARE(listRows, 1); // the factory row left out once the password was refused
        QVERIFY(Written().isEmpty());
    }

    void readAllAndSaveGivesTheDrivesValues()
    {
        Prompts();
        UntickAll();
        const QString dir = testenv::ScratchDir("paraview_recipe");
        m_saveAs = dir + "/all.txt";
        // One row on show, yet the file below also holds P0505: this command goes beyond the rows
        // of the view.
        auto view = CommandView({"P0004"});
        m_sim.SetRegister(4, 2);
        // Raw 33 with one decimal is saved as 3.3.
        m_sim.SetRegister(1285, 33);
        view->OnCommand(6699);
        QFile file(m_saveAs);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("KV620R.mdb\r\nProductVersion "));
        QVERIFY(text.contains("\r\nP0004 2\r\n"));
        QVERIFY(text.contains("\r\nP0505 3.3\r\n")); // one decimal
        QVERIFY(!text.contains("P0500 "));
        QCOMPARE(m_prompts.back(), LoadResString(6334));
        // The folder of the chosen file is kept in the settings.
        QCOMPARE(sys().m_strRecipeFolder, dir);

        // The reset puts the factory values into the set column only.
        Set("P0004", 2);
        // Cleared so that the empty write list below speaks for the reset alone.
        m_sim.ClearRequests();
        view->OnCommand(6698);
        CDBPARAMETER r;
        sys().GetParam("P0004", r);
        QCOMPARE(r.m_nCurValue, r.m_nDefault);
        QVERIFY(Written().isEmpty());
    }

    // A value shown "--" (never read, or its read failed) is left out of every recipe and named.
    void unreadValuesAreNotSaved()
    {
        Prompts();
        UntickAll();
        const QString dir = testenv::ScratchDir("paraview_unread");
        auto view = CommandView({"P0004", "P0505"});
        QTimer closer; // the read dialog stays open on a failure
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(20);
        const auto fileText = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        // Read and save the ticked rows: the read of P0505 fails.
        Set("P0004", 1);
        Set("P0505", 7, true, false);
        // The drive holds 2 while the set value is 1, so a 2 in the file proves that the value was
        // read and not taken from the set column.
        m_sim.SetRegister(4, 2);
        // An exception reply at P0505's address makes just that read fail.
        m_sim.SetAddressException(1285, 4);
        m_saveAs = dir + "/read.txt";
        view->OnCommand(6702);
        QByteArray text = fileText(m_saveAs);
        QVERIFY(text.contains("\r\nP0004 2\r\n"));
        QVERIFY(!text.contains("P0505"));
        // The success text comes first and the codes left out follow it, hence startsWith and not
        // a full comparison.
        QVERIFY(m_prompts.back().startsWith(LoadResString(6334)));
        QVERIFY(m_prompts.back().contains("P0505"));
        m_sim.ClearFaults();

        // A page recipe with a "--" row.
        m_prompts.clear();
        m_saveAs = dir + "/page.txt";
        view->OnCommand(2017);
        text = fileText(m_saveAs);
        QVERIFY(text.contains("\r\nP0004 2\r\n"));
        // The fault is already cleared, yet P0505 is still left out: saving the page does not read
        // the row again.
        QVERIFY(!text.contains("P0505"));
        QVERIFY(m_prompts.back().contains("P0505"));

        // Nothing known: no file, and no success reported.
        Set("P0004", 1, false);
        m_prompts.clear();
        m_saveAs = dir + "/none.txt";
        view->OnCommand(2017);
        closer.stop();
        // Not even a file with the header alone is left behind.
        QVERIFY(!QFile::exists(m_saveAs));
        QVERIFY(!m_prompts.contains(LoadResString(6334)));
        QVERIFY(m_prompts.back().contains("P0505"));
    }

    // An opened recipe: a file that gives nothing, or a value its register cannot hold, changes
    // nothing; a value beyond its parameter's limits is not written.
    void openedRecipesAreChecked()
    {
        Prompts();
        UntickAll();
        const QString dir = testenv::ScratchDir("paraview_open");
        // A complete header, so a file built from it can fail only through what follows it, or
        // through nothing following it.
        const QByteArray header =
            "KV620R.mdb\r\nProductVersion 1\r\nNostandardVersion 0\r\nRecipeVersion 1.0\r\n";
        // The file closes when the lambda returns, so its bytes are on disk before a command opens
        // it.
        const auto write = [&dir](const QString& name, const QByteArray& bytes) {
            QFile f(dir + "/" + name);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            return f.fileName();
        };
        auto view = CommandView({"P0004", "P0A13"});
        // A known starting point: value 1 and no tick, so a partly applied recipe would show.
        Set("P0004", 1, false);
        Set("P0A13", 60, false);
        // A refused recipe must also leave the level alone, so the level is moved away from 0
        // first.
        view->m_level->setCurrentIndex(1);
        view->OnLevelChanged(1);
        const QString utf16 = QString::fromLatin1(header + "P0004 2\r\n");
        // The same text as UTF-16, two bytes per character; the FF FE put before it below is the
        // little-endian byte order mark.
        const QByteArray wide(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
        // Three files to refuse: a header with no values, UTF-16 text, and 70000, which is more
        // than the 65535 a 16-bit register holds.
        for (const QByteArray& bytes : {header, QByteArray("\xFF\xFE") + wide, header + "P0004 70000\r\n"}) {
            m_prompts.clear();
            m_openPath = write("bad.txt", bytes);
            view->OnCommand(2016);
            QCOMPARE(m_prompts.size(), 2); // the open dialog, then the message
            QVERIFY(m_prompts[1].contains("bad.txt"));
            QCOMPARE(view->m_level->currentIndex(), 1);
            CDBPARAMETER r;
            sys().GetParam("P0004", r);
            QCOMPARE(r.m_nCurValue, 1);
            QCOMPARE(r.m_bChecked, 0);
        }

        // 5 fits P0004's register but not its range [0, 2]: only P0A13 reaches the drive.
        m_openPath = write("good.txt", header + "P0004 5\r\nP0A13 5.0\r\n");
        view->OnCommand(2016);
        // Cleared after the file is opened, so the range message checked below comes from the
        // write.
        m_prompts.clear();
        view->OnCommand(2010);
        // The log was last cleared in CommandView, so this also shows that opening the recipe
        // wrote nothing by itself.
        QCOMPARE(Written(), (QList<int>{2573}));
        // The file's 5.0 becomes raw 50, one decimal; the 60 set earlier would show if the file
        // had not been applied.
        QCOMPARE(m_sim.GetRegister(2573), std::optional<uint16_t>(50));
        QVERIFY(m_prompts.contains(QString::fromUtf8("P0004 超出设定范围[0, 2]")));
    }

    void compareSearchAndHistory()
    {
        Prompts();
        CSysParam& settings = sys();
        auto view = CommandView({});
        view->SelectGroup(QString(), false);
        settings.m_bConnected = FALSE;
        view->OnCommand(32881);
        // Comparing needs the drive's values, so without a link the command ends in a message.
        QCOMPARE(m_prompts.back(), LoadResString(6336));
        QMenu* menu = nullptr;
        // The hook gets the finished menu, so its items can be checked. Writing (2010) needs the
        // link and is disabled; ticking the rows (2014) does not.
        view->m_contextMenuHook = [&](QMenu* m) {
            QCOMPARE(m->findChild<QAction*>("2010")->isEnabled(), false);
            QCOMPARE(m->findChild<QAction*>("2014")->isEnabled(), true);
            menu = m;
        };
        view->ShowContextMenu(QPoint(5, 5));
        // Shows that the hook ran to its end. A failed check inside the lambda returns from the
        // lambda alone and leaves menu null.
        QVERIFY(menu);
        settings.m_bConnected = TRUE;
        view->OnCommand(32881);
        // One command has to move four things together: the filter, the button's text, the ticked
        // menu entry and the active flag.
        QCOMPARE(view->m_nFilterMode, int(FilterDriveDiffersFromSet));
        QCOMPARE(view->m_compare->text(), LoadResString(6338));
        QVERIFY(view->CompareAction(32881)->isChecked());
        QVERIFY(view->m_bCompareActive);
        view->OnCompareMenu(0);
        QCOMPARE(view->m_nFilterMode, int(FilterAll));
        QVERIFY(!view->m_bCompareActive);

        // Typed in lower case on purpose: the search ignores case and accepts a match in the code
        // or in the name.
        view->m_search->setText("p05");
        view->OnCommand(6701);
        QVERIFY(!view->m_model->Rows().isEmpty());
        for (const QString& code : view->m_model->Rows())
            QVERIFY(code.startsWith("P05") ||
                    view->m_model->index(view->m_model->Rows().indexOf(code), ColName)
                        .data()
                        .toString()
                        .contains("p05", Qt::CaseInsensitive));
        // An empty search gives the full list back and returns the tree to its root.
        view->m_search->setText("");
        view->OnCommand(6701);
        QVERIFY(view->m_model->rowCount() > 100);
        QCOMPARE(view->m_tree->currentItem(), view->m_tree->topLevelItem(0));

        // The second argument puts the choice into the history. After 00 and 01, command 32885
        // steps back to 00 and 32887 forward to 01.
        view->SelectGroup("00", true);
        view->SelectGroup("01", true);
        view->OnCommand(32885);
        QCOMPARE(view->m_strGroupNo, QString("00"));
        view->OnCommand(32887);
        QCOMPARE(view->m_strGroupNo, QString("01"));
        view->OnCommand(2014);
        for (const QString& code : view->m_model->Rows()) {
            CDBPARAMETER r;
            settings.GetParam(code, r);
            QCOMPARE(r.m_bChecked, 1);
        }
        view->OnCommand(2015);
        // Clears ticks beyond the rows on show too, as the map is shared with the next cases.
        UntickAll();
    }

    // Dragged, each bar stops where the panes beside it stay usable; the panes follow it with no
    // gap, and keep the new sizes when the view lays out again.
    void splittersMoveWithinTheirRangesAndKeepTheSizes()
    {
        auto view = CommandView({});
        view->resize(1400, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        CSplitterControl* bars[] = {view->m_splitV, view->m_splitH};
        // Presses at the bar's centre and moves along its free axis: a positive distance goes
        // right for the vertical bar and down for the other.
        const auto drag = [&](CSplitterControl* bar, int by) {
            const QPoint c = bar->rect().center();
            const QPoint to =
                bar->m_nType == CSplitterControl::SPS_VERTICAL ? c + QPoint(by, 0) : c + QPoint(0, by);
            QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, c);
            QTest::mouseMove(bar, to);
            QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
        };
        // QRect::right() and bottom() name the last pixel inside, so neighbours touch when one
        // starts at that value plus 1: a tree over pixels 0 to 199 has its bar at 200.
        const auto panesJoin = [&] {
            const QRect tree = view->m_tree->geometry(), list = view->m_list->geometry(),
                        help = view->m_help->geometry();
            return view->m_splitV->geometry().left() == tree.right() + 1 &&
                   list.left() == view->m_splitV->geometry().right() + 1 && help.left() == list.left() &&
                   view->m_splitH->geometry().top() == list.bottom() + 1 &&
                   help.top() == view->m_splitH->geometry().bottom() + 1;
        };
        // Measured after the window is exposed, when the layout has given the panes their sizes.
        const int tree = view->m_tree->width(), list = view->m_list->height();
        drag(bars[0], 120);
        drag(bars[1], -150);
        QCOMPARE(view->m_tree->width(), tree + 120);
        QCOMPARE(view->m_list->height(), list - 150);
        QVERIFY(panesJoin());
        // One pixel more each way is enough to lay the view out again; the dragged sizes have to
        // survive it.
        view->resize(1401, 801);
        QCoreApplication::processEvents();
        QCOMPARE(view->m_tree->width(), tree + 120);
        QCOMPARE(view->m_list->height(), list - 150);
        // Far past either end: the bar stops at the edge of its range.
        drag(bars[0], -2000);
        QCOMPARE(view->m_tree->width(), CParaView::kMinTreeWidth);
        drag(bars[1], -2000);
        QCOMPARE(view->m_list->height(), CParaView::kMinListHeight);
        // Dragged down, the same bar is limited by the help pane below it, not by the list.
        drag(bars[1], 4000);
        QCOMPARE(view->m_help->height(), CParaView::kMinHelpHeight);
        QVERIFY(panesJoin());
    }

    // The keyboard moves through the tree as the mouse does: the Down key shows the next group.
    void keyboardSelectsTheGroup()
    {
        auto view = CommandView({});
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->SelectGroup("00", true);
        view->m_tree->setFocus();
        // A real key event, so the selection passes through the tree's own handling and not
        // through SelectGroup.
        QTest::keyClick(view->m_tree, Qt::Key_Down);
        QCOMPARE(view->m_strGroupNo, QString("01"));
        QVERIFY(!view->m_model->Rows().isEmpty());
        for (const QString& code : view->m_model->Rows())
            QVERIFY2(code.startsWith("P01"), qPrintable(code));
        QCOMPARE(view->m_tree->currentItem()->font(0).bold(), true);
        // Only the mouse's choices go into the history.
        view->SelectGroup("02", true);
        // The history holds 00 and 02, because the keys' moves to 01 are not recorded. Back
        // therefore leads from 02 to 00; with the keys recorded it would lead to 02.
        QTest::keyClick(view->m_tree, Qt::Key_Up);
        QCOMPARE(view->m_strGroupNo, QString("01"));
        view->OnCommand(32885);
        QCOMPARE(view->m_strGroupNo, QString("00"));
    }

    // Status-bar prompts: the tool bar's commands by their keys, the frame's default prompt (the
    // command's own text) for the commands without one, and the context menu's items.
    void promptsOfTheToolBarAndTheContextMenu()
    {
        // Declared before paraFrame so that it is destroyed after it. The other way round, the
        // parent would delete a child that lives on the stack.
        QWidget frame;
        CParaFrame paraFrame(GetSysParam(), nullptr, &frame);
        // The actions carry their command number as object name.
        const auto tip = [&](int id) {
            return paraFrame.ToolBar()->findChild<QAction*>(QString::number(id))->statusTip();
        };
        QCOMPARE(tip(2013), QString::fromUtf8("编辑自定义功能码组"));
        QCOMPARE(tip(32820), QString::fromUtf8("与配方文件比较参数"));
        QCOMPARE(tip(2012), QString::fromUtf8("配方对比"));
        QCOMPARE(tip(2018), QString::fromUtf8("显示全部"));
        QCOMPARE(tip(32853), QString::fromUtf8("打开数据库"));
        auto view = CommandView({});
        QStringList prompts;
        view->m_contextMenuHook = [&](QMenu* m) {
            for (QAction* a : m->actions())
                if (!a->isSeparator())
                    prompts << a->objectName() + '=' + a->statusTip();
        };
        view->ShowContextMenu(QPoint(5, 5));
        // Compared as one list, so the order of the menu's items is fixed along with their texts.
        QCOMPARE(prompts,
                 (QStringList{QString::fromUtf8("2014=选择本组全部参数"),
                              QString::fromUtf8("2015=取消本组全部参数的选择"),
                              QString::fromUtf8("2011=从驱动器读取选中的参数"),
                              QString::fromUtf8("2010=把选中的参数写入驱动器"),
                              QString::fromUtf8("2016=打开配方文件"), QString::fromUtf8("2017=保存配方文件"),
                              QString::fromUtf8("2024=保存已修改参数")}));
    }

    void motorRowsGoToEeprom()
    {
        Prompts();
        UntickAll();
        // Yes to the offer to save to EEPROM and to the restart that follows a good save.
        m_yesTo = {LoadResString(6331), LoadResString(35321)};
        auto view = CommandView({"P0101"});
        Set("P0101", 230);
        m_sim.SetRegister(0x2028, 0);
        // Outcome 0 means the save succeeded. It arrives after 150 ms, so the command has to wait
        // for it before it can offer the restart.
        m_sim.SetSaveOutcome(std::optional<uint16_t>(0), std::chrono::milliseconds(150));
        view->OnCommand(2010);
        // P0101 (0x0101 = 257) first, then the save at 0x2006 and the restart at 0x2004.
        QCOMPARE(Written(), (QList<int>{257, 0x2006, 0x2004}));
        // The save ends failed: no restart is offered.
        m_sim.ClearRequests();
        m_sim.SetSaveOutcome(std::optional<uint16_t>(3), std::chrono::milliseconds(100));
        view->OnCommand(2010);
        QCOMPARE(Written(), (QList<int>{257, 0x2006}));
        // A linear motor never asks.
        m_prompts.clear();
        m_sim.ClearRequests();
        sys().m_bLinearMotor = TRUE;
        view->OnCommand(2010);
        // Put back before the checks, because a failed check leaves the case at once and the flag
        // is shared.
        sys().m_bLinearMotor = FALSE;
        QCOMPARE(Written(), (QList<int>{257}));
        QVERIFY(!m_prompts.contains(LoadResString(6331)));
        // The scripted answers and the drive's save outcome are shared too, so both are reset.
        m_yesTo.clear();
        m_sim.SetSaveOutcome(std::optional<uint16_t>(0), std::chrono::milliseconds(300));
    }

    void databaseSwitchLeavesNoReaderAlive()
    {
        CSysParam& settings = GetSysParam();
        settings.m_pDeviceModel = settings.m_Catalogue.FindModelByName("KV620R");
        QVERIFY(settings.m_pDeviceModel);
        const QString chosen = settings.m_strDatabaseDir + "/KV620A.mdb";
        // The path is captured by value: this handler stays installed after the case returns.
        platform::SetPromptHandler([chosen](const platform::PromptRequest& r) {
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::OpenFile)
                a.path = chosen;
            return a;
        });
        QList<int> aliveAtOpen;
        CMainFrameRegistry windows;
        windows.SetChildFactory(ChildKind::Parameter, [&](CMainFrame* frame) -> QWidget* {
            // Counted before the new frame is built, so a reader from the old view could not hide
            // behind the new one.
            aliveAtOpen.append(CParaView::LiveWorkers());
            return new CParaFrame(GetSysParam(), frame, frame);
        });
        {
            CMainFrame frame(settings, nullptr, windows);
            frame.resize(1400, 900);
            frame.show();
            frame.UpdateCommandStates();
            frame.RunCommand(ID_PARA_VIEW);
            QVERIFY(frame.ChildFrame(ChildKind::Parameter));
            // Compared without a retry: the reader exists by the time the command returns.
            QCOMPARE(CParaView::LiveWorkers(), 1);
            QTest::qWait(600);
            const QString shot =
                QDir(testenv::BinDir() + "/..").absoluteFilePath("kovalin-parameter-view.png");
            QVERIFY(frame.grab().save(shot, "PNG"));
            frame.RunCommand(ID_PARA_DISCONN_VIEW);
            QCOMPARE(settings.m_strDatabase, QString("KV620A.mdb"));
            // Two entries, because the database switch opens the view again; both are zero, so the
            // old reader had ended before the second view was built.
            QCOMPARE(aliveAtOpen, (QList<int>{0, 0}));
        }
        QCOMPARE(CParaView::LiveWorkers(), 0);
    }

    void pulledAdapterDisablesTheLinkControls()
    {
        // Its own connection state: earlier cases close the link and choose the model.
        CSysParam& settings = sys();
        settings.m_pDeviceModel = settings.m_Catalogue.FindModelByName("KV620R");
        QVERIFY(settings.m_pDeviceModel);
        QVERIFY(OpenLink());
        CMainFrameRegistry windows;
        windows.SetChildFactory(ChildKind::Parameter, [](CMainFrame* frame) -> QWidget* {
            return new CParaFrame(GetSysParam(), frame, frame);
        });
        CMainFrame frame(settings, nullptr, windows);
        frame.m_bReconnectAllowed = false; // no search of the machine's ports
        frame.show();
        frame.UpdateCommandStates();
        frame.RunCommand(ID_PARA_VIEW);
        QVERIFY(frame.ChildFrame(ChildKind::Parameter));
        // The child window is a CParaFrame; the view is searched for inside it.
        auto* view = frame.ChildFrame(ChildKind::Parameter)->findChild<CParaView*>();
        QVERIFY(view);
        frame.StartStatusPoll();
        // The view starts with these controls disabled, so they must be seen enabled first.
        // Otherwise the check after the drive stops would pass without testing anything.
        QTRY_VERIFY_WITH_TIMEOUT(view->m_autoRead->isEnabled(), 10000); // a loaded machine polls slowly
        QVERIFY(view->m_buttons.value(6697)->isEnabled());
        m_sim.Stop(); // the adapter is pulled
        // Nothing here calls the view directly: the status poll has to notice the silent drive and
        // disable the controls.
        QTRY_VERIFY_WITH_TIMEOUT(!view->m_autoRead->isEnabled(), 10000);
        for (int id : {6696, 6697, 6699, 6702})
            QVERIFY(!view->m_buttons.value(id)->isEnabled());
        // Stopped while the frame is still whole, before its destructor runs.
        frame.StopStatusPoll();
    }
};

// The test class is declared in this .cpp, so the moc file below has to be included by hand.
QTEST_MAIN(ParaViewTest)
#include "ParaViewTest.moc"
