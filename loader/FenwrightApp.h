#pragma once
// Fenwright's application object: shows the download dialog and ends when it closes.
#include <QApplication>

namespace fenwright {

class CFenwrightApp : public QApplication
{
public:
    CFenwrightApp(int& argc, char** argv);
    // Shows the dialog modally; the program ends with it.
    int InitInstance();
};

} // namespace fenwright
