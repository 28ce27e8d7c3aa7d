/*
 * Keeps one curve's attributes, samples and pixel cache behind the CCurveBase interface that the
 * graph draws through. The graph reads the samples, writes the position of each drawn one into the
 * cache, and later asks the curve whether a click hit it. Attributes set by the inline setters
 * stay with this curve; the link curve doesn't receive them.
 */
#pragma once
// The curve of the spectrum analysis: a ring of 600000 values with a point cache of the same size,
// both allocated when first used, and an optional link curve that mirrors name, alias, flag,
// ranges and (on request) visibility.
#include "CurveBase.h"

#include <memory>

namespace scope {

// Length of both arrays; HitTest and ResetPoints reject an index range that reaches it.
constexpr int kCurveCapacity = 600000;

class CFFTCurve : public CCurveBase
{
public:
    CFFTCurve();
    ~CFFTCurve() override;

    void Show(BOOL show) override;
    BOOL IsShow() override { return m_bShow; }
    void SetFlag(int flag) override;
    int GetFlag() override { return m_nFlag; }
    BOOL SetName(const QString& name) override;
    QString GetName() override { return m_strCurveName; }
    void SetColor(COLORREF color) override { m_clrColor = color; }
    COLORREF GetColor() override { return m_clrColor; }
    void SetLineType(int type) override { m_nLineType = type; }
    int GetLineType() override { return m_nLineType; }
    void SetLineWidth(int width) override { m_nPenWidth = width; }
    int GetLineWidth() override { return m_nPenWidth; }
    float CalcDistance(const POINT* a, const POINT* b) override;
    int AddData(float value) override;
    int GetDataCount() override { return m_nDataCount; }
    void ShowLinked(BOOL show) override;
    void ShowValue(BOOL show) override { m_bShowValue = show; }
    BOOL IsShowValue() override { return m_bShowValue; }
    void ShowInLegend(BOOL show) override { m_bShowInLegend = show; }
    BOOL IsShowInLegend() override { return m_bShowInLegend; }
    void SetPrecision(int precision) override { m_nPrecision = precision; }
    int GetPrecision() override { return m_nPrecision; }
    BOOL SetAlias(const QString& alias) override;
    QString GetAlias() override { return m_strAlias; }
    void ShowAxis(BOOL show) override { m_bShowAxis = show; }
    BOOL IsShowAxis() override { return m_bShowAxis; }
    // Never returns null: the first call allocates the zeroed array, even for a curve without
    // samples.
    float* GetData() override;
    CurvePoint* GetPoints() override;
    void SetDefaultRange(float top, float bottom) override;
    void GetDefaultRange(float& top, float& bottom) override;
    void SetRange(float top, float bottom) override;
    void GetRange(float& top, float& bottom) override;
    void RestoreRange() override;
    BOOL HitTest(int first, int last, const POINT* p) override;
    void ResetPoints(int first, int last) override;
    void ClearData() override;
    // Stores the pointer and nothing else: values set earlier are not passed on. The link curve
    // has to outlive its use here, and its own links must not lead back to this curve.
    void SetLinkCurve(CCurveBase* curve) override { m_pLinkCurve = curve; }
    CCurveBase* GetLinkCurve() override { return m_pLinkCurve; }
    void* GetUserData() override { return m_pUserData; }
    void SetUserData(void* data) override { m_pUserData = data; }

    void* m_pUserData = nullptr;
    QString m_strCurveName;
    QString m_strAlias;
    BOOL m_bShow = TRUE;
    BOOL m_bShowValue = TRUE;
    int m_nFlag = 0;
    int m_nPenWidth = 1;
    // A selector for FormatValue, not a digit count: 2 prints three decimals.
    int m_nPrecision = 2;
    BOOL m_bShowInLegend = TRUE;
    // In the graph, 0 joins samples directly, 1 steps across and then up or down, and other values
    // step the other way round.
    int m_nLineType = 0;
    // A COLORREF keeps red in its low byte, so this is pure red.
    COLORREF m_clrColor = 0x0000FF;
    float m_fDefTop = 200;
    float m_fDefBottom = -200;
    float m_fTop = 200;
    float m_fBottom = -200;
    BOOL m_bShowAxis = FALSE;
    // Remembers the wish to show the link curve, so that Show(TRUE) can bring it back.
    BOOL m_bShowLinked = FALSE;
    CCurveBase* m_pLinkCurve = nullptr; // not owned
    int m_nDataCount = 0;

private:
    // 2.4 MB of values and 7.2 MB of cache per curve: made on first use, zeroed.
    std::unique_ptr<float[]> m_pData;
    // Indexed like the samples, in widget pixels.
    std::unique_ptr<CurvePoint[]> m_pPoints;
};

} // namespace scope
