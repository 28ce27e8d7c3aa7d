#pragma once
// The motor parameter dialogs without their windows: the rows of CMtDlg (every motor parameter of
// the table) and of CMotorLineDlg (a fixed list per direct-drive kind), their cells, the initial
// read, upload and download of the checked rows with each dialog's preparation and finish, the
// results of the motor setup wizard, and the .motor / .lmotor files.
#include "motion/kovalin/MotionKit.h"
#include "params/kovalin/DBParameter.h"
#include "setup/MotorRowCells.h"
#include "setup/MotorWizard.h"
#include "shell/controls/kovalin/MotorParamInterface.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace kovalin {

struct MotorParamRow
{
    QString code;
    std::int64_t value = 0; // raw, not scaled by the decimals
    BOOL checked = FALSE;
    // A row whose first read failed keeps its default and shows "--" until it is read or edited;
    // Download leaves it out meanwhile.
    bool unread = false;
};

// The codes of CMotorLineDlg, in their order.
const QStringList& LinearMotorCodes();
const QStringList& RotaryDirectDriveCodes();

class CMotorParamList : public IMotorParamInterface, public setup::IMotorRowCells
{
public:
    enum class Kind
    {
        Motor, // CMtDlg: every motor parameter; 0x2006 around the transfers; .motor files
        Line,  // CMotorLineDlg: the fixed codes; the 0x303D wait; .lmotor files
    };
    // `table`: the parameter table in its order (CMtDlg's rows); `env`: link, settings, access code,
    // connected flag, owner of the messages, the motor flags and the motor save.
    CMotorParamList(Kind kind, MotionEnv env, QList<CDBPARAMETER> table = {});

    Kind GetKind() const { return m_kind; }
    MotionEnv& Env() { return m_env; }
    void BuildRows();
    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    const MotorParamRow& Row(int index) const { return m_rows.at(static_cast<size_t>(index)); }
    std::vector<MotorParamRow>& Rows() { return m_rows; }

    // The cells as the list shows them; column 3 is grey when its text differs from column 4's.
    QString CellText(int row, int column) const override;
    bool IsGrey(int row) const override;
    bool IsTicked(int row) const override { return Row(row).checked != FALSE; }
    bool Record(int row, CDBPARAMETER& out) const;

    void InitialRead();
    void UploadChecked();
    void DownloadChecked();
    void SelectAll(bool checked);
    void Toggle(int row) override;
    void SetItemValue(int index, std::int64_t value) override;

    // The wizard's results in ascending code order: written first when `write` (stops at the
    // first failure with 38709), then given to the rows of the same code; when written, the
    // wait for the drive and the restart question follow. FALSE when a write failed.
    BOOL ApplyWizardValues(const setup::WizardValues& values, bool write);

    // Files; FALSE when the file cannot be written or opened, or is refused (told).
    BOOL WriteMotorParamFile(const QString& path);
    BOOL ReadMotorParamFile(const QString& path);     // .motor: updates and checks the named rows
    BOOL ReadLineMotorParamFile(const QString& path); // .lmotor: replaces the rows
    // The same on a file's bytes, without messages: FALSE with `problem` set (rows unchanged) when
    // a pair is malformed.
    QByteArray FileBytes() const;
    BOOL ApplyMotorFile(const QByteArray& bytes, QString* problem);
    BOOL ApplyLineMotorFile(const QByteArray& bytes, QString* problem);
    // The checks and conversion of a file: the (row code, raw) pairs of the codes the model knows.
    BOOL ParseFile(const QByteArray& bytes, std::vector<std::pair<QString, std::int64_t>>& out,
                   QString* problem) const;

    // Called after every change of the rows.
    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    bool Connected() const;
    bool Tell(UINT textId) const;
    bool AccessCode() const;
    bool ReadRow(MotorParamRow& row) const;
    BOOL ReadFile(const QString& path, bool line);
    void FinishLineWrite();
    void Changed();

    Kind m_kind;
    MotionEnv m_env;
    QList<CDBPARAMETER> m_table;
    std::vector<MotorParamRow> m_rows;
    std::function<void()> m_observer;
};

// The file dialogs' filters and default extension of a kind.
QString MotorFileFilter(CMotorParamList::Kind kind);
QString MotorFileExtension(CMotorParamList::Kind kind);
// The program folder + "MotorParameter".
QString MotorFileFolder();

} // namespace kovalin
