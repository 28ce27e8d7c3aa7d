#include "shell/tessvane/ParamCompareDlg.h"

#include "params/tessvane/MachineRecipe.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/WholeFile.h"
#include "platform/WidgetKeys.h"
#include "shell/BusyWork.h"
#include "shell/tessvane/ErrorManagerDlg.h"
#include "shell/tessvane/SlaveTransferDlgs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessvane {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A recipe is a few hundred lines a slave: a file beyond this is no recipe.
constexpr qint64 kMaxRecipeBytes = 16 * 1024 * 1024;

QPushButton* Button(QWidget* parent, int id, const char* text)
{
    auto* b = new QPushButton(U(text), parent);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    return b;
}

QCheckBox* CheckBox(QWidget* parent, int id, const char* text)
{
    auto* box = new QCheckBox(U(text), parent);
    box->setObjectName(QString::number(id));
    return box;
}

// `path` with ".ras" when it names no extension.
QString WithExtension(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".ras") : path;
}

} // namespace

// ---- the recipe page ----

CMachineParamManageDlg::CMachineParamManageDlg(CSysParam& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_job(settings, MakeSlaveTransferView(this))
{
    setWindowFlags(Qt::Widget);
    setObjectName(QString::number(IDD));
    auto* layout = new QVBoxLayout(this);

    auto* exportGroup = new QGroupBox(U("整机配方导出"), this);
    auto* exportRow = new QHBoxLayout(exportGroup);
    QPushButton* exportButton = Button(exportGroup, IDC_EXPORT, "导出配方");
    QCheckBox* update = CheckBox(exportGroup, IDC_UPDATE_BEFORE_EXPORT, "导出前从驱动器更新最新值");
    update->setChecked(true);
    exportRow->addWidget(exportButton);
    exportRow->addWidget(update);
    exportRow->addStretch(1);

    auto* importGroup = new QGroupBox(U("整机配方导入"), this);
    auto* importRow = new QHBoxLayout(importGroup);
    QPushButton* importButton = Button(importGroup, IDC_IMPORT, "导入配方");
    importRow->addWidget(importButton);
    importRow->addWidget(CheckBox(importGroup, IDC_DOWNLOAD, "同时下载至驱动器"));
    importRow->addWidget(CheckBox(importGroup, IDC_RESTART, "下载驱动器完成后，重启驱动器"));
    importRow->addStretch(1);

    auto* resetGroup = new QGroupBox(U("软件复位"), this);
    auto* resetRow = new QHBoxLayout(resetGroup);
    QPushButton* resetButton = Button(resetGroup, IDC_SOFT_RESET, "软件复位");
    resetRow->addWidget(resetButton);
    resetRow->addWidget(new QLabel(U("只复位我司设备从站。"), resetGroup));
    resetRow->addStretch(1);

    layout->addWidget(exportGroup);
    layout->addWidget(importGroup);
    layout->addWidget(resetGroup);
    layout->addStretch(1);
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(importButton, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(resetButton, &QPushButton::clicked, this, [this] { OnSoftReset(); });
}

QCheckBox* CMachineParamManageDlg::Box(int id) const
{
    return findChild<QCheckBox*>(QString::number(id));
}

void CMachineParamManageDlg::keyPressEvent(QKeyEvent* event)
{
    if (!platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

void CMachineParamManageDlg::OnExport()
{
    CProjectModuleAgent& modules = *m_settings.m_pProjectModuleAgent;
    if (Box(IDC_UPDATE_BEFORE_EXPORT)->isChecked()) {
        m_job.ClearSlaves();
        for (const CProjectModule* module : modules.m_Modules)
            m_job.AddSlave(ModuleSlave(*module), DefinedVariables(*module, true));
        m_job.Run(CSlaveTransferJob::kUpload);
    }
    QString path = platform::GetSaveFileName(this, QString(), U("整机配方文件  RAS files (*.ras)"));
    if (path.isEmpty())
        return;
    path = WithExtension(path);
    QString error;
    if (!platform::WriteWholeFile(path, BuildMachineRecipe(modules), &error)) {
        platform::MessageBox(this, U("整机配方导出失败：%1\n%2").arg(path, error));
        return;
    }
    platform::MessageBox(this, U("导出配方成功"));
}

void CMachineParamManageDlg::OnImport()
{
    const QString path = platform::GetOpenFileName(this, QString(), U("整机配方文件 RAS files (*.ras)"));
    if (path.isEmpty())
        return;
    CProjectModuleAgent& modules = *m_settings.m_pProjectModuleAgent;
    QByteArray bytes;
    QString error;
    std::vector<RecipeAssignment> values;
    if (!platform::ReadWholeFile(path, kMaxRecipeBytes, &bytes, &error)) {
        platform::MessageBox(this, U("整机配方无法读取：%1\n%2").arg(path, error));
        return;
    }
    // The whole file first: a value that is no number leaves the model and the drives as they were.
    if (!ParseMachineRecipe(bytes, modules, &values, &error)) {
        platform::MessageBox(this, U("整机配方%1中的参数值不是数值，未导入：\n%2").arg(path, error));
        return;
    }
    ApplyMachineRecipe(values);
    if (!Box(IDC_DOWNLOAD)->isChecked())
        return;

    std::vector<std::pair<int, std::list<CProjectVariable*>>> lists;
    std::list<CProjectVariable*> all;
    for (const CProjectModule* module : modules.m_Modules) {
        std::list<CProjectVariable*> ticked;
        for (CProjectVariable* v : module->m_Variables)
            if (v->m_bChecked)
                ticked.push_back(v);
        all.insert(all.end(), ticked.begin(), ticked.end());
        lists.emplace_back(ModuleSlave(*module), std::move(ticked));
    }
    // The access code goes to the drives only once factory access is held.
    bool access = m_settings.m_bFactoryAccess.load() != 0;
    if (!access && HasFactoryPasswordParam(all)) {
        CFactoryPasswordLoginDlg login(m_settings, this);
        access = login.exec() == QDialog::Accepted;
        if (!access) {
            QStringList left;
            for (auto& [slave, ticked] : lists)
                ticked.remove_if([&left, slave = slave](const CProjectVariable* v) {
                    if (!v->m_pGlobal || !v->m_pGlobal->m_bNeedFactoryPassword)
                        return false;
                    left << QStringLiteral("%1: %2").arg(slave).arg(v->m_strCode);
                    return true;
                });
            platform::MessageBox(this, U("以下参数需要厂家权限，未下载至驱动器：\n") + left.join(u'\n'));
        }
    }
    if (access)
        shell::RunWhileResponsive(window(), [this, &lists] {
            for (const auto& entry : lists)
                m_settings.WriteFactoryAccessCode(BYTE(entry.first));
        });
    CSlaveTransferJob job(m_settings, MakeSlaveTransferView(this));
    for (const auto& [slave, ticked] : lists)
        job.AddSlave(slave, ticked);
    job.Run(CSlaveTransferJob::kDownload);
    if (Box(IDC_RESTART)->isChecked())
        OnSoftReset();
}

void CMachineParamManageDlg::OnSoftReset()
{
    shell::RunWhileResponsive(window(), [this] { SoftResetAllSlaves(m_settings); });
}

// ---- the window ----

CParamCompareDlg::CParamCompareDlg(CSysParam& settings, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(U("整机参数管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("6737"));
    layout->addWidget(m_tabs);
    auto placeholder = [this](int idd) {
        auto* page = new QWidget(this);
        page->setObjectName(QString::number(idd));
        return page;
    };
    QWidget* copy = placeholder(6810);
    QWidget* slaves = placeholder(1022);
    QWidget* recipe = placeholder(1023);
    m_pRecipe = new CMachineParamManageDlg(settings, m_tabs);
    QWidget* sdo = placeholder(6812);
    sdo->hide(); // made, but it has no tab
    m_pages = {copy, slaves, recipe, m_pRecipe, sdo};
    m_tabs->addTab(copy, U("轴间参数复制"));
    m_tabs->addTab(slaves, U("轴间参数比较"));
    m_tabs->addTab(recipe, U("整机配方比较"));
    m_tabs->addTab(m_pRecipe, U("整机配方管理"));
    m_tabs->setCurrentIndex(0);
    resize(900, 600);
}

QWidget* CParamCompareDlg::Page(int idd) const
{
    for (QWidget* page : m_pages)
        if (page->objectName() == QString::number(idd))
            return page;
    return nullptr;
}

} // namespace tessvane
