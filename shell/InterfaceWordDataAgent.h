#pragma once
// Receiver of traced control and status words (the word-bit monitor of both editions implements it).
#include "platform/WinTypes.h"

namespace shell {

class InterfaceWordDataAgent
{
public:
    virtual ~InterfaceWordDataAgent() = default;
    virtual void OnControlWord(BOOL valid, int value) = 0;
    virtual void OnStatusWord(BOOL valid, int value) = 0;
};

} // namespace shell
