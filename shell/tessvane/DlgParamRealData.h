#pragma once
// Tessvane's real-time monitor (175 "实时监控"): three monitor parameters of the selected slave in
// large digits, read once a second on a worker (a silent slave never holds up the window); each
// field has a box to choose its parameter from the candidates the slave's database has.
#include "platform/WindowMessage.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QTimer;

namespace kovalin {
class CRealDataReader;
}

namespace tessvane {

class CGlobalVariable;
class CSysParam;

constexpr UINT WM_REALDATA_READ = platform::WM_USER + 1; // a pass ended

// The candidates, in box order.
const QStringList& RealDataCodes();
// A read value's text: P0918 and P0920 as binary digits of the register's width (at least 10),
// every other code formatted by its definition.
QString RealDataText(const CGlobalVariable& definition, std::int64_t value);
// One attempt at the selected slave; empty when the read fails or the width is neither 16 nor 32.
QString ReadRealDataText(CSysParam& settings, const CGlobalVariable& definition);

class CDlgParamRealData : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 175;
    explicit CDlgParamRealData(CSysParam& settings, QWidget* parent = nullptr);
    ~CDlgParamRealData() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnTimer();
    void OnSelChange(int field);

    const QList<CGlobalVariable*>& Candidates() const { return m_Candidates; }
    const QList<CGlobalVariable*>& Shown() const { return m_Shown; }
    QComboBox* Box(int field) const { return m_boxes[static_cast<size_t>(field)]; }
    QLabel* Field(int field) const { return m_fields[static_cast<size_t>(field)]; }

private:
    void Fill();

    CSysParam& m_settings;
    QList<CGlobalVariable*> m_Candidates;
    QList<CGlobalVariable*> m_Shown;
    std::array<QLabel*, 3> m_fields{};   // 1170, 1171, 1179
    std::array<QComboBox*, 3> m_boxes{}; // 1176, 1177, 1178
    QTimer* m_timer = nullptr;
    std::unique_ptr<kovalin::CRealDataReader> m_reader;
};

} // namespace tessvane
