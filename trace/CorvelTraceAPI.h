#pragma once
// Wavrel's exported interface: a program creates the trace window through CCorvelTraceAPI and
// reaches its curves through ICurveBase. Every member but the lifetime ones, CreateWaveWnd,
// IsCreated, GetWaveWnd, UpdateWndSize, SetAutoRangeType and AutoRange by index forwards to the
// window, which must exist (CreateWaveWnd with type 0).
#include "platform/WinTypes.h"
#include "platform/WindowMessage.h"
#include "trace/BitmapInfo.h"
#include "trace/CurveBase.h"
#include "trace/TraceMessages.h"
#include "trace/WavrelApi.h"

#include <QString>
#include <QStringList>

class QWidget;
struct CCreateContext;

namespace wavrel {
class CGraphWnd;
}

class WAVREL_API CCorvelTraceAPI
{
public:
    CCorvelTraceAPI();
    virtual ~CCorvelTraceAPI();
    // The object owns its window: a copy would delete it a second time.
    CCorvelTraceAPI(const CCorvelTraceAPI&) = delete;
    CCorvelTraceAPI& operator=(const CCorvelTraceAPI&) = delete;

    // Type 0 makes a new window. 0 for a null parent (created flag unchanged) and when there is
    // no window; the class, name, id and context are not used.
    int CreateWaveWnd(UINT type, const char* className, const char* windowName, DWORD style, const RECT& rect,
                      QWidget* parent, UINT id, CCreateContext* context);
    int IsCreated() const { return m_bCreated; }
    QWidget* GetWaveWnd() const;
    void UpdateWndSize(const RECT& rect);
    void SetAutoRangeType(int type) { m_nAutoRangeType = type; }

    int GetCurveCount();
    int Remove(const QString& name);
    int Remove(UINT index);
    void RemoveAll();
    ICurveBase* GetCurve(QString name);
    ICurveBase* GetCurve(UINT index);
    int GetIndex(const ICurveBase* curve);
    void SetZoomType(int type);
    void SetMoveType(int type);
    void SetZoomRate(float rate);
    void Restore();
    void UpdateWnd();
    ICurveBase* CreateNewCurve(QString& name, int n);
    ICurveBase* CreateCmpCurve(int index);
    void AddDataLen();
    int GetCurDataLen();
    void SetCurDataLen(int n);
    int OffsetY(int pixels, int index);
    void ShowTrigInfo(int show);
    int IsShowTrigInfo();
    void ShowTip(int show);
    int IsShowTip();
    void SetTipStyle(int style);
    void SetBKColor(COLORREF color);
    void SetTipBkMode(int mode);
    void ShowMark(int show);
    int IsShowMark();
    void ShowName(int show);
    int IsShowName();
    void ShowPoint(int show);
    int IsShowPoint();
    void SetDragZoom(int on);
    int IsDragZoomEnable();
    void SetFFT(int on);
    int IsFFTEnable();
    int IsMoveEnable();
    void ShowCursor(int show);
    int IsShowCursor();
    void ShowCursorY(int show);
    int IsYCursorShow();
    void SetXSampNumb(int n);
    void SetSampInterval(float interval);
    float GetSampInterVal();
    void ClearAllData();
    void SetTrigIndex(int index);
    void SetTrigTime(int a, int b, int c, int d, int e, int f);
    void SetTrigSource(QString text);
    void SetTrigFaultCode(QString text);
    float* GetTimeData();
    void SetWndHandle(platform::HWND owner);
    void AutoRangeSymmetric(int index, int n);
    void AutoRange(ICurveBase* curve);
    // Auto-range type 1: symmetric about zero; any other: centred 1-2-5.
    void AutoRange(int index);
    void AutoXRange();
    void SetYRange(int index, float perDivision);
    void GetGridArray(QStringList& texts, int n);
    void GetSampNumbArray(int* counts);
    int GetYGridIndex(int index, int& position);
    void SaveAsBmpFile(const QString& path);
    int AddCurve(const QString& a, const QString& b, const QString& c, DWORD d, int e, int f, float g,
                 float h, float i, float j);
    int AddData(ICurveBase* curve, float x, float y);
    int AddData(const QString& name, float x, float y);
    void Pan(const POINT& from, const POINT& to);
    void panLength(int a, int b);
    void ShowAxes(bool show);
    void ShowGird(bool show);
    void UpdateAxes();
    void SaveAsBMP(QString path);
    BITMAPINFO* CreateBitmapInfoStruct(HBITMAP bitmap);
    void CreateBMP(char* path, BITMAPINFO* info, HBITMAP bitmap, HDC dc);
    void SetMargin(const RECT& margin);
    RECT GetMargin();
    void SetXAxisStyle(int style);
    int GetXAxisStyle();
    void SetXSegCount(int n);
    void SetYSegCount(int n);
    int GetYSegCount();
    void ShowAll(int all);
    int IsShowAll();

private:
    int m_nAutoRangeType = 0;
    wavrel::CGraphWnd* m_pWnd = nullptr;
    int m_bCreated = 0;
};
