// The commands of the parameter view: transfers of the ticked rows, recipes, reset, comparison,
// search, history and the database switch.
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/Recipe.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/TipEdit.h"
#include "shell/controls/kovalin/MyListCtrl.h"
#include "shell/kovalin/DlgParamCompare.h"
#include "shell/kovalin/DlgParamCustom.h"
#include "shell/kovalin/ParaView.h"
#include "shell/kovalin/ParamLoginDlg.h"
#include "shell/kovalin/ParamTransferDlg.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace kovalin {

namespace {

constexpr UINT kRegState = 0x2028;
constexpr UINT kRegAccess = 0x0500;
constexpr UINT kRegSave = 0x2006;

// "配方文件(*.txt)|*.txt||" -> "配方文件(*.txt) (*.txt)"

QString FolderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

void CParaView::OnCommand(int id)
{
    switch (id) {
    case 2010:
        OnWriteChecked();
        break;
    case 2011:
        OnReadChecked(ReadOnly);
        break;
    case 2012:
    case 32820: {
        CDlgParamCompare dialog(m_settings, this);
        dialog.exec();
        break;
    }
    case 2013: {
        CDlgParamCustom dialog(m_settings, GetSafeHwnd(), this);
        dialog.exec();
        break;
    }
    case 2014:
    case 2015:
        OnTickAll(id == 2014);
        break;
    case 2016:
        OnOpenRecipe();
        break;
    case 2017:
        OnSaveRecipe();
        break;
    case 2018:
        m_settings.m_arrUploadParams.RemoveAll();
        m_settings.m_arrDownloadParams.RemoveAll();
        SelectGroup(QString(), false);
        break;
    case 2024:
        OnSaveModified();
        break;
    case 6698:
        OnResetChecked();
        break;
    case 6699:
        OnReadChecked(ReadAllAndSave);
        break;
    case 6702:
        OnReadChecked(ReadCheckedAndSave);
        break;
    case 6701:
        OnSearch();
        break;
    case 32853:
        if (m_pFrame)
            m_pFrame->OnDatabaseSwitch();
        break;
    case 32885:
    case 32887: {
        QString group;
        if (id == 32885 ? m_history.Back(&group) : m_history.Forward(&group))
            SelectGroup(group, false);
        break;
    }
    case 32881:
    case 32882:
    case 32883:
        OnCompareMenu(id);
        break;
    default:
        break;
    }
}

QList<CDBPARAMETER> CParaView::CheckedRows() const
{
    QList<CDBPARAMETER> out;
    for (const QString& code : m_model->Rows()) {
        CDBPARAMETER r;
        if (m_settings.m_ParamMap.Lookup(code, r) && r.m_bChecked)
            out.append(r);
    }
    return out;
}

QString CParaView::CommunicationCode() const
{
    const DeviceModel* model = m_settings.m_pDeviceModel;
    if (!model)
        return QString();
    switch (model->m_nCommType) {
    case 0:
        return QStringLiteral("P0A13");
    case 4:
        return QStringLiteral("P0A10");
    case 2:
        return QStringLiteral("P0A00");
    default:
        return QString();
    }
}

bool CParaView::UnlockFactoryWrites()
{
    if (!m_askFactoryPassword())
        return false;
    bool ok = false;
    const uint code = m_settings.m_Access.m_strFactoryPassword.trimmed().toUInt(&ok);
    if (ok && code <= 0xFFFF)
        m_settings.m_ModbusOper.WriteReg16(kRegAccess, code, 10);
    return true;
}

void CParaView::OnWriteChecked()
{
    if (m_model->Rows().isEmpty()) {
        platform::MessageBox(this, LoadResString(6332));
        return;
    }
    const QString commCode = CommunicationCode();
    QList<CDBPARAMETER> list;
    bool stopSetting = false, motor = false;
    int unknown = 0;
    QStringList outOfRange;
    for (const QString& code : m_model->Rows()) {
        CDBPARAMETER r;
        if (!m_settings.m_ParamMap.Lookup(code, r) || !r.m_bChecked)
            continue;
        if (!commCode.isEmpty() && r.m_strCode.compare(commCode, Qt::CaseInsensitive) == 0 &&
            platform::MessageBox(this, FormatText(LoadResString(6329), {r.m_strCode, r.m_strName}), QString(),
                                 MB_YESNO | MB_ICONWARNING) != IDYES) {
            m_settings.m_ParamMap.Update(code, [](CDBPARAMETER& rec) { rec.m_bChecked = 0; });
            continue;
        }
        if (r.m_nRW == 2)
            continue;
        // A set value shown "--" was never read or typed: writing it would send a stale number.
        if (!r.m_bValueValid) {
            ++unknown;
            continue;
        }
        // A value from a recipe has not met the editor's range check.
        if (!WithinLiteralLimits(r, r.m_nCurValue)) {
            const auto limit = [&r](bool referenced, std::int64_t raw) {
                return referenced ? QStringLiteral("--") : r.FormatValue(r.RawToValue(raw));
            };
            outOfRange.append(r.m_strCode + QLatin1Char(' ') +
                              FormatText(QString::fromUtf8("超出设定范围[%s, %s]"),
                                         {limit(r.m_nLowerLmtFlag == 1, r.m_nMin),
                                          limit(r.m_nUpperLmtFlag == 1, r.m_nMax)}));
            continue;
        }
        list.append(r);
        stopSetting = stopSetting || r.m_nRW == 1;
        motor = motor || r.m_bMotorParam;
    }
    m_model->RepaintAll();
    if (unknown > 0)
        platform::MessageBox(
            this, Chinese() ? QStringLiteral("%1 个勾选参数的设定值未知（\"--\"），未写入。").arg(unknown)
                            : QStringLiteral("%1 ticked parameters without a known set value (\"--\") "
                                             "are not written.")
                                  .arg(unknown));
    if (!outOfRange.isEmpty())
        platform::MessageBox(this, outOfRange.join(QLatin1Char('\n')),
                             GetLangString(QStringLiteral("IDS_MyListCtrl_2")), MB_ICONERROR);
    if (stopSetting) {
        UINT state = 0;
        if (m_settings.m_ModbusOper.ReadReg16(kRegState, &state, 10) && ((state >> 12) & 3) == 2) {
            platform::MessageBox(this, LoadResString(6330));
            return;
        }
    }
    const bool factory =
        std::any_of(list.begin(), list.end(), [](const CDBPARAMETER& p) { return p.m_bNeedFactoryPassword; });
    if (factory && !m_settings.m_bDriveFactoryAccess && !UnlockFactoryWrites()) {
        QList<CDBPARAMETER> rest;
        for (const CDBPARAMETER& p : list)
            if (!p.m_bNeedFactoryPassword)
                rest.append(p);
        list = rest;
    }
    m_settings.m_arrUploadParams.RemoveAll();
    for (const CDBPARAMETER& p : list)
        m_settings.m_arrUploadParams.Add(p);
    if (!m_confirmWriteList(list))
        return;
    CDlgParamUpload dialog(m_settings, this);
    dialog.m_arrParams = list;
    dialog.m_onEnd = [this] { m_model->RepaintAll(); };
    dialog.DoModal();
    if (!m_settings.m_bLinearMotor && !m_settings.m_bDDRMotor && motor &&
        platform::MessageBox(this, LoadResString(6331), QString(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        if (m_settings.m_ModbusOper.WriteReg16(kRegSave, 1, 10))
            m_settings.SaveMotorParamsAndRestart();
        else
            platform::MessageBox(this,
                                 QString::fromUtf8("操作失败，可能原因：需停机状态设定；设备通信失败。"));
    }
}

void CParaView::OnReadChecked(ReadKind kind)
{
    QList<CDBPARAMETER> list;
    if (kind == ReadAllAndSave) {
        for (const CDBPARAMETER& p : m_settings.m_arrParams.Snapshot()) {
            CDBPARAMETER r;
            if (m_settings.m_ParamMap.Lookup(p.m_strCode, r) && r.m_nShowLevel <= m_level->currentIndex())
                list.append(r);
        }
    } else if (kind == ReadCheckedAndSave) {
        for (const CDBPARAMETER& p : m_settings.m_arrParams.Snapshot()) {
            CDBPARAMETER r;
            if (m_settings.m_ParamMap.Lookup(p.m_strCode, r) && r.m_bChecked &&
                r.m_nShowLevel <= m_level->currentIndex())
                list.append(r);
        }
    } else {
        list = CheckedRows();
    }
    if (list.isEmpty()) {
        platform::MessageBox(this, kind == ReadOnly ? LoadResString(6332)
                                                    : GetLangString(QStringLiteral("IDS_ParaView_70")));
        return;
    }
    BOOL factoryAccess = TRUE;
    const bool factory =
        std::any_of(list.begin(), list.end(), [](const CDBPARAMETER& p) { return p.m_bNeedFactoryPassword; });
    if (factory && !m_settings.m_bDriveFactoryAccess && !UnlockFactoryWrites())
        factoryAccess = FALSE;
    m_settings.m_arrDownloadParams.RemoveAll();
    for (const CDBPARAMETER& p : list)
        m_settings.m_arrDownloadParams.Add(p);
    CDlgParamDownload dialog(m_settings, this);
    dialog.m_arrParams = list;
    dialog.m_bFactoryAccess = factoryAccess;
    dialog.m_bStoreRaw = TRUE;
    dialog.m_onEnd = [this] { m_model->RepaintAll(); };
    dialog.DoModal();
    m_model->RepaintAll();
    if (kind == ReadOnly)
        return;
    QList<CDBPARAMETER> read;
    for (const CDBPARAMETER& p : list) {
        CDBPARAMETER r;
        if (m_settings.m_ParamMap.Lookup(p.m_strCode, r) && (factoryAccess || !r.m_bNeedFactoryPassword))
            read.append(r);
    }
    WriteRecipe(RecipeKind::ReadAndSave, read);
}

void CParaView::OnResetChecked()
{
    for (const QString& code : m_model->Rows())
        m_settings.m_ParamMap.Update(code, [](CDBPARAMETER& r) {
            if (r.m_bChecked) {
                r.m_nCurValue = r.m_nDefault;
                r.m_bValueValid = 1;
            }
        });
    m_model->RepaintAll();
}

void CParaView::OnTickAll(bool tick)
{
    for (const QString& code : m_model->Rows())
        m_settings.m_ParamMap.Update(code, [tick](CDBPARAMETER& r) { r.m_bChecked = tick ? 1 : 0; });
    m_model->RepaintAll();
}

void CParaView::OnSaveRecipe()
{
    const QList<CDBPARAMETER> rows = CheckedRows();
    if (rows.isEmpty()) {
        platform::MessageBox(this, LoadResString(6332));
        return;
    }
    WriteRecipe(RecipeKind::Recipe, rows);
}

void CParaView::OnSaveModified()
{
    QList<CDBPARAMETER> rows;
    for (const CDBPARAMETER& p : m_settings.m_arrParams.Snapshot()) {
        CDBPARAMETER r;
        if (m_settings.m_ParamMap.Lookup(p.m_strCode, r) && r.m_bValueValid &&
            r.m_nCurValue != r.m_nDefault && r.m_nRW != 2)
            rows.append(r);
    }
    if (rows.isEmpty()) {
        platform::MessageBox(this, LoadResString(6335));
        return;
    }
    WriteRecipe(RecipeKind::Modified, rows);
}

bool CParaView::WriteRecipe(RecipeKind kind, const QList<CDBPARAMETER>& all)
{
    // A value shown "--" was never read (or its read failed): a file must not give it as good.
    QList<CDBPARAMETER> rows;
    QStringList unread;
    for (const CDBPARAMETER& p : all)
        (p.m_bValueValid ? rows.append(p) : unread.append(p.m_strCode));
    const QString notSaved =
        unread.isEmpty() ? QString()
        : Chinese()
            ? QStringLiteral("以下参数的值未知（\"--\"），未保存：%1").arg(unread.join(QStringLiteral(", ")))
            : QStringLiteral("Parameters without a known value (\"--\") are not saved: %1")
                  .arg(unread.join(QStringLiteral(", ")));
    if (rows.isEmpty()) {
        platform::MessageBox(this, notSaved);
        return false;
    }
    const QString name = DefaultRecipeName(m_settings.m_strDatabase, QDateTime::currentDateTime());
    const QString initial = m_settings.m_strRecipeFolder.isEmpty()
                                ? name
                                : m_settings.m_strRecipeFolder + QLatin1Char('/') + name;
    QString path = platform::GetSaveFileName(this, QString(), RecipeFileFilter(), initial);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    m_settings.m_strRecipeFolder = FolderOf(path);
    RecipeHeader header;
    if (kind != RecipeKind::Modified) {
        // A failed read writes 0 and says so: the file is still of use, its versions are not.
        UINT product = 0, special = 0;
        const bool okProduct = m_settings.m_ModbusOper.ReadReg16(0x0200, &product, 10);
        const bool okSpecial =
            m_settings.m_ModbusOper.ReadReg32(0x0202, &special, m_settings.m_bLowWordFirst, 10);
        header.productVersion = okProduct ? static_cast<std::int32_t>(product) : 0;
        header.nonstandardVersion = okSpecial ? static_cast<std::int32_t>(special) : 0;
        if (!okProduct || !okSpecial)
            platform::MessageBox(
                this, Chinese() ? QString::fromUtf8("读取驱动器版本失败，配方中版本记为 0。")
                                : QStringLiteral("The drive's versions could not be read; the recipe "
                                                 "records them as 0."));
    }
    QString error;
    if (!WriteRecipeFile(path, BuildRecipeText(kind, m_settings.m_strDatabase, header, rows), &error)) {
        platform::MessageBox(this, error, QString(), MB_ICONERROR);
        return false;
    }
    platform::MessageBox(this, notSaved.isEmpty() ? LoadResString(6334)
                                                  : LoadResString(6334) + QLatin1Char('\n') + notSaved);
    return true;
}

void CParaView::OnOpenRecipe()
{
    const QString path =
        platform::GetOpenFileName(this, QString(), RecipeFileFilter(), m_settings.m_strRecipeFolder);
    if (path.isEmpty())
        return;
    m_settings.m_strRecipeFolder = FolderOf(path);
    int level = 0;
    QString error;
    if (!ReadRecipeFile(m_settings, path, &level, &error)) {
        platform::MessageBox(this, error, QString(), MB_ICONERROR);
        m_model->RepaintAll();
        return;
    }
    if (level == 2)
        platform::MessageBox(this, LoadResString(6333));
    m_level->setCurrentIndex(level);
    OnLevelChanged(level);
    m_model->RepaintAll();
}

void CParaView::OnCompareMenu(int id)
{
    const auto uncheckAll = [this] {
        for (int a : {32881, 32882, 32883})
            if (QAction* action = CompareAction(a))
                action->setChecked(false);
    };
    if ((id == 32881 || id == 32883) && !m_settings.m_bConnected) {
        platform::MessageBox(this, LoadResString(6336));
        return;
    }
    int mode = FilterAll;
    if (id == 32881 || id == 32883) {
        QList<CDBPARAMETER> shown;
        for (const QString& code : GroupRowCodes(m_settings.m_arrParams, m_settings.m_ParamMap, QString(),
                                                 {m_level->currentIndex(), FilterAll})) {
            CDBPARAMETER r;
            if (m_settings.m_ParamMap.Lookup(code, r))
                shown.append(r);
        }
        CDlgParamDownload dialog(m_settings, this);
        dialog.m_arrParams = shown;
        dialog.m_bFactoryAccess = m_settings.m_bDriveFactoryAccess ? TRUE : FALSE;
        dialog.m_bStoreRaw = FALSE; // the drive's texts, beside the set values
        dialog.DoModal();
        mode = id == 32881 ? FilterDriveDiffersFromSet : FilterDriveDiffersFromFactory;
    } else if (id == 32882) {
        mode = FilterSetDiffersFromFactory;
    }
    uncheckAll();
    if (mode != FilterAll) {
        if (QAction* action = CompareAction(id))
            action->setChecked(true);
        m_compare->setText(LoadResString(6338));
        m_bCompareActive = true;
    } else {
        m_compare->setText(LoadResString(6337));
        m_bCompareActive = false;
    }
    ApplyFilter(mode);
}

void CParaView::OnSearch()
{
    const QString text = m_search->text().trimmed();
    if (text.isEmpty() || text == m_search->m_strTip) {
        BuildTree();
        SelectGroup(QString(), false);
        return;
    }
    QStringList rows;
    for (const QString& code : GroupRowCodes(m_settings.m_arrParams, m_settings.m_ParamMap, QString(),
                                             {m_level->currentIndex(), m_nFilterMode})) {
        CDBPARAMETER r;
        if (m_settings.m_ParamMap.Lookup(code, r) && (r.m_strCode.contains(text, Qt::CaseInsensitive) ||
                                                      r.m_strName.contains(text, Qt::CaseInsensitive)))
            rows.append(code);
    }
    m_model->SetRows(rows);
    PublishVisibleRows();
}

void CParaView::ShowContextMenu(const QPoint& at)
{
    QMenu menu(this);
    const struct
    {
        int id;
        UINT text;
        const char* prompt; // the status-bar prompt's language key
    } items[] = {{2014, 6322, "IDS_ParaFrame_1"},
                 {2015, 6323, "IDS_ParaFrame_2"},
                 {0, 0, ""},
                 {2011, 6324, "IDS_ParaFrame_3"},
                 {2010, 6325, "IDS_ParaFrame_4"},
                 {0, 0, ""},
                 {2016, 6326, "IDS_ParaFrame_5"},
                 {2017, 6327, "IDS_ParaFrame_6"},
                 {0, 0, ""},
                 {2024, 6328, "IDS_ParaView_95"},
                 {0, 0, ""}};
    for (const auto& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(LoadResString(item.text));
        action->setObjectName(QString::number(item.id));
        action->setStatusTip(PromptText(QString::fromLatin1(item.prompt), action->text()));
        if ((item.id == 2010 || item.id == 2011) && !m_settings.m_bConnected)
            action->setEnabled(false);
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    if (m_contextMenuHook)
        m_contextMenuHook(&menu);
    else
        menu.exec(m_list->viewport()->mapToGlobal(at));
}

} // namespace kovalin
