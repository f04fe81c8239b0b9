// The synthesiser's character sets, special codes and language pairs.
#include "synth_languages.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "language_prompts.h"
#include "reader_settings.h"
#include "render.h"
#include "speech_links.h"
#include "speech_server_link.h"
#include "synth_params.h"
#include "zym32.h"

namespace {

struct SynthChar {
  WORD code;
  DWORD char_class;
};
static_assert(sizeof(SynthChar) == 8);

// A special pair: the first 16 bits are the character code; the upper 16 bits of the second
// word are 0x8000 on a marked code.
struct SpecialCode {
  DWORD first;
  DWORD second;
};
static_assert(sizeof(SpecialCode) == 8);

struct CharsetEntry {
  SynthChar* characters = nullptr;
  DWORD count = 0;
  bool shares_characters = false;  // the characters are another entry's (freed with it)
  SpecialCode* specials = nullptr;
  DWORD language = 0;
};

constexpr DWORD MAX_CHARSET = 65535;
constexpr DWORD APOSTROPHE = 39;
constexpr DWORD MODIFIER_APOSTROPHE = 700;
constexpr DWORD NO_LANGUAGE_TEXT = 44;

CharsetEntry* cache = nullptr;
DWORD cache_count = 0;
const SynthChar* current_characters = nullptr;
DWORD current_count = 0;
const SpecialCode* current_specials = nullptr;
DWORD marked_count = 0;
// The current special codes as the renderer reads them; rebuilt at each ask.
SynthSpecialCode* render_codes = nullptr;
DWORD render_capacity = 0;
DWORD voice_languages = 0;
LanguagePair* pairs = nullptr;
DWORD pair_count = 0;
// The classes of the ASCII codes in the set they were read from, so that most letters skip
// the search; forgotten whenever a set's characters are made or freed.
constexpr DWORD ASCII_CODES = 128;
DWORD ascii_classes[ASCII_CODES] = {};
bool ascii_classes_ready = false;
const SynthChar* ascii_classes_of = nullptr;
DWORD ascii_classes_count = 0;

void forget_ascii_classes() { ascii_classes_ready = false; }

DWORD current_unit() {
  return speech_link.current_unit > 0 ? static_cast<DWORD>(speech_link.current_unit) : 0;
}

WCHAR* language_param_text(DWORD value) {
  return param_value_text(param_index(PARAM_LANGUAGE), static_cast<LONG>(value), 44);
}

constexpr SynthTableCalls library_calls = {ZymGetCharSet, ZymGetLangId, language_param_text};

bool is_marked(const SpecialCode& code) { return (code.second >> 16) == 0x8000; }
WORD special_char(const SpecialCode& code) { return static_cast<WORD>(code.first & 0xFFFF); }

DWORD count_marked(const SpecialCode* codes) {
  DWORD marked = 0;
  for (const SpecialCode* code = codes; code != nullptr && special_char(*code) != 0; ++code)
    marked += is_marked(*code) ? 1 : 0;
  return marked;
}

void make_current(const CharsetEntry& entry) {
  current_characters = entry.characters;
  current_count = entry.count;
  current_specials = entry.specials;
}

void clear_current() {
  current_characters = nullptr;
  current_count = 0;
  current_specials = nullptr;
}

// The number the synthesiser gives for a kind, 0 when it fails or is out of range.
DWORD asked_count(DWORD kind, DWORD language) {
  DWORD count = 0;
  if (synth_table_calls.get_char_set(current_unit(), kind, nullptr, &count, language) != 0)
    return 0;
  return count >= 1 && count <= MAX_CHARSET ? count : 0;
}

// Fetches `count` units of a kind; a second answer larger than the first is cut to it.
// Answers the number of units filled (0 on failure).
DWORD fetch(DWORD kind, DWORD language, void* buffer, DWORD count) {
  DWORD filled = count;
  if (synth_table_calls.get_char_set(current_unit(), kind, buffer, &filled, language) != 0)
    return 0;
  return std::min(filled, count);
}

bool code_before(const SynthChar& a, const SynthChar& b) { return a.code < b.code; }

// Merges two runs in code order into `out` and answers its end. The merge is stable (a code in
// both keeps the first run's before the second's) and copies each stretch of one run that comes
// before the other's next code whole: a voice's letters are tens of thousands of codes, its marks
// a few dozen.
SynthChar* merge_runs(const SynthChar* a, const SynthChar* a_end, const SynthChar* b, const SynthChar* b_end,
                      SynthChar* out) {
  while (a != a_end && b != b_end) {
    if (code_before(*b, *a)) {
      const SynthChar* stretch_end = std::lower_bound(b, b_end, *a, code_before);
      out = std::copy(b, stretch_end, out);
      b = stretch_end;
    } else {
      const SynthChar* stretch_end = std::upper_bound(a, a_end, *b, code_before);
      out = std::copy(a, stretch_end, out);
      a = stretch_end;
    }
  }
  out = std::copy(a, a_end, out);
  return std::copy(b, b_end, out);
}

// Puts the classes, fetched one after the other (class k ends at ends[k]), in code order. The
// server gives each class in code order (in_order[k] says so), so merging them is enough; a class
// out of order is put in order first. The merges are stable: a code listed in two classes keeps
// the class asked first. The two later classes (marks, a few dozen) are merged first and the
// letters merged with them once. Answers the ordered array: `characters` itself or a new one
// that replaces it.
SynthChar* order_by_code(SynthChar* characters, const DWORD (&ends)[3], const bool (&in_order)[3]) {
  DWORD begin = 0;
  for (DWORD kind = 0; kind < 3; ++kind) {
    if (!in_order[kind]) std::stable_sort(characters + begin, characters + ends[kind], code_before);
    begin = ends[kind];
  }
  DWORD total = ends[2];
  if (ends[0] == total) return characters;
  SynthChar* marks = new (std::nothrow) SynthChar[total - ends[0]];
  SynthChar* ordered = new (std::nothrow) SynthChar[total];
  if (marks == nullptr || ordered == nullptr) {
    delete[] marks;
    delete[] ordered;
    std::inplace_merge(characters, characters + ends[0], characters + ends[1], code_before);
    std::inplace_merge(characters, characters + ends[1], characters + total, code_before);
    return characters;
  }
  SynthChar* marks_end =
      merge_runs(characters + ends[0], characters + ends[1], characters + ends[1], characters + total, marks);
  merge_runs(characters, characters + ends[0], marks, marks_end, ordered);
  delete[] marks;
  delete[] characters;
  return ordered;
}

// The codes of the language whose classes were built last, as the server gave them (class k ends
// at last_ends[k]), and its entry in the cache: a language whose classes come the same (the
// voices list the same letters and marks) shares that entry's set instead of building its own.
WORD* last_codes = nullptr;
DWORD last_ends[3] = {};
DWORD last_entry = 0;

void forget_last_codes() {
  delete[] last_codes;
  last_codes = nullptr;
}

void load_characters(CharsetEntry* entry) {
  forget_ascii_classes();
  DWORD counts[3];
  DWORD total = 0;
  for (DWORD kind = 0; kind < 3; ++kind) total += counts[kind] = asked_count(kind, entry->language);
  if (total == 0) return;
  WORD* codes = new (std::nothrow) WORD[total];
  if (codes == nullptr) return;
  DWORD used = 0;
  DWORD ends[3];
  for (DWORD kind = 0; kind < 3; ++kind) {
    if (counts[kind] > 0) used += fetch(kind, entry->language, codes + used, counts[kind]);
    ends[kind] = used;
  }
  if (last_codes != nullptr && std::equal(ends, ends + 3, last_ends) &&
      std::equal(codes, codes + used, last_codes)) {
    const CharsetEntry& same = cache[last_entry];
    entry->characters = same.characters;
    entry->count = same.count;
    entry->shares_characters = true;
    current_characters = same.characters;
    current_count = same.count;
    delete[] codes;
    return;
  }
  SynthChar* characters = new (std::nothrow) SynthChar[total];
  if (characters == nullptr) {
    delete[] codes;
    return;
  }
  bool in_order[3];
  DWORD begin = 0;
  for (DWORD kind = 0; kind < 3; ++kind) {
    in_order[kind] = true;
    for (DWORD i = begin; i < ends[kind]; ++i) {
      characters[i] = {codes[i], kind};
      if (i > begin && codes[i] < codes[i - 1]) in_order[kind] = false;
    }
    begin = ends[kind];
  }
  characters = order_by_code(characters, ends, in_order);
  entry->characters = characters;
  entry->count = used;
  current_characters = characters;
  current_count = used;
  forget_last_codes();
  last_codes = codes;
  std::copy(ends, ends + 3, last_ends);
  last_entry = static_cast<DWORD>(entry - cache);
}

void load_specials(CharsetEntry* entry) {
  DWORD count = asked_count(3, entry->language);
  if (count == 0) return;
  SpecialCode* specials = new (std::nothrow) SpecialCode[count + 1]();
  if (specials == nullptr) return;
  DWORD filled = fetch(3, entry->language, specials, count);
  specials[filled].first = 0;
  entry->specials = specials;
  current_specials = specials;
}

CharsetEntry* append_cache_entry(DWORD language) {
  CharsetEntry* grown = new (std::nothrow) CharsetEntry[cache_count + 1];
  if (grown == nullptr) return nullptr;
  std::copy(cache, cache + cache_count, grown);
  // Current pointers point into the entries' arrays, which move with them untouched.
  delete[] cache;
  cache = grown;
  cache[cache_count].language = language;
  return &cache[cache_count++];
}

// Lowers the capital and repeat signal numbers that name a special code the set lacks.
void correct_signal_numbers(SynthUserSettings* user, DWORD marked) {
  if (user == nullptr || marked == 0) return;
  SynthUserSettings* dialog_user = dialog_settings ? dialog_settings->current_synth_user : nullptr;
  if (reader_settings->global.caps_type != 0 && user->record.caps_beep >= marked) {
    user->record.caps_beep = 0;
    if (dialog_user != nullptr) dialog_user->record.caps_beep = 0;
  }
  if (reader_settings->global.repeats_type == 3 && user->record.repeats_beep >= marked) {
    user->record.repeats_beep = static_cast<WORD>(marked - 1);
    if (dialog_user != nullptr) dialog_user->record.repeats_beep = static_cast<WORD>(marked - 1);
  }
}

const LanguagePair* find_pair(DWORD synth_value) {
  for (DWORD i = 0; i < pair_count; ++i)
    if (pairs[i].synth_value == synth_value) return &pairs[i];
  return nullptr;
}

// The reader's built-in language names, used only for matching the synthesiser's names.
const char* const builtin_language_names[] = {
    "00044 U K English", "00001 U S English", "00007 Russian (855)", "01007 Russian (866)",
    "00020 Arabic", "00030 Greek", "00031 Dutch", "00033 French", "00034 Castilian Spanish",
    "10034 Catalan", "00036 Hungarian", "00038 Croatian", "10038 Serbo-croat", "00039 Italian",
    "00040 Romanian", "00042 Czech (895)", "01042 Czech (852)", "10042 Slovak (895)",
    "11042 Slovak (852)", "10044 Welsh", "00045 Danish", "00046 Swedish", "00047 Norwegian",
    "00048 Polish", "00049 German", "00052 Latin American Spanish",
    "00055 Brazilian Portuguese (codepage 850)", "00060 Malay", "00062 Indonesian",
    "00064 Maori", "00081 Japanese (Roma-ji or Hepburn)", "00086 Chinese Mandarin",
    "00090 Turkish (853)", "00098 Iranian", "00254 Swahili", "00354 Icelandic",
    "00351 Portuguese", "00353 Irish", "00356 Maltese (853)", "00358 Finnish", "00359 Bulgarian",
    "00370 Lithuanian (771)", "00371 Latvian", "00372 Estonian", "00386 Slovene",
    "00972 Hebrew (Phonetic)", "07095 Russian (855)", "00091 Hindi", "01086 Chinese Mandarin",
    "10086 Chinese Cantonese", "11086 Chinese Cantonese"};
static_assert(sizeof(builtin_language_names) / sizeof(builtin_language_names[0]) == 51);

// The reader language whose built-in name best matches a text; the value itself when none does.
DWORD best_builtin_language(const WCHAR* text, DWORD value) {
  DWORD best_score = 0;
  DWORD best = value;
  WCHAR name[64];
  for (const char* entry : builtin_language_names) {
    size_t length = std::char_traits<char>::length(entry);
    if (length < 7) continue;
    for (size_t i = 6; i <= length; ++i) name[i - 6] = static_cast<WCHAR>(entry[i]);
    DWORD score = name_match_score(text, name);
    if (score <= best_score) continue;
    best_score = score;
    best = static_cast<DWORD>(strtoul(std::string(entry, 5).c_str(), nullptr, 10));
  }
  return best;
}

LanguagePair pair_for(DWORD value) {
  if (const LanguagePair* known = find_pair(value)) return *known;
  WCHAR* text = synth_table_calls.language_choice_text(value);
  DWORD language = text != nullptr ? best_builtin_language(text, value) : value;
  delete[] text;
  return {value, language};
}

LangAdjust* find_adjust(const SynthUserSettings* user, DWORD key) {
  for (List2* item = user->adjusts_head; item != nullptr; item = item->next) {
    LangAdjust* adjust = static_cast<LangAdjust*>(item);
    if (adjust->key == key) return adjust;
  }
  return nullptr;
}

void replace_pairs(LanguagePair* fresh, DWORD count) {
  delete[] pairs;
  pairs = fresh;
  pair_count = count;
}

DWORD fold(DWORD h, DWORD c) { return h + (c ^ h); }

// The class of a code in the current set, by a binary search.
DWORD searched_char_class(DWORD code) {
  const SynthChar* end = current_characters + current_count;
  const SynthChar* found = std::lower_bound(
      current_characters, end, code, [](const SynthChar& c, DWORD wanted) { return c.code < wanted; });
  if (current_count == 0 || found == end || found->code != code) return SYNTH_CHAR_UNLISTED;
  return found->char_class & 0xFF;
}

void index_ascii_classes() {
  for (DWORD code = 0; code < ASCII_CODES; ++code) ascii_classes[code] = searched_char_class(code);
  ascii_classes_of = current_characters;
  ascii_classes_count = current_count;
  ascii_classes_ready = true;
}

DWORD links_char_class(DWORD code) { return synth_char_class(code); }
DWORD links_substitute(DWORD language) { return substitute_language(language); }
int links_select(DWORD language) { return select_synth_charset(language); }

}  // namespace

SynthTableCalls synth_table_calls = library_calls;
void reset_synth_table_calls() { synth_table_calls = library_calls; }

int select_synth_charset(DWORD language) {
  clear_current();
  for (DWORD i = 0; i < cache_count; ++i) {
    if (cache[i].language != language) continue;
    make_current(cache[i]);
    return 1;
  }
  if (cache_count == 0) return 0;
  make_current(cache[0]);
  if (reader_settings != nullptr)
    correct_signal_numbers(reader_settings->current_synth_user, marked_count);
  return 0;
}

void load_synth_charset(DWORD language) {
  if (select_synth_charset(language)) return;
  CharsetEntry* entry = append_cache_entry(language);
  if (entry == nullptr) return;
  if (language >= SYNTH_VOICE_LANGUAGE) ++voice_languages;
  load_characters(entry);
  load_specials(entry);
}

DWORD synth_char_class(DWORD code) {
  if (code == MODIFIER_APOSTROPHE) code = APOSTROPHE;
  if (code >= ASCII_CODES) return searched_char_class(code);
  if (!ascii_classes_ready || ascii_classes_of != current_characters ||
      ascii_classes_count != current_count)
    index_ascii_classes();
  return ascii_classes[code];
}

void settle_special_codes() {
  current_specials = cache_count > 0 ? cache[0].specials : nullptr;
  marked_count = count_marked(current_specials);
}

DWORD marked_special_count() { return marked_count; }

bool synth_has_special_code(DWORD n) { return current_specials != nullptr && n < marked_count; }

DWORD synth_special_code(DWORD n) {
  if (!synth_has_special_code(n)) return 0;
  DWORD seen = 0;
  for (const SpecialCode* code = current_specials; special_char(*code) != 0; ++code) {
    if (!is_marked(*code)) continue;
    if (seen++ == n) return special_char(*code);
  }
  return 0;
}

DWORD voice_language_count() { return voice_languages; }

DWORD substitute_language(DWORD value) {
  const LanguagePair* pair = find_pair(value);
  return pair != nullptr ? pair->language : value;
}

DWORD reverse_substitute_language(DWORD number) {
  for (DWORD i = 0; i < pair_count; ++i)
    if (pairs[i].language == number) return pairs[i].synth_value;
  return number;
}

void complete_language_pairs() {
  if (voice_languages == 0) return forget_language_pairs();
  LanguagePair* fresh = new (std::nothrow) LanguagePair[voice_languages];
  if (fresh == nullptr) return;
  DWORD made = 0;
  for (DWORD i = 0; i < cache_count && made < voice_languages; ++i)
    if (cache[i].language >= SYNTH_VOICE_LANGUAGE) fresh[made++] = pair_for(cache[i].language);
  replace_pairs(fresh, made);
}

DWORD language_pair_count() { return pair_count; }
const LanguagePair* language_pairs() { return pairs; }

void take_stored_language_pairs(const SynthUserSettings* user, DWORD key) {
  const LangAdjust* adjust = user != nullptr ? find_adjust(user, key) : nullptr;
  if (adjust == nullptr || adjust->lang_adjust == nullptr) return;
  LanguagePair* copy = new (std::nothrow) LanguagePair[adjust->num_lang_adjust];
  if (copy == nullptr) return;
  for (DWORD i = 0; i < adjust->num_lang_adjust; ++i)
    copy[i] = {adjust->lang_adjust[2 * i], adjust->lang_adjust[2 * i + 1]};
  replace_pairs(copy, adjust->num_lang_adjust);
}

void store_language_pairs(SynthUserSettings* user, DWORD key) {
  if (user == nullptr) return;
  delete find_adjust(user, key);
  if (pair_count == 0) return;
  DWORD* block = new (std::nothrow) DWORD[2 * pair_count];
  LangAdjust* adjust =
      block ? new (std::nothrow) LangAdjust(&user->adjusts_head, &user->adjusts_tail) : nullptr;
  if (adjust == nullptr) return delete[] block;
  for (DWORD i = 0; i < pair_count; ++i) {
    block[2 * i] = pairs[i].synth_value;
    block[2 * i + 1] = pairs[i].language;
  }
  adjust->key = key;
  adjust->num_lang_adjust = pair_count;
  adjust->lang_adjust = block;
}

void forget_language_pairs() { replace_pairs(nullptr, 0); }

DWORD synth_signature(const WCHAR* wide_name, const char* short_name, const LONG* choice_values,
                      const WCHAR* const* choice_texts, DWORD choices) {
  DWORD h = 0;
  for (const WCHAR* c = wide_name; c != nullptr && *c != 0; ++c) h = fold(h, *c);
  for (const char* c = short_name; c != nullptr && *c != 0; ++c)
    h = fold(h, static_cast<DWORD>(static_cast<LONG>(static_cast<signed char>(*c))));
  for (DWORD i = 0; i < choices; ++i) {
    h = fold(h, static_cast<DWORD>(choice_values[i]));
    for (const WCHAR* c = choice_texts ? choice_texts[i] : nullptr; c != nullptr && *c != 0; ++c)
      h = fold(h, *c);
  }
  return h;
}

const SynthSpecialCode* current_special_codes(DWORD* count) {
  *count = 0;
  DWORD n = 0;
  while (current_specials != nullptr && special_char(current_specials[n]) != 0) ++n;
  if (n == 0) return nullptr;
  if (n > render_capacity) {
    delete[] render_codes;
    render_codes = new (std::nothrow) SynthSpecialCode[n];
    render_capacity = render_codes != nullptr ? n : 0;
    if (render_codes == nullptr) return nullptr;
  }
  for (DWORD i = 0; i < n; ++i)
    render_codes[i] = {special_char(current_specials[i]), current_specials[i].second};
  *count = n;
  return render_codes;
}

void free_synth_charsets() {
  forget_ascii_classes();
  for (DWORD i = 0; i < cache_count; ++i) {
    if (!cache[i].shares_characters) delete[] cache[i].characters;
    delete[] cache[i].specials;
  }
  forget_last_codes();
  delete[] cache;
  cache = nullptr;
  cache_count = 0;
  clear_current();
  marked_count = 0;
  voice_languages = 0;
  delete[] render_codes;
  render_codes = nullptr;
  render_capacity = 0;
}

void fill_synth_language_links(SynthLinks* links) {
  links->synth_char_class = links_char_class;
  links->substitute_language = links_substitute;
  links->select_synth_charset = links_select;
}
void fill_synth_language_links(RenderLinks* links) {
  links->special_codes = current_special_codes;
  links->reverse_substitute_language = reverse_substitute_language;
}
