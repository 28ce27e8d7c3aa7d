#pragma once
// A small window that shows a control word and a status word bit by bit; a producer of the words
// (the scope) feeds it through InterfaceWordDataAgent.
#include "platform/WinTypes.h"
#include "shell/kovalin/InterfaceWordDataAgent.h"

#include <QDialog>

#include <array>

class QLabel;

namespace kovalin {

class CWordBitMonitorDlg : public QDialog, public InterfaceWordDataAgent
{
    Q_OBJECT
public:
    static constexpr int IDD = 6172;
    // Made hidden, as a child window of the parent.
    explicit CWordBitMonitorDlg(QWidget* parent = nullptr);

    void OnControlWord(BOOL valid, int value) override { ShowControlWordBits(valid, value); }
    void OnStatusWord(BOOL valid, int value) override { ShowStatusWordBits(valid, value); }
    void ShowControlWordBits(BOOL valid, int value);
    void ShowStatusWordBits(BOOL valid, int value);

private:
    void ShowRow(int row, BOOL valid, int value);
    std::array<QLabel*, 2> m_titles{};               // 6863, 6864
    std::array<std::array<QLabel*, 16>, 2> m_bits{}; // 6784 + i, 6800 + i
};

} // namespace kovalin
