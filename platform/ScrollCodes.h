#pragma once
// Scroll-bar requests, numbered as the Windows bar sends them.

namespace platform {

enum ScrollCode
{
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_LEFT = 6,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8
};

} // namespace platform
