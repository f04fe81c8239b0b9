// Application rules bind a map to applications: a rule holds an application's identity and a
// flag word saying which parts must match, exactly or by pattern. The edit log records who
// saved a map and when; the library keeps it only for the profile editor.
#pragma once

#include <windows.h>

#include "atlas_rule_fields.h"
#include "list2.h"

class Applic;
class Atlas;

class AtlasRule : public List2 {
 public:
  // Empty, appended to the map's rules (null map: in no list).
  explicit AtlasRule(Atlas* map);
  // The same, then copy(application).
  AtlasRule(const Applic* application, Atlas* map);
  // Marks the map changed, frees the texts, leaves the list.
  ~AtlasRule() override;
  AtlasRule(const AtlasRule&) = delete;
  AtlasRule& operator=(const AtlasRule&) = delete;

  // Takes the application's identity (flags 31, or 0x80000000 for the library's own
  // application in an output map); the map is marked changed.
  void copy(const Applic* application);
  // A new rule in `map` with this rule's content; null when memory is out.
  AtlasRule* copy(Atlas* target_map) const;
  // Record and rule path from the other (texts copied, absent ones stay absent); the map is
  // marked changed.
  void Overwrite(const AtlasRule* other);
  // Section 20: the record, the rule path, the end mark.
  void Save(void* file) const;
  // 1 when paths and rule paths (ignoring case), the eight texts, flags, versions, language
  // and console are equal.
  int compare(const AtlasRule* other) const;
  // The identity match; a rule with flags 0 learns the identity of the module it names.
  int match(const Applic* application);
  // The file name, or the full module path when another rule of the map has the same name.
  const char* atlas_rule_display_path() const;

  AtlasRule* next_rule() const { return static_cast<AtlasRule*>(next); }

  ATLAS_RULE_RECORD record = {};
  char* rule_path = nullptr;  // lower-case module path the rule was made from
  Atlas* map = nullptr;

 private:
  void free_texts();
};

// The detailed match: every part the flags name must match.
int atlas_rule_test(const AtlasRule* rule, const Applic* application);

class AtlasLog : public List2 {
 public:
  // Empty, appended to the log.
  AtlasLog(List2** head, List2** tail);
  ~AtlasLog() override;
  AtlasLog(const AtlasLog&) = delete;
  AtlasLog& operator=(const AtlasLog&) = delete;

  // A copy appended to another log (absent texts become empty); null when memory is out.
  AtlasLog* copy(List2** head, List2** tail) const;
  // Section 19: the record, the end mark.
  void Save(void* file) const;

  AtlasLog* next_entry() const { return static_cast<AtlasLog*>(next); }

  ATLAS_LOG_RECORD record = {};
};

// Records a save in the map's edit log: only for detection-kind maps in profile-editor mode.
// A new entry when the log is empty or its last entry's identity differs (a changed file
// name drops every entry but the last first); the last entry's `last` time moves when an
// entry was made or `force` is set.
void update_atlas_log(Atlas* map, int force);

// The profile editor's descriptions of operations, focus rules and actions.
typedef const WCHAR* (*PROFILE_DESCRIPTION)(const void* object);

constexpr int PROFILE_EDITOR_NAME_LENGTH = 41;

struct PROFILE_EDITOR {
  int active;
  WCHAR user[PROFILE_EDITOR_NAME_LENGTH];
  WCHAR company[PROFILE_EDITOR_NAME_LENGTH];
  PROFILE_DESCRIPTION describe_operation;
  PROFILE_DESCRIPTION describe_focus_rule;
  PROFILE_DESCRIPTION describe_action;
};

// The profile-editor mode; `active` 0 outside it.
extern PROFILE_EDITOR profile_editor;
// Leaves the mode (the library's close-down and the tests).
void end_profile_editor_mode();

// The profile editor's entry: profile-editor mode with the editing user and company (cut to
// 40 characters) and its description callbacks; returns 0.
extern "C" int qvl_sit_dll_prof_startup(const WCHAR* user, const WCHAR* company,
                                        PROFILE_DESCRIPTION describe_operation,
                                        PROFILE_DESCRIPTION describe_focus_rule,
                                        PROFILE_DESCRIPTION describe_action);
