// Writing the controls and the system file. Both go through the tagged format's temporary
// file, which replaces the old file only once the new one is complete.
#include <string.h>

#include "heap_strings.h"
#include "settings_file_ids.h"
#include "settings_files.h"
#include "settings_schema.h"

// Filled by the reader's start from the library's folders and its maintenance switch.
SETTINGS_FOLDERS settings_folders = {nullptr, nullptr, 0, 0, 0};
int controls_changed = 0;
int saving_closed = 0;
int old_map_fields_seen = 0;

namespace {

using namespace sayro;

bool is_named(const BYTE* identifier, const char* name) {
  return strncmp(reinterpret_cast<const char*>(identifier), name, 16) == 0;
}

// A block of `count` entries of `size` bytes; a missing block is written empty.
void write_block(void* file, WORD id, DWORD count, DWORD size, const void* block) {
  WriteDataBlock(file, id, block != nullptr ? static_cast<int>(count * size) : 0, block);
}

// Opens a new file with its magic and main section; null when it cannot be created.
void* open_settings_file(const WCHAR* folder, const WCHAR* file_name, WORD main_section,
                         const ReaderSettings* settings, bool clear_read_only) {
  WCHAR* path = settings_file_path(folder, file_name);
  if (path == nullptr) return nullptr;
  if (clear_read_only) {
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  void* file = FastOpenFileWrite(path, 0);
  DeleteString(&path);
  if (file == FAST_FILE_INVALID) return nullptr;
  WriteToFile(file, "UCP!", 4);
  WriteSection(file, main_section);
  WriteData(file, FIELD_FILE_VERSION, 4, &settings->file_version);
  return file;
}

void write_voice(void* file, const SynthVoice* voice) {
  WriteSection(file, SECTION_VOICE);
  WriteString(file, FIELD_VOICE_NAME, voice->name);
  write_block(file, FIELD_VOICE_VALUES, voice->len, 4, voice->vblock);
  WriteData(file, FIELD_VOICE_INDEX, 4, &voice->index);
  WriteData(file, FIELD_VOICE_LEN, 4, &voice->len);
  WriteData(file, FIELD_VOICE_LANG, 4, &voice->lang);
  WriteData(file, FIELD_VOICE_FLAGS, 4, &voice->flags);
  WriteSectionEnd(file);
}

void write_lang_adjust(void* file, const LangAdjust* adjust) {
  WriteSection(file, SECTION_LANG_ADJUST);
  WriteData(file, FIELD_ADJUST_KEY, 4, &adjust->key);
  WriteData(file, FIELD_NUM_LANG_ADJUST, 4, &adjust->num_lang_adjust);
  write_block(file, FIELD_LANG_ADJUST, adjust->num_lang_adjust, 8, adjust->lang_adjust);
  WriteSectionEnd(file);
}

void write_synth_user(void* file, const SynthUserSettings* entry) {
  WriteSection(file, SECTION_SYNTH_UCP);
  WriteSetData(file, synth_ucp_lines, 5, &entry->record);
  if (entry->num_voicelangs != 0) {
    WriteData(file, FIELD_NUM_VOICELANGS, 4, &entry->num_voicelangs);
    write_block(file, FIELD_VOICELANGS, entry->num_voicelangs, 4, entry->voicelangs);
  }
  for (const List2* item = entry->voices_head; item != nullptr; item = item->next)
    write_voice(file, static_cast<const SynthVoice*>(item));
  for (const List2* item = entry->adjusts_head; item != nullptr; item = item->next)
    write_lang_adjust(file, static_cast<const LangAdjust*>(item));
  WriteSectionEnd(file);
}

void write_record_section(void* file, WORD section, const ATLAS_LINE* lines, int rows,
                          const void* record) {
  WriteSection(file, section);
  WriteSetData(file, lines, rows, record);
  WriteSectionEnd(file);
}

// One section per device entry of a list, holding its record; the "no device" entries are
// left out.
template <class Entry>
void write_device_entries(void* file, WORD section, const List2* head, const ATLAS_LINE* lines,
                          int rows, const char* no_device) {
  for (const List2* item = head; item != nullptr; item = item->next) {
    const Entry* entry = static_cast<const Entry*>(item);
    if (!is_named(entry->record.identifier, no_device))
      write_record_section(file, section, lines, rows, &entry->record);
  }
}

void write_actions(void* file, List2* head) {
  for (List2* item = head; item != nullptr; item = item->next)
    static_cast<Action*>(item)->Save(file);
}

// The scheme fields are stored in their coded form; in memory they come back decoded.
void write_global_settings(void* file, ReaderSettings* settings) {
  GlobalSettings& global = settings->global;
  WORD speech = global.verbosity_scheme;
  WORD braille = global.braille_verbosity_scheme;
  scheme_fields_to_stored(&speech, &braille);
  global.verbosity_scheme = speech;
  global.braille_verbosity_scheme = braille;
  WriteSetData(file, global_settings_lines, GLOBAL_SETTINGS_ROWS, &global);
  scheme_fields_from_stored(&speech, &braille);
  global.verbosity_scheme = speech;
  global.braille_verbosity_scheme = braille;
}

void write_controls_contents(void* file, ReaderSettings* settings) {
  write_global_settings(file, settings);
  WriteSetData(file, current_device_lines, 2, &settings->CurrentSynth);
  for (const List2* item = settings->filter_bindings_head; item != nullptr; item = item->next)
    write_record_section(file, SECTION_DETECTFILTERCP, detectfiltercp_lines, 5,
                         &static_cast<const DetectFilterCPItem*>(item)->record);
  for (const List2* item = settings->synth_users_head; item != nullptr; item = item->next)
    write_synth_user(file, static_cast<const SynthUserSettings*>(item));
  write_device_entries<BrailleUserSettings>(file, SECTION_BRAILLE_UCP, settings->braille_users_head,
                                            braille_ucp_lines, 2, "NOBRAILLE");
  WriteSection(file, SECTION_USER_ACTIONS);
  write_actions(file, settings->user_actions_head);
  WriteSectionEnd(file);
}

void write_system_contents(void* file, ReaderSettings* settings) {
  WriteSetData(file, label_dom_lines, LABEL_DOM_ROWS, settings->label_scan);
  write_actions(file, settings->default_actions_head);
  write_device_entries<BrailleSystemSettings>(file, SECTION_BRAILLE_SCP,
                                              settings->braille_systems_head,
                                              braille_scp_lines, 9, "NOBRAILLE");
  write_device_entries<SynthSystemSettings>(file, SECTION_SYNTH_SCP, settings->synth_systems_head,
                                            synth_scp_lines, 4, "NOSPEECH");
  for (const ColourScheme& scheme : settings->colour_schemes)
    write_record_section(file, SECTION_COLOUR_SCHEME, colour_scheme_lines, 15, &scheme);
}

// Closes the main section and the file; true when the new file replaced the old one.
bool finish_settings_file(void* file) {
  WriteSectionEnd(file);
  return FastCloseFileWrite(file) == 1;
}

}  // namespace

void write_controls_ucp(ReaderSettings* settings) {
  if (!settings_folders.settings_given || settings_folders.settings == nullptr ||
      !controls_changed || saving_closed) {
    controls_changed = 0;
    return;
  }
  setup_settings_tables();
  void* file =
      open_settings_file(settings_folders.settings, u"controls.ucp", SECTION_UCP, settings, false);
  if (file == nullptr) return;
  write_controls_contents(file, settings);
  if (finish_settings_file(file)) controls_changed = 0;
}

void write_system_ucp(const WCHAR* file_name, ReaderSettings* settings) {
  if (settings_folders.defaults == nullptr) return;
  setup_settings_tables();
  void* file =
      open_settings_file(settings_folders.defaults, file_name, SECTION_SYSTEM_UCP, settings, true);
  if (file == nullptr) return;
  write_system_contents(file, settings);
  finish_settings_file(file);
}

void save_system_ucp(ReaderSettings* settings) {
  if (settings_folders.defaults_given && !saving_closed) write_system_ucp(u"system.ucp", settings);
}
