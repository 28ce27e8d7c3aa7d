#pragma once
// What the trace-control tests of both editions share: a word monitor that records what it was
// given and a way to trace bits of a bit-word channel.
#include "scope/kovalin/Channel.h"
#include "shell/InterfaceWordDataAgent.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace scopetest {

// Records valid x 100000 + value of every word it is given.
struct Agent : shell::InterfaceWordDataAgent
{
    void OnControlWord(BOOL valid, int value) override { control.push_back(valid * 100000 + value); }
    void OnStatusWord(BOOL valid, int value) override { status.push_back(valid * 100000 + value); }
    std::vector<int> control, status;
};

// Traces the bits of `mask` ("bit<n>", a colour each) over `samples` samples.
inline void TraceBits(kovalin::CDIDOChannel& w, DWORD mask, int samples)
{
    QStringList names;
    QList<DWORD> colors;
    for (int b = 0; b < 16; ++b) {
        if (mask & (1u << b)) {
            names << QString("bit%1").arg(b);
            colors << RGB(b * 10, 0, 0);
        }
    }
    w.SetSelection(mask, names, colors);
    w.m_nCount = samples;
}

} // namespace scopetest
