// Settings of the host's speech engine (eci.dll) that the phone's installation decides.
#pragma once

#include <vector>

namespace host::speech_engine {

// The engine language codes that eciGetAvailableLanguages offers, in this order (codes the
// engine does not know are left out). By default, every language whose voice is installed.
void offer_languages(const std::vector<int>& codes);
void offer_installed_languages();

}  // namespace host::speech_engine
