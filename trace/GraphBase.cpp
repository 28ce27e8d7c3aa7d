#include "trace/GraphBase.h"

namespace wavrel {

CGraphBase::~CGraphBase() = default;

} // namespace wavrel
