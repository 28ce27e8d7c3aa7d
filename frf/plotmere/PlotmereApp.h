#pragma once
// The library's application object: its string table and the program folder.
#include "platform/WinTypes.h"

#include <QString>

namespace plotmere {

class CPlotmereApp
{
public:
    // Installs the message-box service when the host program has none in this library.
    BOOL InitInstance();
    // Text of the library's string table (10000 to 10021) in the language of the process's
    // default locale (Chinese or English); empty for an unknown id.
    static QString LoadString(unsigned id);
    // The table of PlotmereOld: the speed hints carry their units.
    static QString LoadOldString(unsigned id);
    // The folder of the main program, with its trailing separator.
    static QString GetModulePath();
    static bool IsChinese();
};

CPlotmereApp& theApp();

} // namespace plotmere
