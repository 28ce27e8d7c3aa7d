/*
 * Passes a program's calls on to the one graph window that the object owns through m_pWnd. A
 * CreateWaveWnd call with type 0 and a parent has to come first, because the forwarding methods
 * dereference the pointer without testing it. The object itself holds just that pointer, the
 * result of the last creation and the auto-range mode; other state is reached through the window.
 * Two calls do a little more than forward: UpdateWndSize turns a rectangle into a geometry and
 * redraws, and AutoRange by index chooses between two window methods.
 */
#include "trace/CorvelTraceAPI.h"

#include "trace/GraphWnd.h"

CCorvelTraceAPI::CCorvelTraceAPI() = default;

CCorvelTraceAPI::~CCorvelTraceAPI()
{
    // Deleting null does nothing, so an object that never made a window ends the same way. The
    // window is a QWidget, whose destructor also takes it off its parent's child list, so the
    // parent will not delete it again later. The full class from GraphWnd.h is needed here, since
    // the header just declares the name.
    delete m_pWnd;
    m_pWnd = nullptr;
}

// A type other than 0 keeps the present window and runs Create on it again with the new style,
// rectangle and parent. For example, type 0 followed by type 1 leaves the same window object in
// place, while type 1 on a fresh object finds no window and returns 0.
int CCorvelTraceAPI::CreateWaveWnd(UINT type, const char*, const char*, DWORD style, const RECT& rect,
                                   QWidget* parent, UINT, CCreateContext*)
{
    // Tested before anything is deleted, so a call without a parent leaves an earlier window in
    // place and usable.
    if (!parent)
        return 0;
    if (type == 0) {
        // A window made by an earlier call would stay on screen with nobody to delete it.
        delete m_pWnd;
        // Pointers that GetWaveWnd returned earlier refer to the deleted window from here on, so
        // callers have to fetch the new one.
        m_pWnd = new wavrel::CGraphWnd;
    }
    if (!m_pWnd) {
        m_bCreated = 0;
        return 0;
    }
    // The window object stays in m_pWnd even when Create returns 0, so a later call with a
    // non-zero type can try again on it.
    m_bCreated = m_pWnd->Create("", "", style, rect, parent, 0xFFFF, nullptr);
    return m_bCreated;
}

// Null until a type 0 call has made a window. Ownership stays with this object, so the caller must
// not delete the result.
QWidget* CCorvelTraceAPI::GetWaveWnd() const
{
    return m_pWnd;
}

// RECT holds edges while setGeometry wants a size, hence the subtractions: left 10 and right 210
// give a width of 200.
void CCorvelTraceAPI::UpdateWndSize(const RECT& rect)
{
    m_pWnd->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Comes after setGeometry so that the redraw is asked for once the new size is set.
    m_pWnd->UpdateWnd();
}

// The mode is read at the time of the call, so SetAutoRangeType affects later calls and changes no
// range by itself. The starting mode 0 takes the second branch.
void CCorvelTraceAPI::AutoRange(int index)
{
    if (m_nAutoRangeType == 1)
        m_pWnd->AutoRangeSymmetric(index, 1);
    else
        m_pWnd->AutoRange(index);
}

int CCorvelTraceAPI::GetCurveCount()
{
    return m_pWnd->GetCurveCount();
}

int CCorvelTraceAPI::Remove(const QString& name)
{
    return m_pWnd->Remove(name);
}

// A plain int argument picks this overload, because an integer conversion ranks ahead of building
// a QString. A negative value therefore arrives as a huge index: -1 becomes 4294967295 with a
// 32-bit UINT.
int CCorvelTraceAPI::Remove(UINT index)
{
    return m_pWnd->Remove(index);
}

void CCorvelTraceAPI::RemoveAll()
{
    m_pWnd->RemoveAll();
}

ICurveBase* CCorvelTraceAPI::GetCurve(QString name)
{
    return m_pWnd->GetCurve(name);
}

// As with Remove, a signed index is converted to unsigned before the window sees it.
ICurveBase* CCorvelTraceAPI::GetCurve(UINT index)
{
    return m_pWnd->GetCurve(index);
}

int CCorvelTraceAPI::GetIndex(const ICurveBase* curve)
{
    return m_pWnd->GetIndex(curve);
}

void CCorvelTraceAPI::SetZoomType(int type)
{
    m_pWnd->SetZoomType(type);
}

void CCorvelTraceAPI::SetMoveType(int type)
{
    m_pWnd->SetMoveType(type);
}

void CCorvelTraceAPI::SetZoomRate(float rate)
{
    m_pWnd->SetZoomRate(rate);
}

void CCorvelTraceAPI::Restore()
{
    m_pWnd->Restore();
}

void CCorvelTraceAPI::UpdateWnd()
{
    m_pWnd->UpdateWnd();
}

// The non-const reference means the caller has to pass a QString variable; a literal or a
// temporary does not bind to it.
ICurveBase* CCorvelTraceAPI::CreateNewCurve(QString& name, int n)
{
    return m_pWnd->CreateNewCurve(name, n);
}

ICurveBase* CCorvelTraceAPI::CreateCmpCurve(int index)
{
    return m_pWnd->CreateCmpCurve(index);
}

void CCorvelTraceAPI::AddDataLen()
{
    m_pWnd->AddDataLen();
}

int CCorvelTraceAPI::GetCurDataLen()
{
    return m_pWnd->GetCurDataLen();
}

void CCorvelTraceAPI::SetCurDataLen(int n)
{
    m_pWnd->SetCurDataLen(n);
}

int CCorvelTraceAPI::OffsetY(int pixels, int index)
{
    return m_pWnd->OffsetY(pixels, index);
}

void CCorvelTraceAPI::ShowTrigInfo(int show)
{
    m_pWnd->ShowTrigInfo(show);
}

int CCorvelTraceAPI::IsShowTrigInfo()
{
    return m_pWnd->IsShowTrigInfo();
}

void CCorvelTraceAPI::ShowTip(int show)
{
    m_pWnd->ShowTip(show);
}

int CCorvelTraceAPI::IsShowTip()
{
    return m_pWnd->IsShowTip();
}

void CCorvelTraceAPI::SetTipStyle(int style)
{
    m_pWnd->SetTipStyle(style);
}

void CCorvelTraceAPI::SetBKColor(COLORREF color)
{
    m_pWnd->SetBKColor(color);
}

void CCorvelTraceAPI::SetTipBkMode(int mode)
{
    m_pWnd->SetTipBkMode(mode);
}

void CCorvelTraceAPI::ShowMark(int show)
{
    m_pWnd->ShowMark(show);
}

int CCorvelTraceAPI::IsShowMark()
{
    return m_pWnd->IsShowMark();
}

void CCorvelTraceAPI::ShowName(int show)
{
    m_pWnd->ShowName(show);
}

int CCorvelTraceAPI::IsShowName()
{
    return m_pWnd->IsShowName();
}

void CCorvelTraceAPI::ShowPoint(int show)
{
    m_pWnd->ShowPoint(show);
}

int CCorvelTraceAPI::IsShowPoint()
{
    return m_pWnd->IsShowPoint();
}

void CCorvelTraceAPI::SetDragZoom(int on)
{
    m_pWnd->SetDragZoom(on);
}

int CCorvelTraceAPI::IsDragZoomEnable()
{
    return m_pWnd->IsDragZoomEnable();
}

void CCorvelTraceAPI::SetFFT(int on)
{
    m_pWnd->SetFFT(on);
}

int CCorvelTraceAPI::IsFFTEnable()
{
    return m_pWnd->IsFFTEnable();
}

int CCorvelTraceAPI::IsMoveEnable()
{
    return m_pWnd->IsMoveEnable();
}

void CCorvelTraceAPI::ShowCursor(int show)
{
    m_pWnd->ShowCursor(show);
}

int CCorvelTraceAPI::IsShowCursor()
{
    return m_pWnd->IsShowCursor();
}

void CCorvelTraceAPI::ShowCursorY(int show)
{
    m_pWnd->ShowCursorY(show);
}

int CCorvelTraceAPI::IsYCursorShow()
{
    return m_pWnd->IsYCursorShow();
}

void CCorvelTraceAPI::SetXSampNumb(int n)
{
    m_pWnd->SetXSampNumb(n);
}

void CCorvelTraceAPI::SetSampInterval(float interval)
{
    m_pWnd->SetSampInterval(interval);
}

float CCorvelTraceAPI::GetSampInterVal()
{
    return m_pWnd->GetSampInterVal();
}

void CCorvelTraceAPI::ClearAllData()
{
    m_pWnd->ClearAllData();
}

void CCorvelTraceAPI::SetTrigIndex(int index)
{
    m_pWnd->SetTrigIndex(index);
}

void CCorvelTraceAPI::SetTrigTime(int a, int b, int c, int d, int e, int f)
{
    m_pWnd->SetTrigTime(a, b, c, d, e, f);
}

void CCorvelTraceAPI::SetTrigSource(QString text)
{
    m_pWnd->SetTrigSource(text);
}

void CCorvelTraceAPI::SetTrigFaultCode(QString text)
{
    m_pWnd->SetTrigFaultCode(text);
}

// Entry i belongs to sample i of a curve, so the array is read side by side with the curve's
// GetData.
float* CCorvelTraceAPI::GetTimeData()
{
    return m_pWnd->GetTimeData();
}

void CCorvelTraceAPI::SetWndHandle(platform::HWND owner)
{
    m_pWnd->SetWndHandle(owner);
}

// Ignores the stored auto-range mode and passes the caller's n on, where AutoRange by index fixes
// that argument at 1.
void CCorvelTraceAPI::AutoRangeSymmetric(int index, int n)
{
    m_pWnd->AutoRangeSymmetric(index, n);
}

// The stored auto-range mode plays no part in this overload; it applies to the index form alone.
void CCorvelTraceAPI::AutoRange(ICurveBase* curve)
{
    m_pWnd->AutoRange(curve);
}

void CCorvelTraceAPI::AutoXRange()
{
    m_pWnd->AutoXRange();
}

void CCorvelTraceAPI::SetYRange(int index, float perDivision)
{
    m_pWnd->SetYRange(index, perDivision);
}

void CCorvelTraceAPI::GetGridArray(QStringList& texts, int n)
{
    m_pWnd->GetGridArray(texts, n);
}

// No element count goes with the pointer, so the caller's array has to be as long as the window's
// method expects.
void CCorvelTraceAPI::GetSampNumbArray(int* counts)
{
    m_pWnd->GetSampNumbArray(counts);
}

int CCorvelTraceAPI::GetYGridIndex(int index, int& position)
{
    return m_pWnd->GetYGridIndex(index, position);
}

void CCorvelTraceAPI::SaveAsBmpFile(const QString& path)
{
    m_pWnd->SaveAsBmpFile(path);
}

int CCorvelTraceAPI::AddCurve(const QString& a, const QString& b, const QString& c, DWORD d, int e, int f,
                              float g, float h, float i, float j)
{
    return m_pWnd->AddCurve(a, b, c, d, e, f, g, h, i, j);
}

int CCorvelTraceAPI::AddData(ICurveBase* curve, float x, float y)
{
    return m_pWnd->AddData(curve, x, y);
}

int CCorvelTraceAPI::AddData(const QString& name, float x, float y)
{
    return m_pWnd->AddData(name, x, y);
}

void CCorvelTraceAPI::Pan(const POINT& from, const POINT& to)
{
    m_pWnd->Pan(from, to);
}

void CCorvelTraceAPI::panLength(int a, int b)
{
    m_pWnd->panLength(a, b);
}

void CCorvelTraceAPI::ShowAxes(bool show)
{
    m_pWnd->ShowAxes(show);
}

void CCorvelTraceAPI::ShowGird(bool show)
{
    m_pWnd->ShowGird(show);
}

void CCorvelTraceAPI::UpdateAxes()
{
    m_pWnd->UpdateAxes();
}

void CCorvelTraceAPI::SaveAsBMP(QString path)
{
    m_pWnd->SaveAsBMP(path);
}

BITMAPINFO* CCorvelTraceAPI::CreateBitmapInfoStruct(HBITMAP bitmap)
{
    return m_pWnd->CreateBitmapInfoStruct(bitmap);
}

void CCorvelTraceAPI::CreateBMP(char* path, BITMAPINFO* info, HBITMAP bitmap, HDC dc)
{
    m_pWnd->CreateBMP(path, info, bitmap, dc);
}

void CCorvelTraceAPI::SetMargin(const RECT& margin)
{
    m_pWnd->SetMargin(margin);
}

// The caller receives its own RECT; changing it has no effect on the window until it is handed to
// SetMargin.
RECT CCorvelTraceAPI::GetMargin()
{
    return m_pWnd->GetMargin();
}

void CCorvelTraceAPI::SetXAxisStyle(int style)
{
    m_pWnd->SetXAxisStyle(style);
}

int CCorvelTraceAPI::GetXAxisStyle()
{
    return m_pWnd->GetXAxisStyle();
}

void CCorvelTraceAPI::SetXSegCount(int n)
{
    m_pWnd->SetXSegCount(n);
}

void CCorvelTraceAPI::SetYSegCount(int n)
{
    m_pWnd->SetYSegCount(n);
}

int CCorvelTraceAPI::GetYSegCount()
{
    return m_pWnd->GetYSegCount();
}

void CCorvelTraceAPI::ShowAll(int all)
{
    m_pWnd->ShowAll(all);
}

int CCorvelTraceAPI::IsShowAll()
{
    return m_pWnd->IsShowAll();
}
