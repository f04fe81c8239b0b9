#include "languages.h"

#include "eci/internal/engine_hooks.h"
#include "synthesizer.h"

#include <algorithm>

namespace eci {

const std::vector<EngineLanguage>& known_languages() {
  // Canadian French has no voice of its own in espeak-ng; it is spoken as French.
  static const std::vector<EngineLanguage> languages = {
      {0x10000, "en-us", "en-US", 1252}, {0x10001, "en", "en-GB", 1252},
      {0x20000, "es", "es-ES", 1252},    {0x20001, "es-419", "es-MX", 1252},
      {0x30000, "fr", "fr-FR", 1252},    {0x30001, "fr", "fr-CA", 1252},
      {0x40000, "de", "de-DE", 1252},    {0x50000, "it", "it-IT", 1252},
      {0x60000, "cmn", "zh-CN", 936},    {0x70000, "pt-br", "pt-BR", 1252},
      {0x80000, "ja", "ja-JP", 932},     {0x90000, "fi", "fi-FI", 1252},
      {0xA0000, "ko", "ko-KR", 949},
  };
  return languages;
}

const EngineLanguage* find_language(int code) {
  const auto& languages = known_languages();
  auto it = std::find_if(languages.begin(), languages.end(),
                         [code](const EngineLanguage& language) { return language.code == code; });
  return it == languages.end() ? nullptr : &*it;
}

namespace {

// The installation does not change while the phone runs: its voices are looked at once.
const std::vector<int>& installed_language_codes() {
  static const std::vector<int> installed = [] {
    std::vector<int> codes;
    for (const EngineLanguage& language : known_languages())
      if (voice_installed(language.voice)) codes.push_back(language.code);
    return codes;
  }();
  return installed;
}

}  // namespace

std::vector<int> offered_language_codes() {
  std::vector<int> codes;
  if (auto chosen = host::speech_engine::offered_languages()) {
    for (int code : *chosen)
      if (find_language(code) != nullptr &&
          std::find(codes.begin(), codes.end(), code) == codes.end())
        codes.push_back(code);
    return codes;
  }
  return installed_language_codes();
}

}  // namespace eci
