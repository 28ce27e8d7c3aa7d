#pragma once
// The custom parameter list: the model's parameters on the left, the codes of table CUSTOMS on the
// right; each button changes the table at once and the right list shows what the table holds.
#include "platform/WindowMessage.h"

#include <QBasicTimer>
#include <QDialog>
#include <QStringList>

class QTreeWidget;

namespace kovalin {

class CSysParam;

constexpr UINT WM_CUSTOM_PARAM_CLOSED = 3036;

class CDlgParamCustom : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 141;
    // owner: gets 3036 when the dialog goes (0: nobody).
    CDlgParamCustom(CSysParam& settings, platform::HWND owner, QWidget* parent = nullptr);
    ~CDlgParamCustom() override;

    void OnAddSelected();    // 1090
    void OnRemoveSelected(); // 1091
    void OnAddAll();         // 1092
    void OnRemoveAll();      // 1093
    void FillCustomList();
    void CaptionStep();

    QTreeWidget* m_listAll = nullptr;    // 2020
    QTreeWidget* m_listCustom = nullptr; // 2021
    int m_nLeftClicked = -1;
    int m_nRightClicked = -1;
    QStringList m_arrLeftCodes;
    QStringList m_arrRightCodes;
    QString m_strCaption1;
    QString m_strCaption2;
    int m_nTicks = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool DatabaseOpen() const;
    void Run(const QString& statement, const QString& code);
    void Reload();
    CSysParam& m_settings;
    platform::HWND m_owner = 0;
    QBasicTimer m_timer;
};

} // namespace kovalin
