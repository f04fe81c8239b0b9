// Reading a settings file: the sections open entries of the settings object and close them,
// the fields fill what is open (ucp_read_fields.cpp). A file that ends inside sections closes
// the innermost one and stops; what was read stays, but a half-read synthesiser entry goes.
#include <string.h>

#include <new>

#include "heap_strings.h"
#include "settings_file_ids.h"
#include "settings_dump.h"
#include "settings_files.h"
#include "settings_schema.h"
#include "ucp_reader.h"

namespace {

using namespace sayro;

constexpr DWORD PARAM_EMPTY_ENTRY = 32;

void delete_list(List2** head) {
  while (*head != nullptr) delete *head;
}

void clear_action_table(Action** table) {
  for (DWORD id = 0; id < ACTION_IDS; ++id) table[id] = nullptr;
}

// A menu item whose tree never reached the settings object.
void drop_unattached_menu_items(UcpReader& reader) {
  SimpleGuiItem* item = reader.menu_item;
  while (item != nullptr && item->parent_item() != nullptr) item = item->parent_item();
  if (item != nullptr && item != reader_settings->settings_menu_root) delete item;
}

// The entries that the fields go to; none of them stays open across a main section, whose
// opening deletes what they may point into.
void forget_open_entries(UcpReader& reader) {
  drop_unattached_menu_items(reader);
  delete reader.binding;
  reader.binding = nullptr;
  reader.synth_user = nullptr;
  reader.synth_system = nullptr;
  reader.braille_user = nullptr;
  reader.braille_system = nullptr;
  reader.voice = nullptr;
  reader.adjust = nullptr;
  reader.action = nullptr;
  reader.operation = nullptr;
  reader.scheme = nullptr;
  reader.menu_item = nullptr;
  reader.in_user_actions = false;
}

void delete_user_actions(ReaderSettings* settings) {
  delete_list(&settings->user_actions_head);
  clear_action_table(settings->user_action_table);
}

void open_main_section(UcpReader& reader, WORD id) {
  forget_open_entries(reader);
  ReaderSettings* settings = reader_settings;
  reader.settings = settings;
  settings->file_version = 0;
  reader.code = UCP_BROKEN;
  if (id == SECTION_SYSTEM_UCP) {
    delete_list(&settings->default_actions_head);
    clear_action_table(settings->default_action_table);
    delete_list(&settings->braille_systems_head);
    delete_list(&settings->synth_systems_head);
    // The settings object's own current entries never point at deleted ones.
    settings->current_synth_system = settings->default_synth_system;
  } else if (id == SECTION_UCP) {
    delete_list(&settings->braille_users_head);
    delete_list(&settings->synth_users_head);
    delete_list(&settings->filter_bindings_head);
    delete_user_actions(settings);
    settings->current_synth_user = settings->default_synth_user;
    settings->current_braille_user = nullptr;
  } else {
    delete settings->settings_menu_root;
    settings->settings_menu_root = nullptr;
  }
}

// A new entry appended to one of the settings object's lists.
template <class Entry>
Entry* append_entry(List2** head, List2** tail) {
  return new (std::nothrow) Entry(head, tail);
}

bool open_action(UcpReader& reader) {
  ReaderSettings* settings = reader.settings;
  List2** head = reader.in_user_actions ? &settings->user_actions_head
                                        : &settings->default_actions_head;
  List2** tail = reader.in_user_actions ? &settings->user_actions_tail
                                        : &settings->default_actions_tail;
  reader.action = append_entry<Action>(head, tail);
  reader.operation = nullptr;
  return reader.action != nullptr;
}

bool open_operation(UcpReader& reader) {
  if (reader.action == nullptr) return false;
  // The pool's operator new gives null when it is out of blocks.
  Action* action = reader.action;
  reader.operation = new Operation(&action->operations_head, &action->operations_tail);
  if (reader.operation == nullptr) return false;
  reader.operation->marker.type = TYPE_NOT_READ;
  return true;
}

bool open_voice(UcpReader& reader) {
  SynthUserSettings* entry = reader.synth_user;
  if (entry == nullptr) return false;
  reader.voice = append_entry<SynthVoice>(&entry->voices_head, &entry->voices_tail);
  if (reader.voice == nullptr) return false;
  // A file without the voice's language gives it the language in force.
  reader.voice->lang = reader.settings->global.system_language;
  reader.voice_block_bytes = 0;
  return true;
}

bool open_adjust(UcpReader& reader) {
  SynthUserSettings* entry = reader.synth_user;
  if (entry == nullptr) return false;
  reader.adjust = append_entry<LangAdjust>(&entry->adjusts_head, &entry->adjusts_tail);
  reader.adjust_block_bytes = 0;
  return reader.adjust != nullptr;
}

bool open_colour_scheme(UcpReader& reader) {
  if (reader.schemes_read >= COLOUR_SCHEMES) return false;
  reader.scheme = &reader.settings->colour_schemes[reader.schemes_read];
  return true;
}

bool open_binding(UcpReader& reader) {
  delete reader.binding;
  reader.binding = new (std::nothrow) DetectFilterCPItem(nullptr, nullptr);
  return reader.binding != nullptr;
}

bool open_menu_item(UcpReader& reader) {
  SimpleGuiItem* item = new (std::nothrow) SimpleGuiItem(nullptr, nullptr, reader.menu_item);
  if (item == nullptr) return false;
  reader.menu_item = item;
  return true;
}

// Opens a section inside a main section; false when it has no place here.
bool open_inner_section(UcpReader& reader, WORD id) {
  ReaderSettings* settings = reader.settings;
  switch (id) {
    case SECTION_SYNTH_UCP:
      reader.synth_user =
          append_entry<SynthUserSettings>(&settings->synth_users_head, &settings->synth_users_tail);
      reader.voicelangs_block_bytes = 0;
      return reader.synth_user != nullptr;
    case SECTION_BRAILLE_UCP:
      reader.braille_user = append_entry<BrailleUserSettings>(&settings->braille_users_head,
                                                              &settings->braille_users_tail);
      return reader.braille_user != nullptr;
    case SECTION_BRAILLE_SCP:
      reader.braille_system = append_entry<BrailleSystemSettings>(
          &settings->braille_systems_head, &settings->braille_systems_tail);
      return reader.braille_system != nullptr;
    case SECTION_SYNTH_SCP:
      reader.synth_system = append_entry<SynthSystemSettings>(&settings->synth_systems_head,
                                                              &settings->synth_systems_tail);
      return reader.synth_system != nullptr;
    case SECTION_VOICE: return open_voice(reader);
    case SECTION_LANG_ADJUST: return open_adjust(reader);
    case SECTION_ACTION: return open_action(reader);
    case SECTION_OPERATION: return open_operation(reader);
    case SECTION_USER_ACTIONS:
      reader.action = nullptr;
      reader.operation = nullptr;
      delete_user_actions(settings);
      reader.in_user_actions = true;
      return true;
    case SECTION_COLOUR_SCHEME: return open_colour_scheme(reader);
    case SECTION_DETECTFILTERCP: return open_binding(reader);
    case SECTION_SIMPLEGUI: return open_menu_item(reader);
    default: return false;
  }
}

bool open_section(UcpReader& reader, WORD id) {
  if (id == SECTION_SYSTEM_UCP || id == SECTION_UCP || id == SECTION_MENU_UCP) {
    if (reader_settings == nullptr) return false;
    open_main_section(reader, id);
    return true;
  }
  return reader.settings != nullptr && open_inner_section(reader, id);
}

void dump_section(WORD id) {
  if (dump == nullptr) return;
  const WCHAR* name = id < section_names_len ? section_names[id] : u"Unknown";
  WCHAR line[200];
  _snwprintf(line, 199, u"%04d %s\r\n", id, name);
  line[199] = 0;
  dump_line(u"%s", line);
}

void enter_section(UcpReader& reader, WORD id) {
  if (id == SECTION_OLD_UCP &&
      (reader.expected == SECTION_SYSTEM_UCP || reader.expected == SECTION_UCP))
    id = reader.expected;
  if (reader.depth < KEPT_SECTIONS) reader.open_sections[reader.depth] = id;
  dump_section(id);
  dumpindent = ++reader.depth;
  if (open_section(reader, id)) return;
  dump_line(u"**ERROR** Section Skipped!\r\n");
  ReadSkipSection(reader.file);
  dumpindent = --reader.depth;
}

void close_operation(UcpReader& reader) {
  Operation* operation = reader.operation;
  reader.operation = nullptr;
  if (operation == nullptr) return;
  // Say-function 32 and its twin are the empty entries of their tables: no step at all.
  DWORD kind = operation->op.id;
  if ((kind == 1 || kind == 2) && operation->op.param == PARAM_EMPTY_ENTRY) {
    delete operation;
    return;
  }
  upgrade_operation(operation, reader.settings->file_version);
}

void close_action(UcpReader& reader) {
  if (reader.action != nullptr) upgrade_action(reader.action);
  reader.action = nullptr;
  reader.operation = nullptr;
}

void upgrade_system_records(ReaderSettings* settings) {
  for (List2* item = settings->braille_systems_head; item != nullptr; item = item->next)
    upgrade_braille_system_settings(&static_cast<BrailleSystemSettings*>(item)->record);
  upgrade_default_actions(settings);
}

// The table drops actions of repeated or too large ids; an action still open (its section
// too deep to be closed) may be one of them, so none stays open.
void rebuild_action_table(UcpReader& reader, Action** table, List2* head) {
  reader.action = nullptr;
  reader.operation = nullptr;
  SetupActionPointers(table, static_cast<Action*>(head));
}

void finish_main_section(UcpReader& reader) {
  reader.settings->file_version = SETTINGS_FILE_VERSION;
  reader.code = UCP_READ;
  reader.settings = nullptr;
}

// A zero delimiter byte is none the reader can show: the built-in one stands.
void default_zero_delimiters(GlobalSettings& global) {
  BYTE* bytes = &global.delim_show;
  const BYTE* defaults = &global_settings_defaults.delim_show;
  for (int index = 0; index < 7; ++index)
    if (bytes[index] == 0) bytes[index] = defaults[index];
}

// The first binding in the file wins.
void close_binding(UcpReader& reader) {
  DetectFilterCPItem* binding = reader.binding;
  reader.binding = nullptr;
  if (binding == nullptr) return;
  ReaderSettings* settings = reader.settings;
  const DETECTFILTER_BINDING& record = binding->record;
  if (find_detect_filter_binding(settings, &record.map_file_guid, record.filter_index,
                                 record.action_id) != &detectfiltercp_defaults) {
    delete binding;
    return;
  }
  binding->add_to_tail(&settings->filter_bindings_head, &settings->filter_bindings_tail);
}

void close_menu_item(UcpReader& reader) {
  SimpleGuiItem* item = reader.menu_item;
  if (item == nullptr) return;
  reader.menu_item = item->parent_item();
  if (reader.menu_item != nullptr) return;
  ReaderSettings* settings = reader.settings;
  if (settings->settings_menu_root != item) delete settings->settings_menu_root;
  settings->settings_menu_root = item;
}

void close_kept_section(UcpReader& reader, WORD id) {
  ReaderSettings* settings = reader.settings;
  if (settings == nullptr) return;
  switch (id) {
    case SECTION_SYNTH_UCP: reader.synth_user = nullptr; break;
    case SECTION_BRAILLE_UCP: reader.braille_user = nullptr; break;
    case SECTION_VOICE: reader.voice = nullptr; break;
    case SECTION_LANG_ADJUST: reader.adjust = nullptr; break;
    case SECTION_BRAILLE_SCP: reader.braille_system = nullptr; break;
    case SECTION_SYNTH_SCP: reader.synth_system = nullptr; break;
    case SECTION_OPERATION: close_operation(reader); break;
    case SECTION_ACTION: close_action(reader); break;
    case SECTION_USER_ACTIONS:
      reader.in_user_actions = false;
      rebuild_action_table(reader, settings->user_action_table, settings->user_actions_head);
      break;
    case SECTION_SYSTEM_UCP:
      // Old ids are mended before the table is built, which drops ids past its end.
      upgrade_system_records(settings);
      rebuild_action_table(reader, settings->default_action_table,
                           settings->default_actions_head);
      finish_main_section(reader);
      break;
    case SECTION_UCP:
      default_zero_delimiters(settings->global);
      upgrade_system_records(settings);
      finish_main_section(reader);
      break;
    case SECTION_COLOUR_SCHEME: ++reader.schemes_read; break;
    case SECTION_DETECTFILTERCP: close_binding(reader); break;
    case SECTION_SIMPLEGUI: close_menu_item(reader); break;
    case SECTION_MENU_UCP: finish_main_section(reader); break;
    default: break;
  }
}

void leave_section(UcpReader& reader) {
  if (reader.depth <= 0) {
    reader.depth = 0;
    return;
  }
  dumpindent = --reader.depth;
  if (reader.depth < KEPT_SECTIONS) close_kept_section(reader, reader.open_sections[reader.depth]);
}

// A file that ended inside its main section: the synthesiser entries being read go.
void drop_unfinished_entries(UcpReader& reader) {
  ReaderSettings* settings = reader.settings;
  if (settings != nullptr) {
    if (settings->current_synth_user == reader.synth_user)
      settings->current_synth_user = settings->default_synth_user;
    if (settings->current_synth_system == reader.synth_system)
      settings->current_synth_system = settings->default_synth_system;
    delete reader.synth_user;
    delete reader.synth_system;
  }
  forget_open_entries(reader);
}

int read_items(void* file, WORD expected) {
  char magic[4];
  if (!ReadFromFile(file, magic, sizeof magic) || memcmp(magic, "UCP!", 4) != 0)
    return UCP_BAD_MAGIC;
  UcpReader reader = {};
  reader.file = file;
  reader.expected = expected;
  reader.code = UCP_NO_MAIN_SECTION;
  while (!fileerror(file)) {
    WORD id = ReadSection(file);
    if (id == 0) {
      leave_section(reader);
      if (reader.depth < 1) break;
    } else if (id < first_field_id) {
      enter_section(reader, id);
    } else {
      read_ucp_field(reader, id);
    }
  }
  drop_unfinished_entries(reader);
  return reader.code;
}

// Folder\name with its last extension replaced by ".txt".
WCHAR* dump_path_of(const WCHAR* path) {
  WCHAR* dump_path = nullptr;
  NewString(&dump_path, static_cast<int>(wcslen(path) + 4));
  if (dump_path == nullptr) return nullptr;
  wcscpy(dump_path, path);
  WCHAR* dot = wcsrchr(dump_path, u'.');
  WCHAR* backslash = wcsrchr(dump_path, u'\\');
  if (dot == nullptr || (backslash != nullptr && dot < backslash))
    dot = dump_path + wcslen(dump_path);
  wcscpy(dot, u".txt");
  return dump_path;
}

void open_dump(const WCHAR* path, const WCHAR* file_name) {
  if (!settings_folders.maintenance) return;
  WCHAR* dump_path = dump_path_of(path);
  void* handle = dump_path != nullptr ? FastOpenFileWrite(dump_path, 1) : FAST_FILE_INVALID;
  DeleteString(&dump_path);
  if (handle == FAST_FILE_INVALID) return;
  dump = handle;
  dumpindent = 0;
  dump_line(u"File: %s\r\n", file_name);
}

// The platform maps no file of 0 bytes; such a file exists but holds no main section.
bool is_empty_file(const WCHAR* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD size = GetFileSize(file, nullptr);
  CloseHandle(file);
  return size == 0;
}

void close_dump() {
  if (dump == nullptr) return;
  FastCloseFileWrite(dump);
  dump = nullptr;
  dumpindent = 0;
}

}  // namespace

WCHAR* settings_file_path(const WCHAR* folder, const WCHAR* file_name) {
  WCHAR* path = nullptr;
  NewString(&path, static_cast<int>(wcslen(folder) + 1 + wcslen(file_name)));
  if (path == nullptr) return nullptr;
  wcscpy(path, folder);
  wcscat(path, u"\\");
  wcscat(path, file_name);
  return path;
}

int read_ucp_file(const WCHAR* file_name, const WCHAR* folder, WORD expected_section) {
  setup_settings_tables();
  WCHAR* path = settings_file_path(folder, file_name);
  if (path == nullptr) return UCP_CANNOT_OPEN;
  open_dump(path, file_name);
  void* file = FastOpenFileRead(path);
  int code = UCP_CANNOT_OPEN;
  if (file != FAST_FILE_INVALID) {
    code = read_items(file, expected_section);
    FastCloseFile(file);
  } else if (is_empty_file(path)) {
    code = UCP_NO_MAIN_SECTION;
  }
  close_dump();
  DeleteString(&path);
  return code;
}
