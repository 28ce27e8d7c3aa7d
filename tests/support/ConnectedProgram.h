#pragma once
// Kovalin's settings object connected to a simulated drive on a pseudo-terminal, as the window
// tests of the shell need it: the data folder copied to a scratch install (the program folder from
// then on), the drive seeded from a model database with its status registers, 32-bit values low
// word first and a plain rotary motor (0x0100 = 2003), the settings on its port at 57600 8-N-2 with
// the model's parameters loaded. The settings object reads the install's catalogue when it is first
// used, and its language picks the folder of the model databases: a test that sets the language
// does so between Install and Connect.
#include "sim/drive/DriveSim.h"

#include <QString>

namespace testsupport {

class ConnectedProgram
{
public:
    struct Options
    {
        QString model = QStringLiteral("KV620R"); // empty: no model database, status registers only
        bool groups = false;                      // also the parameter groups
        bool connected = true;                    // the settings' connected flag set
    };

    // False, with `error` saying which step, when one fails.
    bool Install(const QString& scratchName, QString* error = nullptr);
    bool Connect(const Options& options, QString* error = nullptr);
    bool Start(const QString& scratchName, const Options& options, QString* error = nullptr)
    {
        return Install(scratchName, error) && Connect(options, error);
    }
    bool Start(const QString& scratchName, QString* error = nullptr)
    {
        return Start(scratchName, Options{}, error);
    }
    // The flag cleared, the link closed, the drive stopped and no program folder.
    void Stop();

    QString install; // the scratch program folder
    sim::DriveSim drive;
};

} // namespace testsupport
