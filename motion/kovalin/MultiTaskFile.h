#pragma once
// The preset task files: ".multitask" (16 position segments, run mode and command type) and
// ".smultitask" (16 speed segments, run mode and the four acceleration/deceleration pairs). Both
// are XML: a "Version" root with a "Setting"/"Config" element and a "Fregments" list of
// "Fregment" elements (the names are spelt so in every file the drives' tools exchange).
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace kovalin {

struct MotionTaskSegment
{
    std::int64_t distance = 10000; // instruction units
    std::int64_t speed = 200;      // rpm, or mm/s on linear motors
    std::int64_t accDec = 10;      // ms
    std::int64_t wait = 10;        // ms
    std::int64_t number = 1;       // 1..16
    int inRange = 0;
};

struct SpeedTaskSegment
{
    std::int64_t speed = 0;
    double runTime = 5.0; // s or min, as the page's unit says
    int accDec = 0;       // 0 none, 1..4 the acc-dec pair
    std::int64_t number = 1;
    int inRange = 0;
    QString code; // the segment's speed parameter
};

struct MultiTaskFileData
{
    int mode = 0;
    int commandType = 0;
    std::vector<MotionTaskSegment> segments; // as many as the file holds
};

struct SpeedTaskFileData
{
    int mode = 0;
    std::array<int, 8> acc{}; // Acc1, Dcc1, ... Acc4, Dcc4
    std::vector<SpeedTaskSegment> segments;
};

// Parse the document; false (nothing taken) when it is no XML or has no "Version" element. What is
// missing inside reads as 0 or as no segments; numbers read as C's atoi / atof read them.
bool ParseMultiTaskFile(const QByteArray& bytes, MultiTaskFileData* out);
bool ReadMultiTaskFile(const QString& path, MultiTaskFileData* out);
bool ParseSpeedTaskFile(const QByteArray& bytes, SpeedTaskFileData* out);
bool ReadSpeedTaskFile(const QString& path, SpeedTaskFileData* out);

// The bytes of a file holding exactly the segments given: UTF-8, the declaration and every
// element on a line of its own ending in CR LF; values "%d" of the low 32 bits, run times "%f".
QByteArray MultiTaskFileBytes(const MultiTaskFileData& data);
QByteArray SpeedTaskFileBytes(const SpeedTaskFileData& data);
bool WriteFileBytes(const QString& path, const QByteArray& bytes);

} // namespace kovalin
