/*
 * Builds the application object and returns InitInstance's result as exit code.
 */
#include "loader/FenwrightApp.h"

int main(int argc, char** argv)
{
    fenwright::CFenwrightApp app(argc, argv);
    return app.InitInstance();
}
