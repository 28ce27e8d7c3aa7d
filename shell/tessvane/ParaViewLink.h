#pragma once
// What Tessvane's main frame asks of its parameter view: the controls that need the drive follow
// the link state, and a newly chosen slave's parameters are shown.
#include "shell/ParamViewLink.h"

namespace tessvane {

class CProjectModule;

class ISlaveParamView : public shell::IParamViewLink
{
public:
    // Shows the groups and parameters of the slave's module (null: none); FALSE when there is
    // nothing to show.
    virtual BOOL BuildGroupTree(CProjectModule* module) = 0;
};

} // namespace tessvane
