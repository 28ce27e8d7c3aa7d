/*
 * Implements ICurveBase on two parallel buffers that last as long as the curve. Samples come in
 * through AddData or straight through GetData, and screen points are stored through GetPoints for
 * HitTest to read back. Plain attributes are set and read inline, while the setters that also
 * update the linked curve are defined out of line.
 */
#pragma once
// One trace of up to kMaxSamples float samples with its display attributes, its current and
// default y range, the screen points it was last drawn at and an optional comparison curve that
// follows it. Sample i belongs to entry i of the window's time axis.
#include "trace/CurveBase.h"

#include <memory>

namespace wavrel {

// Valid indices run from 0 to 11999. Both buffers and the bounds checks in AddData, HitTest and
// ResetPoints depend on this one value.
constexpr int kMaxSamples = 12000;

class CCurve : public ICurveBase
{
public:
    CCurve();
    ~CCurve() override;
    CCurve(const CCurve&) = delete;
    CCurve& operator=(const CCurve&) = delete;

    void Show(BOOL bShow) override;
    BOOL IsShow() override { return m_bShow; }
    void SetFlag(int flag) override;
    int GetFlag() override { return m_nFlag; }
    BOOL SetName(const QString& name) override;
    QString GetName() override { return m_strName; }
    void SetColor(COLORREF color) override { m_crColor = color; }
    COLORREF GetColor() override { return m_crColor; }
    void SetLineType(int type) override { m_nLineType = type; }
    int GetLineType() override { return m_nLineType; }
    void SetLineWidth(int width) override { m_nLineWidth = width; }
    int GetLineWidth() override { return m_nLineWidth; }
    float CalcDistance(const POINT* a, const POINT* b) override;
    void AddData(float value) override;
    void ShowLinked(BOOL bShow) override;
    void ShowValue(BOOL bShow) override { m_bShowValue = bShow; }
    BOOL IsShowValue() override { return m_bShowValue; }
    void ShowInLegend(BOOL bShow) override { m_bShowInLegend = bShow; }
    BOOL IsShowInLegend() override { return m_bShowInLegend; }
    void SetPrecision(int decimals) override { m_nPrecision = decimals; }
    int GetPrecision() override { return m_nPrecision; }
    BOOL SetAlias(const QString& alias) override;
    // The name: the alias is stored but every label shows the name.
    QString GetAlias() override { return m_strName; }
    void SetUnit(QString unit) override { m_strUnit = std::move(unit); }
    QString GetUnit() override { return m_strUnit; }
    void ShowAxis(BOOL bShow) override { m_bShowAxis = bShow; }
    BOOL IsShowAxis() override { return m_bShowAxis; }
    // The address stays the same for the curve's lifetime, as the buffer is never reallocated.
    // Writing through it does not move the position used by AddData.
    float* GetData() override { return m_pData.get(); }
    CurvePoint* GetPoints() override { return m_pPoints.get(); }
    void SetDefaultRange(float top, float bottom) override;
    CurveRange GetDefaultRange() override { return m_defaultRange; }
    void SetRange(float top, float bottom) override;
    CurveRange GetRange() override { return m_range; }
    void RestoreRange() override { m_range = m_defaultRange; }
    BOOL HitTest(int first, int last, const POINT* point) override;
    void ResetPoints(int first, int last) override;
    void ClearData() override;
    // The linked curve is not owned: it must outlive the link or be replaced by null first.
    // Linking copies nothing, so the other curve picks up a name or range at the next setter call.
    // Links must not form a circle, or those calls would recurse without end.
    void SetLinkCurve(ICurveBase* curve) override { m_pLinkCurve = curve; }
    ICurveBase* GetLinkCurve() override { return m_pLinkCurve; }

    QString StoredAlias() const { return m_strAlias; }
    BOOL IsLinkShown() const { return m_bLinkShow; }
    // Equals the number of samples added until the buffer wraps; after 12001 calls to AddData it
    // is 1.
    int WritePosition() const { return m_nWritePos; }

private:
    std::unique_ptr<float[]> m_pData;
    std::unique_ptr<CurvePoint[]> m_pPoints;
    QString m_strName;
    QString m_strAlias;
    QString m_strUnit;
    BOOL m_bShow = 1;
    BOOL m_bShowValue = 1;
    int m_nFlag = 0;
    int m_nLineWidth = 1;
    int m_nPrecision = 3;
    BOOL m_bShowInLegend = 1;
    int m_nLineType = 0;
    COLORREF m_crColor = RGB(255, 0, 0);
    // The top comes first, then the bottom. Both ranges start equal, so RestoreRange on a new
    // curve changes nothing.
    CurveRange m_defaultRange{200.0f, -200.0f};
    CurveRange m_range{200.0f, -200.0f};
    BOOL m_bShowAxis = 0;
    // Starts off, so Show(1) leaves a newly linked curve alone until ShowLinked is called.
    BOOL m_bLinkShow = 0;
    ICurveBase* m_pLinkCurve = nullptr;
    int m_nWritePos = 0;
};

} // namespace wavrel
