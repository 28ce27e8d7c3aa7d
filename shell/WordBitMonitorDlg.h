#pragma once
// A small window that shows a control word and a status word bit by bit; a producer of the words
// (the scope) feeds it through InterfaceWordDataAgent. Kovalin's also shows each word's value in
// its row label; Tessvane's labels never change.
#include "platform/WinTypes.h"
#include "shell/InterfaceWordDataAgent.h"

#include <QDialog>

#include <array>

class QLabel;

namespace shell {

class CWordBitMonitorDlg : public QDialog, public InterfaceWordDataAgent
{
    Q_OBJECT
public:
    static constexpr int IDD = 6172;
    // Made hidden, as a child window of the parent.
    CWordBitMonitorDlg(QWidget* parent, bool valueInTitle);

    void OnControlWord(BOOL valid, int value) override { ShowControlWordBits(valid, value); }
    void OnStatusWord(BOOL valid, int value) override { ShowStatusWordBits(valid, value); }
    void ShowControlWordBits(BOOL valid, int value);
    void ShowStatusWordBits(BOOL valid, int value);

private:
    void ShowRow(int row, BOOL valid, int value);
    bool m_bValueInTitle;
    std::array<QLabel*, 2> m_titles{};               // 6863, 6864
    std::array<std::array<QLabel*, 16>, 2> m_bits{}; // 6784 + i, 6800 + i
};

} // namespace shell
