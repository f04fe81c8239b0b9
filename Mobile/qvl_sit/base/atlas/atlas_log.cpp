// The edit log of a map and the profile-editor mode that keeps it.
#include <string.h>

#include "atlas_rule.h"
#include "detect_atlas.h"
#include "heap_strings.h"

PROFILE_EDITOR profile_editor = {};

namespace {

WCHAR* ATLAS_LOG_RECORD::* const log_texts[] = {
    &ATLAS_LOG_RECORD::name, &ATLAS_LOG_RECORD::filename, &ATLAS_LOG_RECORD::user,
    &ATLAS_LOG_RECORD::company, &ATLAS_LOG_RECORD::ver,
};

// Texts equal, an absent one counting as empty.
bool same_text(const WCHAR* a, const WCHAR* b) {
  return wcscmp(a != nullptr ? a : u"", b != nullptr ? b : u"") == 0;
}

void copy_name(WCHAR* field, const WCHAR* text) {
  field[0] = 0;
  if (text != nullptr) wcsncpy(field, text, PROFILE_EDITOR_NAME_LENGTH - 1);
  field[PROFILE_EDITOR_NAME_LENGTH - 1] = 0;
}

bool entry_matches_editor(const ATLAS_LOG_RECORD& entry, const Atlas* map) {
  return same_text(entry.name, map->name) && same_text(entry.user, profile_editor.user) &&
         same_text(entry.company, profile_editor.company) && same_text(entry.ver, map->version_text) &&
         entry.build == ATLAS_LOG_BUILD;
}

void drop_all_but_last(Atlas* map) {
  while (map->first_log() != map->last_log()) delete map->first_log();
}

AtlasLog* new_entry(Atlas* map, const SYSTEMTIME& now) {
  AtlasLog* entry = new (std::nothrow) AtlasLog(&map->log_head, &map->log_tail);
  if (entry == nullptr) return nullptr;
  ATLAS_LOG_RECORD& record = entry->record;
  NewString_CopyNULL(&record.name, map->name);
  NewString(&record.filename, map->file_name);
  NewString(&record.user, profile_editor.user);
  NewString(&record.company, profile_editor.company);
  NewString_CopyNULL(&record.ver, map->version_text);
  record.first = now;
  record.build = ATLAS_LOG_BUILD;
  return entry;
}

}  // namespace

AtlasLog::AtlasLog(List2** head, List2** tail) : List2(head, tail) {}

AtlasLog::~AtlasLog() {
  for (WCHAR* ATLAS_LOG_RECORD::*text : log_texts) DeleteString(&(record.*text));
}

AtlasLog* AtlasLog::copy(List2** head, List2** tail) const {
  AtlasLog* entry = new (std::nothrow) AtlasLog(head, tail);
  if (entry == nullptr) return nullptr;
  entry->record = record;
  for (WCHAR* ATLAS_LOG_RECORD::*text : log_texts) {
    entry->record.*text = nullptr;
    NewString(&(entry->record.*text), record.*text);
  }
  return entry;
}

void AtlasLog::Save(void* file) const {
  WriteSection(file, ATLASLOG_SECTION);
  WriteSetData(file, atlas_log_lines, ATLAS_LOG_LINE_COUNT, &record);
  WriteSectionEnd(file);
}

void update_atlas_log(Atlas* map, int force) {
  if (map == nullptr || (map->flags & ATLAS_DETECTION) == 0 || !profile_editor.active) return;
  SYSTEMTIME now;
  GetSystemTime(&now);
  AtlasLog* last = map->last_log();
  bool new_needed = true;
  if (last != nullptr && !same_text(last->record.filename, map->file_name))
    drop_all_but_last(map);
  else if (last != nullptr && entry_matches_editor(last->record, map))
    new_needed = false;
  if (new_needed && new_entry(map, now) == nullptr) return;
  if ((new_needed || force) && map->last_log() != nullptr) map->last_log()->record.last = now;
}

void end_profile_editor_mode() { profile_editor = {}; }

extern "C" int qvl_sit_dll_prof_startup(const WCHAR* user, const WCHAR* company,
                                        PROFILE_DESCRIPTION describe_operation,
                                        PROFILE_DESCRIPTION describe_focus_rule,
                                        PROFILE_DESCRIPTION describe_action) {
  copy_name(profile_editor.user, user);
  copy_name(profile_editor.company, company);
  profile_editor.describe_operation = describe_operation;
  profile_editor.describe_focus_rule = describe_focus_rule;
  profile_editor.describe_action = describe_action;
  profile_editor.active = 1;
  return 0;
}
