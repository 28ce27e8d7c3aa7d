/*
 * Resolves test folders from environment variables with compiled-in fallbacks, and handles files
 * and the number locale for the tests. The screenshot and scratch paths both start from BinDir(),
 * so KV_BIN_DIR moves them together. DecimalCommaLocale uses ScratchDir() when it has to build its
 * locale, and an exit hook removes the folders made that way.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <clocale>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace testenv {

QString SourceDir()
{
    return qEnvironmentVariable("KV_SOURCE_DIR", QStringLiteral(KV_SOURCE_DIR_DEFAULT));
}

QString BinDir()
{
    return qEnvironmentVariable("KV_BIN_DIR", QStringLiteral(KV_BIN_DIR_DEFAULT));
}

QString ShotPath(const QString& name)
{
    return QDir(BinDir() + QStringLiteral("/..")).absoluteFilePath(name);
}

QString ScratchDir(const QString& name)
{
    // One folder per process: ctest runs the cases of one fixture as processes side by side, and
    // one case's fresh folder must not wipe another's.
    static QStringList* made = [] {
        auto* list = new QStringList; // kept past static destruction for the exit hook
        std::atexit([] {
            for (const QString& dir : *made)
                QDir(dir).removeRecursively();
        });
        return list;
    }();
    QDir base(BinDir() + QStringLiteral("/../tests/scratch"));
    // The process id keeps parallel runs apart: "locale" in process 4711 becomes "locale-4711".
    QString path = base.absoluteFilePath(name + QStringLiteral("-%1").arg(::getpid()));
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    // A repeated name gives the same path, which is listed once for the exit hook.
    if (!made->contains(path))
        made->append(path);
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool CopyTree(const QString& from, const QString& to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : source.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
        const QString target = to + '/' + entry.fileName();
        // QFile::copy does not overwrite, so a file already present in the target makes the whole
        // copy return false.
        if (entry.isDir() ? !CopyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

std::optional<std::string> SyscallLine(const std::string& procDir)
{
    const std::string path = procDir + "/syscall";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[256] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    return std::string(text, static_cast<size_t>(n));
}

DecimalCommaLocale::DecimalCommaLocale()
{
    // A null name only queries. The result is copied into a string because a later setlocale call
    // may overwrite the C library's buffer.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    m_saved = old ? old : "C";
    const char* name = "de_DE.UTF-8";
    if (!std::setlocale(LC_NUMERIC, name)) {
        // The static runs localedef at most once per process; later objects reuse the folder.
        static const QString made = [] {
            const QString dir = ScratchDir(QStringLiteral("locale"));
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), dir + QStringLiteral("/de_DE.UTF-8")});
            return dir;
        }();
        qputenv("LOCPATH", made.toLocal8Bit());
        std::setlocale(LC_NUMERIC, name);
    }
    // The exit code of localedef is not looked at: the decimal point now in force decides, so a
    // failed build ends as Ok() == false.
    const std::lconv* conv = std::localeconv();
    m_ok = conv && conv->decimal_point && std::string(conv->decimal_point) == ",";
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    std::setlocale(LC_NUMERIC, m_saved.c_str());
}

} // namespace testenv
