// The unit's languages: the per-language settings files beside the driver, the names of the
// parameters and choices in each language, and the character classes.
#include "synth_context.h"

#include "ini_profile.h"
#include "ini_text.h"
#include "language_table.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int language_number_digits = 5;
constexpr int key_list_chars = 4096;

const WCHAR* const class_keys[CLASS_COUNT] = {u"Alphabetic", u"Modifier", u"Punctuation"};
const WCHAR* const class_defaults[CLASS_COUNT] = {
    u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
    u" !',.:;?\\02bc",
    u"\"#$%&()*+-/<=>@[\\\\]^_`{|}~",
};

// Engine language code and the system's language number.
constexpr int engine_language_map[][2] = {
    {0x10000, 1},  {0x10001, 44}, {0x20000, 34}, {0x20001, 52}, {0x30000, 33},  {0x30001, 33}, {0x40000, 49},
    {0x50000, 39}, {0x60000, 86}, {0x70000, 55}, {0x80000, 81}, {0x90000, 358}, {0xA0000, 82},
};

// The leading decimal digits (at most five) of a text; 0 when there are none.
DWORD leading_number(const WCHAR* text) {
  DWORD number = 0;
  for (int i = 0; i < language_number_digits && text[i] >= u'0' && text[i] <= u'9'; ++i)
    number = number * 10 + (text[i] - u'0');
  return number;
}

BOOL hyphen_stands_for_itself(const WCHAR* list, int at) {
  if (at == 0 || list[at + 1] == 0) return TRUE;
  return list[at - 1] == u'+' && list[at + 1] == u'/';
}

// The characters from `first` to `last` of a class's list, both included.
struct CharacterRun {
  int first;
  int last;
};

// Whether every run lies wholly after the one before it: then the runs, one after the other,
// give the characters in order, each once.
bool runs_apart_in_order(const std::vector<CharacterRun>& runs) {
  for (size_t r = 1; r < runs.size(); ++r)
    if (runs[r].first <= runs[r - 1].last) return false;
  return true;
}

WCHAR* copy_text(const WCHAR* text) { return _wcsdup(text); }

}  // namespace

DWORD engine_code_to_language(int code) {
  for (const auto& row : engine_language_map)
    if (row[0] == code) return static_cast<DWORD>(row[1]);
  return 0;
}

int language_to_engine_code(DWORD language) {
  for (const auto& row : engine_language_map)
    if (static_cast<DWORD>(row[1]) == language) return row[0];
  return 0;
}

UINT speech_code_page(DWORD language) {
  UINT code_page = language_code_page(language);
  return code_page != 0 ? code_page : 1252;
}

// A character class from its list: a hyphen between two characters stands for the characters
// from the first to the second; first, last or between "+" and "/" it stands for itself.
void parse_character_class(const WCHAR* list, CharacterClass& target) {
  target.characters = nullptr;
  target.length = 0;
  // The list is read into runs first and the characters written once, in a buffer of their
  // number: a voice's list spans tens of thousands of characters in a few dozen runs.
  std::vector<CharacterRun> runs;
  int length = 0;
  for (int at = 0; list[at] != 0; ++at) {
    CharacterRun run = {list[at], list[at]};
    if (list[at] == u'-' && !hyphen_stands_for_itself(list, at)) {
      run = {list[at - 1] + 1, list[at + 1]};
      ++at;
      if (run.first > run.last) continue;
    }
    length += run.last - run.first + 1;
    runs.push_back(run);
  }
  if (length == 0) return;
  // Runs listed out of order but apart are put in order as runs; runs that share characters keep
  // their order and the characters are sorted.
  bool in_order = runs_apart_in_order(runs);
  if (!in_order) {
    std::vector<CharacterRun> ordered = runs;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CharacterRun& a, const CharacterRun& b) { return a.first < b.first; });
    if (runs_apart_in_order(ordered)) {
      runs.swap(ordered);
      in_order = true;
    }
  }
  auto* characters = static_cast<WCHAR*>(malloc(length * sizeof(WCHAR)));
  if (characters == nullptr) return;
  WCHAR* end = characters;
  for (const CharacterRun& run : runs)
    for (int c = run.first; c <= run.last; ++c) *end++ = static_cast<WCHAR>(c);
  if (!in_order) std::sort(characters, end);
  target.characters = characters;
  target.length = length;
}

BOOL class_holds(const CharacterClass& character_class, WCHAR character) {
  return character_class.length > 0 &&
         std::binary_search(character_class.characters, character_class.characters + character_class.length, character);
}

void SynthContext::settings_file(DWORD number, WCHAR* path) const {
  _snwprintf(path, MAX_PATH - 1, u"%s\\%s%05d.ini", device_->module_folder(), prefix_, number);
  path[MAX_PATH - 1] = 0;
}

BOOL SynthContext::add_language(DWORD number) {
  auto* grown = static_cast<SynthLanguage*>(realloc(languages_, (language_count_found_ + 1) * sizeof(SynthLanguage)));
  if (grown == nullptr) return FALSE;
  languages_ = grown;
  languages_[language_count_found_] = SynthLanguage{};
  languages_[language_count_found_].number = number;
  ++language_count_found_;
  return TRUE;
}

void SynthContext::scan_languages() {
  if (!add_language(DEFAULT_SPEECH_LANGUAGE)) return;
  WCHAR pattern[MAX_PATH];
  _snwprintf(pattern, MAX_PATH - 1, u"%s\\%s?????.ini", device_->module_folder(), prefix_);
  pattern[MAX_PATH - 1] = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  size_t prefix_length = wcslen(prefix_);
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (wcslen(found.cFileName) <= prefix_length) continue;
    DWORD number = leading_number(found.cFileName + prefix_length);
    if (number == 0 || number == DEFAULT_SPEECH_LANGUAGE || language_index(number) >= 0) continue;
    add_language(number);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

int SynthContext::language_index(DWORD number) const {
  for (int l = 0; l < language_count_found_; ++l)
    if (languages_[l].number == number) return l;
  return -1;
}

SynthLanguage* SynthContext::language_record(DWORD number) {
  int index = language_index(number);
  if (index < 0) return nullptr;
  SynthLanguage& language = languages_[index];
  if (!language.classes_loaded) load_classes(language);
  return &language;
}

void SynthContext::load_classes(SynthLanguage& language) {
  language.classes_loaded = TRUE;
  WCHAR file[MAX_PATH];
  settings_file(language.number, file);
  // The file is read once for all its values.
  const IniText text = ReadIniText(file);
  for (int kind = 0; kind < CLASS_COUNT; ++kind)
    parse_character_class(ReadIniEscaped(text, u"Charset", class_keys[kind], 0, class_defaults[kind], FALSE),
                          language.classes[kind]);
  WCHAR* keys = static_cast<WCHAR*>(calloc(key_list_chars, sizeof(WCHAR)));
  if (keys != nullptr) {
    ReadIniStringFrom(text, u"Charset", nullptr, u"", keys, key_list_chars);
    for (WCHAR* key = keys; *key != 0; key += wcslen(key) + 1) {
      if (_wcsnicmp(key, u"Special", 7) != 0) continue;
      auto* grown = static_cast<SpecialPair*>(realloc(language.pairs, (language.pair_count + 1) * sizeof(SpecialPair)));
      if (grown == nullptr) break;
      language.pairs = grown;
      DWORD first = wcstoul(key + 7, nullptr, 16);
      DWORD second = wcstoul(ReadIniEscaped(text, u"Charset", key, 0, u"", FALSE), nullptr, 16);
      language.pairs[language.pair_count++] = {first, second};
    }
    free(keys);
  }
  for (int index = 0;; ++index) {
    const WCHAR* entry = ReadIniEscaped(text, u"Charset", u"spellreplace%d", index, u"", FALSE);
    if (entry[0] == 0) break;
    int count = language.replacement_count;
    auto* keys_grown = static_cast<WCHAR*>(realloc(language.replacement_keys, (count + 2) * sizeof(WCHAR)));
    if (keys_grown == nullptr) break;
    language.replacement_keys = keys_grown;
    auto* texts_grown = static_cast<WCHAR**>(realloc(language.replacements, (count + 1) * sizeof(WCHAR*)));
    if (texts_grown == nullptr) break;
    language.replacements = texts_grown;
    size_t framed_length = wcslen(entry + 1) + 3;
    WCHAR* framed = static_cast<WCHAR*>(malloc(framed_length * sizeof(WCHAR)));
    if (framed == nullptr) break;
    _snwprintf(framed, framed_length, u" %s ", entry + 1);
    framed[framed_length - 1] = 0;
    language.replacement_keys[count] = entry[0];
    language.replacement_keys[count + 1] = 0;
    language.replacements[count] = framed;
    language.replacement_count = count + 1;
  }
}

void SynthContext::load_names(int column) {
  WCHAR file[MAX_PATH];
  settings_file(languages_[column].number, file);
  const IniText text = ReadIniText(file);
  for (int p = 0; p <= parameter_count(); ++p) {
    SynthParameter& parameter = parameters_[p];
    if (parameter.name == nullptr || parameter.names == nullptr) continue;
    WCHAR key[64];
    wcsncpy(key, parameter.name, 63);
    key[63] = 0;
    for (WCHAR* c = key; *c != 0; ++c)
      if (*c == u' ') *c = u'_';
    if (parameter.names[column] == nullptr)
      parameter.names[column] = copy_text(ReadIniEscaped(text, u"Parameters", key, 0, parameter.name, FALSE));
    for (DWORD c = 0; parameter.choices != nullptr && c < parameter.count; ++c) {
      ParameterChoice& choice = parameter.choices[c];
      if (choice.names[column] != nullptr) continue;
      WCHAR value_key[16];
      _snwprintf(value_key, 15, u"%d", choice.value);
      value_key[15] = 0;
      choice.names[column] = copy_text(ReadIniEscaped(text, key, value_key, 0, value_key, FALSE));
    }
  }
}
