// Telegram.dat: loading rules, the merge of a telegram defined twice, and the list cell texts.
#include "shell/kovalin/Telegram.h"

#include "params/kovalin/SysParam.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

using namespace kovalin;

namespace {

// Feeds small Telegram.dat files, written to scratch folders by this helper, to CTelegramTable and
// examines the telegrams, words and bits that come out. Loading builds a tree: a telegram has send
// and receive words, and a word has bits. The later cases check how TelegramCellText lays out one
// word as rows, that GBK files are decoded, and that the shipped file fits the parameters of a
// real model.
QString WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testenv::ScratchDir("telegram_" + name) + "/Telegram.dat";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray Doc(const char* num, const QByteArray& body)
{
    // Num is inserted as given, so a caller can pass 0 or text that is no number.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Version Num=\"") + num + "\">" + body +
           "</Version>";
}

} // namespace

TEST(Telegram, NumBelowOneOrBadFileLoadsNothing)
{
    const QByteArray body =
        "<Datagram Name=\"T1\" Type=\"SEND\"><Funcode NumAddress=\"p0918\" Desc=\"w\"/></Datagram>";
    // The four inputs are a Num of 0, a Num that is not a number, an element that is never closed,
    // and an empty file. All must fail and leave the table empty.
    for (const QByteArray& bytes :
         {Doc("0", body), Doc("x", body), QByteArray("<Version Num=\"1\">"), QByteArray()}) {
        CTelegramTable table;
        EXPECT_FALSE(table.LoadTelegrams(WriteFile("bad", bytes))) << bytes.constData();
        EXPECT_EQ(table.GetCount(), 0);
    }
    CTelegramTable table;
    EXPECT_FALSE(table.LoadTelegrams("/nonexistent/Telegram.dat"));
}

TEST(Telegram, DirectionsCodesAndTheMergeOfARepeatedName)
{
    const QByteArray body =
        "<Datagram Name=\"T1\" Type=\"send\">"
        "  <Funcode NumAddress=\"p0918\" Desc=\"STW1\"><BitElement Value=\"0\" Desc=\"on\"/>"
        "    <BitElement Value=\"1\" Desc=\"off2\"/></Funcode>"
        "</Datagram>"
        "<Datagram Name=\"T2\" Type=\"SEND\"><Funcode NumAddress=\"P0904\" Desc=\"speed\"/></Datagram>"
        "<Datagram Name=\"T1\" Type=\"SEND\">"
        "  <Funcode NumAddress=\"P0920\" Desc=\"STW1 new\"><BitElement Value=\"0\" Desc=\"ON\"/>"
        "    <BitElement Value=\"1\" Desc=\"OFF2\"/><BitElement Value=\"2\" Desc=\"OFF3\"/></Funcode>"
        "  <Funcode NumAddress=\"P0904\" Desc=\"STW2\"/>"
        "</Datagram>"
        "<Datagram Name=\"T1\" Type=\"Receive\"><Funcode NumAddress=\"P0922\" Desc=\"ZSW1\"/></Datagram>"
        "<Datagram Name=\"t1\" Type=\"SEND\"/>";
    CTelegramTable table;
    ASSERT_TRUE(table.LoadTelegrams(WriteFile("merge", Doc("1", body))));
    // Five Datagram elements make three telegrams: T1, T2 and t1. The directions send, SEND and
    // Receive are recognised in any case, unlike the names.
    ASSERT_EQ(table.GetCount(), 3); // names are case-sensitive
    CDatagram* t1 = table.Find("T1");
    ASSERT_TRUE(t1);
    EXPECT_EQ(table.GetAt(0), t1);
    // Words are merged by position, not by code. The second SEND block's first word replaces P0918
    // with P0920, and its second word is appended, so there are two words and not three.
    ASSERT_EQ(t1->m_SendWords.GetCount(), 2);
    const CControlWord* first = t1->m_SendWords.GetAt(0);
    EXPECT_EQ(first->m_strCode, "P0920");
    EXPECT_EQ(first->m_strDesc, "STW1 new");
    // Bits merge in the same way: 0 and 1 take the new texts and bit 2 is added.
    ASSERT_EQ(first->m_Bits.GetCount(), 3);
    EXPECT_EQ(first->m_Bits.GetAt(0)->m_strDesc, "ON");
    EXPECT_EQ(first->m_Bits.GetAt(2)->m_strDesc, "OFF3");
    EXPECT_EQ(t1->m_SendWords.GetAt(1)->m_strDesc, "STW2");
    // The Receive block joins the existing T1 and leaves its send words alone.
    ASSERT_EQ(t1->m_ReceiveWords.GetCount(), 1);
    EXPECT_EQ(t1->m_ReceiveWords.GetAt(0)->m_strCode, "P0922");
    const CDatagram* t2 = table.Find("T2");
    ASSERT_TRUE(t2);
    EXPECT_EQ(t2->m_ReceiveWords.GetCount(), 0); // SEND only: nothing to receive
}

TEST(Telegram, CellTexts)
{
    CControlWord word;
    word.m_strCode = "P0918";
    word.m_strDesc = "STW1";
    for (int i = 0; i < 3; ++i) {
        auto* bit = new CBitElement{i, QString("b%1").arg(i)};
        word.m_Bits.Add(bit, bit);
    }
    // A new word has the value 0, shown in hex without leading zeros.
    EXPECT_EQ(TelegramCellText(word, 0, 2), "0H");
    word.m_nValue = 0x0005;
    // Row 0 is the word itself: code, description, value in hex. The rows after it are its bits;
    // 0x0005 is binary 101, so bits 0 and 2 show 1 and bit 1 shows 0.
    const char* expected[][3] = {
        {"P0918", "STW1", "5H"}, {"bit0", "b0", "1"}, {"bit1", "b1", "0"}, {"bit2", "b2", "1"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(TelegramCellText(word, r, c), QString::fromUtf8(expected[r][c])) << r << "," << c;
    // Three bits fill rows 1 to 3, so row 4 lies past the end and gives an empty text.
    EXPECT_EQ(TelegramCellText(word, 4, 0), "");
    word.m_nValue = 0xABCD;
    EXPECT_EQ(TelegramCellText(word, 0, 2), "ABCDH");
}

TEST(Telegram, GbkDeclaredFileIsDecoded)
{
    QStringEncoder gbk("GBK");
    // Whether Qt offers GBK depends on how it was built, so this stops the test before an unusable
    // encoder is called.
    ASSERT_TRUE(gbk.isValid());
    const QString text =
        QString::fromUtf8("<?xml version=\"1.0\" encoding=\"GBK\"?><Version Num=\"2\">"
                          "<Datagram Name=\"标准报文1\" Type=\"SEND\">"
                          "<Funcode NumAddress=\"P0918\" Desc=\"控制字\"/></Datagram></Version>");
    // The bytes now agree with the encoding named in the XML header; the lookup by Chinese name
    // below fails if the loader ignores that header.
    const QByteArray bytes = gbk(text);
    CTelegramTable table;
    ASSERT_TRUE(table.LoadTelegrams(WriteFile("gbk", bytes)));
    const CDatagram* t = table.Find(QString::fromUtf8("标准报文1"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->m_SendWords.GetAt(0)->m_strDesc, QString::fromUtf8("控制字"));
}

TEST(Telegram, ShippedFileNamesParametersOfThePnModel)
{
    CTelegramTable table;
    ASSERT_TRUE(table.LoadTelegrams(testenv::SourceDir() + "/data/Telegram.dat"));
    ASSERT_GE(table.GetCount(), 1);
    const CDatagram* t = table.GetAt(0);
    ASSERT_GE(t->m_SendWords.GetCount(), 1);
    ASSERT_GE(t->m_ReceiveWords.GetCount(), 1);

    CSysParam& settings = GetSysParam();
    settings.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
    settings.m_strDatabase = "KV620P.mdb";
    // The database has to be open before the parameters are loaded, and m_ParamMap is consulted
    // after that.
    ASSERT_TRUE(settings.OpenParamDatabase());
    ASSERT_TRUE(settings.LoadParameters());
    // A word whose code the model does not know could not be read or written, so both directions
    // are checked.
    for (const auto* words : {&t->m_SendWords, &t->m_ReceiveWords})
        for (int i = 0; i < words->GetCount(); ++i)
            EXPECT_TRUE(settings.m_ParamMap.Contains(words->GetAt(i)->m_strCode))
                << words->GetAt(i)->m_strCode.toStdString();
    for (int i = 0; i < t->m_SendWords.GetAt(0)->m_Bits.GetCount(); ++i)
        EXPECT_EQ(t->m_SendWords.GetAt(0)->m_Bits.GetAt(i)->m_nValue, i); // bits listed from bit 0
}
