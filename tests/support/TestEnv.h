#pragma once
// Where a test finds the source tree, the built programs and a scratch folder.
#include <QString>

namespace testenv {
QString SourceDir(); // the source tree (KV_SOURCE_DIR)
QString BinDir();    // the built programs and their data folder (KV_BIN_DIR)
// A fresh, empty folder for this test under the build tree, removed at the next call with the same name.
QString ScratchDir(const QString& name);
} // namespace testenv
