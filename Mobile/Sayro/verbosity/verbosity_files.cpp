// Verbosity scheme files: the field tables, the writer, the reader with its section stack and
// the template state, and loading and saving every scheme.
#include "verbosity_files.h"

#include <string.h>

#include <new>

#include "heap_strings.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"
#include "settings_files.h"

ATLAS_LINE verbosity_lines[2] = {
    {1859, 0, 4, 0, 0, -1, -1, 0, "flags"},
    {1860, 0, field_wide_string, 0, 0, -1, -1, 0, "name"},
};
ATLAS_LINE area_verbosity_lines[11] = {
    {1826, 0, 4, 0, 0, -1, -1, 0, "index"},
    {1838, 0, 1, 0, 0, -1, -1, 0, "enable"},
    {1827, 0, 1, 0, 0, -1, -1, 0, "order"},
    {1842, 0, 1, 0, 0, -1, -1, 0, "tree_order"},
    {1828, 0, 1, 0, 0, -1, -1, 0, "control"},
    {1843, 0, 1, 0, 0, -1, -1, 0, "edge_enable"},
    {0, 0, 1, 0, 0, -1, -1, 0, "braille"},
    {2022, 0, 1, 0, 0, -1, -1, 0, "on_exit"},
    {0, 0, 1, 0, 0, -1, -1, 0, "padding"},
    {1874, 0, field_wide_string, 0, 0, -1, -1, 0, "user"},
    {0, 0, 8, 0, 0, -1, -1, 0, "StateVerb"},
};
ATLAS_LINE state_verb_lines[4] = {
    {1829, 0, 4, 0, 0, -1, -1, 0, "len"},
    {1824, 0, 2, 0, 0, -1, -1, 0, "state"},
    {1825, 0, 1, 0, 0, -1, -1, 0, "order"},
    {2021, 0, 1, 0, 0, -1, -1, 0, "flags"},
};
ATLAS_LINE val_verb_lines[5] = {
    {1830, 0, 1, 0, 0, -1, -1, 0, "opt"},
    {1836, 0, 1, 0, 0, -1, -1, 0, "includes_type"},
    {0, 0, 1, 0, 0, -1, -1, 0, "prompt_includes_type"},
    {0, 0, 1, 0, 0, -1, -1, 0, "padding"},
    {1875, 0, field_wide_string, 0, 0, -1, -1, 0, "user"},
};

namespace {

constexpr char MAGIC[4] = {'V', 'R', 'B', '!'};
constexpr DWORD FALLBACK_LANGUAGE = 44;
constexpr WORD FIELD_STATE_CODE = 1824;
constexpr WORD FIELD_STATE_LEN = 1829;
constexpr DWORD WRITTEN_FLAGS_KEPT = 0x5FFFFFFF;

// A scheme's fields as one record (flags, name), the layout of verbosity_lines.
struct SchemeFields {
  DWORD flags;
  WCHAR* name;
};
static_assert(offsetof(VerbosityScheme, name) == offsetof(VerbosityScheme, flags) + 4);

// A state's stored fields in the layout of state_verb_lines.
#pragma pack(push, 1)
struct StateFields {
  DWORD len;
  WORD state;
  BYTE order;
  BYTE flags;
};
#pragma pack(pop)

bool is_output_section(WORD section) {
  return section == SECTION_VERBOSITY || section == SECTION_BRAILLE_VERBOSITY;
}

DWORD reader_language() {
  return reader_settings != nullptr ? reader_settings->global.system_language : FALLBACK_LANGUAGE;
}

}  // namespace

void setup_verbosity_fields() {
  static bool done = false;
  if (done) return;
  SetupStructure(verbosity_lines, 2);
  SetupStructure(area_verbosity_lines, 11);
  SetupStructure(state_verb_lines, 4);
  SetupStructure(val_verb_lines, 5);
  done = true;
}

WCHAR* verbosity_file_path(const WCHAR* folder, DWORD index, WORD section, DWORD language) {
  bool system = index < SYSTEM_SCHEMES;
  DWORD number = (system ? index : index - SYSTEM_SCHEMES) + 1;
  WCHAR* path = nullptr;
  NewString(&path, static_cast<int>(wcslen(folder) + 32));
  if (path == nullptr) return nullptr;
  _snwprintf(path, wcslen(folder) + 32, u"%s\\%s%05d.%s%03d", folder, system ? u"SYS" : u"USR",
             static_cast<int>(language % 100000),
             section == SECTION_BRAILLE_VERBOSITY ? u"VB" : u"VS", static_cast<int>(number));
  return path;
}

VerbosityScheme* scheme_of_section(DWORD index, WORD section) {
  if (reader_settings == nullptr || index >= SCHEMES_PER_OUTPUT || !is_output_section(section))
    return nullptr;
  return section == SECTION_VERBOSITY ? &reader_settings->speech_schemes[index]
                                      : &reader_settings->braille_schemes[index];
}

// ---- Writing ----

namespace {

void write_state(void* file, StateVerb* state) {
  WriteSection(file, SECTION_STATE_VERB);
  WriteSetData(file, state_verb_lines, 4, &state->len);
  for (DWORD item = 0; item < state->len && state->items != nullptr; ++item) {
    WriteSection(file, SECTION_VAL_VERB);
    WriteSetData(file, val_verb_lines, 5, &state->items[item]);
    WriteSectionEnd(file);
  }
  WriteSectionEnd(file);
}

void write_scheme(void* file, const VerbosityScheme* scheme, WORD section, DWORD flags) {
  WriteToFile(file, MAGIC, sizeof MAGIC);
  WriteSection(file, section);
  WriteData(file, verbosity_lines[0].id, 4, &flags);
  if (scheme->name != nullptr) WriteString(file, verbosity_lines[1].id, scheme->name);
  for (const AreaVerbosity& entry : scheme->entries) {
    WriteSection(file, SECTION_AREA_VERBOSITY);
    WriteSetData(file, area_verbosity_lines, 11, &entry);
    for (StateVerb* state = entry.first_state(); state != nullptr; state = state->next_state())
      write_state(file, state);
    WriteSectionEnd(file);
  }
  WriteSectionEnd(file);
}

}  // namespace

void WriteVerbosityFile(DWORD index, WORD section) {
  setup_verbosity_fields();
  VerbosityScheme* scheme = scheme_of_section(index, section);
  if (scheme == nullptr) return;
  if (scheme->kind != 0 && scheme->name == nullptr) return;  // an empty user slot
  if (!(scheme->flags & SCHEME_CHANGED)) return;
  if (!settings_folders.settings_given || settings_folders.settings == nullptr) return;
  WCHAR* path = verbosity_file_path(settings_folders.settings, index, section, reader_language());
  void* file = path != nullptr ? FastOpenFileWrite(path, 0) : FAST_FILE_INVALID;
  DeleteString(&path);
  if (file == FAST_FILE_INVALID) return;
  DWORD flags = (scheme->flags & WRITTEN_FLAGS_KEPT) | SCHEME_FROM_USER_FOLDER;
  write_scheme(file, scheme, section, flags);
  // Only a file in place clears the changed bit; a short write leaves it for the next save.
  if (FastCloseFileWrite(file)) scheme->flags = flags;
}

// ---- Reading ----

namespace {

constexpr int KEPT_SECTION_IDS = 10;

struct SchemeFileReader {
  void* file;
  WORD wanted;  // 50 or 51
  int depth;
  WORD open_sections[KEPT_SECTION_IDS];
  VerbosityScheme* scheme;  // set inside the wanted output section
  int entry_index;          // of the last entry section, -1 before the first
  AreaVerbosity* entry;     // set inside an entry section
  StateVerb* state;         // set inside a state section
  StateVerb* template_state;
  DWORD declared_len;       // the state's len as the file gives it
  int item_index;           // of the last item section, -1 before the first
  ValVerb* item;            // set inside an item section
};

WORD innermost(const SchemeFileReader& reader) {
  return reader.depth > 0 ? reader.open_sections[reader.depth - 1] : 0;
}

bool open_entry(SchemeFileReader& reader) {
  if (reader.scheme == nullptr || innermost(reader) != reader.wanted) return false;
  if (reader.entry_index + 1 >= VERBOSITY_ENTRIES) return false;
  reader.entry = &reader.scheme->entries[++reader.entry_index];
  return true;
}

bool open_state(SchemeFileReader& reader) {
  if (reader.entry == nullptr || innermost(reader) != SECTION_AREA_VERBOSITY) return false;
  StateVerb* state = new StateVerb(reader.entry);
  if (state == nullptr) return false;
  state->state = 255;
  reader.state = state;
  reader.template_state = nullptr;
  reader.declared_len = 0;
  reader.item_index = -1;
  return true;
}

// The first item section makes the state's items; the following ones select the next item.
bool open_item(SchemeFileReader& reader) {
  StateVerb* state = reader.state;
  if (state == nullptr || innermost(reader) != SECTION_STATE_VERB) return false;
  if (reader.item_index < 0 && reader.declared_len > 0 && reader.declared_len <= MAX_STATE_ITEMS)
    state->make_items(reader.declared_len);
  if (static_cast<DWORD>(++reader.item_index) >= state->len || state->items == nullptr)
    return false;
  reader.item = &state->items[reader.item_index];
  const StateVerb* model = reader.template_state;
  if (model != nullptr && static_cast<DWORD>(reader.item_index) < model->len &&
      model->items != nullptr)
    copy_val_verb(reader.item, &model->items[reader.item_index]);
  return true;
}

bool open_section(SchemeFileReader& reader, WORD id) {
  if (reader.depth >= KEPT_SECTION_IDS) return false;
  switch (id) {
    case SECTION_VERBOSITY:
    case SECTION_BRAILLE_VERBOSITY:
      if (reader.depth != 0 || id != reader.wanted) return false;
      reader.entry_index = -1;
      return true;
    case SECTION_AREA_VERBOSITY: return open_entry(reader);
    case SECTION_STATE_VERB: return open_state(reader);
    case SECTION_VAL_VERB: return open_item(reader);
    default: return false;
  }
}

void enter_section(SchemeFileReader& reader, WORD id, VerbosityScheme* scheme) {
  if (!open_section(reader, id)) {
    ReadSkipSection(reader.file);
    return;
  }
  if (id == reader.wanted) reader.scheme = scheme;
  reader.open_sections[reader.depth++] = id;
}

// The state is complete: the earlier state of its code gives way to it, and it takes what the
// defaults know of its code; a code the defaults do not know is dropped.
void close_state(SchemeFileReader& reader) {
  StateVerb* state = reader.state;
  reader.state = nullptr;
  reader.item = nullptr;
  delete reader.template_state;
  reader.template_state = nullptr;
  if (state != nullptr && !merge_state_with_default(state)) delete state;
}

void leave_section(SchemeFileReader& reader) {
  if (reader.depth <= 0) return;
  switch (reader.open_sections[--reader.depth]) {
    case SECTION_VAL_VERB: reader.item = nullptr; break;
    case SECTION_STATE_VERB: close_state(reader); break;
    case SECTION_AREA_VERBOSITY: reader.entry = nullptr; break;
    default:
      if (reader.scheme != nullptr) reader.scheme->flags &= ~SCHEME_FILE_FLAGS;
      reader.scheme = nullptr;
      break;
  }
}

// An older user text in the private-use form, stored as markup.
void read_old_user_text(void* file, WCHAR** user) {
  WCHAR* stored = nullptr;
  if (ReadData(file, &stored, field_wide_string, 0) && stored != nullptr) {
    WCHAR* markup = qvlpro_ExpandPromptW(stored);
    if (markup != nullptr) SetString(user, markup);
    qvlpro_DeleteStringW(markup);
  }
  DeleteString(&stored);
}

bool read_entry_field(SchemeFileReader& reader, WORD id) {
  AreaVerbosity* entry = reader.entry;
  if (id == FIELD_OLD_ENTRY_USER) {
    read_old_user_text(reader.file, &entry->user);
    return true;
  }
  // The entry's index is its place in the scheme, whatever the file says.
  DWORD index = entry->index;
  int taken = ReadSetData(reader.file, id, area_verbosity_lines, 11, entry);
  entry->index = index;
  return taken != 0;
}

// The earlier state of the same code becomes the template of the new one.
void take_template(SchemeFileReader& reader) {
  StateVerb* state = reader.state;
  StateVerb* earlier = find_state_verb(reader.entry, state->state);
  if (earlier == nullptr || earlier == state) return;
  reader.template_state = earlier;
  reader.declared_len = earlier->len;
  state->order = earlier->order;
  state->flags = earlier->flags;
}

bool read_state_field(SchemeFileReader& reader, WORD id) {
  StateVerb* state = reader.state;
  StateFields fields = {reader.declared_len, state->state, state->order, state->flags};
  if (!ReadSetData(reader.file, id, state_verb_lines, 4, &fields)) return false;
  // Once the items are made their count stays.
  if (id == FIELD_STATE_LEN && reader.item_index < 0) reader.declared_len = fields.len;
  state->state = fields.state;
  state->order = fields.order;
  state->flags = fields.flags;
  if (id == FIELD_STATE_CODE) take_template(reader);
  return true;
}

bool read_item_field(SchemeFileReader& reader, WORD id) {
  if (id == FIELD_OLD_ITEM_USER) {
    read_old_user_text(reader.file, &reader.item->user);
    return true;
  }
  return ReadSetData(reader.file, id, val_verb_lines, 5, reader.item) != 0;
}

void read_field(SchemeFileReader& reader, WORD id) {
  bool taken = false;
  switch (innermost(reader)) {
    case SECTION_VERBOSITY:
    case SECTION_BRAILLE_VERBOSITY:
      if (reader.scheme != nullptr)
        taken = ReadSetData(reader.file, id, verbosity_lines, 2, &reader.scheme->flags) != 0;
      break;
    case SECTION_AREA_VERBOSITY: taken = read_entry_field(reader, id); break;
    case SECTION_STATE_VERB: taken = read_state_field(reader, id); break;
    case SECTION_VAL_VERB: taken = read_item_field(reader, id); break;
    default: break;
  }
  if (!taken) ReadSkipData(reader.file);
}

// A read past the end (or one after it) gives id 0: the error flag is asked only then, which
// ends the loop before that 0 closes a section.
void read_items(SchemeFileReader& reader, VerbosityScheme* scheme) {
  for (;;) {
    WORD id = ReadSection(reader.file);
    if (id == 0) {
      if (fileerror(reader.file)) break;
      leave_section(reader);
      if (reader.depth < 1) break;
    } else if (id < first_field_id) {
      enter_section(reader, id, scheme);
    } else {
      read_field(reader, id);
    }
  }
  // A file that ends inside sections closes them, so that no state stays half made.
  while (reader.depth > 0) leave_section(reader);
}

}  // namespace

int ReadVerbosityFile(const WCHAR* path, VerbosityScheme* scheme, WORD section) {
  setup_verbosity_fields();
  void* file = FastOpenFileRead(path);
  if (file == FAST_FILE_INVALID) return 0;
  char magic[sizeof MAGIC];
  if (!ReadFromFile(file, magic, sizeof magic) || memcmp(magic, MAGIC, sizeof MAGIC) != 0) {
    FastCloseFile(file);
    return 0;
  }
  SchemeFileReader reader = {};
  reader.file = file;
  reader.wanted = section;
  reader.entry_index = -1;
  reader.item_index = -1;
  read_items(reader, scheme);
  FastCloseFile(file);
  return 1;
}

// ---- Loading and saving every scheme ----

namespace {

WORD section_of_output(int output) {
  return output ? SECTION_BRAILLE_VERBOSITY : SECTION_VERBOSITY;
}

// Emptied, with the entries of the defaults and the kind's flags.
void empty_scheme(VerbosityScheme* scheme, int output) {
  free_scheme(scheme);
  init_scheme_entries(scheme->entries, output);
  scheme->flags = scheme->kind == 0 ? SCHEME_SYSTEM : 0;
}

// The scheme files that one search of a folder found ("*.V*"). Opening a file that is not
// there costs a search of its folder, and most of the 208 schemes have no file in the
// settings folder: loading them all asks the listing before it opens a file.
class SchemeFileListing {
 public:
  explicit SchemeFileListing(const WCHAR* folder) : folder_(folder) { search(); }
  ~SchemeFileListing() { delete[] names_; }
  SchemeFileListing(const SchemeFileListing&) = delete;
  SchemeFileListing& operator=(const SchemeFileListing&) = delete;

  // True when the search of `folder` was complete and found no scheme file at all.
  bool holds_none(const WCHAR* folder) const {
    return complete_ && folder != nullptr && folder == folder_ && count_ == 0;
  }
  // False only when the search of `folder` was complete and found no file of the path's name.
  bool may_hold(const WCHAR* folder, const WCHAR* path) const {
    if (!complete_ || folder == nullptr || folder != folder_) return true;
    const WCHAR* slash = wcsrchr(path, u'\\');
    const WCHAR* name = slash != nullptr ? slash + 1 : path;
    for (int i = 0; i < count_; ++i)
      if (_wcsicmp(names_[i], name) == 0) return true;
    return false;
  }

 private:
  // Room for a scheme file's name ("USR00044.VS001") and its terminator.
  static constexpr int NAME_ROOM = 16;

  void search() {
    if (folder_ == nullptr || wcslen(folder_) + 6 > MAX_PATH) return;
    WCHAR pattern[MAX_PATH];
    _snwprintf(pattern, MAX_PATH, u"%s\\*.V*", folder_);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) {
      // No match, or no such folder: no scheme file can open there.
      DWORD error = GetLastError();
      complete_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ||
                  error == ERROR_PATH_NOT_FOUND;
      return;
    }
    bool kept = keep(found.cFileName);
    while (kept && FindNextFileW(find, &found)) kept = keep(found.cFileName);
    complete_ = kept && GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
  }

  // False when memory ran out (the listing is then incomplete).
  bool keep(const WCHAR* name) {
    if (wcslen(name) >= NAME_ROOM) return true;  // never a scheme file's name
    if (count_ == capacity_) {
      int capacity = capacity_ == 0 ? 16 : capacity_ * 2;
      auto* names = new (std::nothrow) WCHAR[capacity][NAME_ROOM];
      if (names == nullptr) return false;
      if (count_ > 0) memcpy(names, names_, sizeof names_[0] * count_);
      delete[] names_;
      names_ = names;
      capacity_ = capacity;
    }
    wcscpy(names_[count_++], name);
    return true;
  }

  const WCHAR* folder_;
  bool complete_ = false;
  WCHAR (*names_)[NAME_ROOM] = nullptr;
  int count_ = 0;
  int capacity_ = 0;
};

// The scheme's file in the folder read into it; a listing of the folder (or null) spares the
// open of a file it does not hold.
bool read_from_folder(const WCHAR* folder, DWORD index, int output, DWORD language,
                      VerbosityScheme* scheme, const SchemeFileListing* listing) {
  if (folder == nullptr || (listing != nullptr && listing->holds_none(folder))) return false;
  WORD section = section_of_output(output);
  WCHAR* path = verbosity_file_path(folder, index, section, language);
  bool read = path != nullptr && (listing == nullptr || listing->may_hold(folder, path)) &&
              ReadVerbosityFile(path, scheme, section);
  DeleteString(&path);
  return read;
}

// The defaults folder's file of a system scheme, then the settings folder's on top.
bool read_scheme_files(VerbosityScheme* scheme, DWORD index, int output, DWORD language,
                       const SchemeFileListing* listing) {
  bool from_defaults =
      scheme->kind == 0 &&
      read_from_folder(settings_folders.defaults, index, output, language, scheme, listing);
  if (from_defaults) scheme->flags |= SCHEME_FROM_DEFAULTS_FOLDER;
  bool from_settings =
      read_from_folder(settings_folders.settings, index, output, language, scheme, listing);
  if (from_settings) {
    if (from_defaults) scheme->flags |= SCHEME_FROM_DEFAULTS_FOLDER;
    scheme->flags |= SCHEME_FROM_USER_FOLDER;
  }
  return from_defaults || from_settings;
}

int load_listed_scheme(DWORD index, int output, DWORD language, const SchemeFileListing* listing) {
  setup_verbosity_fields();
  VerbosityScheme* scheme = scheme_of_section(index, section_of_output(output));
  if (scheme == nullptr) return 0;
  empty_scheme(scheme, output);
  bool read = read_scheme_files(scheme, index, output, language, listing);
  // No file was read, so nothing changed the emptied scheme: a user scheme stays an empty slot.
  if (!read && scheme->kind != 0) return 0;
  if (!read && language != FALLBACK_LANGUAGE)
    read = read_scheme_files(scheme, index, output, FALLBACK_LANGUAGE, listing);
  merge_scheme_defaults(scheme);
  // A system scheme that no file gave is written at the next save.
  if (!read) scheme->flags |= SCHEME_CHANGED;
  return read ? 1 : 0;
}

}  // namespace

int load_scheme(DWORD index, int output, DWORD language) {
  return load_listed_scheme(index, output, language, nullptr);
}

void load_verbosity_schemes() {
  DWORD language = reader_language();
  SchemeFileListing settings_files(settings_folders.settings);
  for (int output = 0; output < 2; ++output)
    for (DWORD index = 0; index < SCHEMES_PER_OUTPUT; ++index)
      load_listed_scheme(index, output, language, &settings_files);
}

void save_verbosity_schemes() {
  if (saving_closed) return;
  for (WORD section : {SECTION_VERBOSITY, SECTION_BRAILLE_VERBOSITY})
    for (DWORD index = 0; index < SCHEMES_PER_OUTPUT; ++index) WriteVerbosityFile(index, section);
}
