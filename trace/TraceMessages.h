#pragma once
// Numbered messages at the trace window's edge (wParam 0; lParam 0 or the dialog's code).
#include "platform/WinTypes.h"

constexpr UINT WM_TRACE_RANGE_MOVED = 2024;    // to the owner: a drag zoom, or a pan moved y ranges
constexpr UINT WM_TRACE_CURSOR_CLOSED = 2025;  // to the owner: the cursor dialog closed, cursors hidden
constexpr UINT WM_CURSOR_DLG_NOTIFY = 2034;    // cursor dialog to the window, lParam a code 1 to 5
constexpr UINT WM_TRACE_LENGTH_CHANGED = 2035; // the window to itself: the data length changed
