#include "setup/kovalin/BaseVariableControl.h"

#include "params/kovalin/ParamByCode.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/AMSEdit.h"
#include "shell/controls/ControlTarget.h"
#include "shell/kovalin/FunctionDiagramView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <cctype>
#include <cstdlib>

namespace kovalin {

double ParseParamValueText(const QString& text, const CDBPARAMETER& param)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (param.m_nShowType == 1) {
        bool negative = false;
        if (*p == '+' || *p == '-')
            negative = *p++ == '-';
        int base = 10;
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            base = 16;
            p += 2;
        }
        std::uint64_t v = 0;
        for (; *p; ++p) {
            const int c = std::tolower(static_cast<unsigned char>(*p));
            int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0)
                break;
            v = (v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d)) & 0xFFFFFFFFu;
        }
        const std::uint32_t word = static_cast<std::uint32_t>(negative ? (0 - v) : v);
        return static_cast<double>(word);
    }
    // a decimal number, not the locale's: "1.5" on every machine
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p, digits = true;
    }
    if (!digits)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (std::isdigit(static_cast<unsigned char>(*e))) {
            p = e;
            while (std::isdigit(static_cast<unsigned char>(*p)))
                ++p;
        }
    }
    return QByteArray(start, static_cast<int>(p - start)).toDouble();
}

CBaseVariableControl::CBaseVariableControl(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                           QWidget* parent)
    : QWidget(parent), m_link(link), m_codes(codes)
{
}

CBaseVariableControl::~CBaseVariableControl() = default;

void CBaseVariableControl::BindParameter(const QString& code)
{
    CDBPARAMETER record;
    if (!m_codes || !m_codes->ResolveCode(code, record))
        return;
    m_record = record;
    m_strBoundCode = code;
    m_strCode = record.m_strCode;
    m_bBound = true;
}

CBaseControlEditControl::CBaseControlEditControl(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                                 QWidget* parent)
    : CBaseVariableControl(link, codes, parent)
{
    setObjectName(QString::number(IDD));
}

void CBaseControlEditControl::CreateControl(const QPoint& pos, QWidget* parent)
{
    setParent(parent);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_name = new QLabel(m_record.m_strName, this);
    SetDlgCtrlID(m_name, IDC_NAME);
    m_name->setMinimumWidth(110);
    m_edit = new CAMSEdit(this);
    SetDlgCtrlID(m_edit, IDC_VALUE);
    m_edit->setFixedWidth(90);
    m_unit = new QLabel(m_record.GetPlainUnit(), this);
    SetDlgCtrlID(m_unit, IDC_UNIT);
    m_help = new QToolButton(this);
    m_help->setText(QStringLiteral("?"));
    SetDlgCtrlID(m_help, IDC_HELP);
    layout->addWidget(m_name);
    layout->addWidget(m_edit);
    layout->addWidget(m_unit);
    layout->addWidget(m_help);
    layout->addStretch(1);
    if (m_record.m_nRW == 2)
        m_edit->setEnabled(false);
    m_edit->setToolTip(QStringLiteral("%1\n%2").arg(m_record.m_strCode, FormatParamRangeText(m_record)));
    connect(m_edit, &QLineEdit::textChanged, this, [this] { RefreshDefaultHighlight(); });
    connect(m_help, &QToolButton::clicked, this, [this] {
        if (CFunctionDiagramView* view = CFunctionDiagramView::ActiveView(this))
            view->ShowHelp(m_record.m_strCode);
    });
    SetValueText(m_bBound ? m_record.GetValueText(m_record.m_nCurValue) : QString());
    resize(sizeHint());
    move(pos);
    show();
}

QString CBaseControlEditControl::ValueText() const
{
    return m_edit ? m_edit->text() : m_strValue;
}

void CBaseControlEditControl::SetValueText(const QString& text)
{
    m_strValue = text;
    if (m_edit)
        m_edit->setText(text);
    RefreshDefaultHighlight();
}

QString CBaseControlEditControl::DefaultText() const
{
    return m_record.GetValueText(m_record.m_nDefault);
}

void CBaseControlEditControl::RefreshDefaultHighlight()
{
    m_bNonDefault = ValueText().compare(DefaultText(), Qt::CaseInsensitive) != 0;
    if (m_edit)
        m_edit->SetBackgroundColor(m_bNonDefault ? QColor(168, 168, 168) : QColor(Qt::white));
}

double CBaseControlEditControl::GetValue() const
{
    return ParseParamValueText(ValueText(), m_record);
}

void CBaseControlEditControl::SetValue(double value)
{
    SetValueText(m_record.GetValueText(m_record.ValueToRaw(value)));
}

BOOL CBaseControlEditControl::WriteToDrive(QString& error)
{
    if (m_record.m_nRW == 2)
        return TRUE;
    if (!WriteParamByCode(m_codes, m_record.m_strCode, m_link, GetValue())) {
        error = FormatText(QString::fromUtf8("参数[%s]下载失败。"), {m_record.m_strName});
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseControlEditControl::ReadFromDrive(QString& error)
{
    QString text;
    if (!ReadParamTextByCode(m_codes, m_record.m_strCode, m_link, &text, 10)) {
        error = FormatText(QString::fromUtf8("参数[%s]上传失败。"), {m_record.m_strName});
        return FALSE;
    }
    SetValueText(text);
    return TRUE;
}

void CBaseControlEditControl::ShowDefaultValue()
{
    SetValueText(DefaultText());
}

void CBaseControlEditControl::EnableControl(BOOL enable)
{
    if (m_edit)
        m_edit->setEnabled(enable != FALSE);
}

} // namespace kovalin
