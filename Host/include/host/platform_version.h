// The platform version that GetVersionExW answers. It starts as the phone's (platform id 3,
// version 5.2, build 19202); tests set another to see how the system chooses by it.
#pragma once

#include "platform/version.h"

namespace host {

struct PlatformVersion {
  DWORD platform_id;
  DWORD major;
  DWORD minor;
  DWORD build;
};

void set_platform_version(const PlatformVersion& version);
PlatformVersion platform_version();
// Back to the phone's version.
void reset_platform_version();

}  // namespace host
