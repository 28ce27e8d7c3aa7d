#pragma once
// Tessvane's command ids: the main frame's tool-bar and accelerator commands, which the areas
// register their windows under, and the messages its child frames send it.
#include "platform/WindowMessage.h"

namespace tessvane {

enum : int
{
    ID_PARAM_FILE_COMPARE_MENU = 2012, // the parameter view's menu entry of the file comparison
    ID_COM_CONNECT = 32771,
    ID_COM_DISCONN = 32772,
    ID_PARA_EDIT = 32773,
    ID_SOFT_RESET = 32786,
    ID_PARA_REALDATA_DISPLAY = 32795,
    ID_SERVO_ONLINE_HELP = 32797,
    ID_NEW_SCOPE = 32798,
    ID_MOTOR_PARAM = 32799,
    ID_SPEED_JOG = 32801,
    ID_EMERGENCY_STOP = 32816,
    ID_PARAM_FILE_COMPARE = 32820,
    ID_SERVO_ERRHELP = 32822,
    ID_POSITION_JOG = 32824,
    ID_POLE_IDENTIFY = 32847,
    ID_DIDO_STATUS = 32859,
    ID_MULTI_MOTION = 32863,
    ID_EMERGENCY_RELEASE = 32864,
    ID_TUNE = 32869,
    ID_FAULT_RESET = 32871,
    ID_INERTIA_IDENTIFY = 32874,
    ID_SCAN_SLAVES = 32875,
    ID_HOMING = 32876,
    ID_SLAVE_SELECTOR = 32904,
    ID_PARAM_COMPARE = 32905,
};

constexpr UINT WM_STATUS_REFRESH = platform::WM_USER + 1;       // 1025
constexpr UINT WM_SCOPE_FRAME_CLOSED = platform::WM_USER + 200; // 1224
constexpr UINT WM_PARA_FRAME_CLOSED = platform::WM_USER + 202;  // 1226

} // namespace tessvane
