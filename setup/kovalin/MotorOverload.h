#pragma once
// The motor overload curve without its window: the curve points, the drive's 120-byte curve
// block at 0xFFC0, the .mto file, and the motor overload page's actions (point edits with their
// time order, the compressed preview, the curve and compression transfers, the curve selection).
#include "motion/kovalin/MotionKit.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <vector>

namespace kovalin {

struct OverloadCurvePoint
{
    int index = 0;      // 1-based
    double current = 0; // % of the rated current
    double time = 0;    // s
};

constexpr UINT kRegCurveBlock = 0xFFC0;
constexpr int kCurveBlockRegisters = 60;
constexpr int kCurveBlockBytes = 120;
constexpr int kCurveBlockPoints = 55;
constexpr UINT kRegCurveCommand = 0x3003;
constexpr UINT kRegCompression = 0x0817;  // P0823
constexpr UINT kRegOverloadGain = 0x080E; // P0814
constexpr UINT kRegCurveSelection = 0x0825;

// The drive's fixed currents: 115 + 6.4 k % for point k + 1.
double BlockPointCurrent(int k);
// The power or current field: (value + 0.005) × 100, truncated.
int PowerField(double value);

// The block of an inner ID, a power field and the times of the first 55 points (0.1 s units),
// every field low byte first.
QByteArray EncodeCurveBlock(int innerId, int powerField, const std::vector<OverloadCurvePoint>& points);
// A block read back (a short one counts its missing bytes as 0): the 55 points on the fixed
// currents, the inner ID and the power (field / 100).
void DecodeCurveBlock(const QByteArray& block, int* innerId, double* power,
                      std::vector<OverloadCurvePoint>* points);

// The .mto file: "MotorType:%d", "Power:%d", "Data", then "%f %f" per point, CR LF.
QByteArray FormatOverloadCurveFile(int motorType, int power, const std::vector<OverloadCurvePoint>& points);
// FALSE, with `problem` set, for a file that yields no point or has a point line that is no pair of
// numbers; the outputs are then untouched.
BOOL ParseOverloadCurveFile(const QByteArray& bytes, int* motorType, int* power,
                            std::vector<OverloadCurvePoint>* points, QString* problem);

// The proposed file name "%s_%dW" (power × 1000, rounded).
QString ProposedCurveFileName(const QString& innerId, double power);

class COverloadCurvePage
{
public:
    explicit COverloadCurvePage(MotionEnv env);

    MotionEnv& Env() { return m_env; }
    // Direct-drive models: a current in A, compared with P0011; the source stays Drive.
    bool DirectDrive() const { return m_env.linearMotor || m_env.ddrMotor; }

    // The point table's edit of (row, column): times must not increase along the curve.
    BOOL SetCurvePointValue(int row, int column, const QString& text);
    // The chart's series: the points, or the compressed preview after Generate.
    const std::vector<QPointF>& Series() const { return m_series; }
    void ShowPoints();

    void Generate();
    void DownloadCompression();
    void ReadSelection();
    void WriteSelection();
    void Download();
    void Upload();
    // The file's points, inner ID and power; FALSE (told) when refused.
    BOOL LoadFile(const QString& path);
    BOOL SaveFile(const QString& path);

    // The block transfers (after the page's checks).
    BOOL DownloadOverloadCurve();
    BOOL UploadOverloadCurveBlock();

    std::vector<OverloadCurvePoint> m_points;
    QString m_strInnerId;                          // 6928
    QString m_strPower = QStringLiteral("0");      // 6925: kW, or A on a direct drive
    QString m_strGain = QStringLiteral("100");     // 6911, P0814
    QString m_strMultiple = QStringLiteral("100"); // 6926, P0823
    int m_nSelection = 0;                          // 6946
    int m_nSource = 0;                             // 0 drive, 1 motor

    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    bool TakeValues(double* power, int* gain, int* multiple) const;
    bool CompressionInRange(int gain, int multiple) const;
    void Tell(UINT id, bool owned = true) const;
    void Changed();

    MotionEnv m_env;
    std::vector<QPointF> m_series;
    std::function<void()> m_observer;
};

} // namespace kovalin
