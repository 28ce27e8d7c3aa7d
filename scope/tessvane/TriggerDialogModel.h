#pragma once
// The trigger condition dialog without widgets: its object list (the analog sources the view
// gives, then the drive's digital inputs and outputs labelled with their functions), the range
// text and raw level of a source, the six results of a confirmed dialog, and the choices kept for
// the next opening.
#include "platform/WinTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace tessvane {

class CGlobalVariable;

// An analog trigger source the view offers.
struct TrigerObj
{
    QString Name;
    int Min = 0;
    int Max = 0;
    int Code = 0;
    double Scale = 1;
};

// One entry of the object lists.
struct CTrigerObject
{
    int Id = 0;
    int Kind = 0; // 0 analog, 1 digital
    int HasLevel = 0;
    QString Name;
};

// What the dialog keeps from one opening to the next.
struct TriggerDialogState
{
    int objectA = 0;
    int objectB = 0;
    int conditionA = 0;
    int conditionB = 0;
    int combination = 0;
    double levelA = 0;
    double levelB = 0;
    int preTrigger = 30;
};
TriggerDialogState& GetTriggerDialogState();

// Digital outputs of a drive series: 3 for series 1, 2 and 3, else 5.
int DriveOutputCount(int series);

// What the object list needs of the drive.
struct TriggerObjectInputs
{
    bool connected = false;
    int outputs = 5;
    // A 16-bit register of the selected slave; false when the read failed.
    std::function<bool(UINT reg, UINT& value)> read;
    const CGlobalVariable* diFunction = nullptr; // P0314
    const CGlobalVariable* doFunction = nullptr; // P0320
};
// "none", the sources, DI1..DI7 and HDI1..HDI2 (ids 16..24), DO1.. (ids 32..).
std::vector<CTrigerObject> BuildTriggerObjects(const std::vector<TrigerObj>& sources,
                                               const TriggerObjectInputs& in);

// The decimals of a source's scale: |trunc(log10(scale))|.
int TriggerLevelDecimals(double scale);
// "[min, max]" of a source in its units with that many decimals.
QString TriggerRangeText(const TrigerObj& source);
// The level in raw counts: level x 10^n truncated (after the tiny epsilon of the shared rule).
std::int32_t TriggerRawLevel(double level, double scale);
// (id << 8) + condition, in 16 bits.
std::int32_t TriggerWord(int id, int condition);
// samples x percent / 100 in unsigned integers, in 16 bits.
std::int32_t PreTriggerSamples(int samples, unsigned percent);

// The dialog's choices and what it gives after OK.
struct TriggerChoice
{
    int object = 0; // index in the object list
    int condition = 0;
    double level = 0;
};
struct TriggerResults
{
    std::int32_t wordA = 0;
    std::int32_t levelA = 0;
    std::int32_t wordB = 0;
    std::int32_t levelB = 0;
    std::int32_t combination = 0;
    std::int32_t preTriggerSamples = 0;
};
// The six results; false with the range message when a level lies outside its source's range.
bool ComputeTriggerResults(const std::vector<CTrigerObject>& objects, const std::vector<TrigerObj>& sources,
                           const TriggerChoice& a, const TriggerChoice& b, int combination, int samples,
                           unsigned percent, TriggerResults& out, QString* message);

} // namespace tessvane
