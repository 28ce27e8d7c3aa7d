/*
 * Converts the two kinds of preset task document between bytes and structs, and moves the bytes to
 * and from disk. A read goes from ReadTaskFile through a parser to ParseTaskFile; a write goes
 * from one of the byte builders through TaskFileBytes to Finish, and its result is meant for
 * WriteFileBytes. The shared templates own the XML frame and take lambdas for the attributes in
 * which the two kinds differ, so a name changed in a reader must change in its writer too. No
 * state is kept between calls.
 */
#include "motion/kovalin/MultiTaskFile.h"

#include "params/kovalin/XmlFile.h"

#include <QFile>
#include <QSaveFile>

#include <charconv>
#include <cstring>
#include <sstream>

#include <pugixml.hpp>

namespace kovalin {

namespace {

// The node handed back points into doc, so the caller supplies the document and must keep it alive
// for as long as it uses the node.
bool Load(const QByteArray& bytes, pugi::xml_document& doc, pugi::xml_node* version)
{
    if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
        return false;
    *version = FindElementFrom(doc.first_child(), "Version");
    return bool(*version);
}

// atof: leading white space, an optional sign, the longest number; 0 without one. Not the
// locale's decimal sign: the files come from any machine.
double DecimalNumber(const pugi::xml_node& node, const char* name)
{
    // A missing attribute gives an empty string in pugixml, so it falls through to the 0 returned
    // below.
    const char* p = node.attribute(name).value();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    // from_chars takes no plus sign, so the sign is consumed here and applied to the result at the
    // end.
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // from_chars does accept a minus, so without this test "+-5" would read as -5 instead of 0.
    if (*p == '+' || *p == '-')
        return 0.0;
    double value = 0.0;
    // Text after the number is ignored: "2.5x" gives 2.5.
    const auto r = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (r.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

// The fragments of "Fregments" found among the siblings after the settings (or from the first
// child without them).
template <typename Fn> void ForEachFragment(pugi::xml_node version, pugi::xml_node setting, Fn fn)
{
    // Because the search starts behind the settings, a list that stands before them is not seen.
    pugi::xml_node from = setting ? setting.next_sibling() : version.first_child();
    pugi::xml_node list = FindElementFrom(from, "Fregments");
    if (!list)
        return;
    for (pugi::xml_node f = list.child("Fregment"); f; f = f.next_sibling("Fregment"))
        fn(f);
}

// The declaration is put in front only after the line ends are converted: it already ends in CR
// LF, and the replacement would turn that into CR CR LF.
QByteArray Finish(pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    QByteArray body = QByteArray::fromStdString(out.str());
    body.replace("\n", "\r\n");
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + body;
}

// The cast keeps the low 32 bits as a signed number: 3000000000 is written as -1294967296.
void SetInt(pugi::xml_node node, const char* name, std::int64_t value)
{
    node.append_attribute(name) = QByteArray::number(static_cast<std::int32_t>(value)).constData();
}

// The position here is the index into SpeedTaskFileData::acc for both reading and writing; pair n
// sits at 2n-2 and 2n-1, so "Acc3" is entry 4.
constexpr const char* kAccNames[8] = {"Acc1", "Dcc1", "Acc2", "Dcc2", "Acc3", "Dcc3", "Acc4", "Dcc4"};

// ok only tells whether the file opened. An empty file counts as read and is refused later by
// Load, which finds no root element.
QByteArray ReadAll(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// Both task files share one frame: a "Version" root, its "Setting"/"Config" and the list of
// fragments; only the config attributes and a fragment's own attributes differ.
template <typename Data, typename ReadConfig, typename ReadSegment>
bool ParseTaskFile(const QByteArray& bytes, Data* out, ReadConfig readConfig, ReadSegment readSegment)
{
    pugi::xml_document doc;
    pugi::xml_node version;
    // The target is reset only once the document has loaded, so a failed parse leaves the caller's
    // data alone. The reset also drops the segments of an earlier read, which push_back would
    // otherwise extend.
    if (!out || !Load(bytes, doc, &version))
        return false;
    *out = Data();
    pugi::xml_node setting = FindElementFrom(version.first_child(), "Setting");
    if (setting)
        readConfig(FindElementFrom(setting.first_child(), "Config"));
    ForEachFragment(version, setting, [out, &readSegment](pugi::xml_node f) {
        auto s = readSegment(f);
        // The number comes from the position in the list, not from the file: the third fragment
        // finds two segments stored and becomes 3.
        s.number = static_cast<std::int64_t>(out->segments.size()) + 1;
        out->segments.push_back(s);
    });
    return true;
}

// An unreadable file and an unparsable one both end in a plain false; the caller cannot tell them
// apart.
template <typename Data>
bool ReadTaskFile(const QString& path, Data* out, bool (*parse)(const QByteArray&, Data*))
{
    bool ok = false;
    const QByteArray bytes = ReadAll(path, &ok);
    return ok && parse(bytes, out);
}

template <typename Segments, typename WriteConfig, typename WriteSegment>
QByteArray TaskFileBytes(const Segments& segments, WriteConfig writeConfig, WriteSegment writeSegment)
{
    pugi::xml_document doc;
    pugi::xml_node version = doc.append_child("Version");
    version.append_attribute("Value") = "1.0";
    // The settings have to be appended before the list, since ForEachFragment looks for the list
    // only behind them.
    writeConfig(version.append_child("Setting").append_child("Config"));
    pugi::xml_node list = version.append_child("Fregments");
    for (const auto& s : segments)
        writeSegment(list.append_child("Fregment"), s);
    return Finish(doc);
}

} // namespace

bool ParseMultiTaskFile(const QByteArray& bytes, MultiTaskFileData* out)
{
    // out may still be null when the lambda captures it; ParseTaskFile returns before calling the
    // lambda in that case.
    return ParseTaskFile(
        bytes, out,
        [out](pugi::xml_node config) {
            out->mode = DecimalAttribute(config, "Mode");
            out->commandType = DecimalAttribute(config, "CommandType");
        },
        [](pugi::xml_node f) {
            MotionTaskSegment s;
            s.distance = DecimalAttribute(f, "Ditance");
            s.speed = DecimalAttribute(f, "Speed");
            s.accDec = DecimalAttribute(f, "AccTime");
            s.wait = DecimalAttribute(f, "WaitTime");
            return s;
        });
}

bool ReadMultiTaskFile(const QString& path, MultiTaskFileData* out)
{
    return ReadTaskFile(path, out, &ParseMultiTaskFile);
}

bool ParseSpeedTaskFile(const QByteArray& bytes, SpeedTaskFileData* out)
{
    return ParseTaskFile(
        bytes, out,
        [out](pugi::xml_node config) {
            out->mode = DecimalAttribute(config, "Mode");
            for (int i = 0; i < 8; ++i)
                out->acc[static_cast<size_t>(i)] = DecimalAttribute(config, kAccNames[i]);
        },
        [](pugi::xml_node f) {
            SpeedTaskSegment s;
            s.speed = DecimalAttribute(f, "Speed");
            s.accDec = DecimalAttribute(f, "AccTime");
            // The run time can have a fraction, so it goes through DecimalNumber and not the
            // integer reader.
            s.runTime = DecimalNumber(f, "RunTime");
            return s;
        });
}

bool ReadSpeedTaskFile(const QString& path, SpeedTaskFileData* out)
{
    return ReadTaskFile(path, out, &ParseSpeedTaskFile);
}

QByteArray MultiTaskFileBytes(const MultiTaskFileData& data)
{
    return TaskFileBytes(
        data.segments,
        [&data](pugi::xml_node config) {
            SetInt(config, "Mode", data.mode);
            SetInt(config, "CommandType", data.commandType);
        },
        [](pugi::xml_node f, const MotionTaskSegment& s) {
            SetInt(f, "Ditance", s.distance);
            SetInt(f, "Speed", s.speed);
            SetInt(f, "AccTime", s.accDec);
            SetInt(f, "WaitTime", s.wait);
        });
}

QByteArray SpeedTaskFileBytes(const SpeedTaskFileData& data)
{
    return TaskFileBytes(
        data.segments,
        [&data](pugi::xml_node config) {
            SetInt(config, "Mode", data.mode);
            for (int i = 0; i < 8; ++i)
                SetInt(config, kAccNames[i], data.acc[static_cast<size_t>(i)]);
        },
        [](pugi::xml_node f, const SpeedTaskSegment& s) {
            SetInt(f, "Speed", s.speed);
            SetInt(f, "AccTime", s.accDec);
            // "%f" gives six decimals, so 5.0 is stored as "5.000000".
            f.append_attribute("RunTime") = QString::asprintf("%f", s.runTime).toUtf8().constData();
        });
}

// QSaveFile collects the data in a temporary file and replaces the target in commit, so a failure
// on the way leaves an existing file as it was.
bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kovalin
