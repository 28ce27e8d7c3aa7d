#!/usr/bin/env python3
"""Writes the SQL text of the shipped model parameter databases.

One table of parameters is shared by all models. Per language it writes Common.sql.inc, every
model's parameters once, and for each model <Model>.mdb.sql, which reads Common.sql.inc and then
applies that model's differences (missing parameters, linear units, communication group, own
defaults); the build turns each <Model>.mdb.sql into <Model>.mdb. Run from the source root:
    python3 tests/params/tools/make_model_sql.py
and commit the files it writes under data/RoruZiza/Devices/ and data/RoruZiza/Devices_En/.
"""
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

# Groups: code, Chinese name, English name, show level.
GROUPS = [
    ("00", "基本控制", "Basic control", 0),
    ("01", "电机参数", "Motor parameters", 0),
    ("02", "驱动器信息", "Drive information", 0),
    ("03", "端子与模拟量", "Terminals and analog", 0),
    ("04", "基本设置", "Basic settings", 0),
    ("05", "位置控制", "Position control", 0),
    ("06", "速度控制", "Speed control", 0),
    ("07", "转矩控制", "Torque control", 0),
    ("08", "增益与保护", "Gains and protection", 0),
    ("09", "监控参数", "Monitor", 0),
    ("0A", "通讯参数", "Communication", 0),
    ("0B", "辅助功能", "Auxiliary functions", 0),
    ("0C", "故障与保护", "Faults and protection", 0),
    ("0D", "模拟量", "Analog signals", 0),
    ("0E", "多段位置", "Multi-step position", 1),
    ("0F", "多段速度", "Multi-step speed", 1),
    ("10", "振动抑制", "Vibration suppression", 1),
    ("11", "自适应滤波", "Adaptive filter", 1),
    ("12", "全闭环", "Full closed loop", 1),
    ("13", "位置指令", "Position command", 1),
    ("14", "速度指令", "Speed command", 1),
    ("15", "转矩指令", "Torque command", 1),
    ("16", "龙门同步", "Gantry synchronisation", 1),
    ("17", "厂家参数", "Factory parameters", 2),
    ("1A", "自整定", "Auto tuning", 1),
    ("1E", "磁极辨识", "Pole identification", 1),
    ("1F", "软着陆", "Soft landing", 1),
    ("20", "通信指令", "Communication commands", 1),
    ("22", "龙门补偿", "Gantry compensation", 1),
    ("30", "PC控制", "PC control", 1),
]

SEL_ONOFF = [(0, "关闭", "Off"), (1, "打开", "On")]
SEL_DIR = [(0, "正向", "Forward"), (1, "反向", "Reverse")]
SEL_POL = [(0, "高电平有效", "Active high"), (1, "低电平有效", "Active low")]
DI_FUNCS = [(0, "无功能", "None"), (1, "伺服使能", "Servo on"), (2, "故障复位", "Fault reset"),
            (3, "增益切换", "Gain switch"), (14, "正向超程", "Forward limit"), (15, "反向超程", "Reverse limit"),
            (16, "正向点动", "Jog forward"), (17, "反向点动", "Jog reverse"), (31, "原点开关", "Home switch"),
            (39, "龙门同步使能", "Gantry sync enable"), (40, "龙门偏差清除", "Gantry deviation clear")]
DO_FUNCS = [(0, "无功能", "None"), (1, "伺服准备好", "Servo ready"), (2, "电机旋转", "Motor rotating"),
            (3, "故障输出", "Fault"), (5, "定位完成", "Positioning done"), (11, "11-COIN", "11-COIN"),
            (12, "警告输出", "Warning")]

# A parameter: code, zh, en, unit, min, max, default (engineering values), decimals, and options:
# w=32 width, s=1 signed, sel=list, hex=1, rw, eff, motor=1, factory=1, level, curve of limits.
P = []


def par(code, zh, en, unit, lo, hi, default, dec=0, **kw):
    P.append(dict(code=code, zh=zh, en=en, unit=unit, lo=lo, hi=hi, default=default, dec=dec, **kw))


# 00 basic control
par("P0000", "控制模式选择", "Control mode", "-", 0, 6, 0, sel=[
    (0, "速度模式", "Speed mode"), (1, "位置模式", "Position mode"), (2, "转矩模式", "Torque mode"),
    (3, "速度/转矩混合", "Speed/torque"), (4, "位置/速度混合", "Position/speed"),
    (5, "位置/转矩混合", "Position/torque"), (6, "全闭环模式", "Full closed loop")], rw=1)
par("P0001", "旋转方向", "Rotation direction", "-", 0, 1, 0, sel=SEL_DIR, rw=1, eff=1)
par("P0002", "输出脉冲相位", "Output pulse phase", "-", 0, 1, 0, sel=SEL_DIR, rw=1, eff=1)
par("P0003", "绝对值系统选择", "Absolute system", "-", 0, 2, 0, sel=[
    (0, "增量模式", "Incremental"), (1, "绝对位置线性模式", "Absolute linear"), (2, "绝对位置旋转模式", "Absolute rotary")], rw=1, eff=1)
par("P0004", "停机方式", "Stop method", "-", 0, 2, 0, sel=[
    (0, "自由停机", "Coast"), (1, "零速停机", "Zero speed"), (2, "急停转矩停机", "Emergency torque")])
# the motor temperature sensor of the direct-drive motor wizard
par("P0005", "电机温度传感器", "Motor temperature sensor", "-", 0, 3, 0, sel=[
    (0, "无", "None"), (1, "PTC", "PTC"), (2, "KTY84-130", "KTY84-130"), (3, "PT1000", "PT1000")], motor=1)
par("P0006", "外接制动电阻功率", "External resistor power", "W", 0, 65535, 40)
par("P0007", "外接制动电阻阻值", "External resistor value", "Ω", 1, 1000, 50)
par("P0008", "刚性等级", "Rigidity level", "-", 0, 31, 12)
par("P0009", "惯量比", "Load inertia ratio", "0.01", 0, 120.00, 1.00, dec=2)
par("P0010", "前馈模式", "Feedforward mode", "-", 0, 1, 0, sel=SEL_ONOFF)
# The motor's nameplate data the motor dialogs and the direct-drive motor wizard bind (P0022 and
# P0023/P0024 are phase values: the wizard shows twice them, the line values). P0017 is register
# 0x0011, the speed limit the jogs and the easy tuning read; P0018 is register 0x0012, the speed
# limit of the offline inertia identification.
par("P0011", "连续电流", "Continuous current", "0.01A", 0, 655.35, 4.70, dec=2, motor=1)
par("P0012", "电机额定功率", "Motor rated power", "0.01kW", 0, 655.35, 0.75, dec=2, motor=1)
par("P0013", "连续转矩", "Continuous torque", "0.01N.m", 0, 655.35, 2.39, dec=2, motor=1, linear="0.01N")
par("P0015", "峰值电流", "Peak current", "0.01A", 0, 655.35, 14.10, dec=2, motor=1)
par("P0017", "额定转速", "Rated speed", "rpm", 0, 6000, 3000, motor=1, linear="mm/s")
par("P0018", "最大转速", "Maximum speed", "rpm", 0, 10000, 1000, motor=1, linear="mm/s")
par("P0019", "转动惯量", "Moment of inertia", "0.01kgcm2", 0, 655.35, 2.39, dec=2, motor=1, linear="0.01kg")
par("P0020", "最大转速限制", "Maximum speed", "rpm", 0, 10000, 6000, linear="mm/s")
par("P0021", "极对数", "Pole pairs", "-", 1, 360, 5, motor=1)
par("P0022", "相电阻", "Phase resistance", "0.001Ω", 0, 65.535, 0.360, dec=3, motor=1)
par("P0023", "相电感", "Phase inductance", "0.01mH", 0, 655.35, 1.42, dec=2, motor=1)
par("P0024", "q轴相电感", "Phase inductance (q axis)", "0.01mH", 0, 655.35, 1.42, dec=2, motor=1)
par("P0025", "反电势常数", "Back EMF constant", "0.01V/krpm", 0, 655.35, 32.50, dec=2, motor=1,
    linear="0.01V/(m/s)")
par("P0026", "转矩常数", "Torque constant", "0.01N.m/A", 0, 655.35, 0.51, dec=2, motor=1)
# the pole distance, also the position jog's default run distance
par("P0029", "电机极距N-N", "Motor pole distance N-N", "0.01mm", 0, 655.35, 32.00, dec=2, motor=1, only="linear")
par("P0030", "光栅尺分辨率", "Linear scale resolution", "um", 0, 65535, 1, motor=1, only="linear")
# the current loop's two gain sets (the tuning page writes them behind the factory access code)
for first, prefix, en in (("P0034", "", ""), ("P0038", "第二", "Second ")):
    n = int(first[3:])
    par("P00%02d" % n, prefix + "电流环比例增益", en + "Current loop gain", "-", 1, 20000, 1200)
    par("P00%02d" % (n + 1), prefix + "电流环积分时间", en + "Current loop integral", "0.01ms", 0.10, 100.00, 2.50,
        dec=2)
    par("P00%02d" % (n + 2), prefix + "电流环前馈增益", en + "Current feedforward", "0.1%", 0, 100.0, 0, dec=1)
    par("P00%02d" % (n + 3), prefix + "电流指令滤波", en + "Current reference filter", "0.01ms", 0, 20.00, 0.10,
        dec=2)

# the pulse count per revolution and the torque limit
par("P0044", "电机每转脉冲数", "Pulses per revolution", "p/r", 0, 1048576, 10000, w=32, rw=1)
par("P0048", "转矩限制", "Torque limit", "0.1%", 0, 500.0, 300.0, dec=1)
par("P0052", "系统参数初始化", "Restore defaults", "-", 0, 2, 0, sel=[
    (0, "无操作", "None"), (1, "恢复出厂设定", "Restore factory"), (2, "清除故障记录", "Clear fault log")], rw=1)

# 01 motor parameters
# the feedback code: ten-thousands 1 rotary servo motor, 2 rotary direct drive, 3 linear; hundreds
# 1 incremental (the motor needs pole identification), 2 absolute; tens the signal; units the bits
par("P0100", "反馈类型", "Feedback code", "-", 0, 65535, 14000, motor=1, rw=1, eff=1)
par("P0101", "额定电压", "Rated voltage", "V", 0, 65535, 220, motor=1, rw=1)
par("P0102", "额定功率", "Rated power", "0.01kW", 0, 655.35, 0.75, dec=2, motor=1, rw=1)
par("P0103", "额定电流", "Rated current", "0.01A", 0, 655.35, 4.70, dec=2, motor=1, rw=1)
par("P0104", "额定转矩", "Rated torque", "0.01Nm", 0, 655.35, 2.39, dec=2, motor=1, rw=1)
# registers 0x0105/0x0106: the encoder units per revolution of the position jog and the tasks
par("P0105", "每转编码器单位数", "Encoder units per revolution", "unit", 0, 2147483647, 131072, w=32, motor=1,
    rw=1)
par("P0107", "最高转速", "Maximum motor speed", "rpm", 0, 10000, 6000, motor=1, rw=1, linear="mm/s")
par("P0108", "转动惯量", "Rotor inertia", "0.01kgcm2", 0, 655.35, 1.20, dec=2, motor=1, rw=1)
par("P0109", "永磁同步电机极对数", "Pole pairs", "pair", 1, 360, 5, motor=1, rw=1)
par("P0110", "定子电阻", "Stator resistance", "0.001Ω", 0, 65.535, 0.720, dec=3, motor=1, rw=1)
par("P0111", "定子电感Lq", "Stator inductance Lq", "0.01mH", 0, 655.35, 2.85, dec=2, motor=1, rw=1)
par("P0112", "定子电感Ld", "Stator inductance Ld", "0.01mH", 0, 655.35, 2.77, dec=2, motor=1, rw=1)
par("P0113", "反电势系数", "Back EMF constant", "0.01mV/rpm", 0, 655.35, 32.50, dec=2, motor=1, rw=1)
par("P0114", "转矩系数", "Torque constant", "0.01Nm/A", 0, 655.35, 0.51, dec=2, motor=1, rw=1)
par("P0115", "编码器类型", "Encoder type", "-", 0, 3, 1, sel=[
    (0, "增量编码器", "Incremental"), (1, "单圈绝对值", "Single-turn absolute"),
    (2, "多圈绝对值", "Multi-turn absolute"), (3, "旋转变压器", "Resolver")], motor=1, rw=1, eff=1)
par("P0116", "编码器分辨率", "Encoder resolution", "p/r", 0, 2147483647, 8388608, w=32, motor=1, rw=1)
par("P0118", "极距", "Pole pitch", "0.01mm", 0, 655.35, 32.00, dec=2, motor=1, rw=1, only="linear")
par("P0119", "初始角度", "Initial angle", "0.1°", 0, 360.0, 0, dec=1, motor=1, rw=1)
par("P0120", "编码器零点偏移", "Encoder zero offset", "p", -32768, 32767, 0, s=1, motor=1)
# bit 3: Hall sensors fitted; bit 4: phase sequence reversed
par("P0121", "电机选项", "Motor options", "-", 0, 65535, 8, hex=1, motor=1, rw=1)
par("P0122", "最大转矩", "Maximum torque", "0.01Nm", 0, 655.35, 7.16, dec=2, motor=1, rw=1)
par("P0123", "额定转速", "Rated speed", "rpm", 0, 10000, 3000, motor=1, rw=1, linear="mm/s")
par("P0124", "磁栅栅距", "Magnetic scale pitch", "um", 0, 65535, 1000, motor=1, only="linear")
par("P0125", "栅尺类型", "Scale type", "-", 0, 1, 0, sel=[(0, "光栅", "Optical"), (1, "磁栅", "Magnetic")], motor=1,
    only="linear")

# 02 drive information (read-only)
par("P0200", "产品软件版本", "Firmware version", "-", 0, 65535, 1203, rw=2)
par("P0201", "驱动器型号", "Drive model", "-", 0, 65535, 620, rw=2)
par("P0202", "非标版本号", "Non-standard version", "-", 0, 4294967295, 0, w=32, rw=2)
par("P0204", "驱动器额定功率", "Drive rated power", "0.01kW", 0, 655.35, 0.75, dec=2, rw=2)
par("P0205", "驱动器额定电流", "Drive rated current", "0.1A", 0, 6553.5, 4.7, dec=1, rw=2)
par("P0206", "FPGA版本", "FPGA version", "-", 0, 65535, 0x0102, hex=1, rw=2)
par("P0207", "硬件版本", "Hardware version", "-", 0, 65535, 0x0A01, hex=1, rw=2)
par("P0208", "产品序列号", "Serial number", "-", 0, 4294967295, 20240001, w=32, rw=2)
# the braking-resistor page
par("P0234", "制动电阻类型", "Braking resistor type", "-", 0, 3, 0, sel=[
    (0, "内置电阻", "Built-in"), (1, "外接电阻自然冷却", "External, natural cooling"),
    (2, "外接电阻强制风冷", "External, forced cooling"), (3, "不用电阻", "None")])
par("P0235", "外接制动电阻功率", "External resistor power", "W", 0, 65535, 40)
par("P0236", "外接制动电阻阻值", "External resistor value", "Ω", 1, 1000, 50)
par("P0237", "外接电阻散热系数", "External resistor cooling factor", "%", 10, 100, 30)
par("P0238", "内置制动电阻功率", "Built-in resistor power", "W", 0, 65535, 50, rw=2)
par("P0239", "内置制动电阻阻值", "Built-in resistor value", "Ω", 0, 1000, 40, rw=2)
par("P0240", "制动电阻过载阈值", "Resistor overload level", "%", 0, 200, 100)

# 03 digital inputs: function and polarity per terminal
for n in range(1, 9):
    par("P03%02d" % (2 * n - 2), "DI%d端子功能选择" % n, "DI%d function" % n, "-", 0, 31,
        [1, 2, 3, 14, 15, 16, 17, 31][n - 1], sel=DI_FUNCS, rw=1)
    par("P03%02d" % (2 * n - 1), "DI%d端子逻辑选择" % n, "DI%d polarity" % n, "-", 0, 1, 0, sel=SEL_POL, rw=1)
for n in range(1, 6):
    par("P03%02d" % (18 + 2 * n), "DO%d端子功能选择" % n, "DO%d function" % n, "-", 0, 12,
        [1, 2, 5, 11, 12][n - 1], sel=DO_FUNCS, rw=1)
    par("P03%02d" % (19 + 2 * n), "DO%d端子逻辑选择" % n, "DO%d polarity" % n, "-", 0, 1, 0, sel=SEL_POL, rw=1)
# forcing of the terminals (registers 798-800): the mode, the DI force word (its default is what a
# release restores) and the DO force word
par("P0330", "DI/DO强制模式", "DI/DO force mode", "-", 0, 3, 0, sel=[
    (0, "关闭强制", "Off"), (1, "强制DI", "DI forced"), (2, "强制DO", "DO forced"), (3, "强制DI/DO", "DI and DO forced")])
par("P0331", "DI强制输入字", "DI force word", "-", 0, 65535, 0, hex=1)
par("P0332", "DO强制输出字", "DO force word", "-", 0, 65535, 0, hex=1)
par("P0340", "DI滤波时间", "DI filter time", "0.1ms", 0, 50.0, 2.0, dec=1)
par("P0344", "AI1偏置", "AI1 offset", "0.01V", -10.00, 10.00, 0, dec=2, s=1)
par("P0346", "AI1增益", "AI1 gain", "0.01", -100.00, 100.00, 1.00, dec=2, s=1)
par("P0348", "AI2偏置", "AI2 offset", "0.01V", -10.00, 10.00, 0, dec=2, s=1)
par("P0350", "AI2增益", "AI2 gain", "0.01", -100.00, 100.00, 1.00, dec=2, s=1)
# the analog output page: signal, offset and gain of AO1 and AO2
AO_SIGNALS = [(0, "电机转速", "Motor speed"), (1, "速度指令", "Speed reference"), (2, "转矩反馈", "Torque feedback"),
              (3, "转矩指令", "Torque reference"), (4, "位置偏差", "Position error"), (5, "母线电压", "DC bus voltage")]
for n, first in ((1, 56), (2, 59)):
    par("P03%02d" % first, "AO%d信号选择" % n, "AO%d signal" % n, "-", 0, 5, 0, sel=AO_SIGNALS, only="ao")
    par("P03%02d" % (first + 1), "AO%d偏置电压" % n, "AO%d offset" % n, "0.001V", -10.000, 10.000, 0, dec=3, s=1,
        only="ao")
    par("P03%02d" % (first + 2), "AO%d输出增益" % n, "AO%d gain" % n, "0.01", -100.00, 100.00, 1.00, dec=2, s=1,
        only="ao")
# the analog-input values of the speed and torque command sources
par("P0362", "AI速度指令增益", "AI speed command gain", "rpm", 0, 6000, 3000, linear="mm/s")
par("P0363", "AI转矩指令增益", "AI torque command gain", "0.1%", 0, 300.0, 100.0, dec=1)
par("P0364", "AI1滤波时间", "AI1 filter time", "0.01ms", 0, 655.35, 2.00, dec=2)
par("P0365", "AI2滤波时间", "AI2 filter time", "0.01ms", 0, 655.35, 2.00, dec=2)

# 04 basic settings: the control mode (register 0x0400, 0 speed, 1 position, 2 torque), the run
# direction and the stop settings
par("P0400", "控制模式", "Control mode", "-", 0, 6, 1, sel=[
    (0, "速度模式", "Speed mode"), (1, "位置模式", "Position mode"), (2, "转矩模式", "Torque mode"),
    (3, "速度/转矩混合", "Speed/torque"), (4, "位置/速度混合", "Position/speed"),
    (5, "位置/转矩混合", "Position/torque"), (6, "全闭环模式", "Full closed loop")], rw=1)
par("P0401", "运行方向", "Run direction", "-", 0, 1, 0, sel=[
    (0, "以CCW方向为正转方向", "CCW is forward"), (1, "以CW方向为正转方向", "CW is forward")], rw=1)
SEL_STOP = [(0, "自由停机", "Coast to stop"), (1, "零速停机", "Stop at zero speed"), (2, "急停转矩停机", "Stop by torque")]
SEL_HOLD = [(0, "保持自由运行状态", "Stay free"), (1, "保持位置锁定状态", "Hold position")]
par("P0410", "伺服OFF停机方式", "Stop at servo off", "-", 0, 2, 0, sel=SEL_STOP)
par("P0411", "伺服OFF停机后状态", "State after servo-off stop", "-", 0, 1, 0, sel=SEL_HOLD)
par("P0412", "故障停机方式", "Stop at a fault", "-", 0, 2, 0, sel=SEL_STOP)
par("P0413", "故障停机后状态", "State after fault stop", "-", 0, 1, 0, sel=SEL_HOLD)
par("P0414", "超程停机方式", "Stop at overtravel", "-", 0, 2, 1, sel=SEL_STOP)
par("P0415", "超程停机后状态", "State after overtravel stop", "-", 0, 1, 1, sel=SEL_HOLD)

# 05 position control
par("P0500", "厂家权限访问码", "Factory access code", "-", 0, 65535, 0, level=2, hex=1)
par("P0501", "位置指令来源", "Position reference source", "-", 0, 2, 0, sel=[
    (0, "脉冲指令", "Pulse input"), (1, "多段位置", "Multi-step position"), (2, "通讯给定", "Communication")])
par("P0502", "定位完成幅度", "Positioning window", "unit", 0, 65535, 7)
par("P0503", "位置偏差过大阈值", "Excess position error", "unit", 0, 2147483647, 30000000, w=32)
par("P0505", "位置指令FIR滤波", "Position FIR filter", "0.1ms", 0, 128.0, 0, dec=1)
par("P0506", "正向软件限位", "Forward software limit", "unit", -2147483648, 2147483647, 2147483647, w=32, s=1)
par("P0508", "反向软件限位", "Reverse software limit", "unit", -2147483648, 2147483647, -2147483648, w=32, s=1)
par("P0510", "软件限位使能", "Software limit enable", "-", 0, 1, 0, sel=SEL_ONOFF)
par("P0511", "位置指令平滑滤波", "Position smoothing", "0.1ms", 0, 6553.5, 0, dec=1)
# the holding brake: P0512 switches it, P0513-P0516 time it
par("P0512", "抱闸使能", "Holding brake", "-", 0, 1, 0, sel=[(0, "关闭抱闸", "Brake off"), (1, "开启抱闸", "Brake on")])
par("P0513", "抱闸输出延时", "Brake output delay", "ms", 0, 500, 250)
par("P0514", "抱闸释放延时", "Brake release delay", "ms", 0, 500, 150)
par("P0515", "抱闸动作速度", "Brake speed", "rpm", 0, 3000, 30, linear="mm/s")
par("P0516", "抱闸等待时间", "Brake waiting time", "ms", 0, 1000, 500)
par("P0523", "分频输出脉冲相位", "Divided output phase", "-", 0, 1, 0, sel=[
    (0, "A相超前B相", "A leads B"), (1, "B相超前A相", "B leads A")])
par("P0554", "脱机运行", "Offline run", "-", 0, 65535, 1, level=1, only="offline")

# 06 speed control; P0600-P0607 are the loop gains the gain pages of the tuning window bind
par("P0600", "速度环增益", "Speed loop gain", "0.1Hz", 0.1, 2000.0, 40.0, dec=1)
par("P0601", "速度环积分时间", "Speed loop integral", "0.01ms", 0.15, 512.00, 19.89, dec=2)
par("P0602", "位置环增益", "Position loop gain", "0.1Hz", 0.1, 2000.0, 48.0, dec=1)
par("P0603", "第二速度环增益", "Second speed gain", "0.1Hz", 0.1, 2000.0, 75.0, dec=1)
par("P0604", "第二速度环积分时间", "Second speed integral", "0.01ms", 0.15, 512.00, 10.61, dec=2)
par("P0605", "第二位置环增益", "Second position gain", "0.1Hz", 0.1, 2000.0, 120.0, dec=1)
par("P0606", "速度前馈增益", "Speed feedforward", "0.1%", 0, 100.0, 0, dec=1)
par("P0607", "速度前馈滤波时间", "Speed feedforward filter", "0.01ms", 0, 64.00, 0.50, dec=2)
par("P0608", "速度到达阈值", "Speed reached level", "rpm", 10, 6000, 1000, linear="mm/s")
par("P0609", "零速输出阈值", "Zero speed level", "rpm", 1, 6000, 10, linear="mm/s")
# a limit pair: the lower limit of P0611 is the value of P0610
par("P0610", "速度下限", "Speed lower bound", "rpm", 0, 6000, 0, linear="mm/s")
par("P0611", "速度上限", "Speed upper bound", "rpm", 0, 6000, 3000, lref="P0610", linear="mm/s")
par("P0612", "速度反馈滤波", "Speed feedback filter", "0.01ms", 0, 100.00, 0.50, dec=2)
par("P0613", "速度指令来源", "Speed reference source", "-", 0, 3, 0, sel=[
    (0, "数字给定", "Digital"), (1, "AI1", "AI1"), (2, "AI2", "AI2"), (3, "多段速度", "Multi-step speed")])
par("P0614", "数字速度给定", "Digital speed reference", "rpm", -6000, 6000, 200, s=1, linear="mm/s")
par("P0615", "点动速度", "Jog speed", "rpm", 0, 6000, 100, linear="mm/s")
par("P0616", "加速时间", "Acceleration time", "ms", 0, 65535, 0)
par("P0617", "减速时间", "Deceleration time", "ms", 0, 65535, 0)
par("P0618", "正向速度限制", "Forward speed limit", "rpm", 0, 6000, 6000, linear="mm/s")
par("P0619", "反向速度限制", "Reverse speed limit", "rpm", 0, 6000, 6000, linear="mm/s")
par("P0620", "零速钳位阈值", "Zero clamp level", "rpm", 0, 6000, 10, linear="mm/s")

# 07 torque control
# the command filters of the pulse and torque wiring
par("P0700", "位置指令低通滤波", "Position command low-pass filter", "0.1ms", 0.0, 1000.0, 0, dec=1)
par("P0774", "脉冲输入滤波时间", "Pulse input filter", "0.1us", 0, 25.5, 1.0, dec=1)
par("P0775", "脉冲输入最高频率", "Pulse input maximum frequency", "kHz", 1, 4000, 500)
par("P0701", "位置指令均值滤波", "Position command filter", "0.1ms", 0.0, 128.0, 0, dec=1)
par("P0702", "转矩指令滤波时间", "Torque command filter", "0.01ms", 0, 30.00, 0.79, dec=2)
par("P0703", "第二转矩指令滤波时间", "Second torque command filter", "0.01ms", 0, 30.00, 0.79, dec=2)
par("P0704", "转矩控制速度限制", "Speed limit in torque mode", "rpm", 0, 6000, 3000, linear="mm/s")
par("P0705", "转矩前馈滤波时间", "Torque feedforward filter", "0.01ms", 0, 30.00, 0.79, dec=2)
par("P0706", "转矩到达阈值", "Torque reached level", "0.1%", 0, 300.0, 100.0, dec=1, uref="P1505")

# 08 gains (the loop gains themselves are P0600-P0605)
par("P0806", "增益切换模式", "Gain switching", "-", 0, 10, 0)
par("P0808", "转矩前馈增益", "Torque feedforward", "0.1%", 0, 200.0, 0, dec=1)
par("P0809", "电流环带宽", "Current loop bandwidth", "Hz", 100, 4000, 1500, rw=1)
# the overload protection: register 0x080E the gain, 0x0817 the current compression multiple
par("P0814", "过载保护增益", "Overload protection gain", "%", 25, 400, 100)
par("P0823", "电机过载电流压缩倍数", "Overload current compression multiple", "%", 25, 400, 100)
# the temperature protection page
par("P0821", "驱动器过温报警阈值", "Drive overheat warning level", "℃", 40, 100, 85)
par("P0831", "电机温度传感器类型", "Motor temperature sensor", "-", 0, 3, 0, sel=[
    (0, "无", "None"), (1, "PTC", "PTC"), (2, "KTY84", "KTY84"), (3, "PT1000", "PT1000")])
par("P0832", "电机过温报警阈值", "Motor overheat warning level", "℃", 0, 200, 110)
par("P0833", "电机过温故障阈值", "Motor overheat fault level", "℃", 0, 200, 130)
par("P0834", "电机温度滤波时间", "Motor temperature filter", "ms", 0, 10000, 1000)

# 09 monitor (read-only)
MON = [
    ("P0900", "速度指令", "Speed reference", "rpm", dict(s=1, linear="mm/s")),
    ("P0901", "转矩指令", "Torque reference", "0.1%", dict(dec=1, s=1)),
    ("P0902", "实际转矩", "Actual torque", "0.1%", dict(dec=1, s=1)),
    ("P0903", "相电流有效值", "Phase current RMS", "0.01A", dict(dec=2)),
    ("P0904", "电机转速", "Motor speed", "rpm", dict(s=1, linear="mm/s")),
    ("P0906", "母线电压", "DC bus voltage", "0.1V", dict(dec=1)),
    ("P0910", "驱动器温度", "Drive temperature", "℃", dict(s=1)),
    ("P0911", "电机温度", "Motor temperature", "℃", dict(s=1)),
    ("P0912", "平均负载率", "Average load ratio", "0.1%", dict(dec=1)),
    ("P0913", "再生负载率", "Regeneration load ratio", "0.1%", dict(dec=1)),
    ("P0914", "AI1电压", "AI1 voltage", "0.01V", dict(dec=2, s=1)),
    ("P0915", "AI2电压", "AI2 voltage", "0.01V", dict(dec=2, s=1)),
    ("P0917", "电角度", "Electrical angle", "0.1°", dict(dec=1)),
    ("P0918", "DI状态", "DI status", "-", dict()),
    ("P0920", "DO状态", "DO status", "-", dict()),
    ("P0923", "位置指令速度", "Position reference speed", "rpm", dict(s=1, linear="mm/s")),
    ("P0924", "位置指令累计", "Position reference count", "unit", dict(w=32, s=1)),
    ("P0930", "位置偏差", "Position error", "unit", dict(w=32, s=1)),
    ("P0932", "输入脉冲频率", "Input pulse frequency", "0.1kHz", dict(w=32, s=1, dec=1)),
    # register 0x0922, the position the status bar shows
    ("P0934", "位置反馈", "Position feedback", "unit", dict(w=32, s=1)),
    ("P0936", "反馈脉冲计数", "Feedback pulse count", "p", dict(w=32, s=1)),
    ("P0938", "编码器单圈位置", "Encoder position in turn", "p", dict(w=32)),
    ("P0940", "累计运行时间", "Running time", "0.1h", dict(w=32, dec=1)),
]
par("P0922", "AI零漂校正阈值", "AI zero-drift threshold", "0.01V", 0, 1.00, 0.10, dec=2)
for code, zh, en, unit, kw in MON:
    w = kw.pop("w", 16)
    s = kw.get("s", 0)
    hi = (2147483647 if s else 4294967295) if w == 32 else (32767 if s else 65535)
    lo = (-2147483648 if w == 32 else -32768) if s else 0
    dec = kw.pop("dec", 0)
    par(code, zh, en, unit, lo / 10 ** dec, hi / 10 ** dec, 0, dec=dec, w=w, rw=2, **kw)

# 0A communication
par("P0A00", "站号", "Station address", "-", 1, 247, 1)
par("P0A01", "波特率", "Baud rate", "-", 0, 5, 2, sel=[
    (0, "9600", "9600"), (1, "19200", "19200"), (2, "57600", "57600"), (3, "115200", "115200"),
    (4, "230400", "230400"), (5, "460800", "460800")], comm="485")
par("P0A02", "数据格式", "Data format", "-", 0, 3, 0, sel=[
    (0, "8-N-2", "8-N-2"), (1, "8-E-1", "8-E-1"), (2, "8-O-1", "8-O-1"), (3, "8-N-1", "8-N-1")], comm="485")
par("P0A03", "通讯应答延时", "Response delay", "ms", 0, 20, 0, comm="485")
par("P0A04", "32位数据高低字顺序", "32-bit word order", "-", 0, 1, 1, sel=[
    (0, "高字在前", "High word first"), (1, "低字在前", "Low word first")])
par("P0A10", "CAN波特率", "CAN baud rate", "-", 0, 7, 5, comm="CANopen")
par("P0A10", "EtherCAT站别名", "EtherCAT station alias", "-", 0, 65535, 0, comm="ECAT")
par("P0A10", "PROFINET报文类型", "PROFINET telegram", "-", 0, 3, 1, comm="PN")
par("P0A10", "通讯超时时间", "Communication time-out", "ms", 0, 65535, 0, comm="485")
par("P0A10", "通讯超时时间", "Communication time-out", "ms", 0, 65535, 0, comm="Pulse")
par("P0A13", "同步周期", "Sync cycle", "0.1ms", 0.5, 10.0, 1.0, dec=1)

# 0B auxiliary
par("P0B00", "软件复位", "Software reset", "-", 0, 1, 0, sel=SEL_ONOFF)
par("P0B01", "故障复位", "Fault reset", "-", 0, 1, 0, sel=SEL_ONOFF)
par("P0B02", "惯量辨识最大速度", "Inertia test speed", "rpm", 100, 2000, 800, linear="mm/s")
par("P0B03", "惯量辨识加减速时间", "Inertia test ramp", "ms", 20, 800, 100)
par("P0B04", "风扇控制", "Fan control", "-", 0, 2, 0)
par("P0B05", "面板默认显示", "Default panel display", "-", 0, 50, 50)

# 0C faults and protection
par("P0C00", "电机过载保护系数", "Motor overload factor", "%", 50, 300, 100)
par("P0C01", "欠压保护点", "Undervoltage level", "V", 150, 300, 200)
par("P0C02", "过速故障阈值", "Overspeed level", "rpm", 0, 10000, 6400, linear="mm/s")
par("P0C03", "缺相保护", "Phase loss protection", "-", 0, 1, 1, sel=SEL_ONOFF)
par("P0C04", "制动电阻过载保护", "Resistor overload", "-", 0, 1, 1, sel=SEL_ONOFF)
par("P0C05", "堵转保护时间", "Stall protection time", "ms", 10, 65535, 200)
par("P0C06", "编码器断线检测", "Encoder break detection", "-", 0, 1, 1, sel=SEL_ONOFF)
par("P0C07", "当前故障码", "Present fault code", "-", 0, 65535, 0, hex=1, rw=2)
par("P0C08", "故障时转速", "Speed at fault", "rpm", -32768, 32767, 0, s=1, rw=2)
par("P0C09", "故障时电流", "Current at fault", "0.01A", 0, 655.35, 0, dec=2, rw=2)

# 0D analog
par("P0D00", "AI1死区", "AI1 dead band", "0.001V", 0, 1.000, 0.010, dec=3, only="ai")
par("P0D01", "AI2死区", "AI2 dead band", "0.001V", 0, 1.000, 0.010, dec=3, only="ai")
par("P0D02", "10V对应速度值", "Speed at 10 V", "rpm", 0, 6000, 3000, only="ai", linear="mm/s")
par("P0D03", "10V对应转矩值", "Torque at 10 V", "0.1%", 0, 800.0, 100.0, dec=1, only="ai")

# 0E multi-step position, 0F multi-step speed
par("P0E00", "多段位置运行方式", "Multi-position mode", "-", 0, 2, 1, sel=[
    (0, "单次运行", "Single run"), (1, "循环运行", "Cycle"), (2, "DI切换运行", "DI selected")])
par("P0E01", "位置指令段数", "Number of segments", "-", 1, 16, 1)
for n in range(1, 17):
    par("P0E%02d" % (2 + (n - 1) * 4), "第%d段移动位移" % n, "Segment %d distance" % n, "unit",
        -1073741824, 1073741824, 10000, w=32, s=1, level=1)
    par("P0E%02d" % (4 + (n - 1) * 4), "第%d段最大速度" % n, "Segment %d speed" % n, "rpm", 1, 6000, 200,
        level=1, linear="mm/s")
    par("P0E%02d" % (5 + (n - 1) * 4), "第%d段加减速时间" % n, "Segment %d ramp" % n, "ms", 0, 65535, 10, level=1)
par("P0F00", "多段速度运行方式", "Multi-speed mode", "-", 0, 2, 1)
for n in range(1, 17):
    par("P0F%02d" % (n * 2 - 1), "第%d段速度指令" % n, "Speed %d" % n, "rpm", -6000, 6000, 100 * n, s=1,
        level=1, linear="mm/s")
    par("P0F%02d" % (n * 2), "第%d段运行时间" % n, "Speed %d time" % n, "0.1s", 0, 6553.5, 5.0, dec=1, level=1)

# 10 vibration suppression, 11 adaptive filter
for n in range(1, 5):
    base = (n - 1) * 3
    par("P10%02d" % base, "第%d陷波器频率" % n, "Notch %d frequency" % n, "Hz", 50, 4000, 4000, level=1)
    par("P10%02d" % (base + 1), "第%d陷波器宽度等级" % n, "Notch %d width" % n, "-", 0, 20, 2, level=1)
    par("P10%02d" % (base + 2), "第%d陷波器深度等级" % n, "Notch %d depth" % n, "-", 0, 99, 0, level=1)
par("P1020", "低频抑制频率", "Low-frequency suppression", "0.1Hz", 1.0, 100.0, 100.0, dec=1, level=1)
par("P1100", "自适应陷波模式", "Adaptive notch mode", "-", 0, 4, 0, sel=[
    (0, "不更新", "Hold"), (1, "一个自适应陷波器", "One notch"), (2, "两个自适应陷波器", "Two notches"),
    (3, "只检测共振频率", "Detect only"), (4, "清除", "Clear")], level=1)
par("P1101", "共振检测阈值", "Resonance level", "0.1%", 0, 100.0, 5.0, dec=1, level=1)
par("P1102", "共振频率识别结果", "Resonance frequency", "Hz", 0, 5000, 0, rw=2, level=1)

# 12 full closed loop
par("P1200", "外部编码器使用方式", "External encoder", "-", 0, 2, 0, level=1)
par("P1201", "外部编码器每转脉冲数", "External encoder pulses", "p", 0, 1073741824, 10000, w=32, level=1)
par("P1203", "混合偏差过大阈值", "Hybrid error limit", "unit", 0, 1073741824, 10000, w=32, level=1)
par("P1205", "混合偏差清除圈数", "Hybrid clear turns", "r", 0, 100, 0, level=1)

# 13 cam, 14 homing, 15 extension, 16 gantry
# 13 the position command: its source (register 0x1300, 0 pulses, 1 preset positions), the gear
# ratio P1303/P1305 (32-bit), the pulse input form
par("P1300", "位置指令来源", "Position command source", "-", 0, 1, 0, sel=[
    (0, "脉冲指令", "Pulse command"), (1, "预设脉冲指令", "Preset positions")], level=1)
par("P1303", "电子齿轮比分子", "Gear ratio numerator", "-", 1, 1073741824, 1048576, w=32, level=1)
par("P1305", "电子齿轮比分母", "Gear ratio denominator", "-", 1, 1073741824, 10000, w=32, level=1)
par("P1313", "脉冲输入形态", "Pulse input form", "-", 0, 2, 0, sel=[
    (0, "方向+脉冲", "Pulse + direction"), (1, "A相+B相正交", "A/B quadrature"), (2, "CW+CCW", "CW + CCW")],
    level=1)
par("P1314", "脉冲指令取反", "Pulse direction reversed", "-", 0, 1, 0, sel=[
    (0, "不取反", "Not reversed"), (1, "取反", "Reversed")], level=1)
# the divided (encoder) output of the pulse wiring
par("P1315", "分频输出来源", "Divided output source", "-", 0, 2, 0, sel=[
    (0, "编码器分频输出", "Encoder output"), (1, "脉冲指令同步输出", "Pulse command echo"), (2, "禁止输出", "Off")],
    level=1)
par("P1316", "分频输出脉冲数", "Divided output pulses", "p/r", 16, 65535, 2500, level=1)
par("P1353", "原点偏置类型", "Origin offset type", "-", 0, 1, 0, sel=[
    (0, "偏置为原点坐标", "Offset is the origin's position"),
    (1, "回零后移动偏置量", "Move by the offset after homing")], level=1, only="homingtype")
# 14 the speed command: its source (mode, A and B sources at 0x1400-0x1402), its limits, the
# digital value and the ramp (0x1408/0x1409, which the speed jog also writes)
SEL_SOURCE_MODE = [(0, "A来源", "Source A"), (1, "B来源", "Source B"), (2, "A+B", "A + B"),
                   (3, "A/B切换", "A/B switched"), (4, "通信给定", "Communication")]
par("P1400", "速度指令来源模式", "Speed command mode", "-", 0, 4, 0, sel=SEL_SOURCE_MODE, level=1)
SEL_SPEED_SOURCE = [(0, "数字给定", "Digital"), (1, "多段速度", "Preset speeds"), (2, "AI1", "AI1"), (3, "AI2", "AI2")]
par("P1401", "速度A来源", "Speed source A", "-", 0, 3, 0, sel=SEL_SPEED_SOURCE, level=1)
par("P1402", "速度B来源", "Speed source B", "-", 0, 3, 1, sel=SEL_SPEED_SOURCE, level=1)
par("P1403", "最大速度限制", "Maximum speed limit", "rpm", 0, 6000, 6000, level=1, linear="mm/s")
par("P1404", "正向速度限制", "Forward speed limit", "rpm", 0, 6000, 6000, level=1, linear="mm/s")
par("P1405", "反向速度限制", "Reverse speed limit", "rpm", 0, 6000, 6000, level=1, linear="mm/s")
par("P1408", "速度指令加速时间", "Speed acceleration time", "ms", 0, 65535, 0, level=1)
par("P1407", "数字速度给定", "Digital speed command", "rpm", -6000, 6000, 200, s=1, level=1, linear="mm/s")
par("P1409", "速度指令减速时间", "Speed deceleration time", "ms", 0, 65535, 0, level=1)
# 15 the torque command: its source (0x1500-0x1502), the limit sources 0x1503 (torque) and 0x1509
# (speed) with the limits they use, and the digital value
par("P1500", "转矩指令来源模式", "Torque command mode", "-", 0, 4, 0, sel=SEL_SOURCE_MODE)
SEL_TORQUE_SOURCE = [(0, "数字给定", "Digital"), (1, "AI1", "AI1"), (2, "AI2", "AI2"), (3, "无", "None")]
par("P1501", "转矩A来源", "Torque source A", "-", 0, 3, 0, sel=SEL_TORQUE_SOURCE)
par("P1502", "转矩B来源", "Torque source B", "-", 0, 3, 0, sel=SEL_TORQUE_SOURCE)
par("P1503", "转矩限制来源", "Torque limit source", "-", 0, 4, 0, sel=[
    (0, "内部转矩限制", "Internal limits"), (1, "外部AI限制", "AI limit"), (2, "内部/外部切换", "Internal/external by DI"),
    (3, "取内部与AI小者", "Lower of internal and AI"), (4, "内部与AI切换", "Internal/AI by DI")])
SEL_AI = [(0, "AI1", "AI1"), (1, "AI2", "AI2")]
par("P1504", "转矩限制AI选择", "Torque limit input", "-", 0, 1, 0, sel=SEL_AI)
par("P1505", "内部正向转矩限制", "Internal forward torque limit", "0.1%", 0, 300.0, 300.0, dec=1)
par("P1506", "内部反向转矩限制", "Internal reverse torque limit", "0.1%", 0, 300.0, 300.0, dec=1)
par("P1507", "外部正向转矩限制", "External forward torque limit", "0.1%", 0, 300.0, 300.0, dec=1)
par("P1508", "外部反向转矩限制", "External reverse torque limit", "0.1%", 0, 300.0, 300.0, dec=1)
par("P1509", "速度限制来源", "Speed limit source", "-", 0, 2, 0, sel=[
    (0, "内部速度限制", "Internal limits"), (1, "内部速度限制(双向)", "Internal limits, both ways"),
    (2, "AI速度限制", "AI limit")])
par("P1510", "速度限制AI选择", "Speed limit input", "-", 0, 1, 0, sel=SEL_AI)
par("P1511", "正向速度限制值", "Forward speed limit", "rpm", 0, 6000, 3000, linear="mm/s")
par("P1512", "反向速度限制值", "Reverse speed limit", "rpm", 0, 6000, 3000, linear="mm/s")
par("P1513", "数字转矩给定", "Digital torque command", "0.1%", -300.0, 300.0, 0, dec=1, s=1)
# 16: the preset speed table (0x1600-0x1643) first, the gantry synchronisation behind it
for n in range(1, 5):
    par("P16%02d" % (1 + 2 * n), "加速时间%d" % n, "Acceleration time %d" % n, "ms", 0, 65535, 100 * n, level=1)
    par("P16%02d" % (2 + 2 * n), "减速时间%d" % n, "Deceleration time %d" % n, "ms", 0, 65535, 100 * n, level=1)
for n in range(16):
    par("P16%02d" % (20 + 3 * n), "第%d段速度指令" % (n + 1), "Segment %d speed" % (n + 1), "rpm", -6000, 6000,
        100 * (n + 1), s=1, level=1, linear="mm/s")
par("P1690", "龙门同步使能", "Gantry enable", "-", 0, 1, 0, sel=SEL_ONOFF, level=1)
par("P1691", "龙门同步增益", "Gantry gain", "0.1Hz", 0, 1000.0, 10.0, dec=1, level=1)
par("P1692", "同步偏差过大阈值", "Gantry error limit", "unit", 0, 1073741824, 100000, w=32, level=1)

# 17 factory parameters (factory access code needed)
par("P1700", "电流采样增益", "Current sense gain", "0.001", 0.500, 1.500, 1.000, dec=3, factory=1, level=2)
par("P1701", "母线电压采样增益", "Bus voltage gain", "0.001", 0.500, 1.500, 1.000, dec=3, factory=1, level=2)
par("P1702", "死区补偿", "Dead-time compensation", "0.01us", 0, 5.00, 1.50, dec=2, factory=1, level=2)
par("P1703", "载波频率", "Carrier frequency", "0.1kHz", 2.0, 16.0, 8.0, dec=1, factory=1, level=2, rw=1, eff=1)
par("P1704", "驱动器机型代码", "Drive type code", "-", 0, 65535, 0x6203, hex=1, factory=1, level=2, rw=1)
par("P1705", "出厂日期", "Production date", "-", 0, 4294967295, 20240101, w=32, factory=1, level=2)
par("P1707", "温度采样偏置", "Temperature offset", "℃", -50, 50, 0, s=1, factory=1, level=2)
par("P1708", "速度观测带宽", "Speed observer bandwidth", "10Hz", 0, 65535, 100, dec=-1, factory=1, level=2)
par("P1709", "过流保护点", "Overcurrent level", "0.1A", 0, 6553.5, 25.0, dec=1, factory=1, level=2)

# 1A auto tuning; 22 gantry compensation
par("P1A00", "自整定模式", "Self-tuning mode", "-", 0, 2, 0, sel=[
    (0, "手动调整", "Manual"), (1, "自动调整", "Automatic"), (2, "定位调整", "Positioning")], only="tuning")
par("P1A01", "自整定负载类型", "Tuning load type", "-", 0, 3, 0, only="tuning")
par("P1A02", "自整定运行距离", "Tuning distance", "0.1r", 0.1, 100.0, 2.0, dec=1, only="tuning")
par("P2052", "通信速度指令", "Communication speed command", "rpm", -6000, 6000, 0, s=1, level=1, linear="mm/s")
par("P2054", "通信转矩指令", "Communication torque command", "0.1%", -300.0, 300.0, 0, dec=1, s=1, level=1)
# 1F soft landing: the start (0x1F05), run mode (0x1F07), the three segments, done (0x1F1E), return
# (0x1F1F) and enable (0x1F29)
par("P1F05", "软着陆启动", "Soft landing start", "-", 0, 1, 0, sel=SEL_ONOFF, level=1)
par("P1F07", "软着陆运行方式", "Soft landing run mode", "-", 0, 1, 0, sel=[
    (0, "单次", "Single"), (1, "循环", "Circulate")], level=1)
par("P1F10", "快速段减速时间", "Fast segment deceleration", "ms", 0, 65535, 50, level=1)
par("P1F15", "慢速段速度", "Slow segment speed", "rpm", 0, 3000, 50, level=1, linear="mm/s")
par("P1F17", "慢速段位移", "Slow segment distance", "0.01mm", 0, 655.35, 5.00, dec=2, level=1)
par("P1F19", "慢速段加速时间", "Slow segment acceleration", "ms", 0, 65535, 20, level=1)
par("P1F21", "慢速段减速时间", "Slow segment deceleration", "ms", 0, 65535, 20, level=1)
par("P1F25", "力控段转矩限制", "Force segment torque limit", "0.1%", 0, 300.0, 30.0, dec=1, level=1)
par("P1F26", "力控段速度限制", "Force segment speed limit", "rpm", 0, 1000, 20, level=1, linear="mm/s")
par("P1F27", "力控段保持时间", "Force segment hold time", "ms", 0, 65535, 500, level=1)
par("P1F29", "力控到位转矩阈值", "Force reached level", "0.1%", 0, 300.0, 25.0, dec=1, level=1)
par("P1F30", "软着陆完成", "Soft landing done", "-", 0, 1, 0, rw=2, level=1)
par("P1F31", "软着陆返回", "Soft landing returns", "-", 0, 1, 0, sel=SEL_ONOFF, level=1)
par("P1F35", "快速段位移", "Fast segment distance", "0.01mm", 0, 655.35, 20.00, dec=2, level=1)
par("P1F37", "快速段速度", "Fast segment speed", "rpm", 0, 6000, 500, level=1, linear="mm/s")
par("P1F39", "快速段加速时间", "Fast segment acceleration", "ms", 0, 65535, 50, level=1)
par("P1F41", "软着陆使能", "Soft landing enable", "-", 0, 1, 0, sel=SEL_ONOFF, level=1)
par("P1E00", "磁极辨识方式", "Pole identification method", "-", 0, 4, 0, sel=[
    (0, "小幅运动辨识", "Small-motion identification"), (1, "大幅运动辨识", "Large-motion identification"),
    (2, "霍尔辨识", "Hall sensors"), (3, "上电自动辨识", "Automatic at power-on"),
    (4, "手动设定", "Manual setting")], motor=1, level=1)
par("P1E02", "UVW相序辨识", "UVW identification", "-", 0, 1, 0, level=1)
par("P1E05", "霍尔辨识", "Hall identification", "-", 0, 1, 0, level=1)
par("P1E22", "电流环辨识等级", "Current-loop identification level", "-", 0, 99, 49, level=1)
par("P2200", "龙门补偿使能", "Gantry compensation enable", "-", 0, 1, 0, sel=SEL_ONOFF, only="gantry")
par("P2202", "对轴编码器反馈方向", "Counter-axis encoder direction", "-", 0, 1, 0, sel=[
    (0, "0-使用默认方向", "0-Default direction"), (1, "1-使用反向方向", "1-Reversed direction")], only="gantry")
# the gantry wizard: roles, switches and the states it polls (registers 0x2214-0x223B)
par("P2220", "当前轴运行模式", "Axis operating mode", "-", 0, 1, 1, sel=[
    (0, "0-单轴运行", "0-Single axis"), (1, "1-龙门运行", "1-Gantry")], only="gantry")
par("P2221", "当前轴角色", "Axis role", "-", 0, 1, 0, sel=[
    (0, "0-主轴", "0-Master"), (1, "1-从轴", "1-Slave")], only="gantry")
par("P2226", "龙门对齐方式", "Gantry alignment", "-", 0, 2, 0, sel=[
    (0, "0-不对齐", "0-No alignment"), (1, "1-上电对齐", "1-At power-on"), (2, "2-回零后对齐", "2-After homing")], only="gantry")
par("P2228", "龙门同步最大偏差", "Maximum sync deviation", "unit", 0, 65535, 10000, only="gantry")
par("P2223", "龙门同步开关", "Gantry sync switch", "-", 0, 1, 0, sel=SEL_ONOFF, only="gantry")
par("P2224", "龙门通讯状态(旧)", "Gantry link state (older)", "-", 0, 1, 1, rw=2, only="gantry")
par("P2230", "龙门通讯状态", "Gantry link state", "-", 0, 1, 1, rw=2, only="gantry")
par("P2231", "龙门同步状态", "Gantry sync state", "-", 0, 1, 1, rw=2, only="gantry")
par("P2233", "龙门同步偏差", "Gantry deviation", "unit", -32768, 32767, 0, s=1, rw=2, only="gantry")
par("P2234", "同步位置增益", "Sync position gain", "0.01", 0, 655.35, 1.00, dec=2, only="gantry")
# also the absolute position the wizard's status shows
par("P2235", "同步位置微分", "Sync position differentiation", "0.01", 0, 655.35, 0.50, dec=2, only="gantry")
par("P2236", "龙门偏差清除状态", "Gantry deviation clear state", "-", 0, 2, 2, rw=2, only="gantry")
par("P2242", "主从模式", "Master-slave mode", "-", 0, 3, 0, only="gantry")
par("P2248", "龙门对齐方式(旧)", "Gantry alignment (older)", "-", 0, 2, 0, sel=[
    (0, "0-不对齐", "0-No alignment"), (1, "1-上电对齐", "1-At power-on"), (2, "2-回零后对齐", "2-After homing")], only="gantry")
par("P2249", "龙门偏差清除状态(旧)", "Gantry deviation clear state (older)", "-", 0, 2, 2, rw=2, only="gantry")
par("P2259", "从轴跟随主轴使能", "Slave follows master enable", "-", 0, 1, 0, sel=SEL_ONOFF, only="gantry")
par("P2268", "龙门补偿系数", "Gantry compensation factor", "0.01", 0, 100.00, 1.00, dec=2, only="gantry")

# 30 PC jog and run: their Max bounds the ramp registers the jog dialogs write
par("P3010", "JOG加减速", "Jog ramp", "ms", 0, 5000, 50, level=1)
par("P3031", "运行加减速", "Run ramp", "ms", 0, 5000, 100, level=1)

OSC = [
    (0, "无", "None", 0, 0, 0, 0, ""),
    (1, "DI", "DI", 0, 0, 0, 65535, ""),
    (2, "DO", "DO", 0, 0, 0, 65535, ""),
    (3, "速度反馈", "Speed feedback", 1, 0, -6000, 6000, "rpm"),
    (4, "速度指令", "Speed reference", 1, 0, -6000, 6000, "rpm"),
    (5, "转矩指令", "Torque reference", 1, 1, -300, 300, "%"),
    (6, "转矩反馈", "Torque feedback", 1, 1, -300, 300, "%"),
    (7, "位置偏差", "Position error", 1, 0, -100000, 100000, "unit"),
    (8, "母线电压", "DC bus voltage", 0, 1, 0, 800, "V"),
    (9, "相电流U", "Phase current U", 1, 2, -50, 50, "A"),
    (10, "AI1电压", "AI1 voltage", 1, 2, -10, 10, "V"),
    (11, "位置指令速度", "Position reference speed", 1, 0, -6000, 6000, "rpm"),
    # The addresses the scope's channel templates choose.
    (130, "位置指令", "Position reference", 1, 0, -2147483648, 2147483647, "unit"),
    (131, "位置反馈", "Position feedback", 1, 0, -2147483648, 2147483647, "unit"),
    (133, "位置跟随偏差", "Following error", 1, 0, -100000, 100000, "unit"),
    (134, "速度指令(0.1rpm)", "Speed reference (0.1rpm)", 1, 1, -60000, 60000, "rpm"),
    (135, "速度反馈(0.1rpm)", "Speed feedback (0.1rpm)", 1, 1, -60000, 60000, "rpm"),
    (139, "转矩指令(0.1%)", "Torque reference (0.1%)", 1, 1, -3000, 3000, "%"),
    (141, "转矩反馈(0.1%)", "Torque feedback (0.1%)", 1, 1, -3000, 3000, "%"),
    (142, "母线电压(0.1V)", "DC bus voltage (0.1V)", 0, 1, 0, 8000, "V"),
    (143, "负载率(0.1%)", "Load rate (0.1%)", 0, 1, 0, 3000, "%"),
    (144, "U相电流", "Phase current U", 1, 2, -5000, 5000, "A"),
    (145, "V相电流", "Phase current V", 1, 2, -5000, 5000, "A"),
    (146, "W相电流", "Phase current W", 1, 2, -5000, 5000, "A"),
    (186, "控制字6040", "Controlword 6040", 0, 0, 0, 65535, ""),
]

# name, communication type, linear motor, analog in, analog out, extra features, own defaults.
# P0100 is the identity word the drive reports in register 0x0100: its last two decimal digits are
# the model's MappingID in Devices.xml (the connect dialog's Scan finds the model by them), and
# direct-drive motors report a hundreds digit that asks for pole identification.
MODELS = [
    ("KV620E", "ECAT", False, False, False, {"tuning", "gantry"}, {"P0100": 14001}),
    ("KV620P", "PN", False, True, True, {"tuning", "gantry"}, {"P0100": 14002}),
    ("KV620R", "485", False, False, False, {"tuning", "gantry", "offline", "homingtype"}, {"P0100": 14003}),
    ("KV620A", "Pulse", False, True, False, set(), {"P0100": 14004}),
    ("KV620C", "CANopen", False, False, False, {"tuning", "gantry"}, {"P0100": 14005}),
    ("KV810L", "485", True, False, False, {"tuning", "offline", "homingtype"}, {"P0100": 31120, "P0011": 2.50}),
    ("KV810R", "485", False, False, False, {"tuning", "gantry"}, {"P0100": 21110}),
    ("KV620R-NS01", "485", False, False, False, {"tuning", "gantry"}, {"P0100": 14003, "P0202": 1}),
]


def address(code):
    """The register of a code: "P" + hexadecimal group + decimal index 00-99; group * 256 + index."""
    assert len(code) == 5 and code[0] == "P" and code[3:].isdigit(), code
    return int(code[1:3], 16) * 256 + int(code[3:], 10)


def sql_text(s):
    return "'" + s.replace("'", "''") + "'"


def num(v):
    if isinstance(v, float) and v.is_integer():
        v = int(v)
    return repr(v)


def raw(v, dec):
    r = v * (10 ** dec) if dec >= 0 else v / (10 ** -dec)
    return int(round(r))


def sql_list(items, indent="    "):
    """An SQL list of quoted codes, eight to a line."""
    quoted = [sql_text(i) for i in items]
    lines = [", ".join(quoted[i:i + 8]) for i in range(0, len(quoted), 8)]
    return "(" + (",\n" + indent).join(lines) + ")"


def model_rows(comm, linear, ai, ao, features):
    rows = []
    for p in P:
        if p.get("comm") not in (None, comm):
            continue
        only = p.get("only")
        if only == "linear" and not linear:
            continue
        if only == "ai" and not ai:
            continue
        if only == "ao" and not ao:
            continue
        if only in ("tuning", "gantry", "offline", "homingtype") and only not in features:
            continue
        rows.append(p)
    return rows


def same_row(a, b):
    return {k: v for k, v in a.items() if k != "comm"} == {k: v for k, v in b.items() if k != "comm"}


def shared_rows():
    """Every parameter of any model, once; rows that differ only in the models having them merge."""
    rows = []
    for p in P:
        if not any(same_row(p, q) for q in rows):
            rows.append(p)
    return rows


def text(p, english):
    return p["en"] if english else p["zh"]


SCHEMA = [
    "CREATE TABLE parameter (NUM VARCHAR(8), GroupNO VARCHAR(4), Name VARCHAR(64), Address INTEGER,"
    " CurValue DOUBLE, DefaultValue DOUBLE, UpperLmtFlag INTEGER, LowerLmtFlag INTEGER, Max DOUBLE,"
    " Min DOUBLE, Unit VARCHAR(16), Sign INTEGER, Width INTEGER, Input INTEGER, RW INTEGER,"
    " Effect INTEGER, IsMotorParam INTEGER, ShowLevel INTEGER, IsNeedFactoryPassword INTEGER,"
    " ShowType INTEGER, DecimalPlaces INTEGER, isshow BOOLEAN);",
    "CREATE TABLE selects (NUM VARCHAR(8), VALUE INTEGER, DESCRIPTION VARCHAR(64));",
    "CREATE TABLE GROUPS (GroupNO VARCHAR(4), GroupName VARCHAR(64), ShowLevel INTEGER);",
    "CREATE TABLE CUSTOMS (NUM VARCHAR(8));",
    "CREATE TABLE OSCChanel (ChanelAddress INTEGER, ChanelName VARCHAR(32), Sign INTEGER,"
    " Precision INTEGER, Min DOUBLE, Max DOUBLE, Note VARCHAR(64));",
]

# Temporary, so it never reaches a generated database.
DROP_TRIGGER = [
    "-- A model deletes the parameters it lacks; their choices and any group left empty go with them.",
    "CREATE TEMP TRIGGER drop_parameter AFTER DELETE ON parameter",
    "BEGIN",
    "  DELETE FROM selects WHERE NUM = old.NUM AND NOT EXISTS (SELECT 1 FROM parameter WHERE NUM = old.NUM);",
    "  DELETE FROM GROUPS WHERE GroupNO = old.GroupNO",
    "    AND NOT EXISTS (SELECT 1 FROM parameter WHERE GroupNO = old.GroupNO);",
    "END;",
]


def write(folder, name, lines):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_common(folder, english):
    rows = shared_rows()
    codes = {p["code"] for p in rows}
    lines = ["-- Tables and rows of every sample model; each model file reads this and then deletes or changes"
             " what it does not share (generated by tests/params/tools/make_model_sql.py).",
             "PRAGMA user_version = 1;"] + SCHEMA + DROP_TRIGGER
    for code, zh, en, level in GROUPS:
        lines.append("INSERT INTO GROUPS VALUES (%s, %s, %d);" % (sql_text(code), sql_text(en if english else zh), level))
    for p in rows:
        dec = p["dec"]
        # limit references name parameters every model has (checked in write_model)
        upper = 1 if "uref" in p else 0
        lower = 1 if "lref" in p else 0
        hi = address(p["uref"]) if upper else raw(p["hi"], dec)
        lo = address(p["lref"]) if lower else raw(p["lo"], dec)
        assert not upper or p["uref"] in codes
        default = raw(p["default"], dec)
        sel = p.get("sel")
        lines.append(
            "INSERT INTO parameter VALUES (%s, %s, %s, %d, %s, %s, %d, %d, %s, %s, %s, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, TRUE);"
            % (sql_text(p["code"]), sql_text(p["code"][1:3]), sql_text(text(p, english)),
               address(p["code"]), num(default), num(default), upper, lower, num(hi), num(lo), sql_text(p["unit"]),
               p.get("s", 0), p.get("w", 16), 1 if sel else 0, p.get("rw", 0), p.get("eff", 0), p.get("motor", 0),
               p.get("level", 0), p.get("factory", 0), p.get("hex", 0), dec))
        for value, zh, en in sel or []:
            lines.append("INSERT INTO selects VALUES (%s, %d, %s);" % (sql_text(p["code"]), value,
                                                                        sql_text(en if english else zh)))
    for code in ("P0000", "P0600", "P0601", "P0602"):
        lines.append("INSERT INTO CUSTOMS VALUES (%s);" % sql_text(code))
    for addr, zh, en, sign, prec, lo, hi, note in OSC:
        lines.append("INSERT INTO OSCChanel VALUES (%d, %s, %d, %d, %s, %s, %s);" % (
            addr, sql_text(en if english else zh), sign, prec, num(lo), num(hi), sql_text(note)))
    write(folder, "Common.sql.inc", lines)


def write_model(folder, name, comm, linear, ai, ao, features, defaults, english):
    rows = model_rows(comm, linear, ai, ao, features)
    kept = {p["code"] for p in rows}
    taken = {}  # a 32-bit parameter takes its code's register and the next one (index n + 1)
    for p in rows:
        first = address(p["code"])
        assert p.get("w", 16) == 16 or first % 256 < 99, "%s: %s has no room for its high word" % (name, p["code"])
        for a in range(first, first + p.get("w", 16) // 16):
            assert a not in taken, "%s: %s shares register 0x%04X with %s" % (name, p["code"], a, taken.get(a))
            taken[a] = p["code"]
    for p in rows:
        for ref in (p.get("uref"), p.get("lref")):
            assert ref is None or ref in kept, "%s: %s needs %s" % (name, p["code"], ref)
    lines = ["-- Parameter database of the %s drive: the shared parameters with this model's differences"
             " (generated by tests/params/tools/make_model_sql.py)." % name,
             "BEGIN;",
             ".read Common.sql.inc"]
    missing = []
    for p in shared_rows():
        code = p["code"]
        if code not in kept:
            if code not in missing:
                missing.append(code)
        elif not any(same_row(p, q) for q in rows):
            # one of several rows under this code (the communication variants): keep the model's own
            own = [q for q in rows if q["code"] == code]
            assert len(own) == 1
            line = "DELETE FROM parameter WHERE NUM = %s AND Name <> %s;" % (sql_text(code), sql_text(text(own[0], english)))
            if line not in lines:
                lines.append(line)
    if missing:
        lines.insert(3, "DELETE FROM parameter WHERE NUM IN %s;" % sql_list(missing))
    for code, value in defaults.items():
        p = next(q for q in rows if q["code"] == code)
        v = num(raw(value, p["dec"]))
        lines.append("UPDATE parameter SET CurValue = %s, DefaultValue = %s WHERE NUM = %s;" % (v, v, sql_text(code)))
    if linear:
        units = sorted({p["linear"] for p in rows if "linear" in p})
        for unit in units:
            codes = [p["code"] for p in rows if p.get("linear") == unit]
            lines.append("UPDATE parameter SET Unit = %s WHERE NUM IN %s;" % (sql_text(unit), sql_list(codes)))
        lines.append("UPDATE OSCChanel SET Note = 'mm/s' WHERE Note = 'rpm';")
    lines.append("COMMIT;")
    write(folder, name + ".mdb.sql", lines)
    return len(rows)


if __name__ == "__main__":
    for english in (False, True):
        folder = os.path.join(ROOT, "data", "RoruZiza", "Devices_En" if english else "Devices")
        write_common(folder, english)
        for model in MODELS:
            count = write_model(folder, *model, english)
            if english:
                print("%s: %d parameters" % (model[0], count))
