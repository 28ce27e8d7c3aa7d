#pragma once
// One parameter definition of a Tessvane parameter database, with its select list.
#include "link/tessvane/LinkSettings.h"
#include "platform/TemplateList.h"

#include <QString>

#include <cstdint>

namespace tessvane {

class CVariableItem
{
public:
    QString GetText() const { return m_strText; }

    std::int32_t m_nValue = 0; // column VALUE
    QString m_strText;         // column DESCRIPTION
};

class CGlobalVariable : public CLinkParamDef
{
public:
    CGlobalVariable() = default;
    ~CGlobalVariable() override;
    CGlobalVariable(const CGlobalVariable&) = delete;
    CGlobalVariable& operator=(const CGlobalVariable&) = delete;

    QString GetGroupNo() const { return m_strGroupNo; }
    QString GetCode() const { return m_strCode; }
    QString GetName() const { return m_strName; }
    QString GetUnit() const { return m_strUnit; }

    double RawToValue(std::int64_t raw) const override;
    std::int64_t ValueToRaw(double value) const override;
    QString FormatValue(double value) const override;
    QString FormatRawValue(std::int64_t raw) const { return FormatValue(RawToValue(raw)); }
    // The select-list text for list parameters (empty when no entry matches), else the number.
    QString GetValueText(std::int64_t raw) const override;
    // Hexadecimal display: an integer, "0x" for hexadecimal, taken as unsigned 32-bit; else decimal.
    double ParseValueText(const QString& text) const;
    // The same, false for a text that is no number of that form (and no finite number).
    bool ParseValueText(const QString& text, double* value) const;
    // The unit after its resolution prefix: "0.1ms" -> "ms", "1rpm" -> "rpm".
    QString GetPlainUnit() const;
    // "<unit> [<min>, <max>]"; a unit "-" counts as none.
    QString GetRangeText() const;

    int LinkAddress() const override { return m_nAddress; }
    int LinkWidth() const override { return m_nWidth; }
    int LinkSign() const override { return m_nSign; }

    std::int32_t m_nSign = 0;
    QString m_strGroupNo;
    std::int64_t m_nDefault = 0;
    std::int64_t m_nMax = 0;
    std::int32_t m_nMaxRef = 0;
    std::int64_t m_nMin = 0;
    std::int32_t m_nMinRef = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nAddress = 0;
    std::int32_t m_nInput = 0;
    QString m_strCode;
    QString m_strName;
    QString m_strUnit;
    std::int32_t m_nRW = 2;
    std::int32_t m_nEffect = 0;
    std::int32_t m_bMotorParam = 0;
    std::int32_t m_bNeedFactoryPassword = 0;
    std::int32_t m_nShowType = 0;
    std::int32_t m_nShowLevel = 0;
    std::int32_t m_nDecimalPlaces = 0;
    std::int32_t m_nUpperLmtFlag = 0;
    std::int32_t m_nLowerLmtFlag = 0;
    CTemplateList<CVariableItem*, CVariableItem*> m_SelectList; // owned
};

} // namespace tessvane
