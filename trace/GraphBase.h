/*
 * Declares the abstract widget through which a trace window is driven: its curve list, time span,
 * Y ranges, cursors, tips and saving. A concrete window has to implement the pure block before it
 * can be created. The remaining bodies ignore their arguments and return 0, nullptr or an empty
 * value, so a caller cannot tell an operation left at its default from one that found nothing. No
 * state is kept at this level; a derived class has to hold it.
 */
#pragma once
// The trace window's operations, in the order the exported interface forwards to them. The first
// twelve are pure; the others default to doing nothing.
#include "platform/WindowMessage.h"
#include "trace/BitmapInfo.h"
#include "trace/CurveBase.h"

#include <QStringList>
#include <QWidget>

namespace wavrel {

class CGraphBase : public QWidget
{
public:
    using QWidget::QWidget;
    // Defined out of line in GraphBase.cpp, so compilers that use a key function emit the vtable
    // in that one object file.
    ~CGraphBase() override;

    virtual int GetCurveCount() = 0;
    // Overriding just one overload in a derived class hides the other from name lookup on that
    // class, so both have to be declared there. The same goes for GetCurve and AutoRange.
    virtual int Remove(const QString& name) = 0;
    virtual int Remove(UINT index) = 0;
    virtual void RemoveAll() = 0;
    virtual ICurveBase* GetCurve(QString name) = 0;
    virtual ICurveBase* GetCurve(UINT index) = 0;
    virtual int GetIndex(const ICurveBase* curve) = 0;
    virtual void SetZoomType(int type) = 0;
    virtual void SetMoveType(int type) = 0;
    virtual void SetZoomRate(float rate) = 0;
    virtual void Restore() = 0;
    virtual void UpdateWnd() = 0;
    // The name is a non-const reference so that an implementation can write back the one it used,
    // as CGraphModel::CreateNewCurve does for an empty name. The default gives nullptr, so callers
    // must test the result.
    virtual ICurveBase* CreateNewCurve(QString&, int) { return nullptr; }
    virtual ICurveBase* CreateCmpCurve(int) { return nullptr; }
    virtual void AddDataLen() {}
    virtual int GetCurDataLen() { return 0; }
    virtual void SetCurDataLen(int) {}
    virtual int OffsetY(int, int) { return 0; }
    virtual void ShowTrigInfo(int) {}
    virtual int IsShowTrigInfo() { return 0; }
    virtual void ShowTip(int) {}
    virtual int IsShowTip() { return 0; }
    virtual void SetTipStyle(int) {}
    virtual void SetBKColor(COLORREF) {}
    virtual void SetTipBkMode(int) {}
    virtual void ShowMark(int) {}
    virtual int IsShowMark() { return 0; }
    virtual void ShowName(int) {}
    virtual int IsShowName() { return 0; }
    virtual void ShowPoint(int) {}
    virtual int IsShowPoint() { return 0; }
    virtual void SetDragZoom(int) {}
    virtual int IsDragZoomEnable() { return 0; }
    virtual void SetFFT(int) {}
    virtual int IsFFTEnable() { return 0; }
    virtual int IsMoveEnable() { return 0; }
    virtual void ShowCursor(int) {}
    virtual int IsShowCursor() { return 0; }
    virtual void ShowCursorY(int) {}
    virtual int IsYCursorShow() { return 0; }
    virtual void SetXSampNumb(int) {}
    virtual void SetSampInterval(float) {}
    virtual float GetSampInterVal() { return 0.0f; }
    virtual void ClearAllData() {}
    virtual void SetTrigIndex(int) {}
    virtual void SetTrigTime(int, int, int, int, int, int) {}
    virtual void SetTrigSource(QString) {}
    virtual void SetTrigFaultCode(QString) {}
    virtual float* GetTimeData() { return nullptr; }
    virtual void SetWndHandle(platform::HWND) {}
    virtual void AutoRangeSymmetric(int, int) {}
    virtual void AutoRange(ICurveBase*) {}
    // A literal 0 selects this index overload; a null curve has to be written as nullptr to reach
    // the pointer one.
    virtual void AutoRange(int) {}
    virtual void AutoXRange() {}
    virtual void SetYRange(int, float) {}
    virtual void GetGridArray(QStringList&, int) {}
    // No length is passed, so the caller's array needs room for the whole list;
    // CGraphModel::GetSampNumbArray writes kSampNumbCount values.
    virtual void GetSampNumbArray(int*) {}
    // This default leaves the position argument as it was.
    virtual int GetYGridIndex(int, int&) { return 0; }
    virtual void SaveAsBmpFile(const QString&) {}
    // Operations of an older window that have no effect here.
    virtual int AddCurve(const QString&, const QString&, const QString&, DWORD, int, int, float, float, float,
                         float)
    {
        return 0;
    }
    virtual int AddData(ICurveBase*, float, float) { return 0; }
    virtual int AddData(const QString&, float, float) { return 0; }
    virtual void Pan(const POINT&, const POINT&) {}
    virtual void panLength(int, int) {}
    virtual void ShowAxes(bool) {}
    virtual void ShowGird(bool) {}
    virtual void UpdateAxes() {}
    virtual void SaveAsBMP(QString) {}
    virtual BITMAPINFO* CreateBitmapInfoStruct(HBITMAP) { return nullptr; }
    virtual void CreateBMP(char*, BITMAPINFO*, HBITMAP, HDC) {}
    virtual void SetMargin(const RECT&) {}
    virtual RECT GetMargin() { return RECT{}; }
    virtual void SetXAxisStyle(int) {}
    virtual int GetXAxisStyle() { return 0; }
    virtual void SetXSegCount(int) {}
    virtual void SetYSegCount(int) {}
    virtual int GetYSegCount() { return 0; }
    virtual void ShowAll(int) {}
    virtual int IsShowAll() { return 0; }
};

} // namespace wavrel
