// The loaded detection-kind maps in their three lists, the base chains that link them, and
// the choice of the map for an application.
#pragma once

#include <windows.h>

class Applic;
class Atlas;
class AtlasRule;
class Detect_Atlas;
class List2;
class Output_Atlas;

// Detection maps, graphic maps (flag 32), the map of untrained graphics (flag 64).
extern List2* detect_atlas_head;
extern List2* detect_atlas_tail;
extern List2* gfx_atlas_head;
extern List2* gfx_atlas_tail;
extern List2* untrained_gfx_head;
extern List2* untrained_gfx_tail;
// The greatest depth of any map's base chain so far; it never shrinks.
extern DWORD greatest_atlas_depth;
DWORD longest_map_chain();

Detect_Atlas* first_detect_atlas();
Detect_Atlas* first_gfx_atlas();
Detect_Atlas* first_untrained_gfx_atlas();

// Links the map to its base (by base GUID, else by base map name) and the maps of its list
// that name it as their base; a link that would close a cycle is refused. Sets every map's
// depth in the list.
void link_base_maps(Detect_Atlas* map);
// 1 when `b` is in `a`'s base chain.
int base_circle(const Detect_Atlas* a, const Detect_Atlas* b);

// Deletes every map of the three lists; returns 1.
int delete_atlas_list();
// Deletes, in every map of the list, each rule that matches the application by identity.
void remove_from_all(const Applic* application, Atlas* first);
// For each rule of the map, the application it identifies is removed from the list's maps.
void remove_from_all(Atlas* map, Atlas* first);

// The map of the list for the application (the third argument is not used); null for an
// empty list. The result's next candidate leads to the other maps that matched.
Atlas* get_atlas(Atlas* first, Applic* application, DWORD unused);
// The detection map of an application; null when no detection maps are loaded.
Detect_Atlas* get_detect_atlas(Applic* application);

// The reader's output map of an application (its found flag: other output maps matched
// too). Null: none; the choice then gives no output map and leaves the flag 0.
typedef Output_Atlas* (*OUTPUT_ATLAS_CALLBACK)(Applic* application, int* found);
void set_output_atlas_callback(OUTPUT_ATLAS_CALLBACK callback);
// The map choice the applications use: the detection map, the reader's output map, the
// identity match of a rule.
Detect_Atlas* choose_detect_atlas(Applic* application);
Output_Atlas* choose_output_atlas(Applic* application, int* found);
int rule_matches_application(AtlasRule* rule, Applic* application);
