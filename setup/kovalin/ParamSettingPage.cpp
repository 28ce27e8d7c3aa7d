#include "setup/kovalin/ParamSettingPage.h"

#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/PictureCtrl.h"
#include "shell/controls/xStatic.h"

#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>

namespace kovalin {

namespace {

// White becomes transparent.
QImage TransparentCopy(const QImage& image)
{
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF)
                line[x] = 0;
    }
    return copy;
}

} // namespace

CParamSettingPage::CParamSettingPage(std::unique_ptr<CParamPageModel> model, QWidget* parent)
    : TCard(parent), m_model(std::move(model))
{
}

CParamSettingPage::~CParamSettingPage()
{
    DestroyWindow();
}

BOOL CParamSettingPage::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    PlaceButtons();
    PlacePictures();
    const SettingPageDesc& desc = m_model->Desc();
    if (desc.line) {
        // the template's separator, moved before the values are placed below it
        auto* line = new QFrame(this);
        const QRect r = desc.line->rect;
        line->setFrameShape(r.width() >= r.height() ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Plain);
        SetDlgCtrlID(line, desc.line->id);
        line->setGeometry(r);
        m_geometry.line = line->geometry();
    }
    for (const PageGroupDesc& g : desc.groups) {
        auto* box = new QGroupBox(Tr(g.zh, g.en), this);
        SetDlgCtrlID(box, g.id);
        box->setGeometry(g.rect);
        m_geometry.groups.push_back(g.rect);
    }
    for (const PageTitleDesc& t : desc.titleBars) {
        auto* bar = new CxStatic(this, CxStatic::SS_CENTERIMAGE);
        SetDlgCtrlID(bar, t.id);
        bar->SetBkColor(QColor(224, 239, 239), QColor(224, 239, 239));
        bar->SetText(Tr(t.zh, t.en));
        const int width = t.pictureIndex < static_cast<int>(m_geometry.pictures.size())
                              ? m_geometry.pictures[static_cast<size_t>(t.pictureIndex)].width()
                              : 0;
        bar->setGeometry(0, ResolvePlace(t.y, m_geometry), width, 23);
    }
    for (size_t i = 0; i < desc.controls.size(); ++i) {
        const PageControlDesc& c = desc.controls[i];
        CParamValue* value = m_model->Values()[i].get();
        CBaseVariableControl* control = nullptr;
        if (c.kind == CParamValue::Edit)
            control = new CBaseControlEditControl(value);
        else
            control = new CBaseControlComboboxControl(value);
        control->CreateControl(QPoint(ResolvePlace(c.x, m_geometry), ResolvePlace(c.y, m_geometry)), this);
        m_controls.push_back(control);
    }
    OnInitControls();
    // the host scrolls a page larger than itself
    QRect used = childrenRect();
    for (const QRect& r : m_geometry.pictures)
        used = used.united(r);
    setMinimumSize(used.right() + 10, used.bottom() + 10);
    // placed at the host's origin (a dialog shown unplaced would centre itself)
    setGeometry(0, 0, minimumWidth(), minimumHeight());
    return TRUE;
}

void CParamSettingPage::PlaceButtons()
{
    if (m_model->Desc().host != SettingPageDesc::ButtonPage)
        return;
    const struct
    {
        int id;
        const char *zh, *en;
        void (CParamPageModel::*action)(QWidget*);
    } buttons[] = {{IDC_WRITE, "写入本页参数", "Write Current Page", &CParamPageModel::OnWrite},
                   {IDC_READ, "读取本页参数", "Read Current Page", &CParamPageModel::OnRead},
                   {IDC_RESET, "重置本页参数", "Reset Current Page", nullptr}};
    int x = 10;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(Tr(b.zh, b.en), this);
        SetDlgCtrlID(button, b.id);
        button->setAutoDefault(false);
        button->setGeometry(x, 2, 112, 28);
        x += 118;
        const auto action = b.action;
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (action)
                (m_model.get()->*action)(this);
            else
                m_model->OnReset();
        });
    }
}

void CParamSettingPage::PlacePictures()
{
    for (const PagePictureDesc& p : m_model->Desc().pictures) {
        QImage image;
        LoadPngResource(&image, p.png);
        const QPoint at(ResolvePlace(p.x, m_geometry), ResolvePlace(p.y, m_geometry));
        m_geometry.pictures.push_back(QRect(at, image.size()));
        if (p.pictureCtrlId) {
            auto* picture = new CPictureCtrl(this);
            SetDlgCtrlID(picture, p.pictureCtrlId);
            picture->LoadPngResource(p.png);
            picture->setGeometry(m_geometry.pictures.back());
            continue;
        }
        m_painted.push_back(TransparentCopy(image));
        m_paintedAt.push_back(at);
    }
}

CBaseVariableControl* CParamSettingPage::Control(const QString& code) const
{
    const auto& controls = m_model->Desc().controls;
    for (size_t i = 0; i < m_controls.size() && i < controls.size(); ++i)
        if (code == QLatin1String(controls[i].code))
            return m_controls[i];
    return nullptr;
}

void CParamSettingPage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (size_t i = 0; i < m_painted.size(); ++i)
        painter.drawImage(m_paintedAt[i], m_painted[i]);
    TCard::paintEvent(event);
}

void CParamSettingPage::OnDestroy()
{
    // the controls go with the page's window; the values stay with the model
    for (CBaseVariableControl* control : m_controls)
        delete control;
    m_controls.clear();
}

} // namespace kovalin
