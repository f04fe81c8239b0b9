// The focus rules' searches over their candidate lists: the builders that make candidates from
// the areas and the off-screen model, the claiming that hands each candidate to the innermost
// area that holds it, the create steps that turn claimed candidates into foci and regions,
// training rules from candidates, and the colour test with its patterns.
#pragma once

#include <windows.h>

#include "focus.h"
#include "list3.h"
#include "mstring.h"

class Area;
class DetectFilter;
class FocusRule;
class Situation;
class crsr_rgn;
class OSMBeamFocus;
struct DETECTION_STAGES;
struct SHAPE_PASSES;
struct SHAPEHANDLE;

// Colour patterns of colour_compare (first argument).
constexpr DWORD COLOUR_ANY = 0x82FFFFFF;
constexpr DWORD COLOUR_ANY_PLAIN = 0x83000000;
constexpr DWORD COLOUR_ANY_CLASS_82 = 0x82FF0000;
constexpr DWORD COLOUR_SYSTEM = 0x87000000;        // + the system colour's index
constexpr DWORD COLOUR_SYSTEM_INDEXED = 0xC7000000; // the same with the platform's index flag
constexpr DWORD COLOUR_MIXED = 0x82000000;          // joined outline lines of two colours
constexpr DWORD COLOUR_NONE = 0xFE000000;

// 1 when the colour matches the pattern (see the constants above; any other value must be
// equal).
int colour_compare(unsigned long pattern, unsigned long colour);
// Appends a colour to the list; nothing changes when memory is out.
void add_colourrule(COLOUR_RULE* rule, unsigned long colour);
// True when one of the list's colours, from the last, matches the colour as a pattern.
bool in_colourrule(const COLOUR_RULE* rule, unsigned long colour);

// One candidate list and the area that claimed from it most recently.
struct CANDIDATE_LIST {
  LIST3* list;
  Area** last_area;
};

// Height and width of the location's box within the limits (a maximum of 0: none).
bool within_size_limits(const location* where, WORD min_height, WORD max_height,
                        WORD min_width, WORD max_width);
// The raster-operation test of the outline, inverted and bar rules: rop_type 0x80 any
// inverting operation, another non-zero value the operation's class, 0 the exact operation
// and `colour_ok`.
bool rop_passes(BYTE rop_type, BYTE rule_rop, DWORD candidate_rop, bool colour_ok);
// Each edge of a within 2 pixels of the same edge of b.
bool nearly_equal(const RECT* a, const RECT* b);

// Create steps shared by the families (the item focus is a template in focus_claiming.h).
// True when the type of the area allows the kind of focus (bit 0 items, bit 1 bars).
bool area_allows_foci(const Area* area, DWORD kind_bit);
// A region of the candidate's location and area in the situation's region list.
void add_focus_region(const location* where, Area* area, Situation* situation);
// A highlight bar made from a region's location: confidence 50, made from a region.
void add_bar_from_region(const location* where, Area* area, Situation* situation);
// The inverted family's caret check: true when a shown focus meets the rectangle (no region
// then); starts the caret timer when the caret has moved within the same line.
bool region_meets_shown_focus(const RECT* rect, Situation* situation);

// Builders of the candidate lists.
void build_status_candidates(Situation* situation);
void destroy_status_candidates(Situation* situation);
// bits: 1 collect the DSTINVERT rectangles, 2 the PATINVERT rectangles.
void build_xor_candidates(Situation* situation, DWORD bits);
void build_bar_candidates(Situation* situation);
void reset_focus_candidates(Situation* situation);
// mode 1: the rule and every later rule of its filter; 0: the rule alone.
void build_colour_candidates(FocusRule* rule, location* where, int mode, Situation* situation);
void destroy_colour_candidates(SHAPEHANDLE* handle);
// For each caret region of the bar: deleted with `destroy` (the links cleared), else its
// claimed bit := claim.
void release_caret_regions(OSMBeamFocus* bar, int claim, int destroy);
// A bar the focus merge removes: its regions unclaimed, and destroyed (with the candidate's
// references to them) in a detected situation.
void release_removed_bar(Focus* bar, Situation* situation);

// Training: rules from the candidates of the method inside the location (or defaults without
// a situation) appended to the filter unless it holds an equal rule. The first argument is
// not used.
void new_areastatus(void* unused, unsigned long method, DetectFilter* filter, location* where,
                    Situation* situation);
void new_osmcontour(void* unused, unsigned long method, DetectFilter* filter, location* where,
                    Situation* situation);
void new_osminvert(void* unused, unsigned long method, DetectFilter* filter, location* where,
                   Situation* situation);
void new_osmfloat(void* unused, unsigned long method, DetectFilter* filter, location* where,
                  Situation* situation);
void new_osmbeam(void* unused, unsigned long method, DetectFilter* filter, location* where,
                 Situation* situation);
void new_osmcolour(void* unused, unsigned long method, DetectFilter* filter, location* where,
                   Situation* situation);

// Installs the candidate operations into the focus search and the colour-list test into the
// attributed texts.
void install_focus_candidates();
// The builders that the shape detector runs when it opens a situation.
void fill_focus_shape_passes(SHAPE_PASSES* passes);
// The colour test and the filters' colour lists for the pipeline's queries, and the
// area-status candidates' destruction.
void fill_focus_rule_stages(DETECTION_STAGES* stages);
