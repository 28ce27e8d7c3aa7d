#pragma once
// Kovalin's pages of the motor setup wizard without their windows: the motor data of a linear
// (6052) and a rotary direct-drive (6811) motor, the feedback pages (6053, 6810) that compose the
// feedback code P0100, and the texts of the pages.
#include "setup/MotorWizard.h"

namespace kovalin {

// The wizard's texts in the UI language.
setup::WizardTexts MotorWizardTexts();

// The descriptions of the two motor data pages.
const setup::MotorDataDesc& LinearMotorDataDesc();
const setup::MotorDataDesc& RotaryMotorDataDesc();

// The feedback code P0100: ten-thousands 3 linear / 2 rotary, thousands 1, hundreds 1 incremental
// / 2 absolute, tens the signal, units the bit count's item data.
struct FeedbackChoice
{
    int type = -1;   // 0 incremental, 1 absolute; -1 none
    int signal = -1; // entry of the signal list
    int bits = -1;   // entry of the bit-count list
};
struct BitCount
{
    QString text;
    int data;
};
const std::vector<BitCount>& LinearBitCounts(); // 23, 26, 32 bit
const std::vector<BitCount>& RotaryBitCounts(); // 17, 20, 23, 24, 26, 32 bit
int ComposeFeedbackCode(bool rotary, const FeedbackChoice& choice, const std::vector<BitCount>& bits);

class CDDFeedbackPageModel : public setup::CWizardPageModel
{
public:
    CDDFeedbackPageModel(MotionEnv env, setup::WizardTexts texts, bool rotary);

    void Init() override;
    void Collect(setup::WizardValues& values) override;
    BOOL OnWizardBack() override;
    BOOL OnWizardNext() override;
    BOOL OnSetActive(int how) override;

    bool Rotary() const { return m_rotary; }
    const std::vector<BitCount>& BitCounts() const { return *m_bits; }
    int FeedbackCode() const { return ComposeFeedbackCode(m_rotary, m_choice, *m_bits); }
    // Shows what a code of the drive says.
    void Decode(int code);

    // The user chose a feedback type (6783): the signal list is filled again.
    void ChooseType(int type);
    void ChooseSignal(int entry);
    void ChooseBits(int entry);
    void ChooseMagnetic(bool magnetic);
    void ChooseTemperature(int entry);

    FeedbackChoice m_choice;
    QStringList m_signals;                         // 6784
    bool m_bBitsShown = false;                     // 6350
    QString m_strResolution = QStringLiteral("0"); // 6503 (P0030) linear, 6830 (P0105) rotary
    // linear only
    bool m_bMagnetic = false;                 // 6571; else 6570 optical
    QString m_strPitch = QStringLiteral("0"); // 6609 (P0124), enabled for a magnetic scale
    bool m_bHasTemperature = false;
    QStringList m_temperatures; // 6785 from P0005's choices
    std::vector<int> m_temperatureValues;
    int m_nTemperature = -1;

private:
    void FillSignals();
    bool m_rotary;
    const std::vector<BitCount>* m_bits;
};

} // namespace kovalin
