// Construction of the settings object and the process-wide instance.
#include "params/kovalin/SysParam.h"

namespace kovalin {

CSysParam::CSysParam() = default;

CSysParam::~CSysParam() = default;

CSysParam& GetSysParam()
{
    static CSysParam instance;
    return instance;
}

} // namespace kovalin
