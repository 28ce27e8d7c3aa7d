#pragma once
// The DI and DO selection pages of the scope's setting page: the drive's inputs or outputs with
// the function assigned to each; the checked entries (0 to 15) become the scope's bit channels.
#include "params/kovalin/IOConfigParam.h"
#include "platform/WinTypes.h"
#include "shell/controls/TCard.h"

#include <QList>
#include <QString>

class QListWidget;
class QListWidgetItem;

namespace kovalin {

constexpr UINT IDD_DI_SETTING = 6904;
constexpr UINT IDD_DO_SETTING = 6906;
constexpr int IDC_DI_CHECKLIST = 6937;
constexpr int IDC_DO_CHECKLIST = 1089;
constexpr int kCoinFunction = 11;

struct SelectedFunctions
{
    DWORD dwBits = 0;
    QList<QString> arrNames;
    QList<COLORREF> arrColors;
};

// What both pages share; the DI page and the DO page differ in their list, colours and reads.
class CBitSettingPage : public TCard
{
    Q_OBJECT
public:
    BOOL OnInitDialog() override;
    // Refills the list from the I/O definitions and, while the link is up, the drive. The marks
    // are set again from dwBits, so a refill shows what is selected.
    void RefreshList();
    void OnCheckChange(QListWidgetItem* item);
    const SelectedFunctions& CollectSelectedChannels();

    QListWidget* m_CheckList = nullptr;
    SelectedFunctions m_Selected;

protected:
    CBitSettingPage(bool outputs, QWidget* parent);

private:
    bool m_bOutputs;
    bool m_bFilling = false;
};

class CDISettingChildDlg : public CBitSettingPage
{
    Q_OBJECT
public:
    explicit CDISettingChildDlg(QWidget* parent = nullptr) : CBitSettingPage(false, parent) {}
};

class CDOSettingChildDlg : public CBitSettingPage
{
    Q_OBJECT
public:
    explicit CDOSettingChildDlg(QWidget* parent = nullptr) : CBitSettingPage(true, parent) {}
    // Checks the first coin output; FALSE (nothing changes) when the list has none.
    BOOL CheckDefaultChannel();
};

} // namespace kovalin
