#include "setup/kovalin/BackAndRestoryChildDlg.h"

#include "link/kovalin/Thread.h"
#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>

namespace kovalin {

namespace {

// "n parameters ... : codes" after the page's own message, when anything went wrong.
QString WithCodes(QString text, const QStringList& codes, const char* zh, const char* en)
{
    if (!codes.isEmpty())
        text += QLatin1Char('\n') + FormatText(Tr(zh, en), {QString::number(codes.size()), codes.join(", ")});
    return text;
}

} // namespace

CBackAndRestoryChildDlg::CBackAndRestoryChildDlg(CSysParam& settings, CInterfaceModbusRtu* link,
                                                 QWidget* parent)
    : TCard(parent), platform::MessageReceiver(this), m_settings(settings),
      m_link(link ? link : &settings.m_ModbusOper)
{
}

CBackAndRestoryChildDlg::~CBackAndRestoryChildDlg()
{
    DestroyWindow();
    DetachReceiver();
}

BOOL CBackAndRestoryChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    auto* group = new QGroupBox(Tr("参数备份与恢复", "Backup&Restore"), this);
    group->setGeometry(10, 10, 520, 190);
    m_backup = new QPushButton(Tr("备份驱动器至文件", "Backup to local file"), this);
    SetDlgCtrlID(m_backup, IDC_BACKUP);
    m_backup->setGeometry(30, 40, 220, 44);
    m_restore = new QPushButton(Tr("从文件恢复至驱动器", "Load file to Drive"), this);
    SetDlgCtrlID(m_restore, IDC_RESTORE);
    m_restore->setGeometry(290, 40, 220, 44);
    for (QPushButton* b : {m_backup, m_restore})
        b->setAutoDefault(false);
    // the English template has no such box: an English page backs the motor groups up never
    if (GetUILanguage() == LANG_CHINESE_SIMPLIFIED) {
        m_withMotor = new QCheckBox(QString::fromUtf8("同时备份电机参数【P00组与P01组】"), this);
        SetDlgCtrlID(m_withMotor, IDC_WITH_MOTOR);
        m_withMotor->setGeometry(30, 100, 460, 24);
    }
    m_progress = new QProgressBar(this);
    SetDlgCtrlID(m_progress, IDC_PROGRESS);
    m_progress->setGeometry(30, 140, 480, 22);
    m_progress->setValue(0);
    connect(m_backup, &QPushButton::clicked, this, [this] { OnBackupClicked(); });
    connect(m_restore, &QPushButton::clicked, this, [this] { OnRestoreClicked(); });
    setGeometry(0, 0, 560, 220);
    return TRUE;
}

void CBackAndRestoryChildDlg::OnDestroy()
{
    // the worker only posts to the page, so waiting for it here cannot block against it
    m_stop = true;
    m_worker.reset();
    m_bRunning = false;
}

BackupContext CBackAndRestoryChildDlg::MakeContext() const
{
    BackupContext c;
    c.link = m_link;
    c.codes = &m_settings;
    c.params = m_settings.m_arrParams.Snapshot();
    c.database = m_settings.m_strDatabase;
    c.commType = m_settings.m_pDeviceModel ? m_settings.m_pDeviceModel->m_nCommType : COMM_TYPE_UNKNOWN;
    c.inputs = m_settings.m_arrDIs;
    c.accessCode = m_settings.m_Access.m_strFactoryPassword;
    return c;
}

void CBackAndRestoryChildDlg::OnBackupClicked()
{
    if (m_bRunning)
        return; // one transfer at a time
    if (!m_settings.m_bConnected.load()) {
        platform::MessageBox(this, QString::fromUtf8("设备未连接"));
        return;
    }
    const QString name = DefaultRecipeName(m_settings.m_strDatabase, QDateTime::currentDateTime());
    const QString initial = QDir(m_settings.m_strRecipeFolder).filePath(name + QStringLiteral(".txt"));
    const QString path = platform::GetSaveFileName(this, QString(), RecipeFileFilter(), initial);
    if (path.isEmpty()) {
        m_progress->setValue(0);
        return;
    }
    m_strPath = path;
    m_context = MakeContext();
    WriteConfiguredAccessCode(m_link, m_context.accessCode, "parameter backup");
    StartWorker(1);
}

void CBackAndRestoryChildDlg::OnRestoreClicked()
{
    if (m_bRunning)
        return;
    if (!m_settings.m_bConnected.load()) {
        platform::MessageBox(this, QString::fromUtf8("设备未连接"));
        return;
    }
    const QString path =
        platform::GetOpenFileName(this, QString(), RecipeFileFilter(), m_settings.m_strRecipeFolder);
    if (path.isEmpty()) {
        m_progress->setValue(0);
        return;
    }
    // the whole file is checked before anything reaches the drive
    QFile file(path);
    QByteArray bytes;
    QString error;
    QList<RecipeValue> values;
    if (!file.open(QIODevice::ReadOnly) ||
        !ReadRecipeBytes(file, QFileInfo(path).fileName(), &bytes, &error) ||
        !ParseRestoreFile(bytes, QFileInfo(path).fileName(), m_settings.m_ParamMap, &values, &error)) {
        if (error.isEmpty())
            error = QStringLiteral("%1: %2").arg(path, file.errorString());
        platform::MessageBox(this, error, QString(), MB_OK | MB_ICONWARNING);
        m_progress->setValue(0);
        return;
    }
    m_context = MakeContext();
    // the bus address of the drive's network only on the user's word
    const QString bus = BusAddressCode(m_context.commType);
    QList<RecipeValue> kept;
    for (const RecipeValue& v : values) {
        if (!bus.isEmpty() && v.code.compare(bus, Qt::CaseInsensitive) == 0) {
            CDBPARAMETER record;
            m_settings.GetParam(v.code, record);
            const QString question = FormatText(LoadResString(6329), {v.code, record.m_strName});
            if (platform::MessageBox(this, question, QString(), MB_YESNO | MB_ICONWARNING) != IDYES)
                continue;
        }
        kept.append(v);
    }
    m_values = kept;
    m_list.clear();
    for (const RecipeValue& v : m_values) {
        CDBPARAMETER record;
        m_settings.GetParam(v.code, record);
        m_list.append({v.code, record.RawToValue(v.raw)});
    }
    WriteConfiguredAccessCode(m_link, m_context.accessCode, "parameter restore");
    StartWorker(0);
}

void CBackAndRestoryChildDlg::StartWorker(int mode)
{
    m_stop = false;
    m_worker.reset();
    m_nMode = mode;
    m_bRunning = true;
    m_backup->setEnabled(false);
    m_restore->setEnabled(false);
    const bool withMotor = m_withMotor && m_withMotor->isChecked();
    const platform::HWND self = GetSafeHwnd();
    const BackupProgress progress = [self](int position, int count) {
        platform::PostMessage(self, WM_TRANSFER_PROGRESS, static_cast<WPARAM>(position),
                              static_cast<LPARAM>(count));
    };
    m_worker = std::make_unique<CThread>();
    m_worker->SetCustomData(this);
    m_worker->StartThread(
        [this, self, mode, withMotor, progress](void*) -> DWORD {
            if (mode == 1)
                m_backupResult = ReadAllParameters(m_context, withMotor, m_stop, progress);
            else
                m_restoreResult = WriteAllParameters(m_context, m_values, m_stop, progress);
            platform::PostMessage(self, WM_TRANSFER_END);
            return 0;
        },
        0, this);
}

LRESULT CBackAndRestoryChildDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TRANSFER_PROGRESS && m_bRunning) {
        m_progress->setRange(0, static_cast<int>(lParam));
        m_progress->setValue(static_cast<int>(wParam));
    } else if (msg == WM_TRANSFER_END && m_bRunning) {
        Finish();
    }
    return 0;
}

void CBackAndRestoryChildDlg::Finish()
{
    m_worker.reset(); // it has posted its end: joined at once, its results ours
    m_bRunning = false;
    m_backup->setEnabled(true);
    m_restore->setEnabled(true);
    if (m_nMode == 1) {
        m_list = m_backupResult.values;
        QString error;
        if (!WriteRecipeFile(m_strPath, BuildBackupText(m_context, m_backupResult), &error)) {
            platform::MessageBox(this, error, QString(), MB_OK | MB_ICONWARNING);
        } else {
            m_settings.m_strRecipeFolder = QFileInfo(m_strPath).absolutePath() + QLatin1Char('/');
            platform::MessageBox(
                this, WithCodes(LoadResString(6334), m_backupResult.unread, "%s个参数读取失败，未备份：%s",
                                "%s parameters could not be read and are not in the file: %s"));
        }
    } else {
        platform::MessageBox(this,
                             WithCodes(LoadResString(6343), m_restoreResult.failed, "%s个参数写入失败：%s",
                                       "%s parameters could not be written: %s"));
    }
    m_progress->setValue(0);
}

} // namespace kovalin
