#pragma once
// The window of a parameter page: its page model's values as value controls at the places the
// description gives, its pictures (painted with white transparent, unscaled), title bars and, on
// a button page, the three page buttons. The page background is never erased.
#include "setup/kovalin/BaseVariableControl.h"
#include "setup/kovalin/IntetrfaceDiagramSetting.h"
#include "setup/kovalin/ParamPage.h"
#include "shell/controls/TCard.h"

#include <QImage>

#include <memory>
#include <vector>

class CxStatic;
class QFrame;
class QPushButton;

namespace kovalin {

class CParamSettingPage : public TCard
{
    Q_OBJECT
public:
    static constexpr int IDC_WRITE = 6559;
    static constexpr int IDC_READ = 6663;
    static constexpr int IDC_RESET = 6706;

    CParamSettingPage(std::unique_ptr<CParamPageModel> model, QWidget* parent = nullptr);
    ~CParamSettingPage() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;

    // The page's passes (a wizard tab's interface forwards to them).
    virtual void DiagramHook() {}
    virtual BOOL ReadFromDrive(QString& error) { return m_model->ReadFromDrive(error); }
    virtual BOOL WriteToDrive(QString& error) { return m_model->WriteToDrive(error); }
    virtual void ShowDefaultValues() { m_model->ShowDefaultValues(); }

    CParamPageModel& Model() const { return *m_model; }
    // The controls in creation order; null for a code the page does not show.
    const std::vector<CBaseVariableControl*>& Controls() const { return m_controls; }
    CBaseVariableControl* Control(const QString& code) const;
    const PageGeometry& Geometry() const { return m_geometry; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Runs after the values are placed.
    virtual void OnInitControls() {}

private:
    void PlacePictures();
    void PlaceButtons();

    std::unique_ptr<CParamPageModel> m_model;
    std::vector<QImage> m_painted; // transparent copies, with their places in m_paintedAt
    std::vector<QPoint> m_paintedAt;
    PageGeometry m_geometry;
    std::vector<CBaseVariableControl*> m_controls;
};

// A wizard tab: the page's passes are what the wizard calls through the interface.
class CParamWizardPage : public CParamSettingPage, public IntetrfaceDiagramSetting
{
    Q_OBJECT
public:
    using CParamSettingPage::CParamSettingPage;
    void DiagramHook() override {}
    BOOL ReadFromDrive(QString& error) override { return CParamSettingPage::ReadFromDrive(error); }
    BOOL WriteToDrive(QString& error) override { return CParamSettingPage::WriteToDrive(error); }
    void ShowDefaultValues() override { CParamSettingPage::ShowDefaultValues(); }
};

} // namespace kovalin
