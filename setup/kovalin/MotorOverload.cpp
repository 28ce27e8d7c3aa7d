#include "setup/kovalin/MotorOverload.h"

#include "link/kovalin/RegisterBlocks.h"
#include "motion/kovalin/ServoReady.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/MotorWizard.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <cmath>

namespace kovalin {

namespace {

void PutField(QByteArray& block, int offset, long long value)
{
    const auto v = static_cast<std::uint16_t>(value & 0xFFFF);
    block[offset] = static_cast<char>(v & 0xFF);
    block[offset + 1] = static_cast<char>(v >> 8);
}

int Field(const QByteArray& block, int offset)
{
    const auto byte = [&block](int i) { return i < block.size() ? static_cast<std::uint8_t>(block[i]) : 0; };
    return byte(offset) | byte(offset + 1) << 8;
}

// C's atoi on the text after the line's first colon (no colon: 0).
int AfterColon(const QByteArray& line)
{
    const qsizetype colon = line.indexOf(':');
    return colon < 0 ? 0 : std::atoi(line.mid(colon + 1).constData());
}

int TimeField(double time)
{
    return static_cast<int>(std::trunc(time * 10));
}

// The drive clears 0x3003 when the curve is stored or read, or shows 5 on failure.
bool WaitForCurveCommand(UINT caption)
{
    ProgressRequest request;
    request.caption = LoadResString(caption);
    request.reg = int(kRegCurveCommand);
    request.doneValue = 0;
    request.failValue = 5;
    request.timeLimitMs = 10000;
    return RunProgress(request).button == IDOK;
}

} // namespace

double BlockPointCurrent(int k)
{
    return 115 + 6.4 * k;
}

int PowerField(double value)
{
    return static_cast<int>(std::trunc((value + 0.005) * 100));
}

QByteArray EncodeCurveBlock(int innerId, int powerField, const std::vector<OverloadCurvePoint>& points)
{
    QByteArray block(kCurveBlockBytes, '\0');
    PutField(block, 0, innerId);
    PutField(block, 2, powerField);
    for (size_t k = 0; k < points.size() && k < size_t(kCurveBlockPoints); ++k)
        PutField(block, 10 + 2 * static_cast<int>(k), TimeField(points[k].time));
    return block;
}

void DecodeCurveBlock(const QByteArray& block, int* innerId, double* power,
                      std::vector<OverloadCurvePoint>* points)
{
    if (innerId)
        *innerId = Field(block, 0);
    if (power)
        *power = Field(block, 2) / 100.0;
    if (!points)
        return;
    points->clear();
    for (int k = 0; k < kCurveBlockPoints; ++k)
        points->push_back(OverloadCurvePoint{k + 1, BlockPointCurrent(k), Field(block, 10 + 2 * k) / 10.0});
}

QByteArray FormatOverloadCurveFile(int motorType, int power, const std::vector<OverloadCurvePoint>& points)
{
    QByteArray out = "MotorType:" + QByteArray::number(motorType) + "\r\nPower:" + QByteArray::number(power) +
                     "\r\nData\r\n";
    for (const OverloadCurvePoint& p : points)
        out += QByteArray::number(p.current, 'f', 6) + ' ' + QByteArray::number(p.time, 'f', 6) + "\r\n";
    return out;
}

BOOL ParseOverloadCurveFile(const QByteArray& bytes, int* motorType, int* power,
                            std::vector<OverloadCurvePoint>* points, QString* problem)
{
    int type = 0, value = 0;
    std::vector<OverloadCurvePoint> read;
    bool data = false;
    int number = 0;
    const auto refuse = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return FALSE;
    };
    for (const QByteArray& raw : bytes.split('\n')) {
        ++number;
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!data) {
            if (line.startsWith("MotorType"))
                type = AfterColon(line);
            else if (line.startsWith("Power"))
                value = AfterColon(line);
            else if (line.startsWith("Data"))
                data = true;
            continue;
        }
        QList<QByteArray> fields;
        for (const QByteArray& f : line.trimmed().split(' '))
            if (!f.isEmpty())
                fields.append(f);
        if (fields.size() < 2)
            break;
        bool okCurrent = false, okTime = false;
        const double current = QLocale::c().toDouble(QString::fromLatin1(fields[0]), &okCurrent);
        const double time = QLocale::c().toDouble(QString::fromLatin1(fields[1]), &okTime);
        if (!okCurrent || !okTime || !std::isfinite(current) || !std::isfinite(time))
            return refuse(
                Tr("过载曲线文件第%1行不是两个数，文件未读入。",
                   "Line %1 of the overload curve file holds no two numbers; the file was not read.")
                    .arg(number));
        read.push_back(OverloadCurvePoint{static_cast<int>(read.size()) + 1, current, time});
    }
    if (read.empty())
        return refuse(Tr("过载曲线文件中没有曲线点，文件未读入。",
                         "The overload curve file holds no curve point; the file was not read."));
    if (motorType)
        *motorType = type;
    if (power)
        *power = value;
    if (points)
        *points = std::move(read);
    return TRUE;
}

QString ProposedCurveFileName(const QString& innerId, double power)
{
    return QStringLiteral("%1_%2W").arg(innerId).arg(std::llround(power * 1000));
}

// ---- the page ----

COverloadCurvePage::COverloadCurvePage(MotionEnv env) : m_env(std::move(env)) {}

void COverloadCurvePage::Tell(UINT id, bool owned) const
{
    platform::MessageBox(owned ? m_env.owner : nullptr, LoadResString(id));
}

void COverloadCurvePage::Changed()
{
    if (m_observer)
        m_observer();
}

void COverloadCurvePage::ShowPoints()
{
    m_series.clear();
    for (const OverloadCurvePoint& p : m_points)
        m_series.emplace_back(p.current, p.time);
    Changed();
}

bool COverloadCurvePage::TakeValues(double* power, int* gain, int* multiple) const
{
    double p = 0, g = 0, m = 0;
    if (!setup::ParseFieldNumber(m_strPower, false, &p)) {
        platform::MessageBox(m_env.owner, Tr("请输入一个数字。", "Please enter a number."));
        return false;
    }
    if (!setup::ParseFieldNumber(m_strGain, true, &g) || !setup::ParseFieldNumber(m_strMultiple, true, &m) ||
        std::fabs(g) > 1e9 || std::fabs(m) > 1e9) {
        platform::MessageBox(m_env.owner, Tr("请输入一个整数。", "Please enter an integer."));
        return false;
    }
    *power = p;
    *gain = static_cast<int>(g);
    *multiple = static_cast<int>(m);
    return true;
}

bool COverloadCurvePage::CompressionInRange(int gain, int multiple) const
{
    if (multiple < 25 || multiple > 400) {
        Tell(44002);
        return false;
    }
    if (gain < 25 || gain > 400) {
        Tell(44003);
        return false;
    }
    return true;
}

BOOL COverloadCurvePage::SetCurvePointValue(int row, int column, const QString& text)
{
    const int n = static_cast<int>(m_points.size());
    if (row < 0 || row >= n)
        return FALSE;
    const double v = setup::FieldNumber(text);
    OverloadCurvePoint& p = m_points[static_cast<size_t>(row)];
    if (column == 1) {
        p.current = v;
    } else if (column == 2 && n > 1) {
        const auto time = [this](int i) { return m_points[static_cast<size_t>(i)].time; };
        if (row == 0 && v < time(1)) {
            Tell(44015);
            return FALSE;
        }
        if (row == n - 1 && v > time(row - 1)) {
            Tell(44016);
            return FALSE;
        }
        if (row > 0 && row < n - 1 && !(time(row - 1) >= v && v >= time(row + 1))) {
            Tell(44017);
            return FALSE;
        }
        p.time = v;
    } else if (column == 2) {
        p.time = v;
    }
    m_series.clear();
    for (const OverloadCurvePoint& q : m_points)
        m_series.emplace_back(q.current, q.time);
    return TRUE;
}

void COverloadCurvePage::Generate()
{
    double power = 0;
    int gain = 0, multiple = 0;
    if (!TakeValues(&power, &gain, &multiple) || !CompressionInRange(gain, multiple))
        return;
    m_series.clear();
    for (const OverloadCurvePoint& p : m_points)
        if (p.time >= 0)
            m_series.emplace_back(multiple * p.current / 100, gain * p.time / 100);
    Changed();
}

void COverloadCurvePage::DownloadCompression()
{
    double power = 0;
    int gain = 0, multiple = 0;
    if (!TakeValues(&power, &gain, &multiple) || !CompressionInRange(gain, multiple))
        return;
    if (!m_env.link->WriteReg16(kRegCompression, UINT(multiple), 10)) {
        Tell(44004);
        return;
    }
    if (!m_env.link->WriteReg16(kRegOverloadGain, UINT(gain), 10)) {
        Tell(44005);
        return;
    }
    Tell(44027);
}

void COverloadCurvePage::ReadSelection()
{
    UINT v = 0;
    if (!m_env.link->ReadReg16(kRegCurveSelection, &v, 10)) {
        Tell(44001);
        return;
    }
    m_nSelection = v <= 2 ? static_cast<int>(v) : -1;
    Changed();
}

void COverloadCurvePage::WriteSelection()
{
    if (m_nSelection < 0 || !m_env.link->WriteReg16(kRegCurveSelection, UINT(m_nSelection), 10))
        Tell(44000);
}

void COverloadCurvePage::Download()
{
    double power = 0;
    int gain = 0, multiple = 0;
    if (!TakeValues(&power, &gain, &multiple))
        return;
    if (ReadServoState(m_env.link, 10) == 2) {
        Tell(44023);
        return;
    }
    const QString code = DirectDrive() ? QStringLiteral("P0011") : QStringLiteral("P0012");
    double connected = 0;
    CDBPARAMETER record;
    if (ReadParamByCode(m_env.codes, code, m_env.link, &connected, 10) && LookupParam(m_env, code, record)) {
        // both at the parameter's resolution: 0.75 typed equals 0.75 read
        if (record.ValueToRaw(connected) != record.ValueToRaw(power)) {
            Tell(DirectDrive() ? 44024 : 44025);
            return;
        }
    }
    // what the drive's 16-bit fields cannot hold is refused, not cut
    bool idOk = true;
    const int innerId = m_strInnerId.trimmed().isEmpty() ? 0 : m_strInnerId.trimmed().toInt(&idOk);
    QString unfit;
    if (!idOk || innerId < 0 || innerId > 0xFFFF)
        unfit = Tr("电机内部ID", "the motor inner ID");
    else if (PowerField(power) < 0 || PowerField(power) > 0xFFFF)
        unfit = DirectDrive() ? Tr("电机电流", "the motor current") : Tr("电机功率", "the motor power");
    for (size_t k = 0; unfit.isEmpty() && k < m_points.size() && k < size_t(kCurveBlockPoints); ++k)
        if (TimeField(m_points[k].time) < 0 || TimeField(m_points[k].time) > 0xFFFF)
            unfit = Tr("第%1点的过载时间", "the overload time of point %1").arg(k + 1);
    if (!unfit.isEmpty()) {
        platform::MessageBox(m_env.owner,
                             Tr("过载曲线未下载：%1超出驱动器可存的范围（0~65535，时间0~6553.5s）。",
                                "The overload curve was not downloaded: %1 does not fit the drive "
                                "(0 to 65535, times 0 to 6553.5 s).")
                                 .arg(unfit));
        return;
    }
    bool onGrid = m_points.size() == size_t(kCurveBlockPoints);
    for (size_t k = 0; onGrid && k < m_points.size(); ++k)
        onGrid = std::fabs(m_points[k].current - BlockPointCurrent(static_cast<int>(k))) < 0.05;
    if (!onGrid && platform::MessageBox(
                       m_env.owner,
                       Tr("驱动器保存55个点，电流固定为115%至460.6%，本曲线的%1个点只下载其时间。是否继续？",
                          "The drive keeps 55 points on fixed currents of 115 % to 460.6 %; of these %1 "
                          "points only the times are downloaded. Continue?")
                           .arg(m_points.size()),
                       QString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Tell(DownloadOverloadCurve() ? 44006 : 44007);
}

BOOL COverloadCurvePage::DownloadOverloadCurve()
{
    double power = 0;
    int gain = 0, multiple = 0;
    if (!TakeValues(&power, &gain, &multiple))
        return FALSE;
    CRegisterBlocks* blocks = RegisterBlocksOf(m_env.link);
    const QByteArray block = EncodeCurveBlock(m_strInnerId.trimmed().toInt(), PowerField(power), m_points);
    if (!blocks || !blocks->WriteRegisterBytes(kRegCurveBlock, kCurveBlockBytes,
                                               reinterpret_cast<const BYTE*>(block.constData())))
        return FALSE;
    const bool motor = m_nSource == 1 && !DirectDrive();
    if (!m_env.link->WriteReg16(kRegCurveCommand, motor ? 2 : 1, 10)) {
        Tell(6277, false);
        return FALSE;
    }
    if (!WaitForCurveCommand(44011))
        return FALSE;
    if (platform::MessageBox(nullptr, LoadResString(44026), QString(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_env.link->WriteReg16(0x2004, 1, 10);
    return TRUE;
}

void COverloadCurvePage::Upload()
{
    if (ReadServoState(m_env.link, 10) == 2) {
        Tell(44023);
        return;
    }
    UINT multiple = 0, gain = 0;
    if (!m_env.link->ReadReg16(kRegCompression, &multiple, 10) ||
        !m_env.link->ReadReg16(kRegOverloadGain, &gain, 10)) {
        Tell(6277, false);
        return;
    }
    m_strMultiple = QString::number(multiple);
    m_strGain = QString::number(gain);
    Changed();
    const bool motor = m_nSource == 1 && !DirectDrive();
    if (!m_env.link->WriteReg16(kRegCurveCommand, motor ? 4 : 3, 10)) {
        Tell(6277);
        return;
    }
    if (!WaitForCurveCommand(44010))
        return;
    Tell(UploadOverloadCurveBlock() ? 44008 : 44009);
}

BOOL COverloadCurvePage::UploadOverloadCurveBlock()
{
    CRegisterBlocks* blocks = RegisterBlocksOf(m_env.link);
    QByteArray block(kCurveBlockBytes, '\0');
    int length = 0;
    if (!blocks || !blocks->ReadRegisters(kRegCurveBlock, kCurveBlockRegisters,
                                          reinterpret_cast<BYTE*>(block.data()), &length))
        return FALSE;
    block.resize(std::clamp(length, 0, int(kCurveBlockBytes))); // a short reply leaves the rest 0
    int innerId = 0;
    double power = 0;
    DecodeCurveBlock(block, &innerId, &power, &m_points);
    m_strInnerId = QString::number(innerId);
    m_strPower = QString::number(power);
    ShowPoints();
    return TRUE;
}

BOOL COverloadCurvePage::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::MessageBox(m_env.owner, Tr("无法打开文件%1。", "The file %1 cannot be opened.").arg(path),
                             QString(), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    int type = 0, power = 0;
    std::vector<OverloadCurvePoint> points;
    QString problem;
    if (!ParseOverloadCurveFile(file.readAll(), &type, &power, &points, &problem)) {
        platform::MessageBox(m_env.owner, problem, QString(), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    m_points = std::move(points);
    m_strInnerId = QString::number(type);
    m_strPower = QString::number(power / 100.0);
    ShowPoints();
    return TRUE;
}

BOOL COverloadCurvePage::SaveFile(const QString& path)
{
    double power = 0;
    int gain = 0, multiple = 0;
    if (!TakeValues(&power, &gain, &multiple))
        return FALSE;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(FormatOverloadCurveFile(m_strInnerId.trimmed().toInt(), PowerField(power), m_points)) <
            0 ||
        !file.commit()) {
        platform::MessageBox(m_env.owner, Tr("无法保存文件%1。", "The file %1 cannot be saved.").arg(path),
                             QString(), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

} // namespace kovalin
