/*
 * Supplies neutral default bodies, so that a curve class overrides just the members it supports.
 * Setters drop their arguments and getters return constants, which means a value set here cannot
 * be read back. CCurve replaces the data, range and display members and leaves the Reserved ones
 * to these bodies.
 */
#include "trace/CurveBase.h"

ICurveBase::~ICurveBase() = default;

void ICurveBase::Reserved14(int, int) {}
void ICurveBase::AddData(float) {}
void ICurveBase::ShowLinked(BOOL) {}
void ICurveBase::ShowValue(BOOL) {}
// Value display counts as on by default, whereas the legend and axis queries answer 0.
BOOL ICurveBase::IsShowValue()
{
    return 1;
}
void ICurveBase::ShowInLegend(BOOL) {}
BOOL ICurveBase::IsShowInLegend()
{
    return 0;
}
void ICurveBase::SetPrecision(int) {}
int ICurveBase::GetPrecision()
{
    return 0;
}
BOOL ICurveBase::SetAlias(const QString&)
{
    return 1;
}
QString ICurveBase::GetAlias()
{
    return {};
}
void ICurveBase::SetUnit(QString) {}
QString ICurveBase::GetUnit()
{
    return {};
}
void ICurveBase::ShowAxis(BOOL) {}
BOOL ICurveBase::IsShowAxis()
{
    return 0;
}
// Code that handles curves through the interface has to expect null here and from GetPoints.
float* ICurveBase::GetData()
{
    return nullptr;
}
CurvePoint* ICurveBase::GetPoints()
{
    return nullptr;
}
void ICurveBase::SetDefaultRange(float, float) {}
// Top first, and wide enough that the span is not zero for a caller that divides by it.
CurveRange ICurveBase::GetDefaultRange()
{
    return {1000000.0f, -1000000.0f};
}
void ICurveBase::SetRange(float, float) {}
CurveRange ICurveBase::GetRange()
{
    return {1000000.0f, -1000000.0f};
}
void ICurveBase::RestoreRange() {}
int ICurveBase::Reserved36(int, int)
{
    return 0;
}
BOOL ICurveBase::HitTest(int, int, const POINT*)
{
    return 0;
}
void ICurveBase::ResetPoints(int, int) {}
void ICurveBase::ClearData() {}
void ICurveBase::SetLinkCurve(ICurveBase*) {}
ICurveBase* ICurveBase::GetLinkCurve()
{
    return nullptr;
}
int ICurveBase::Reserved42(int, int)
{
    return 0;
}
void ICurveBase::SetReservedFloat1(float) {}
float ICurveBase::GetReservedFloat1()
{
    return 0.0f;
}
void ICurveBase::SetReservedFloat2(float) {}
float ICurveBase::GetReservedFloat2()
{
    return 0.0f;
}
void ICurveBase::SetReservedFloat3(float) {}
float ICurveBase::GetReservedFloat3()
{
    return 0.0f;
}
void ICurveBase::SetReservedFloat4(float) {}
float ICurveBase::GetReservedFloat4()
{
    return 0.0f;
}
void ICurveBase::SetReservedInt1(int) {}
int ICurveBase::GetReservedInt1()
{
    return 0;
}
void ICurveBase::SetReservedInt2(int) {}
// Returns 1, where the other two reserved integers return 0.
int ICurveBase::GetReservedInt2()
{
    return 1;
}
void ICurveBase::SetReservedText1(QString) {}
QString ICurveBase::GetReservedText1()
{
    return {};
}
void ICurveBase::SetReservedText2(QString) {}
QString ICurveBase::GetReservedText2()
{
    return {};
}
int ICurveBase::GetReservedInt3()
{
    return 0;
}
