#pragma once
// What a wizard asks of the page on its active tab: read, write or reset every value of the page.
// Read and write stop at the first value that fails and return FALSE with its text.
#include "platform/WinTypes.h"

#include <QString>

namespace kovalin {

class IntetrfaceDiagramSetting
{
public:
    virtual ~IntetrfaceDiagramSetting() = default;
    // Left empty by every page; nothing calls it.
    virtual void DiagramHook() {}
    virtual BOOL ReadFromDrive(QString& error) = 0;
    virtual BOOL WriteToDrive(QString& error) = 0;
    virtual void ShowDefaultValues() = 0;
};

} // namespace kovalin
