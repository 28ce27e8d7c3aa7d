#pragma once
// Where a test finds the source tree, the built programs and a scratch folder, and small file helpers.
#include <QString>

#include <optional>
#include <string>

namespace testenv {
QString SourceDir(); // the source tree (KV_SOURCE_DIR)
QString BinDir();    // the built programs and their data folder (KV_BIN_DIR)
// A fresh, empty folder of this process under the build tree, removed at the next call with the same
// name and when the process ends.
QString ScratchDir(const QString& name);
// Copies the folder `from` with all below it to `to` (made when missing); false at the first failure.
bool CopyTree(const QString& from, const QString& to);
// The kernel's line on what the task `procDir` ("/proc/<pid>" or "/proc/self/task/<tid>") waits in:
// "<syscall number> <arguments>...", "running" or "-1 ..."; empty when the kernel does not tell.
std::optional<std::string> SyscallLine(const std::string& procDir);
} // namespace testenv
