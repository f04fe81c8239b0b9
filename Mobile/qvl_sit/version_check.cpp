#include "qvl_sit.h"

namespace {
constexpr LONG COMPONENT_BUILD = 2007;
}

LONG VersionCheck(short flag) { return flag == 0 ? COMPONENT_BUILD : 0; }
