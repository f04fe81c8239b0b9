// The engine's languages: each engine language code is spoken by an espeak-ng voice of that
// language, found by its file, and its texts come in the code page of that language.
#pragma once

#include <windows.h>

#include <vector>

namespace eci {

struct EngineLanguage {
  int code;                // the engine language code (0x10000 US English, ...)
  const char* voice_file;  // the espeak-ng voice that speaks it, in espeak-ng's data folder
  const char* tag;         // its name in the transcript
  UINT code_page;          // of the 8-bit texts in this language
};

// Every language the engine knows, in code order.
const std::vector<EngineLanguage>& known_languages();
// The language of a code, or null when the engine does not know it.
const EngineLanguage* find_language(int code);
// The codes eciGetAvailableLanguages offers: the host's choice, or the installed voices.
std::vector<int> offered_language_codes();

}  // namespace eci
