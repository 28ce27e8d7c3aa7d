#pragma once
// A port-handle holder kept by the settings object. Kovalin never opens it; Close and the
// destructor only release what it holds.
#include "platform/WinTypes.h"

#include <unistd.h>

namespace kovalin {

class CSeriesPort
{
public:
    CSeriesPort() = default;
    virtual ~CSeriesPort() { Close(); }
    CSeriesPort(const CSeriesPort&) = delete;
    CSeriesPort& operator=(const CSeriesPort&) = delete;

    BOOL IsOpen() const { return m_bOpen ? TRUE : FALSE; }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_bOpen = false;
    }

private:
    bool m_bOpen = false;
    int m_fd = -1;
};

} // namespace kovalin
