// Application maps: how the reader speaks, shows and magnifies in one application. A map
// (`Output_Atlas`) holds records (`Output_Map`), each with a full `OutputSettings` and the
// window patterns (`MapRule`) for which it applies; the first record is the default record.
// The loaded maps form `output_atlas_head`; the map of the application in front and the record
// of the focused window are current.
#pragma once

#include <windows.h>

#include "detect_atlas.h"
#include "list2.h"
#include "settings_records.h"

class Applic;
class AtlasRule;

// Record flags.
constexpr DWORD OUTPUT_MAP_DEFAULT = 1;

// A window pattern of a record: class name and title in the syntax of MatchPattern.
class MapRule : public List2 {
 public:
  // All zero, appended to the list.
  MapRule(List2** head, List2** tail);
  // The two patterns copied; attributes and mask start at zero.
  MapRule(const MapRule* other, List2** head, List2** tail);
  ~MapRule() override;
  MapRule(const MapRule&) = delete;
  MapRule& operator=(const MapRule&) = delete;

  // Both patterns match; a missing text counts as "", a missing pattern as "*".
  int match(const WCHAR* class_name, const WCHAR* title) const;
  // Both patterns are equal texts.
  int equals(const MapRule* other) const;
  MapRule* next_rule() const { return static_cast<MapRule*>(next); }

  MAPRULE_RECORD record = {};
};

// A magnifier hook area of a record.
class HookArea : public List2 {
 public:
  // The built-in values, appended to the list.
  HookArea(List2** head, List2** tail);
  // The record copied, with a copy of the other's name.
  HookArea(const HookArea* other, List2** head, List2** tail);
  ~HookArea() override;
  HookArea(const HookArea&) = delete;
  HookArea& operator=(const HookArea&) = delete;

  // The other's record, with a copy of its name.
  void copy(const HookArea* other);
  // Records equal apart from the name pointer, and the names equal texts.
  int equals(const HookArea* other) const;
  HookArea* next_hook_area() const { return static_cast<HookArea*>(next); }

  HOOKAREA_RECORD record;
};

// A record of a map: its settings, the windows it applies to and its hook areas.
class Output_Map : public List2 {
 public:
  // Built-in settings, appended to the record list; the default record when the list was
  // empty.
  Output_Map(List2** head, List2** tail);
  // Flags, name, rules, hook areas and settings copied from the other, appended to the list.
  Output_Map(const Output_Map* other, List2** head, List2** tail);
  // Also clears its twin's link to it.
  ~Output_Map() override;
  Output_Map(const Output_Map&) = delete;
  Output_Map& operator=(const Output_Map&) = delete;

  void set_name(const WCHAR* text);
  // Deletes the own hook areas, then appends a copy of each of the other's in order.
  void copy_hook_areas(const Output_Map* other);
  // Settings byte for byte, names, rules and hook areas (pairwise, equal counts) equal.
  int equals(const Output_Map* other) const;
  int has_hook_areas() const { return hooks_head != nullptr; }

  MapRule* first_rule() const { return static_cast<MapRule*>(rules_head); }
  HookArea* first_hook_area() const { return static_cast<HookArea*>(hooks_head); }
  Output_Map* next_record() const { return static_cast<Output_Map*>(next); }

  OutputSettings set;
  List2* rules_head = nullptr;  // MapRule
  List2* rules_tail = nullptr;
  MapRule* matched_rule = nullptr;
  List2* hooks_head = nullptr;  // HookArea
  List2* hooks_tail = nullptr;
  WCHAR* name = nullptr;
  DWORD flags = 0;
  Output_Map* twin = nullptr;  // the record of the other settings object's copy of the map
};

class Output_Atlas : public Atlas {
 public:
  // No records, identifier zero, an output map (flag 8), changed.
  Output_Atlas();
  // A copy of everything of the other (base members, records, identifier), in no list; its
  // first record is current.
  explicit Output_Atlas(const Output_Atlas* other);
  // Deletes the records, then the base.
  ~Output_Atlas() override;

  // The file name and identity of the map; the file's section (output_atlas_file.cpp).
  void SetFilename() override;
  int Save(void* file) override;
  // The copy constructor's map; null when memory is out.
  Atlas* copy() override;
  // Appends the map to output_atlas_head under process_lock.
  void add() override;
  // Nothing to re-link for an application map.
  void update() override;
  // Takes the other output map's records, base members (file name too) and identifier; the
  // first record becomes current.
  void Overwrite(Atlas* other) override;

  // A new text: the name, a space, the version text ("Default Application V1").
  WCHAR* display_name() const;
  // 1 when a twin exists and equals this map: identifiers, records and base members.
  int equals_twin() const;
  int equals(const Output_Atlas* other) const;

  Output_Map* first_record() const { return static_cast<Output_Map*>(records_head); }
  Output_Atlas* next_output_atlas() const { return static_cast<Output_Atlas*>(next); }
  void delete_records();

  GUID guid = {};
  Output_Map* current = nullptr;
  List2* records_head = nullptr;  // Output_Map, in file order
  List2* records_tail = nullptr;

 private:
  void copy_records_of(const Output_Atlas* other);
};

// The loaded maps in load order.
extern List2* output_atlas_head;
extern List2* output_atlas_tail;
inline Output_Atlas* first_output_atlas() { return static_cast<Output_Atlas*>(output_atlas_head); }

// Set when the current map was replaced; cleared once the next record selection acted on it.
extern int map_changed_mark;
// 1 while the current map's replacement waits for a record selection to act on it: the focus
// stages then select a record even for the same window.
int current_map_replaced();

// What the map selection reaches of the reader core, the settings lifecycle and the magnifier.
// The program's wiring sets the settings' life's entries (fill_settings_lifecycle_links); until
// then, and while no settings are loaded, the window names are null, applying does nothing and
// the magnifier answers 0.
struct MAP_SELECTION_LINKS {
  // The class name and title of the current window, and the pair that the reader core
  // remembers for an application switch; null when unknown.
  const WCHAR* (*current_window_class)();
  const WCHAR* (*current_window_title)();
  const WCHAR* (*remembered_window_class)();
  const WCHAR* (*remembered_window_title)();
  // Applies the current record's settings to the running reader.
  void (*apply_settings)();
  // Asks the magnifier to update (bits 7: a full refresh, 0: none), or updates it at once.
  int (*request_magnifier_update)(DWORD bits);
  int (*magnifier_update)(DWORD bits);
};
void set_map_selection_links(const MAP_SELECTION_LINKS* links);  // a copy; null: the defaults
const MAP_SELECTION_LINKS& map_selection_links();  // the record in force

// Selection flags.
constexpr DWORD SELECT_REQUEST_MAGNIFIER = 1;  // the magnifier is only asked to update
constexpr DWORD SELECT_DEFAULT_RECORD = 2;     // the default record is wanted

// The output-map callback of situation detection: the map for the application (null when no
// map is loaded); `found`, when given, receives 1 when the chosen map has a next candidate.
Output_Atlas* get_output_atlas(Applic* application, int* found);
// The record of the map for a window: the last matching record with `remember` (each record
// keeping its last matching rule), else the first; without a match or a class name, the
// default record (or the first record). Null for a map without records.
Output_Map* find_output_map(Output_Atlas* map, const WCHAR* class_name, const WCHAR* title,
                            int remember);
// Makes the current map's record for a window current and applies it. Null names stand for
// the reader core's current window. The chosen record when nothing had to be applied, else
// the magnifier's answer; 0 without a current map.
LONG_PTR select_output_map(DWORD flags, const WCHAR* class_name, const WCHAR* title);
// Under process_lock: the current application's maps become current; with `reselect` the
// record for the remembered window is selected.
void switch_application_settings(int reselect);
// Deletes every loaded map.
void delete_output_atlases();
// A new default map ("Default Application", the built-in identity, one default record named
// by its prompt, current), marked changed and in no list; null when memory is out.
Output_Atlas* create_default_output_atlas();
// The first application rule of the map equal to `rule`, or null.
AtlasRule* find_equal_rule(Atlas* map, const AtlasRule* rule);

// The settings lookup's entries to the given settings' current map and record, and to the
// dialog copy's twin record; each reads the settings objects at call time.
struct CURRENT_MAP_LINKS;
void fill_output_map_links(CURRENT_MAP_LINKS* links);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE map_selection_links_table();
