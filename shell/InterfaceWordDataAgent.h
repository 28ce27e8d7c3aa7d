#pragma once
// Receiver of traced control and status words (the word-bit monitor of both editions implements it).
#include "platform/WinTypes.h"

#include <QString>

namespace shell {

class InterfaceWordDataAgent
{
public:
    virtual ~InterfaceWordDataAgent() = default;
    virtual void OnControlWord(BOOL valid, int value) = 0;
    virtual void OnStatusWord(BOOL valid, int value) = 0;
};

// A traced value goes to the agent as the control word when the trace's name holds "6040", as the
// status word when it holds "6041" (both when it holds both).
inline void ForwardTracedWord(InterfaceWordDataAgent* agent, const QString& name, int value)
{
    if (!agent)
        return;
    if (name.contains(QLatin1String("6040")))
        agent->OnControlWord(TRUE, value);
    if (name.contains(QLatin1String("6041")))
        agent->OnStatusWord(TRUE, value);
}

} // namespace shell
