/*
 * Declares the wizard dialog and its pages for linear and rotary motors. Both kinds share one
 * feedback page class, told apart by a constructor flag, while the motor data and overload pages
 * differ in the descriptions given to their base classes. The dialog chooses one set when it
 * creates its pages.
 */
#pragma once
// Kovalin's motor setup wizard ("电机安装", 6056): the linear pages 6052, 6053, 6812 or, for a
// rotary direct drive, 6811, 6810, 6079, over the page models of MotorSetupPages.
#include "setup/MotorWizardDialog.h"
#include "setup/kovalin/MotorSetupPages.h"

class QComboBox;
class QGroupBox;

namespace kovalin {

class CDDLMotorParamSettingDlg : public setup::CMotorDataPage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6052;
    explicit CDDLMotorParamSettingDlg(MotionEnv env);
};

class CDDRMotorParamSettingDlg : public setup::CMotorDataPage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6811;
    explicit CDDRMotorParamSettingDlg(MotionEnv env);
};

// The feedback pages: type 6783, signal 6784, bit count 6350, resolution 6503 (linear) or 6830
// (rotary); the linear page adds the scale 6570/6571 with pitch 6609 and the temperature sensor
// 6785.
class CDDFeedbackPage : public setup::CBaseDialog
{
    Q_OBJECT
public:
    static constexpr int IDC_TYPE = 6783;
    static constexpr int IDC_SIGNAL = 6784;
    static constexpr int IDC_BITS = 6350;
    // The one resolution edit carries this number on a linear page and IDC_ENCODER_RESOLUTION on a
    // rotary one.
    static constexpr int IDC_SCALE_RESOLUTION = 6503;
    static constexpr int IDC_ENCODER_RESOLUTION = 6830;
    static constexpr int IDC_OPTICAL = 6570;
    static constexpr int IDC_MAGNETIC = 6571;
    static constexpr int IDC_PITCH = 6609;
    static constexpr int IDC_TEMPERATURE = 6785;
    static constexpr int IDC_TEMPERATURE_CAPTION = 6488;

    CDDFeedbackPage(MotionEnv env, bool rotary);
    // The cast is unchecked; it holds because the constructor gives the base class a
    // CDDFeedbackPageModel.
    CDDFeedbackPageModel& Model() const { return static_cast<CDDFeedbackPageModel&>(PageModel()); }

protected:
    // Must run before ShowModel, which uses the widgets created here.
    void BuildControls() override;
    void ShowModel() override;

private:
    QComboBox* m_type = nullptr;
    QComboBox* m_signal = nullptr;
    QComboBox* m_bits = nullptr;
    QLineEdit* m_resolution = nullptr;
    // From here down the pointers are set for a linear motor only and stay null on a rotary page.
    QRadioButton* m_optical = nullptr;
    QRadioButton* m_magnetic = nullptr;
    QLineEdit* m_pitch = nullptr;
    QComboBox* m_temperature = nullptr;
    QLabel* m_temperatureCaption = nullptr;
};

// Passes false for `rotary`, which brings in the scale type, pitch and temperature controls.
class CDDLFeedBackSettingDlg : public CDDFeedbackPage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6053;
    explicit CDDLFeedBackSettingDlg(MotionEnv env) : CDDFeedbackPage(std::move(env), false) {}
};

// Passes true for `rotary`, leaving the resolution as the only edit.
class CDDRFeedBackSettingDlg : public CDDFeedbackPage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6810;
    explicit CDDRFeedBackSettingDlg(MotionEnv env) : CDDFeedbackPage(std::move(env), true) {}
};

class CDDLOverloadSettingChildDlg : public setup::COverloadPage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6812;
    explicit CDDLOverloadSettingChildDlg(MotionEnv env);
};

class CDDROverloadSettingChildDlg : public setup::COverloadPage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6079;
    explicit CDDROverloadSettingChildDlg(MotionEnv env);
};

class CMotorSetupWizardDialog : public setup::CMotorWizardDialog
{
    Q_OBJECT
public:
    // `env.ddrMotor` chooses the rotary pages.
    explicit CMotorSetupWizardDialog(MotionEnv env, QWidget* parent = nullptr);

protected:
    // Reads the environment's motor kind once, when the pages are made.
    void CreatePages() override;
};

} // namespace kovalin
