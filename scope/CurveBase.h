/*
 * Declares the interface through which a curve is shown, styled, filled with values and given a
 * range without its concrete class being known. A derived class must supply visibility, flag,
 * name, colour, line style and distance. The other operations have inert defaults, so a simple
 * curve overrides only what it supports. Those defaults keep nothing: a setter drops its argument
 * and the matching getter goes on returning its fixed value.
 */
#pragma once
// A named series of float values with its display attributes, as the spectrum graph and the
// resonance analysis use it. The operations keep their slot order.
#include "platform/WinTypes.h"

#include <QString>

namespace scope {

// One entry of a curve's point cache: the pixel where a value was last drawn.
struct CurvePoint
{
    int x = 0;
    int y = 0;
    // Starts FALSE so that a fresh entry is not taken for a value drawn at pixel 0, 0.
    BOOL valid = FALSE;
};

// The trailing numbers count the virtual functions in declaration order. Inserting, removing or
// moving one shifts all later slots, and code compiled against the earlier order would then call
// the wrong function. The class has no data members, so all state belongs to the derived class.
class CCurveBase
{
public:
    // Virtual, so deleting a curve through a base pointer runs the derived destructor.
    virtual ~CCurveBase() = default;                                // 0
    virtual void Show(BOOL show) = 0;                               // 1
    virtual BOOL IsShow() = 0;                                      // 2
    virtual void SetFlag(int flag) = 0;                             // 3
    virtual int GetFlag() = 0;                                      // 4
    virtual BOOL SetName(const QString& name) = 0;                  // 5
    virtual QString GetName() = 0;                                  // 6
    virtual void SetColor(COLORREF color) = 0;                      // 7
    virtual COLORREF GetColor() = 0;                                // 8
    virtual void SetLineType(int type) = 0;                         // 9
    virtual int GetLineType() = 0;                                  // 10
    virtual void SetLineWidth(int width) = 0;                       // 11
    virtual int GetLineWidth() = 0;                                 // 12
    virtual float CalcDistance(const POINT* a, const POINT* b) = 0; // 13
    virtual void Reserved14(int, int) {}                            // 14
    // By default the value is dropped and the count stays 0, which agrees with the null GetData
    // below. A class that stores values has to override these together, or callers will index a
    // null pointer or miss the data.
    virtual int AddData(float) { return 0; }                        // 15
    virtual int GetDataCount() { return 0; }                        // 16
    virtual void ShowLinked(BOOL) {}                                // 17
    virtual void ShowValue(BOOL) {}                                 // 18
    // Answers TRUE even after ShowValue(FALSE) unless both are overridden; the legend and axis
    // queries default to FALSE instead.
    virtual BOOL IsShowValue() { return TRUE; }                     // 19
    virtual void ShowInLegend(BOOL) {}                              // 20
    virtual BOOL IsShowInLegend() { return FALSE; }                 // 21
    virtual void SetPrecision(int) {}                               // 22
    virtual int GetPrecision() { return 0; }                        // 23
    // Reports success although nothing is kept: GetAlias still returns an empty string.
    virtual BOOL SetAlias(const QString&) { return TRUE; }          // 24
    virtual QString GetAlias() { return QString(); }                // 25
    virtual void ShowAxis(BOOL) {}                                  // 26
    virtual BOOL IsShowAxis() { return FALSE; }                     // 27
    virtual float* GetData() { return nullptr; }                    // 28
    // Null means there is no point cache, so callers have to test it before use.
    virtual CurvePoint* GetPoints() { return nullptr; }             // 29
    virtual void SetDefaultRange(float, float) {}                   // 30
    // Top comes before bottom; swapped arguments would turn the range upside down.
    virtual void GetDefaultRange(float& top, float& bottom)         // 31
    {
        top = 1000000;
        bottom = -1000000;
    }
    virtual void SetRange(float, float) {}           // 32
    // Fixed values of its own, not a call to GetDefaultRange: overriding only that one leaves this
    // at plus and minus 1000000.
    virtual void GetRange(float& top, float& bottom) // 33
    {
        top = 1000000;
        bottom = -1000000;
    }
    virtual void RestoreRange() {}                                 // 34
    virtual int Reserved35(int, int) { return 0; }                 // 35
    // A curve that does not override this can never be hit.
    virtual BOOL HitTest(int, int, const POINT*) { return FALSE; } // 36
    virtual void ResetPoints(int, int) {}                          // 37
    virtual void ClearData() {}                                    // 38
    virtual void SetLinkCurve(CCurveBase*) {}                      // 39
    // Null ends a walk along linked curves.
    virtual CCurveBase* GetLinkCurve() { return nullptr; }         // 40
    virtual int Reserved41(int, int) { return 0; }                 // 41
    virtual void SetReservedFloat1(float) {}                       // 42
    virtual float GetReservedFloat1() { return 0.0f; }             // 43
    virtual void SetReservedFloat2(float) {}                       // 44
    virtual float GetReservedFloat2() { return 0.0f; }             // 45
    virtual void SetReservedFloat3(float) {}                       // 46
    virtual float GetReservedFloat3() { return 0.0f; }             // 47
    virtual void SetReservedFloat4(float) {}                       // 48
    virtual float GetReservedFloat4() { return 0.0f; }             // 49
    virtual void SetReservedInt1(int) {}                           // 50
    virtual int GetReservedInt1() { return 0; }                    // 51
    virtual void SetReservedInt2(int) {}                           // 52
    // Defaults to 1, unlike the other reserved integers, which give 0.
    virtual int GetReservedInt2() { return 1; }                    // 53
    virtual void SetReservedText1(const QString&) {}               // 54
    virtual QString GetReservedText1() { return QString(); }       // 55
    virtual void SetReservedText2(const QString&) {}               // 56
    virtual QString GetReservedText2() { return QString(); }       // 57
    // Has no setter in this interface, so a different value can only come from an override.
    virtual int GetReservedInt3() { return 0; }                    // 58
    // Untyped: whoever reads the pointer must know what type was stored.
    virtual void* GetUserData() { return nullptr; }                // 59
    virtual void SetUserData(void*) {}                             // 60
};

} // namespace scope
