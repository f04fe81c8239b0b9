#include "languages.h"

#include "eci/internal/engine_hooks.h"
#include "voice_files.h"

#include <algorithm>

namespace eci {

const std::vector<EngineLanguage>& known_languages() {
  // Canadian French has no voice of its own in espeak-ng; it is spoken as French.
  static const std::vector<EngineLanguage> languages = {
      {0x10000, "lang/gmw/en-US", "en-US", 1252}, {0x10001, "lang/gmw/en", "en-GB", 1252},
      {0x20000, "lang/roa/es", "es-ES", 1252},    {0x20001, "lang/roa/es-419", "es-MX", 1252},
      {0x30000, "lang/roa/fr", "fr-FR", 1252},    {0x30001, "lang/roa/fr", "fr-CA", 1252},
      {0x40000, "lang/gmw/de", "de-DE", 1252},    {0x50000, "lang/roa/it", "it-IT", 1252},
      {0x60000, "lang/sit/cmn", "zh-CN", 936},    {0x70000, "lang/roa/pt-BR", "pt-BR", 1252},
      {0x80000, "lang/jpx/ja", "ja-JP", 932},     {0x90000, "lang/urj/fi", "fi-FI", 1252},
      {0xA0000, "lang/ko", "ko-KR", 949},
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

// Looked at on every offer (a file status each): a voice that goes missing is no longer offered.
std::vector<int> installed_language_codes() {
  std::vector<int> codes;
  for (const EngineLanguage& language : known_languages())
    if (voice_installed(language)) codes.push_back(language.code);
  return codes;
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
