// The phone as the run command installs it, for the benchmarks that boot the whole phone: the
// device root made from the installation files in data/ (the speech server's voice files, the
// home screen's scheme files, the registry, the web pages), the phone's own programs and the
// system's package installed from the build, the phone booted and the speech server started.
#pragma once

#include <cstdint>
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

// The code range of a library or program the phone loaded (its executable segments), empty (low
// 0) when it is not loaded.
struct CodeRange {
  uintptr_t low = 0;
  uintptr_t high = 0;
};
CodeRange code_of(const char* library);

// Asks the instruction-marks plugin to leave out, from now on, the threads that run the code of
// `program` (its painting) or of the speech engine, and to count the display interceptor's code
// (its recording of the program's drawing, on the program's thread) on every thread; false when
// one of them is not loaded.
bool count_the_system_only(const char* program);

// As count_the_system_only, and counts whole the work the system causes on the threads left
// out: each call into the display interceptor with the platform calls it makes (the drawing it
// hands to the display driver under it left out), and each message sent from another thread
// that such a thread runs (the reader's and the process agent's questions answered by the
// program's controls), with what it calls (the speech engine's code left out); false when one
// of them is not loaded.
bool count_the_system_whole(const char* program);
