#include "params/kovalin/XmlFile.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <climits>
#include <cstring>

namespace kovalin {

namespace {

// The encoding named in the XML declaration, lower case; empty when there is none.
QByteArray DeclaredEncoding(const QByteArray& data)
{
    if (!data.startsWith("<?xml"))
        return {};
    int end = data.indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    auto match = re.match(QString::fromLatin1(data.left(end)));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

bool IsGbkFamily(const QByteArray& encoding)
{
    return encoding == "gbk" || encoding == "gb2312" || encoding == "gb18030" || encoding == "cp936";
}

} // namespace

bool LoadXmlFile(const QString& path, pugi::xml_document& doc)
{
    doc.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ParseXml(file.readAll(), doc);
}

bool ParseXml(QByteArray data, pugi::xml_document& doc)
{
    doc.reset();
    if (data.isEmpty())
        return false;

    pugi::xml_encoding encoding = pugi::encoding_auto;
    if (IsGbkFamily(DeclaredEncoding(data))) {
        QStringDecoder decoder("GB18030"); // a superset of GBK and GB2312
        if (!decoder.isValid())
            return false;
        QString text = decoder(data);
        if (decoder.hasError())
            return false;
        data = text.toUtf8();
        encoding = pugi::encoding_utf8;
    }
    pugi::xml_parse_result result =
        doc.load_buffer(data.constData(), static_cast<size_t>(data.size()), pugi::parse_default, encoding);
    if (!result) {
        doc.reset();
        return false;
    }
    return true;
}

pugi::xml_node LoadVersionElement(const QString& path, pugi::xml_document& doc)
{
    if (!LoadXmlFile(path, doc))
        return {};
    return FindElementFrom(doc.first_child(), "Version");
}

pugi::xml_node ParseVersionElement(const QByteArray& data, pugi::xml_document& doc)
{
    if (!ParseXml(data, doc))
        return {};
    return FindElementFrom(doc.first_child(), "Version");
}

pugi::xml_node FindElementFrom(pugi::xml_node from, const char* name)
{
    for (pugi::xml_node n = from; n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0)
            return n;
    }
    return {};
}

int DecimalAttribute(const pugi::xml_node& node, const char* name)
{
    const char* p = node.attribute(name).value();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

QString TextAttribute(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

} // namespace kovalin
