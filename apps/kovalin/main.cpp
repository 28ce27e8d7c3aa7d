// Kovalin: the servo-drive commissioning program.
#include "shell/kovalin/DravelinApp.h"

int main(int argc, char** argv)
{
    kovalin::CDravelinApp app(argc, argv);
    if (!app.InitInstance())
        return 0;
    const int code = app.exec();
    return app.ExitInstance(code);
}
