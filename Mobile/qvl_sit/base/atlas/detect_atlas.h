// Maps: what the system knows of how to treat an application. `Atlas` is the base that the
// reader's output maps share; a `Detect_Atlas` holds, per area type, the detection filters,
// the map's own actions, context names and its settings record (`DAC`).
#pragma once

#include <windows.h>

#include "action.h"
#include "area_types.h"
#include "detect_filter.h"
#include "label_info.h"
#include "list2.h"
#include "list3.h"

class AtlasRule;
class AtlasLog;
class WinDetRule;
class ShapeDetRule;
class GraphicDetRule;
class SitDetRule;
class DetRule;
class WININFO;
class SHAPEINFO;
class Area;

// Map flags.
enum ATLAS_FLAG : DWORD {
  ATLAS_DEFAULT = 1,
  ATLAS_CHANGED = 2,
  ATLAS_DETECTION = 4,
  ATLAS_OUTPUT = 8,
  ATLAS_OLD_CHANGED = 16,
  ATLAS_GRAPHIC = 32,
  ATLAS_UNTRAINED = 64,
  ATLAS_WRITTEN_TO_MAKER = 128,
};

constexpr int ATLAS_FILE_NAME_LENGTH = 260;

class Atlas : public List2 {
 public:
  Atlas();
  // Construction, then assign(other).
  explicit Atlas(const Atlas* other);
  // Frees the texts, deletes the rules and the log, clears the linked map's link.
  ~Atlas() override;
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Time changed = now (UTC), flag 2; the linked map too.
  void set_changed();

  // The operations each kind of map gives (detection maps, the reader's output maps).
  virtual void SetFilename() = 0;    // chooses the file name
  virtual Atlas* copy() = 0;          // the same content, in no list; null when memory is out
  virtual void add() = 0;             // into its list
  virtual void update() = 0;          // after a change: re-links base maps
  virtual void Overwrite(Atlas* other) = 0;
  virtual int Save(void* file) = 0;   // writes the map's section

  // 1 when the map has a defaults-folder twin and changed since it was derived from it.
  int changed_since_default() const;
  // Takes the other's file name, defaults mark and time, edit log, texts, application rules
  // (copies) and time changed; flags = the other's with 2 added (file_version stays).
  void assign(const Atlas* other);

  Atlas* next_atlas() const { return static_cast<Atlas*>(next); }
  AtlasRule* first_atlas_rule() const;
  AtlasLog* first_log() const;
  AtlasLog* last_log() const;
  // Empty the rule list (without marking anything changed) and the edit log.
  void delete_rules();
  void delete_log();

  WCHAR* name = nullptr;
  WCHAR file_name[ATLAS_FILE_NAME_LENGTH] = {};
  DWORD in_defaults = 0;
  WCHAR* version_text = nullptr;
  DWORD file_version = 1;
  char* app_notes = nullptr;
  char* tech_notes = nullptr;
  List2* rules_head = nullptr;  // AtlasRule
  List2* rules_tail = nullptr;
  List2* log_head = nullptr;  // AtlasLog
  List2* log_tail = nullptr;
  Atlas* linked_map = nullptr;
  Atlas* next_candidate = nullptr;
  DWORD flags = ATLAS_CHANGED;
  FILETIME time_changed = {};
  FILETIME time_of_default = {};
};

constexpr int LABEL_SCAN_RECORDS = LABEL_KINDS * LABEL_RULES_PER_KIND;
constexpr int VGROUP_SCAN_WORDS = 22;
constexpr int VGROUP_SCAN_BUTTON = 6;

// The map's settings record.
struct DAC {
  BYTE detect_old_menubar;
  BYTE DOS_cursor;
  BYTE padding1[2];
  DWORD flags;
  WORD min_height, max_height, min_width, max_width, sheet;
  BYTE padding2[2];
  label_info label_scan[LABEL_SCAN_RECORDS];  // four rules per label kind
  DWORD vgroup_scan[VGROUP_SCAN_WORDS];
  DWORD base_flags;
  DWORD graphic_language;
  TYPE_FILTER all_types;
  GUID guid;
  GUID base_guid;
  DWORD java_event_off_filter;
};
static_assert(sizeof(DAC) == 2880);

// The defaults of the settings record.
extern const DAC DAC_defaults;

constexpr int CONTEXT_NAMES = 32;

class Detect_Atlas : public Atlas {
 public:
  // The settings defaults with the set of every known type; empty lists; no base.
  Detect_Atlas();
  // Under detect_lock when listed: deletes rules, actions and filters, clears the base
  // pointer of every map of its list that has this map as base, and leaves the list.
  ~Detect_Atlas() override;

  // Maps in memory: naming, copying, listing, linking.
  // A new identity (new_map_guid), then a cleaned file name from the map's name, numbered
  // from 02 while a file of that name exists in the settings folder or another map in memory
  // has it (graphic maps are never numbered).
  void SetFilename() override;
  // A new map, in no list, through Overwrite; flags this map's with 2 added.
  Atlas* copy() override;
  // Under detect_lock and process_lock: to the end of its list (by flags), then base linking.
  void add() override;
  // Under process_lock: base linking.
  void update() override;
  // Takes over the other detection map's whole content (under detect_lock when listed).
  void Overwrite(Atlas* other) override;
  // Writes the map's section.
  int Save(void* file) override;
  // A new GUID (never 0 in its first part) unless the map is graphic or untrained.
  void new_map_guid();
  // The list that the map belongs in by its flags.
  List2** list_head_address() const;
  List2** list_tail_address() const;
  Detect_Atlas* next_detect_atlas() const { return static_cast<Detect_Atlas*>(next); }

  // The first filter of the type, or null.
  DetectFilter* FirstType(AREA_TYPE type) const;
  // The type's default filter, made ("Default Filter") when the map has none; null for a
  // type outside 0..59 or when memory is out.
  DetectFilter* get_default_filter(AREA_TYPE type);
  // The first filter equal to `filter`.
  DetectFilter* find_DetectFilter(const DetectFilter* filter) const;
  // Clears the default cache entries that point at the filter.
  void forget_default_filter(const DetectFilter* filter);

  DetectFilter* first_filter() const { return static_cast<DetectFilter*>(filters.first); }
  Action* first_action() const { return static_cast<Action*>(actions_head); }

  // ---- The rule part (detect_atlas_rules.cpp) ----
  // The first rule of the family's list that the family's comparison finds equal to `rule`;
  // null when none.
  WinDetRule* find_WinDetRule(const WinDetRule* rule);
  ShapeDetRule* find_ShapeDetRule(const ShapeDetRule* rule);
  GraphicDetRule* find_GraphicDetRule(const GraphicDetRule* rule);
  SitDetRule* find_SitDetRule(const SitDetRule* rule);
  // Over this map and then its base maps, the first situation rule that accepts the area.
  SitDetRule* find_SitDetRule(Area* area);
  // The equal rule already in the map (`added` null), else a copy of `rule` appended to the
  // map's list (`added` = the copy, also returned; null when memory is out).
  WinDetRule* add_WinDetRule(const WinDetRule* rule, WinDetRule** added);
  ShapeDetRule* add_ShapeDetRule(const ShapeDetRule* rule, ShapeDetRule** added);
  GraphicDetRule* add_GraphicDetRule(const GraphicDetRule* rule, GraphicDetRule** added);
  SitDetRule* add_SitDetRule(const SitDetRule* rule, SitDetRule** added);
  // A new rule of the kind (0 window; 2 shape, or graphic with flags 1 when `graphic`; 4
  // situation) that belongs to the map but is in none of its lists, with one target on a
  // default filter of the map; null for another kind or when memory is out.
  DetRule* new_empty_rule(DWORD kind, int graphic);
  // The head of the list of the kind (the same codes); null for another kind.
  LIST3* get_rule_head(DWORD kind, int graphic);
  // Over this map and its base chain: each map's first matching rule goes into the record's
  // per-map entry at the map's depth, and the first found into the record's rule.
  void match_WinDetRule(WININFO* window);
  void match_ShapeDetRule(SHAPEINFO* shape);
  void match_GraphicDetRule(SHAPEINFO* shape);
  // ---- end of the rule part ----

  WCHAR* base_map_name = nullptr;
  WCHAR* script_path = nullptr;
  Detect_Atlas* base_map = nullptr;
  DWORD depth = 0;
  WCHAR* context_names[CONTEXT_NAMES] = {};
  DAC settings;
  void* table_scratch = nullptr;
  DWORD next_filter_index = 0;
  LIST3 filters = {nullptr, nullptr};
  DetectFilter* default_filters[NUM_TYPES] = {};
  WinDetRule* win_rules_head = nullptr;
  WinDetRule* win_rules_tail = nullptr;
  ShapeDetRule* shape_rules_head = nullptr;
  ShapeDetRule* shape_rules_tail = nullptr;
  GraphicDetRule* graphic_rules_head = nullptr;
  GraphicDetRule* graphic_rules_tail = nullptr;
  SitDetRule* sit_rules_head = nullptr;
  SitDetRule* sit_rules_tail = nullptr;
  List2* actions_head = nullptr;
  List2* actions_tail = nullptr;
  Action* action_table[ACTION_IDS] = {};
};
