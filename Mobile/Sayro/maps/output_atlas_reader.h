// The state of one read of an application map file, shared by the section, field and
// correction steps.
#pragma once

#include <windows.h>

#include "output_atlas.h"

class AtlasLog;
class AtlasRule;

constexpr int KEPT_MAP_SECTIONS = 10;

enum OUTPUT_MAP_SECTION : WORD {
  SECTION_OUTPUTATLAS_V501 = 1,
  SECTION_OUTPUTMAP = 3,
  SECTION_OLDATLASRULE = 5,
  SECTION_MAPRULE = 7,
  SECTION_HOOKAREA = 8,
  SECTION_ATLASLOG = 19,
  SECTION_ATLASRULE = 20,
  SECTION_OUTPUTATLAS = 42,
};

struct AtlReader {
  void* file;
  const WCHAR* file_name;
  DWORD kinds;
  int from_defaults;
  Output_Atlas* existing;
  DWORD compatibility;
  bool abandoned;
  Output_Atlas* map;
  Output_Map* record;
  AtlasRule* rule;
  MapRule* window_rule;
  HookArea* hook_area;
  AtlasLog* log_entry;
  int depth;
  WORD open_sections[KEPT_MAP_SECTIONS];
  DWORD old_mag_flags;  // field 1119
  bool old_mag_flags_seen;
  DWORD old_vf_flags;  // field 1905
  bool old_vf_flags_seen;
};

// One field whose id was just read: stored where it belongs, or skipped.
void read_map_field(AtlReader& reader, WORD id);
// The map is deleted and the read ends without a map.
void abandon_map(AtlReader& reader);

// The corrections when a section closes.
void correct_record(AtlReader& reader, Output_Map* record);
void correct_old_atlas_rule(AtlReader& reader, AtlasRule* rule);
void correct_map(AtlReader& reader);
// An `xfactor` below 2 (its top bit ignored) becomes 2; with bit 5 of the record's mag flags
// `yfactor` follows `xfactor`.
void correct_factors(OutputSettings& set);
// A new identifier whose first word is not 0; zero when none can be made.
void new_output_atlas_guid(GUID* guid);
