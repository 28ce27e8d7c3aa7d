#pragma once
// Where a test finds the source tree, the built programs and a scratch folder, and small file helpers.
#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace testenv {
QString SourceDir(); // the source tree (KV_SOURCE_DIR)
QString BinDir();    // the built programs and their data folder (KV_BIN_DIR)
// Where a window test saves its screenshot `name` ("kovalin-main-window.png"): the build folder.
QString ShotPath(const QString& name);
// A fresh, empty folder of this process under the build tree, removed at the next call with the same
// name and when the process ends.
QString ScratchDir(const QString& name);
// The whole file (empty when it cannot be read); writes the bytes, making the folders (false when
// it cannot).
QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);
// Copies the folder `from` with all below it to `to` (made when missing); false at the first failure.
bool CopyTree(const QString& from, const QString& to);
// The kernel's line on what the task `procDir` ("/proc/<pid>" or "/proc/self/task/<tid>") waits in:
// "<syscall number> <arguments>...", "running" or "-1 ..."; empty when the kernel does not tell.
std::optional<std::string> SyscallLine(const std::string& procDir);

// While it lives, the C library formats and reads numbers as a German user's would ("5,000000"):
// de_DE.UTF-8, made with localedef in a scratch folder where the system has no such locale. Ok()
// tells whether LC_NUMERIC now has a decimal comma; the setting before comes back at the end.
class DecimalCommaLocale
{
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    bool Ok() const { return m_ok; }

private:
    std::string m_saved;
    bool m_ok = false;
};
} // namespace testenv
