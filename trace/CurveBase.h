#pragma once
// The curve interface of the trace window. Curves are made and owned by the window; a user holds
// them as ICurveBase pointers and never deletes one. The slot order is part of the interface.
#include "platform/WinTypes.h"
#include "trace/WavrelApi.h"

#include <QString>

// Screen point of one sample as last drawn; valid 1 when set.
struct CurvePoint
{
    int x = 0;
    int y = 0;
    int valid = 0;
};

// The values at the top and at the bottom of the plot area.
struct CurveRange
{
    float top = 0;
    float bottom = 0;
    friend bool operator==(const CurveRange&, const CurveRange&) = default;
};

class WAVREL_API ICurveBase
{
public:
    virtual ~ICurveBase();

    virtual void Show(BOOL bShow) = 0;
    virtual BOOL IsShow() = 0;
    virtual void SetFlag(int flag) = 0;
    virtual int GetFlag() = 0;
    virtual BOOL SetName(const QString& name) = 0;
    virtual QString GetName() = 0;
    virtual void SetColor(COLORREF color) = 0;
    virtual COLORREF GetColor() = 0;
    virtual void SetLineType(int type) = 0;
    virtual int GetLineType() = 0;
    virtual void SetLineWidth(int width) = 0;
    virtual int GetLineWidth() = 0;
    virtual float CalcDistance(const POINT* a, const POINT* b) = 0;
    virtual void Reserved14(int, int);
    virtual void AddData(float value);
    virtual void ShowLinked(BOOL bShow);
    virtual void ShowValue(BOOL bShow);
    virtual BOOL IsShowValue();
    virtual void ShowInLegend(BOOL bShow);
    virtual BOOL IsShowInLegend();
    virtual void SetPrecision(int decimals);
    virtual int GetPrecision();
    virtual BOOL SetAlias(const QString& alias);
    virtual QString GetAlias();
    virtual void SetUnit(QString unit);
    virtual QString GetUnit();
    virtual void ShowAxis(BOOL bShow);
    virtual BOOL IsShowAxis();
    virtual float* GetData();
    virtual CurvePoint* GetPoints();
    virtual void SetDefaultRange(float top, float bottom);
    virtual CurveRange GetDefaultRange();
    virtual void SetRange(float top, float bottom);
    virtual CurveRange GetRange();
    virtual void RestoreRange();
    virtual int Reserved36(int, int);
    virtual BOOL HitTest(int first, int last, const POINT* point);
    virtual void ResetPoints(int first, int last);
    virtual void ClearData();
    virtual void SetLinkCurve(ICurveBase* curve);
    virtual ICurveBase* GetLinkCurve();
    virtual int Reserved42(int, int);
    virtual void SetReservedFloat1(float);
    virtual float GetReservedFloat1();
    virtual void SetReservedFloat2(float);
    virtual float GetReservedFloat2();
    virtual void SetReservedFloat3(float);
    virtual float GetReservedFloat3();
    virtual void SetReservedFloat4(float);
    virtual float GetReservedFloat4();
    virtual void SetReservedInt1(int);
    virtual int GetReservedInt1();
    virtual void SetReservedInt2(int);
    virtual int GetReservedInt2();
    virtual void SetReservedText1(QString);
    virtual QString GetReservedText1();
    virtual void SetReservedText2(QString);
    virtual QString GetReservedText2();
    virtual int GetReservedInt3();
};
