// The focus classes of the six rule families, each made from its own class pool. A copy into
// a list carries the family's fields; an outline copy leaves its rectangle data and gaps
// behind, a colour copy its rectangle data.
#pragma once

#include "class_pools.h"
#include "focus.h"

class crsr_rgn;
struct SHAPEHANDLE;

// What every family's focus shares: the pool, its CompareType and Compare answering 1.
template <class Self, CLASS_POOL pool, DWORD compare_type>
class FamilyFocus : public Focus, public ClassPooled<Self, pool> {
 public:
  using ClassPooled<Self, pool>::operator new;
  using ClassPooled<Self, pool>::operator delete;
  DWORD CompareType() override { return compare_type; }
  int Compare(Focus*) override { return 1; }
  // The method, the focus inside the location when one is given, and the family's rule test.
  int match(FocusRule* rule, location* where) override;

 protected:
  FamilyFocus(unsigned long focus_method, LIST3* list) : Focus(focus_method, list) {}
  FamilyFocus(const Self* other, LIST3* list) : Focus(other, list) {}
};

class OSMContourFocus : public FamilyFocus<OSMContourFocus, POOL_OSMCONTOURFOCUS, 0> {
 public:
  OSMContourFocus(unsigned long focus_method, LIST3* list) : FamilyFocus(focus_method, list) {}
  OSMContourFocus(const OSMContourFocus* other, LIST3* list);
  ~OSMContourFocus() override;
  OSMContourFocus(const OSMContourFocus&) = delete;
  OSMContourFocus& operator=(const OSMContourFocus&) = delete;
  // The rule test (the rule is an outline rule): raster operation, colour, size.
  bool passes_rule(FocusRule* rule) const;

  DWORD colour = 0;  // 0x82000000 when joined lines had different colours
  DWORD rop = 0;
  DWORD thickness = 0;
  MY_RGNDATA* outline = nullptr;  // owned; null once consumed
  location gaps = {};             // small rectangles that close the outline
  void* source = nullptr;         // the model's blit
};

class OSMInvertFocus : public FamilyFocus<OSMInvertFocus, POOL_OSMINVERTFOCUS, 3> {
 public:
  OSMInvertFocus(unsigned long focus_method, LIST3* list) : FamilyFocus(focus_method, list) {}
  OSMInvertFocus(const OSMInvertFocus* other, LIST3* list);
  bool passes_rule(FocusRule* rule) const;

  DWORD colour = 0;
  DWORD rop = 0;
  void* source = nullptr;
};

class AREAStatusFocus : public FamilyFocus<AREAStatusFocus, POOL_AREASTATUSFOCUS, 4> {
 public:
  AREAStatusFocus(unsigned long focus_method, LIST3* list) : FamilyFocus(focus_method, list) {}
  AREAStatusFocus(const AREAStatusFocus* other, LIST3* list);
  bool passes_rule(FocusRule* rule) const;

  DWORD detector_bit = 0;  // 1 shifted by the detector of the candidate's area
};

#pragma pack(push, 1)
struct FLOATCOLOUR {
  DWORD topleft;
  DWORD bottomright;
  DWORD face;
  BYTE orientation;
};
#pragma pack(pop)
static_assert(sizeof(FLOATCOLOUR) == 13);

class OSMFloatFocus : public FamilyFocus<OSMFloatFocus, POOL_OSMFLOATFOCUS, 5> {
 public:
  OSMFloatFocus(unsigned long focus_method, LIST3* list) : FamilyFocus(focus_method, list) {}
  OSMFloatFocus(const OSMFloatFocus* other, LIST3* list);
  // A candidate of the shape handle at the rectangle with the block's colours.
  OSMFloatFocus(unsigned long focus_method, const RECT* where, const FLOATCOLOUR* block_colours,
                SHAPEHANDLE* handle);
  // Also fails when the focus equals the location within 2 pixels on every edge.
  int match(FocusRule* rule, location* where) override;
  bool passes_rule(FocusRule* rule) const;

  FLOATCOLOUR colours = {};
};

class OSMBeamFocus : public FamilyFocus<OSMBeamFocus, POOL_OSMBEAMFOCUS, 1> {
 public:
  OSMBeamFocus(unsigned long focus_method, LIST3* list) : FamilyFocus(focus_method, list) {}
  OSMBeamFocus(const OSMBeamFocus* other, LIST3* list);
  // Method 1 from the caret regions first to last (following their next links); the state's
  // shown bit from the first region.
  OSMBeamFocus(crsr_rgn* first, crsr_rgn* last, LIST3* list);
  // Method 10 from a rectangle (the system caret): shown, a caret bar, kind 2, no regions.
  OSMBeamFocus(const RECT* where, LIST3* list);
  bool passes_rule(FocusRule* rule) const;
  // Width of the first caret region, or of the location without regions.
  long bar_width() const;

  DWORD kind = 2;  // 1 stacked caret regions, 2 one region or one rectangle
  DWORD colour = 0;
  BYTE rop = 0;
  crsr_rgn* first_region = nullptr;
  crsr_rgn* last_region = nullptr;
};

class OSMColourFocus : public FamilyFocus<OSMColourFocus, POOL_OSMCOLOURFOCUS, 2> {
 public:
  OSMColourFocus(unsigned long focus_method, LIST3* list) : FamilyFocus(focus_method, list) {}
  OSMColourFocus(const OSMColourFocus* other, LIST3* list);
  // In no list: a copy of the location and rectangle data made from it.
  OSMColourFocus(unsigned long focus_method, const location* where, unsigned long fill_colour);
  // A candidate of the shape handle: the location is moved in (the source left empty).
  OSMColourFocus(unsigned long focus_method, location* where, unsigned long fill_colour,
                 SHAPEHANDLE* handle);
  // Copies of the focus part and the colour, with a duplicate of the rectangle data.
  OSMColourFocus(const OSMColourFocus& other);
  OSMColourFocus& operator=(const OSMColourFocus& other);
  ~OSMColourFocus() override;

  // The colour rule's test: method, colour and size.
  int in_loc_match(FocusRule* rule);
  bool passes_rule(FocusRule* rule) const;
  // Absorbs the other (same method and colour, touching rectangle data): true, the other
  // destroyed.
  bool combine(OSMColourFocus* other);
  // The create step of a colour candidate claimed by the rule.
  void add_focus(Situation* situation, FocusRule* rule);

  DWORD colour = 0;
  MY_RGNDATA* rectangles = nullptr;  // owned, may be null
};

static_assert(sizeof(Focus) == 72);
static_assert(sizeof(OSMContourFocus) == 112 && sizeof(OSMInvertFocus) == 84);
static_assert(sizeof(AREAStatusFocus) == 76 && sizeof(OSMBeamFocus) == 92);
static_assert(sizeof(OSMColourFocus) == 80 && sizeof(OSMFloatFocus) == 88);
