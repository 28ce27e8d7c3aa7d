#pragma once
// What Tessvane's drive link needs of the layers above it: the selected slave, the flags it passes
// on, and each slave's own parameter definitions and value records. The settings object
// implements it and installs itself; the link never includes the parameter model.
#include "platform/WinTypes.h"

#include <QString>

#include <cstdint>

namespace tessvane {

// One parameter definition, as the link reads and writes it.
class CLinkParamDef
{
public:
    virtual ~CLinkParamDef() = default;
    virtual int LinkAddress() const = 0; // the 16-bit drive register
    virtual int LinkWidth() const = 0;   // 16 or 32
    virtual int LinkSign() const = 0;    // non-zero: signed
    virtual double RawToValue(std::int64_t raw) const = 0;
    virtual std::int64_t ValueToRaw(double value) const = 0;
    virtual QString FormatValue(double value) const = 0;
    virtual QString GetValueText(std::int64_t raw) const = 0;
};

// One slave's value record of a parameter: its text, under the record's own lock.
class CLinkValueRecord
{
public:
    virtual ~CLinkValueRecord() = default;
    virtual const CLinkParamDef* LinkDefinition() const = 0;
    virtual void SetValueText(const QString& text) = 0;
};

class CLinkSettings
{
public:
    virtual ~CLinkSettings() = default;
    virtual BYTE LinkSlaveAddress() const = 0; // the slave selected in the main frame
    virtual BOOL LinkLowWordFirst() const = 0;
    virtual BOOL LinkLinearMotor() const = 0;
    virtual BOOL LinkDDRMotor() const = 0;
    // The definition of `code` in the module of the slave at `slave`; null when it has none.
    virtual const CLinkParamDef* LinkFindParam(BYTE slave, const QString& code) const = 0;
    // The value record of `code` in the module of the slave at `slave`; null when it has none.
    virtual CLinkValueRecord* LinkFindRecord(BYTE slave, const QString& code) const = 0;
    // The user asked for the pole-identification dialog (the main frame opens it).
    virtual void LinkOpenPoleIdentify() = 0;
};

// The settings the link consults (null: no definitions, flags 0, slave 1).
void SetLinkSettings(CLinkSettings* settings);
CLinkSettings* GetLinkSettings();

} // namespace tessvane
