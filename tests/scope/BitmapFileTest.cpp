// Snapshot files: read back through QImage and byte by byte; each failure has its own text.
#include "scope/BitmapFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cstring>

using namespace scope;

namespace {

// Copies the bytes because a header field may sit at an unaligned offset, such as 2. The value
// comes out in the host's byte order, so this reads the file correctly on a little-endian machine.
// The caller makes sure that four bytes exist from the offset on.
quint32 Le32(const QByteArray& b, int at)
{
    quint32 v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

quint16 Le16(const QByteArray& b, int at)
{
    quint16 v = 0;
    std::memcpy(&v, b.constData() + at, 2);
    return v;
}

QImage Picture()
{
    // 5 x 3: the row width (15 bytes) needs padding to 16.
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(0, 0, QColor(255, 0, 0)); // top left
    image.setPixelColor(4, 2, QColor(0, 0, 255)); // bottom right
    return image;
}

// A device that takes `room` bytes and then refuses.
class ShortDevice : public QBuffer
{
public:
    explicit ShortDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        // A write that does not fit is refused whole, never cut short, so the failure falls on the
        // first block that exceeds the remaining room.
        if (len > m_room)
            return -1;
        m_room -= len;
        return QBuffer::writeData(data, len);
    }

private:
    qint64 m_room;
};

} // namespace

TEST(BitmapFileTest, WritesAStandard24BitBitmap)
{
    const QString dir = testenv::ScratchDir("scope-bmp");
    const QString path = dir + "/shot.bmp";
    // Removes what an earlier run may have left, so the bytes checked below come from this write.
    QFile::remove(path);
    ASSERT_EQ(WriteBitmapFile(Picture(), path), BitmapResult::Ok);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray b = file.readAll();
    // File header, info header and three padded rows: 14 + 40 + 48 = 102 bytes.
    ASSERT_EQ(b.size(), 14 + 40 + 16 * 3);
    EXPECT_EQ(b.left(2), "BM");
    EXPECT_EQ(Le32(b, 2), quint32(b.size()));
    EXPECT_EQ(Le32(b, 6), 0u);
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(Le32(b, 18), 5u);
    EXPECT_EQ(Le32(b, 22), 3u); // positive: bottom-up
    EXPECT_EQ(Le16(b, 26), 1);
    EXPECT_EQ(Le16(b, 28), 24);
    EXPECT_EQ(Le32(b, 30), 0u);
    EXPECT_EQ(Le32(b, 34), 48u);
    EXPECT_EQ(Le32(b, 46), 0u); // no colour table
    // The first stored row is the bottom one; pixels are blue, green, red.
    EXPECT_EQ(b.mid(54 + 12, 3), QByteArray("\xFF\x00\x00", 3));
    // The top row is stored third, at 54 + 2 * 16 = 86, and its first pixel is the red one.
    EXPECT_EQ(b.mid(54 + 32, 3), QByteArray("\x00\x00\xFF", 3));

    // Decoding with QImage confirms row order and channel order independently of the offsets used
    // above.
    const QImage back(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(5, 3));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(back.pixelColor(4, 2), QColor(0, 0, 255));
    EXPECT_EQ(back.pixelColor(2, 1), QColor(10, 20, 30));
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files) == QStringList{"shot.bmp"}); // no temporary left
}

TEST(BitmapFileTest, FailuresNameTheirStep)
{
    struct Case
    {
        qint64 room;
        BitmapResult result;
    };
    // The rooms match the block borders: 0 refuses the 14-byte file header, 14 takes it and
    // refuses the 40-byte info header, and 54 takes both and refuses the pixels.
    for (const Case& k : {Case{0, BitmapResult::FileHeaderFailed}, Case{14, BitmapResult::InfoHeaderFailed},
                          Case{54, BitmapResult::PixelsFailed}}) {
        ShortDevice device(k.room);
        EXPECT_EQ(WriteBitmap(Picture(), device), k.result);
    }
    // A null image has a result of its own, distinct from the failures of opening or writing.
    EXPECT_EQ(WriteBitmapFile(QImage(), "/tmp/never.bmp"), BitmapResult::NoBitmapInfo);
    const QString dir = testenv::ScratchDir("scope-bmp-fail");
    // The missing folder is not created on the way; opening simply fails.
    EXPECT_EQ(WriteBitmapFile(Picture(), dir + "/missing/shot.bmp"), BitmapResult::OpenFailed);
    EXPECT_EQ(BitmapResultText(BitmapResult::OpenFailed), "Unable to open the file when saving bitmap");
    EXPECT_EQ(BitmapResultText(BitmapResult::CloseFailed), "Unable to close file handle when saving bitmap");
    EXPECT_TRUE(BitmapResultText(BitmapResult::Ok).isEmpty());
}

TEST(BitmapFileTest, AFailedWriteKeepsTheOldFile)
{
    const QString dir = testenv::ScratchDir("scope-bmp-keep");
    const QString path = dir + "/shot.bmp";
    ASSERT_EQ(WriteBitmapFile(Picture(), path), BitmapResult::Ok);
    const qint64 size = QFileInfo(path).size();
    // The null image must be turned down without truncating the snapshot already at that path; the
    // unchanged size is the evidence.
    EXPECT_EQ(WriteBitmapFile(QImage(), path), BitmapResult::NoBitmapInfo);
    EXPECT_EQ(QFileInfo(path).size(), size);
}
