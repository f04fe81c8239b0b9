// Driver binding: the driver list, the description and settings files, loading a library and
// binding its entry points by name, and the forwarding operations.
#include "driver.h"

#include <cstddef>
#include <new>

#include "debug_print.h"
#include "file_paths.h"
#include "ini_profile.h"
#include "server_core.h"

namespace {

struct EntryName {
  const WCHAR* name;
  size_t offset;  // of its field in DriverEntryPoints
};

#define ZYM_ENTRY(name) {u## #name, offsetof(DriverEntryPoints, name)}
constexpr EntryName ENTRY_NAMES[] = {
    ZYM_ENTRY(SyndInitialise),       ZYM_ENTRY(SyndCloseDown),
    ZYM_ENTRY(SyndControl),          ZYM_ENTRY(SyndGetCharSet),
    ZYM_ENTRY(SyndQuerySynth),       ZYM_ENTRY(SyndQueryParam),
    ZYM_ENTRY(SyndQueryParamDesc),   ZYM_ENTRY(SyndQueryParamValue),
    ZYM_ENTRY(SyndQueryParamChoice), ZYM_ENTRY(SyndGetLangId),
    ZYM_ENTRY(SyndOpenSynth),        ZYM_ENTRY(SyndCloseSynth),
    ZYM_ENTRY(SyndGetVoice),         ZYM_ENTRY(SyndGetDefaultVoice),
    ZYM_ENTRY(SyndAppend),           ZYM_ENTRY(SyndMute),
    ZYM_ENTRY(SyndSpeak),            ZYM_ENTRY(SyndIndex),
    ZYM_ENTRY(BrldInitialise),       ZYM_ENTRY(BrldCloseDown),
    ZYM_ENTRY(BrldControl),          ZYM_ENTRY(BrldOpenBraille),
    ZYM_ENTRY(BrldCloseBraille),     ZYM_ENTRY(BrldGetLangId),
    ZYM_ENTRY(BrldQueryBraille),     ZYM_ENTRY(BrldSetDisplay),
    ZYM_ENTRY(BrldClearDisplay),     ZYM_ENTRY(BrldSetCursor),
    ZYM_ENTRY(BrldQueryButton),      ZYM_ENTRY(BrldIsKeyValid),
    ZYM_ENTRY(BrldGetButtonCombination),
    ZYM_ENTRY(BrldQueryBrailleEx),   ZYM_ENTRY(BrldQueryStrip),
    ZYM_ENTRY(BrldSetDisplayStrip),  ZYM_ENTRY(BrldClearDisplayStrip),
    ZYM_ENTRY(BrldSetCursorStrip),   ZYM_ENTRY(BrldQueryButtonStrip),
    ZYM_ENTRY(BrldIsKeyValidStrip),  ZYM_ENTRY(BrldGetButtonCombinationStrip),
    ZYM_ENTRY(DrvrSetNotify),
};
#undef ZYM_ENTRY

// The sets in the order their names are looked up; a set stops at its first missing name.
constexpr const WCHAR* SYNTH_SET[] = {
    u"SyndGetCharSet",     u"SyndAppend",          u"SyndMute",           u"SyndIndex",
    u"SyndSpeak",          u"SyndInitialise",      u"SyndCloseDown",      u"SyndControl",
    u"SyndOpenSynth",      u"SyndCloseSynth",      u"SyndQuerySynth",     u"SyndQueryParam",
    u"SyndQueryParamDesc", u"SyndQueryParamValue", u"SyndQueryParamChoice", u"SyndGetLangId",
    u"SyndGetVoice"};
constexpr const WCHAR* BRAILLE_BASE_SET[] = {u"BrldOpenBraille", u"BrldCloseBraille",
                                             u"BrldGetLangId",   u"BrldInitialise",
                                             u"BrldCloseDown",   u"BrldControl"};
constexpr const WCHAR* BRAILLE_SINGLE_SET[] = {
    u"BrldQueryBraille", u"BrldSetDisplay",  u"BrldClearDisplay",        u"BrldSetCursor",
    u"BrldQueryButton",  u"BrldIsKeyValid", u"BrldGetButtonCombination"};
constexpr const WCHAR* BRAILLE_STRIP_SET[] = {
    u"BrldQueryBrailleEx",  u"BrldQueryStrip",       u"BrldSetDisplayStrip",
    u"BrldClearDisplayStrip", u"BrldSetCursorStrip", u"BrldQueryButtonStrip",
    u"BrldIsKeyValidStrip", u"BrldGetButtonCombinationStrip"};

template <size_t N>
constexpr int count_of(const WCHAR* const (&)[N]) {
  return static_cast<int>(N);
}

const EntryName* entry_named(const WCHAR* name) {
  for (const EntryName& entry : ENTRY_NAMES)
    if (wcscmp(entry.name, name) == 0) return &entry;
  return nullptr;
}

// Formats into a buffer; false (and an empty buffer) when the text does not fit.
template <class... Arguments>
bool format_text(WCHAR* out, size_t size, const WCHAR* format, Arguments... arguments) {
  int written = _snwprintf(out, size, format, arguments...);
  if (written < 0 || static_cast<size_t>(written) >= size) {
    out[0] = 0;
    return false;
  }
  return true;
}

void copy_text(WCHAR* out, size_t size, const WCHAR* text) {
  wcsncpy(out, text, size - 1);
  out[size - 1] = 0;
}

bool same_path(const WCHAR* a, const WCHAR* b) { return _wcsicmp(a, b) == 0; }

// Another listed driver that has the same library loaded already.
bool library_loaded_by_other(const driver* self) {
  bool found = false;
  for_each_node<driver>(zym_server().drivers, [&](driver* other) {
    if (other != self && other->loaded() && same_path(other->library_path(), self->library_path()))
      found = true;
  });
  return found;
}

}  // namespace

driver::driver(const WCHAR* name, const WCHAR* library_path, ServerListNode** list,
               DWORD close_seconds, bool external, bool enabled, DWORD type)
    : ServerListNode(list),
      type_(type),
      enabled_(enabled),
      external_(external && !zym_server().switches.all_in_process),
      close_time_(close_seconds * 1000) {
  zym_debug_print(u"driver::driver(%s) entry\n", name);
  WCHAR base_name[MAX_PATH] = {};
  split_path(library_path, nullptr, nullptr, base_name, nullptr);
  copy_text(short_name_, DRIVER_SHORT_NAME_CHARS, base_name);
  format_text(registry_key_, MAX_PATH, u"SOFTWARE\\Quorvel\\ZYM\\%s", short_name_);
  copy_text(library_path_, MAX_PATH, library_path);
  copy_text(display_name_, DRIVER_NAME_CHARS, name);
}

driver* driver::Create(const WCHAR* name, const WCHAR* library_path, ServerListNode** list,
                       DWORD close_seconds, bool external, bool enabled, DWORD type) {
  driver* made = new (std::nothrow)
      driver(name, library_path, list, close_seconds, external, enabled, type);
  if (made == nullptr) return nullptr;
  if (!made->Start()) {
    delete made;
    return nullptr;
  }
  zym_debug_print(u"driver::driver(%s) completed\n", name);
  return made;
}

bool driver::Start() {
  ReadSettings();
  const ZymSwitches& switches = zym_server().switches;
  if (!enabled_ && !switches.load_disabled) return true;
  if (switches.no_drivers) return true;
  // One library holds one device: a second description of it stays listed, not loaded.
  if (library_loaded_by_other(this)) {
    zym_debug_print(u"  %s is loaded by another driver already\n", library_path_);
    return true;
  }
  return Load() != 0;
}

driver::~driver() { Unload(); }

void driver::ReadSettings() {
  const WCHAR* settings = zym_server().driver_settings_path;
  if (settings[0] == 0) return;
  type_ = static_cast<DWORD>(ReadIniInt(u"Type", short_name_, static_cast<int>(type_), settings));
  enabled_ = ReadIniInt(u"Enabled", short_name_, enabled_ ? 1 : 0, settings) != 0;
}

BOOL driver::Load() {
  loaded_ = false;
  entry_ = DriverEntryPoints{};
  if (library_loaded_by_other(this)) return 0;
  if (!BindEntryPoints()) return 0;
  if ((type_ & (DRIVER_TYPE_SYNTH | DRIVER_TYPE_BRAILLE)) == 0) {
    zym_debug_print(u"  Failed - no entry points\n");
    Unload();
    return 0;
  }
  loaded_ = true;
  if (is_synth()) {
    zym_debug_print(u"  SyndInitialise(%s)\n", registry_key_);
    SyndInitialise(registry_key_, 0);
  }
  if (is_braille()) {
    zym_debug_print(u"  BrldInitialise(%s)\n", registry_key_);
    BrldInitialise(registry_key_, 0);
  }
  DrvrSetNotify(zym_driver_event_callback, this);
  return 1;
}

bool driver::bind(const WCHAR* name) {
  const EntryName* entry = entry_named(name);
  FARPROC address = GetProcAddressW(library_, name);
  if (entry == nullptr || address == nullptr) return false;
  memcpy(reinterpret_cast<BYTE*>(&entry_) + entry->offset, &address, sizeof(address));
  return true;
}

bool driver::bind_set(const WCHAR* const* names, int count) {
  for (int i = 0; i < count; ++i)
    if (!bind(names[i])) return false;
  return true;
}

BOOL driver::BindEntryPoints() {
  zym_debug_print(u"  LoadLibrary(%s)\n", library_path_);
  library_ = LoadLibraryW(library_path_);
  if (library_ == nullptr) {
    zym_debug_print(u"  LoadLibrary Failed (%d)\n", static_cast<int>(GetLastError()));
    return 0;
  }
  type_ = 0;
  if (bind_set(SYNTH_SET, count_of(SYNTH_SET))) {
    bind(u"SyndGetDefaultVoice");
    type_ |= DRIVER_TYPE_SYNTH;
  }
  if (bind_set(BRAILLE_BASE_SET, count_of(BRAILLE_BASE_SET))) {
    bool single = bind_set(BRAILLE_SINGLE_SET, count_of(BRAILLE_SINGLE_SET));
    bool strips = bind_set(BRAILLE_STRIP_SET, count_of(BRAILLE_STRIP_SET));
    if (single || strips) type_ |= DRIVER_TYPE_BRAILLE;
  }
  bind(u"DrvrSetNotify");
  return 1;
}

void driver::Unload() {
  if (library_ != nullptr) FreeLibrary(library_);
  library_ = nullptr;
  loaded_ = false;
}

// Each forwarding operation calls the bound entry point only while the driver is loaded.
#define ZYM_FORWARD(name, not_loaded, parameters, arguments) \
  DWORD driver::name parameters {                             \
    if (!loaded_ || entry_.name == nullptr) return not_loaded; \
    return entry_.name arguments;                             \
  }
#define ZYM_FORWARD_VOID(name, parameters, arguments)        \
  void driver::name parameters {                              \
    if (loaded_ && entry_.name != nullptr) entry_.name arguments; \
  }

ZYM_FORWARD_VOID(SyndInitialise, (const WCHAR* key_path, DWORD reserved), (key_path, reserved))
ZYM_FORWARD_VOID(SyndCloseDown, (), ())
ZYM_FORWARD(SyndControl, 0, (DWORD code), (code))
ZYM_FORWARD(SyndGetCharSet, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD kind, WCHAR* buffer, DWORD* count, DWORD language),
            (unit, kind, buffer, count, language))
ZYM_FORWARD(SyndQuerySynth, DRIVER_NOT_LOADED,
            (DWORD unit, SYNTH_DESCRIPTION* description, DWORD language),
            (unit, description, language))
ZYM_FORWARD(SyndQueryParam, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD parameter, PARAM_DESCRIPTION* description),
            (unit, parameter, description))
ZYM_FORWARD(SyndQueryParamDesc, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD parameter, DWORD language, WCHAR* text, DWORD* length),
            (unit, parameter, language, text, length))
ZYM_FORWARD(SyndQueryParamValue, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD parameter, DWORD index, LONG* value),
            (unit, parameter, index, value))
ZYM_FORWARD(SyndQueryParamChoice, DRIVER_NOT_LOADED,
            (DWORD unit, LONG parameter, LONG value, DWORD language, WCHAR* text, DWORD* length),
            (unit, parameter, value, language, text, length))
ZYM_FORWARD(SyndGetLangId, DRIVER_NOT_LOADED, (DWORD unit, DWORD index, DWORD* language),
            (unit, index, language))
ZYM_FORWARD(SyndOpenSynth, DRIVER_NOT_LOADED, (DWORD unit), (unit))
ZYM_FORWARD(SyndCloseSynth, DRIVER_NOT_LOADED, (DWORD unit), (unit))
ZYM_FORWARD(SyndGetVoice, DRIVER_NOT_LOADED, (DWORD unit, DWORD voice, LONG* values),
            (unit, voice, values))
ZYM_FORWARD(SyndGetDefaultVoice, DRIVER_NOT_LOADED, (DWORD unit, DWORD language, LONG* values),
            (unit, language, values))
ZYM_FORWARD(SyndAppend, DRIVER_NOT_LOADED,
            (DWORD unit, const WCHAR* text, DWORD length, DWORD index_mark, const LONG* values,
             DWORD flags),
            (unit, text, length, index_mark, values, flags))
ZYM_FORWARD(SyndMute, DRIVER_NOT_LOADED, (DWORD unit), (unit))
ZYM_FORWARD(SyndSpeak, DRIVER_NOT_LOADED, (DWORD unit, DWORD index_mark, DWORD flags),
            (unit, index_mark, flags))
ZYM_FORWARD(SyndIndex, DRIVER_NOT_LOADED, (DWORD unit, DWORD* last_index_mark, DWORD* speaking),
            (unit, last_index_mark, speaking))
ZYM_FORWARD_VOID(BrldInitialise, (const WCHAR* key_path, DWORD reserved), (key_path, reserved))
ZYM_FORWARD_VOID(BrldCloseDown, (), ())
ZYM_FORWARD(BrldControl, 0, (DWORD code), (code))
ZYM_FORWARD(BrldOpenBraille, DRIVER_NOT_LOADED,
            (DWORD unit, BrailleKeyCallback callback, void* context), (unit, callback, context))
ZYM_FORWARD(BrldCloseBraille, DRIVER_NOT_LOADED, (DWORD unit), (unit))
ZYM_FORWARD(BrldGetLangId, DRIVER_NOT_LOADED, (DWORD unit, DWORD index, DWORD* language),
            (unit, index, language))
ZYM_FORWARD(BrldQueryBraille, DRIVER_NOT_LOADED,
            (DWORD unit, BRAILLE_DESCRIPTION* description, DWORD language),
            (unit, description, language))
ZYM_FORWARD(BrldSetDisplay, DRIVER_NOT_LOADED,
            (DWORD unit, const WORD* display_cells, const WORD* status_cells),
            (unit, display_cells, status_cells))
ZYM_FORWARD(BrldClearDisplay, DRIVER_NOT_LOADED, (DWORD unit), (unit))
ZYM_FORWARD(BrldSetCursor, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD position, WORD form, DWORD option), (unit, position, form, option))
ZYM_FORWARD(BrldQueryButton, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD button, WCHAR* text, DWORD* length, DWORD language),
            (unit, button, text, length, language))
ZYM_FORWARD(BrldIsKeyValid, DRIVER_NOT_LOADED, (DWORD unit, DWORD key), (unit, key))
ZYM_FORWARD(BrldGetButtonCombination, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD key, DWORD* combination), (unit, key, combination))
ZYM_FORWARD(BrldQueryBrailleEx, DRIVER_NOT_LOADED,
            (DWORD unit, BRAILLE_DESCRIPTION_EX* description, DWORD* size, DWORD language),
            (unit, description, size, language))
ZYM_FORWARD(BrldQueryStrip, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD strip, STRIP_DESCRIPTION* description, DWORD* size,
             DWORD language),
            (unit, strip, description, size, language))
ZYM_FORWARD(BrldSetDisplayStrip, DRIVER_NOT_LOADED, (DWORD unit, DWORD strip, const WORD* cells),
            (unit, strip, cells))
ZYM_FORWARD(BrldClearDisplayStrip, DRIVER_NOT_LOADED, (DWORD unit, DWORD strip), (unit, strip))
ZYM_FORWARD(BrldSetCursorStrip, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD strip, DWORD position, WORD form, DWORD option),
            (unit, strip, position, form, option))
ZYM_FORWARD(BrldQueryButtonStrip, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD strip, DWORD button, WCHAR* text, DWORD* length, DWORD language),
            (unit, strip, button, text, length, language))
ZYM_FORWARD(BrldIsKeyValidStrip, DRIVER_NOT_LOADED, (DWORD unit, DWORD strip, const BYTE* keys),
            (unit, strip, keys))
ZYM_FORWARD(BrldGetButtonCombinationStrip, DRIVER_NOT_LOADED,
            (DWORD unit, DWORD key, DWORD* strip, BYTE* keys), (unit, key, strip, keys))
ZYM_FORWARD_VOID(DrvrSetNotify, (DriverEventCallback callback, void* context), (callback, context))
#undef ZYM_FORWARD
#undef ZYM_FORWARD_VOID

DWORD zym_driver_event_callback(void* context, DWORD code) {
  if (code >= 1 && code <= 4)
    PostMessageW(zym_server().window, WM_ZYM_DRIVER_EVENT, code, reinterpret_cast<LPARAM>(context));
  return 0;
}

void ReloadDriver(driver* target) {
  if (target == nullptr || target->loaded()) return;
  target->reset_crash_count();
  if (!target->Load()) return;
  DWORD synthesisers = target->is_synth() ? target->SyndControl(2) : 0;
  DWORD displays = target->is_braille() ? target->BrldControl(11) : 0;
  ZymServerCore& server = zym_server();
  if (synthesisers == 0 && displays == 0) {
    if (server.refresh_configuration != nullptr) server.refresh_configuration();
  } else if (server.reinstall_units != nullptr) {
    server.reinstall_units();
  }
}

namespace {

// A description's library must lie inside the description's own folder.
bool is_inside_folder(const WCHAR* relative) {
  if (relative[0] == u'\\' || relative[0] == u'/' || wcschr(relative, u':') != nullptr)
    return false;
  const WCHAR* component = relative;
  while (true) {
    const WCHAR* end = component;
    while (*end != 0 && *end != u'\\' && *end != u'/') ++end;
    if (end - component == 2 && component[0] == u'.' && component[1] == u'.') return false;
    if (*end == 0) return true;
    component = end + 1;
  }
}

constexpr DWORD DESCRIPTION_TEXT_CHARS = 256;

// Notes a description file in `list` (one a line), so that a server left without speech can
// name it; a list that is full takes no more.
void note_description(WCHAR* list, const WCHAR* description) {
  size_t used = wcslen(list);
  size_t needed = wcslen(description) + (used != 0 ? 1 : 0);
  if (used + needed >= static_cast<size_t>(ZYM_UNUSABLE_DESCRIPTION_CHARS)) return;
  if (used != 0) list[used++] = u'\n';
  wcscpy(list + used, description);
}

// True when the description gave a listed driver.
bool read_description(const WCHAR* folder, const WCHAR* description) {
  constexpr const WCHAR* SECTION = u"ZYM Driver";
  WCHAR name[DESCRIPTION_TEXT_CHARS];
  WCHAR library[DESCRIPTION_TEXT_CHARS];
  ReadIniString(SECTION, u"name", u"!", name, DESCRIPTION_TEXT_CHARS, description);
  ReadIniString(SECTION, u"driver", u"!", library, DESCRIPTION_TEXT_CHARS, description);
  int close_seconds = ReadIniInt(SECTION, u"closetime", 0, description);
  int enabled = ReadIniInt(SECTION, u"enabled", 1, description);
  int type = ReadIniInt(SECTION, u"type", 0, description);
  ReadIniInt(SECTION, u"external", 1, description);  // every driver runs in the server
  if (wcscmp(name, u"!") == 0 || wcscmp(library, u"!") == 0) {
    zym_debug_print(u"  %s describes no driver - skipped\n", description);
    return false;
  }
  if (!is_inside_folder(library)) {
    zym_debug_print(u"  %s: driver %s lies outside its folder - skipped\n", description, library);
    return false;
  }
  WCHAR library_path[MAX_PATH];
  if (!format_text(library_path, MAX_PATH, u"%s\\%s", folder, library)) return false;
  return driver::Create(name, library_path, &zym_server().drivers,
                        static_cast<DWORD>(close_seconds < 0 ? 0 : close_seconds), false, enabled != 0,
                        static_cast<DWORD>(type)) != nullptr;
}

bool is_dots(const WCHAR* name) { return wcscmp(name, u".") == 0 || wcscmp(name, u"..") == 0; }

// True when the folder holds a file that matches `pattern` ("*.dll").
bool holds_file(const WCHAR* folder, const WCHAR* pattern) {
  WCHAR path[MAX_PATH];
  if (!format_text(path, MAX_PATH, u"%s\\%s", folder, pattern)) return false;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool file = false;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) file = true;
  } while (!file && FindNextFileW(search, &found));
  FindClose(search);
  return file;
}

// Lists the drivers that the subfolder's description files describe. A subfolder that holds a
// library but no description is a driver folder whose description is gone: the description
// named after the folder is noted as missing, or as unusable when a folder stands in its place.
void search_subfolder(const WCHAR* subfolder, const WCHAR* name) {
  ZymServerCore& server = zym_server();
  DWORD found_here = 0;
  WCHAR pattern[MAX_PATH];
  if (!format_text(pattern, MAX_PATH, u"%s\\*.sdi", subfolder)) return;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      WCHAR description[MAX_PATH];
      if (!format_text(description, MAX_PATH, u"%s\\%s", subfolder, found.cFileName)) continue;
      ++server.descriptions_found;
      ++found_here;
      if (!read_description(subfolder, description)) note_description(server.unusable_descriptions, description);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  if (found_here != 0 || !holds_file(subfolder, u"*.dll")) return;
  WCHAR missing[MAX_PATH];
  if (!format_text(missing, MAX_PATH, u"%s\\%s.sdi", subfolder, name)) return;
  // A folder in the description's place is there but cannot be read as one.
  if (GetFileAttributesW(missing) != INVALID_FILE_ATTRIBUTES) {
    zym_debug_print(u"  %s: not a file\n", missing);
    note_description(server.unusable_descriptions, missing);
    return;
  }
  zym_debug_print(u"  %s: driver folder without its description file\n", missing);
  note_description(server.missing_descriptions, missing);
}

}  // namespace

void SearchDriverFiles() {
  ZymServerCore& server = zym_server();
  server.descriptions_found = 0;
  server.unusable_descriptions[0] = 0;
  server.missing_descriptions[0] = 0;
  format_text(server.driver_settings_path, MAX_PATH, u"%sZYMDriver.ini", server.folder);
  zym_debug_print(u"ZYMDriver.ini %s\n", server.driver_settings_path);
  WCHAR pattern[MAX_PATH];
  if (!format_text(pattern, MAX_PATH, u"%s*.*", server.folder)) return;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || is_dots(found.cFileName)) continue;
    WCHAR subfolder[MAX_PATH];
    if (format_text(subfolder, MAX_PATH, u"%s%s", server.folder, found.cFileName))
      search_subfolder(subfolder, found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}
