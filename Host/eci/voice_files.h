// Where each language's espeak-ng voice file is, and whether it is there. Nothing is listed:
// a 32-bit program's readdir fails on file systems whose folder offsets are 64-bit (ext4 under
// qemu's user-mode emulation), so every voice is found by its own path.
#pragma once

#include "languages.h"

#include <string>

namespace eci {

// The language's voice file: in the test mode's voice folder, else in espeak-ng's data folder;
// empty when espeak-ng cannot start.
std::string voice_file_of(const EngineLanguage& language);
// Whether the voice file is there (a regular file, not empty). A missing one is reported to the
// host, once, for the phone's log.
bool voice_installed(const EngineLanguage& language);
// Why the language cannot be spoken, for an error message: "no voice for de-DE: <file> is
// missing", or that espeak-ng cannot load the file that is there.
std::string missing_voice(const EngineLanguage& language);

}  // namespace eci
