#pragma once
// The real-time monitor: three monitor parameters of group P09 in large digits, refreshed once a
// second; each place has a list to choose its parameter from. A worker does the reads.
#include "params/kovalin/DBParameter.h"
#include "platform/WindowMessage.h"

#include <QDialog>
#include <QList>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QTimer;

namespace kovalin {

class CRealDataReader;
class CSysParam;

constexpr UINT WM_REALDATA_READ = platform::WM_USER + 1; // 1025: a pass ended

class CDlgParamRealData : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 175;
    explicit CDlgParamRealData(CSysParam& settings, QWidget* parent = nullptr);
    ~CDlgParamRealData() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnTimer();
    void OnPlaceChanged(int place);

    const QList<CDBPARAMETER>& Candidates() const { return m_arrAll; }
    const QList<CDBPARAMETER>& Shown() const { return m_arrShown; }
    QComboBox* List(int place) const { return m_lists[static_cast<size_t>(place)]; }
    QLabel* Value(int place) const { return m_values[static_cast<size_t>(place)]; }
    // An entry's text: "name[unit]".
    static QString EntryText(const CDBPARAMETER& record, bool linear);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Fill();
    void Stop();

    CSysParam& m_settings;
    QList<CDBPARAMETER> m_arrShown;
    QList<CDBPARAMETER> m_arrAll;
    std::array<QLabel*, 3> m_values{};   // 1170, 1171, 1179
    std::array<QComboBox*, 3> m_lists{}; // 1176, 1177, 1178
    QTimer* m_timer = nullptr;
    std::unique_ptr<CRealDataReader> m_reader;
};

} // namespace kovalin
