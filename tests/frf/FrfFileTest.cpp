// The .frf result file: the writer's bytes, the reader's tolerance and its refusal of oversize files.
#include "frf/FrfFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <vector>

namespace {

// Feeds files and byte strings to the reader and compares values, return codes and, on the way
// back, the exact bytes. The text has four header lines, for rate, amplitude, mode and number of
// points, then one line of three tab-separated numbers for each point. kSmall is the reference
// with three points, from which several tests derive their variants. Curve holds the output of a
// read, and its start values show whether the reader touched anything.
const QByteArray kSmall = "16384\r\n30\r\n1\r\n3\r\n5.000000\t-10.000000\t1.500000\r\n"
                          "9.000000\t-20.000000\t2.000000\r\n13.000000\t-30.000000\t-1.000000\r\n";

// The file is closed when f goes out of scope, so the bytes are on hand before the caller opens
// the returned path. Without the text flag the line ends are written as given.
QString WriteFile(const QString& dir, const char* name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The -1 in the header fields and the zeros in the arrays mark what the reader left alone. A
// capacity passed to Read must not exceed the 32768 elements of each array.
struct Curve
{
    int rate = -1, amplitude = -1, mode = -1, n = -1;
    std::vector<double> f = std::vector<double>(32768), p = std::vector<double>(32768),
                        g = std::vector<double>(32768);
    frf::FrfReadResult Read(const QString& path, int capacity = 32768)
    {
        return frf::ReadScopeDataFile(path, &rate, &amplitude, &mode, &n, f.data(), p.data(), g.data(),
                                      capacity);
    }
};

} // namespace

TEST(FrfFile, SmallSampleReadsAndWritesBackByteForByte)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("frf_file_small"));
    Curve c;
    ASSERT_EQ(c.Read(WriteFile(dir, "frf_small.frf", kSmall)), frf::FrfReadResult::Ok);
    EXPECT_EQ(c.rate, 16384);
    EXPECT_EQ(c.amplitude, 30);
    EXPECT_EQ(c.mode, 1);
    ASSERT_EQ(c.n, 3);
    EXPECT_EQ(c.f[1], 9.0);
    EXPECT_EQ(c.p[1], -20.0);
    EXPECT_EQ(c.g[2], -1.0);
    const QString out = QDir(dir).filePath(QStringLiteral("back.frf"));
    // Writing the values just read must restore six decimals, tabs and CRLF line ends, or the byte
    // comparison fails.
    ASSERT_TRUE(
        frf::WriteDataToFile(out, c.rate, c.amplitude, c.mode, c.f.data(), c.p.data(), c.g.data(), c.n));
    EXPECT_EQ(ReadAll(out), kSmall);
}

TEST(FrfFile, ToleratesLfOnlyShortAndMalformedFiles)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("frf_file_odd"));
    Curve lf;
    QByteArray lfOnly = kSmall;
    lfOnly.replace("\r\n", "\n");
    ASSERT_EQ(lf.Read(WriteFile(dir, "lf.frf", lfOnly)), frf::FrfReadResult::Ok);
    EXPECT_EQ(lf.n, 3);
    EXPECT_EQ(lf.g[2], -1.0);

    // N says 5, two points follow: the rest stays as it was (zero).
    Curve shortFile;
    ASSERT_EQ(shortFile.Read(WriteFile(dir, "short.frf", "10000\r\n20\r\n0\r\n5\r\n1\t2\t3\r\n4\t5\r\n")),
              frf::FrfReadResult::Ok);
    // n is the number from the header, not the two rows found. The second row has no third column,
    // so g[1] keeps its zero while f[1] and p[1] are filled.
    EXPECT_EQ(shortFile.n, 5);
    EXPECT_EQ(shortFile.f[1], 4.0);
    EXPECT_EQ(shortFile.p[1], 5.0);
    EXPECT_EQ(shortFile.g[1], 0.0);
    EXPECT_EQ(shortFile.f[2], 0.0);

    Curve empty;
    // No points is a valid file: n and mode become 0, which differs from the -1 of a refused
    // header.
    ASSERT_EQ(empty.Read(WriteFile(dir, "empty.frf", "16384\r\n30\r\n0\r\n0\r\n")), frf::FrfReadResult::Ok);
    EXPECT_EQ(empty.n, 0);
    EXPECT_EQ(empty.mode, 0);
}

TEST(FrfFile, AHeaderThatCannotBeReadIsRefusedAndNothingTaken)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("frf_file_header"));
    const QString utf16 = QString::fromLatin1(kSmall);
    // The byte order mark FF FE is followed by two bytes for each character, so the digits of the
    // header are separated by zero bytes.
    const QByteArray wide =
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"garbage.frf", "abc\x01\xff"},
                 {"cut.frf", "16384\r\n30\r\n1\r\n"},
                 {"negative.frf", "1\n2\n3\n-7\n1\t2\t3\n"},
                 {"utf16.frf", wide},
                 {"empty.frf", ""}};
    for (const auto& c : cases) {
        Curve curve;
        EXPECT_EQ(curve.Read(WriteFile(dir, c.name, c.bytes)), frf::FrfReadResult::BadHeader) << c.name;
        // cut.frf has a readable rate and lacks only the number of points, yet rate must stay -1:
        // the header is taken whole or not at all.
        EXPECT_EQ(curve.rate, -1) << c.name;
        EXPECT_EQ(curve.n, -1) << c.name;
    }
}

TEST(FrfFile, PointDecimalsUnderADecimalCommaLocale)
{
    const testenv::DecimalCommaLocale german;
    ASSERT_TRUE(german.Ok());
    Curve c;
    ASSERT_EQ(frf::ParseScopeData(kSmall, &c.rate, &c.amplitude, &c.mode, &c.n, c.f.data(), c.p.data(),
                                  c.g.data(), 32768),
              frf::FrfReadResult::Ok);
    EXPECT_EQ(c.f[1], 9.0);
    EXPECT_EQ(c.p[2], -30.0);
    // This is the telling value. A parser that expects a comma would stop at the point and give
    // 1.0, whereas 9.0 and -30.0 come out the same either way.
    EXPECT_EQ(c.g[0], 1.5);
    // The writer must not follow the locale either, or 1.500000 would become 1,500000.
    EXPECT_EQ(frf::FormatScopeData(c.rate, c.amplitude, c.mode, c.f.data(), c.p.data(), c.g.data(), c.n),
              kSmall);
}

TEST(FrfFile, RefusesMorePointsThanTheArraysHoldAndMissingFiles)
{
    const QString dir = testenv::ScratchDir(QStringLiteral("frf_file_big"));
    Curve c;
    // The header announces 40000 points for arrays of 32768. Only one row follows, so the refusal
    // rests on the announced number, and f[0] stays 0 although that row begins with 1.
    EXPECT_EQ(c.Read(WriteFile(dir, "big.frf", "16384\r\n30\r\n1\r\n40000\r\n1\t2\t3\r\n")),
              frf::FrfReadResult::TooManyPoints);
    EXPECT_EQ(c.n, -1); // nothing taken
    EXPECT_EQ(c.f[0], 0.0);
    EXPECT_EQ(c.Read(QString()), frf::FrfReadResult::NoPath);
    EXPECT_EQ(c.Read(QDir(dir).filePath(QStringLiteral("missing.frf"))), frf::FrfReadResult::CannotOpen);
    // The folder does not exist, so opening fails. With a count of 0 the null arrays have no
    // points to supply.
    EXPECT_FALSE(frf::WriteDataToFile(QDir(dir).filePath(QStringLiteral("no/such/folder.frf")), 1, 2, 3,
                                      nullptr, nullptr, nullptr, 0));
}
