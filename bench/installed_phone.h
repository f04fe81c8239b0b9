// The phone as the run command installs it, for the benchmarks that boot the whole phone: the
// device root made from the installation files in data/ (the speech server's voice files, the
// home screen's scheme files, the registry, the web pages), the phone's own programs and the
// system's package installed from the build, the phone booted and the speech server started.
#pragma once

#include <functional>
#include <string>

#include "testing/device_root_fixture.h"

namespace phone {
class Player;
}

// Makes `root` the installed phone and boots it with the speech server; an empty answer is
// success. `log` gets the boot's lines.
std::string boot_installed_phone(const host::testing::TemporaryDeviceRoot& root,
                                 const std::function<void(const std::string&)>& log);

// What was said (each transcript line followed by " / ") until the speech has been quiet (no
// new line, `audio_buffers` unchanged) for a fifth of a second (virtual), at most eight seconds.
std::string spoken_until_quiet(const std::function<size_t()>& audio_buffers);

// Plays one scenario line; false when it does not parse or its step fails.
bool play_line(phone::Player& player, const std::string& line);
