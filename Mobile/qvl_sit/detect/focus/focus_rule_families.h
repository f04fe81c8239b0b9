// The six focus-rule families' records: each rule is the status record followed by its
// family record, saved in its own section through the family's field table. Two rules
// compare equal only when they are of one family and both records are equal byte for byte.
#pragma once

#include <new>

#include "focus.h"
#include "focus_rule.h"

class AREAStatusFocus;
class OSMContourFocus;
class OSMInvertFocus;
class OSMFloatFocus;
class OSMBeamFocus;
class OSMColourFocus;

// The searches every family declares: claiming candidates and making foci, the locations of
// matching candidates, and the candidate at a point (stepping past `previous`).
#define FOCUS_RULE_SEARCHES                                                  \
  void get_foci_loc(location* out, location* in, Situation* situation) override; \
  void get_foci(Area* area, Situation* situation, location* where) override;    \
  Focus* find_focus(Situation* situation, POINT* point, Focus* previous) override;

#pragma pack(push, 1)
struct AREASTATUSRULE_RECORD {
  DWORD flags;  // bit 0: regions (method 6), else foci (method 7)
  DWORD detector;  // bit mask of the detectors whose areas pass
  WORD min_height;
  WORD max_height;
  WORD min_width;
  WORD max_width;
};
// The outline and the inverted rules share this layout.
struct OSMBLITRULE_RECORD {
  DWORD flags;  // inverted: bit 0 regions (method 4), else foci (method 5)
  DWORD colour;
  BYTE rop;
  BYTE rop_type;  // 0 exact, 0x80 any inverting raster operation, else the class
  WORD min_height;
  WORD max_height;
  WORD min_width;
  WORD max_width;
  WORD padding;
};
struct OSMFLOATRULE_RECORD {
  DWORD flags;  // bit 0: regions (method 8), else foci (method 9)
  DWORD colour_topleft;
  DWORD colour_bottomright;
  DWORD colour_face;
  BYTE rtl;  // 0 any orientation, else the orientation must be 2 - rtl
  BYTE padding[3];
  WORD min_height;
  WORD max_height;
  WORD min_width;
  WORD max_width;
};
// The bar rule's two records, written one after the other.
struct OSMBEAMRULE_RECORD {
  DWORD flags;  // bits 0-1 bar kind (0 any); bit 2 caret bars (method 10), else method 1
  DWORD colour;
  BYTE rop;
  BYTE rop_type;
  WORD min_height;
  WORD max_height;
  WORD min_width;
  WORD max_width;
  WORD padding;
  DWORD focus_flags;  // bit 1: the minimum height grows the bar downwards
  long xoffset;
  long yoffset;
  DWORD focus_min_height;
};
struct OSMCOLOURRULE_RECORD {
  DWORD flags;  // bit 0: regions (method 2), else foci (method 3)
  DWORD colour;
  WORD min_height;
  WORD max_height;
  WORD min_width;
  WORD max_width;
};
#pragma pack(pop)
static_assert(sizeof(AREASTATUSRULE_RECORD) == 16);
static_assert(sizeof(OSMBLITRULE_RECORD) == 20);
static_assert(sizeof(OSMFLOATRULE_RECORD) == 28);
static_assert(sizeof(OSMBEAMRULE_RECORD) == 36);
static_assert(sizeof(OSMCOLOURRULE_RECORD) == 16);

// Section numbers of the families.
enum FOCUSRULE_SECTION : WORD {
  OSMCONTOURRULE_SECTION = 21,
  OSMBEAMRULE_SECTION = 22,
  OSMCOLOURRULE_SECTION = 23,
  OSMINVERTRULE_SECTION = 24,
  AREASTATUSRULE_SECTION = 27,
  OSMFLOATRULE_SECTION = 28,
};

extern ATLAS_LINE areastatusrule_lines[6];
extern ATLAS_LINE osmcontourrule_lines[9];
extern ATLAS_LINE osminvertrule_lines[9];
extern ATLAS_LINE osmfloatrule_lines[10];
extern ATLAS_LINE osmbeamrule_lines[13];
extern ATLAS_LINE osmcolourrule_lines[6];

// What the families share: the record, copying, comparing and saving. `Traits` gives the
// section, the field table, the defaults, the family's own method and the method that a
// flag bit selects.
template <class Self, class Record>
class FamilyRule : public FocusRule {
 public:
  using FocusRule::compare;

  // The family's defaults and the confidence of its own method.
  void init() {
    record = Self::defaults;
    status.confidence = focus_method_info[Self::own_method].confidence;
  }
  void Overwrite(const Self* other) {
    FocusRule::Overwrite(other);
    record = other->record;
  }
  FocusRule* copy(DetectFilter* filter) override {
    return new (std::nothrow) Self(static_cast<Self*>(this), filter);
  }
  // 1 when both records are equal byte for byte.
  int compare(Self* other) override {
    return compare_focusrule(other) && memcmp(&record, &other->record, sizeof record) == 0;
  }
  int compare(FocusRule* other) override { return other->compare(static_cast<Self*>(this)); }
  void Save(void* file) override {
    WriteSection(file, Self::section);
    SaveFocusRule(file);
    WriteSetData(file, Self::lines, Self::line_count, &record);
    WriteSectionEnd(file);
  }

  Record record;

 protected:
  explicit FamilyRule(DetectFilter* filter) : FocusRule(filter) { init(); }
  // Made for a method: its confidence, and the flag bit that selects it when it is the
  // family's other method.
  FamilyRule(unsigned long for_method, DetectFilter* filter) : FamilyRule(filter) {
    if (for_method < FOCUS_METHODS) status.confidence = focus_method_info[for_method].confidence;
    if (for_method == Self::flagged_method) record.flags |= Self::method_bit;
  }
  FamilyRule(const Self* other, DetectFilter* filter) : FocusRule(filter) { Overwrite(other); }
};

class AREAStatusRule : public FamilyRule<AREAStatusRule, AREASTATUSRULE_RECORD> {
 public:
  AREAStatusRule(unsigned long for_method, DetectFilter* filter) : FamilyRule(for_method, filter) {}
  AREAStatusRule(const AREAStatusRule* other, DetectFilter* filter) : FamilyRule(other, filter) {}
  // Trained from a candidate: its method and its values.
  AREAStatusRule(const AREAStatusFocus* candidate, DetectFilter* filter);
  FOCUS_RULE_SEARCHES
  DWORD method() override { return record.flags & 1 ? 6 : 7; }

  static constexpr WORD section = AREASTATUSRULE_SECTION;
  static constexpr DWORD own_method = 7, flagged_method = 6, method_bit = 1;
  static constexpr int line_count = 6;
  static inline ATLAS_LINE* const lines = areastatusrule_lines;
  static const AREASTATUSRULE_RECORD defaults;
};

class OSMContourRule : public FamilyRule<OSMContourRule, OSMBLITRULE_RECORD> {
 public:
  explicit OSMContourRule(DetectFilter* filter) : FamilyRule(filter) {}
  OSMContourRule(const OSMContourRule* other, DetectFilter* filter) : FamilyRule(other, filter) {}
  // Trained from a candidate: its method and its values.
  OSMContourRule(const OSMContourFocus* candidate, DetectFilter* filter);
  FOCUS_RULE_SEARCHES
  DWORD method() override { return 0; }

  static constexpr WORD section = OSMCONTOURRULE_SECTION;
  static constexpr DWORD own_method = 0, flagged_method = 0xFFFFFFFF, method_bit = 0;
  static constexpr int line_count = 9;
  static inline ATLAS_LINE* const lines = osmcontourrule_lines;
  static const OSMBLITRULE_RECORD defaults;
};

class OSMInvertRule : public FamilyRule<OSMInvertRule, OSMBLITRULE_RECORD> {
 public:
  OSMInvertRule(unsigned long for_method, DetectFilter* filter) : FamilyRule(for_method, filter) {}
  OSMInvertRule(const OSMInvertRule* other, DetectFilter* filter) : FamilyRule(other, filter) {}
  // Trained from a candidate: its method and its values.
  OSMInvertRule(const OSMInvertFocus* candidate, DetectFilter* filter);
  FOCUS_RULE_SEARCHES
  DWORD method() override { return record.flags & 1 ? 4 : 5; }

  static constexpr WORD section = OSMINVERTRULE_SECTION;
  static constexpr DWORD own_method = 5, flagged_method = 4, method_bit = 1;
  static constexpr int line_count = 9;
  static inline ATLAS_LINE* const lines = osminvertrule_lines;
  static const OSMBLITRULE_RECORD defaults;
};

class OSMFloatRule : public FamilyRule<OSMFloatRule, OSMFLOATRULE_RECORD> {
 public:
  explicit OSMFloatRule(DetectFilter* filter) : FamilyRule(filter) {}
  OSMFloatRule(unsigned long for_method, DetectFilter* filter) : FamilyRule(for_method, filter) {}
  OSMFloatRule(const OSMFloatRule* other, DetectFilter* filter) : FamilyRule(other, filter) {}
  // Trained from a candidate: its method and its values.
  OSMFloatRule(const OSMFloatFocus* candidate, DetectFilter* filter);
  FOCUS_RULE_SEARCHES
  DWORD method() override { return record.flags & 1 ? 8 : 9; }

  static constexpr WORD section = OSMFLOATRULE_SECTION;
  static constexpr DWORD own_method = 9, flagged_method = 8, method_bit = 1;
  static constexpr int line_count = 10;
  static inline ATLAS_LINE* const lines = osmfloatrule_lines;
  static const OSMFLOATRULE_RECORD defaults;

  DWORD unsaved_word = 0;  // kept with the rule, never saved
};

class OSMBeamRule : public FamilyRule<OSMBeamRule, OSMBEAMRULE_RECORD> {
 public:
  OSMBeamRule(unsigned long for_method, DetectFilter* filter) : FamilyRule(for_method, filter) {}
  OSMBeamRule(const OSMBeamRule* other, DetectFilter* filter) : FamilyRule(other, filter) {}
  // Trained from a candidate: its method and its values.
  OSMBeamRule(const OSMBeamFocus* candidate, DetectFilter* filter);
  FOCUS_RULE_SEARCHES
  DWORD method() override { return record.flags & 4 ? 10 : 1; }

  static constexpr WORD section = OSMBEAMRULE_SECTION;
  static constexpr DWORD own_method = 1, flagged_method = 10, method_bit = 4;
  static constexpr int line_count = 13;
  static inline ATLAS_LINE* const lines = osmbeamrule_lines;
  static const OSMBEAMRULE_RECORD defaults;
};

class OSMColourRule : public FamilyRule<OSMColourRule, OSMCOLOURRULE_RECORD> {
 public:
  OSMColourRule(unsigned long for_method, DetectFilter* filter) : FamilyRule(for_method, filter) {}
  OSMColourRule(const OSMColourRule* other, DetectFilter* filter) : FamilyRule(other, filter) {}
  // Trained from a candidate: its method and its values.
  OSMColourRule(const OSMColourFocus* candidate, DetectFilter* filter);
  FOCUS_RULE_SEARCHES
  DWORD method() override { return record.flags & 1 ? 2 : 3; }

  static constexpr WORD section = OSMCOLOURRULE_SECTION;
  static constexpr DWORD own_method = 3, flagged_method = 2, method_bit = 1;
  static constexpr int line_count = 6;
  static inline ATLAS_LINE* const lines = osmcolourrule_lines;
  static const OSMCOLOURRULE_RECORD defaults;

  // Set when the rule's colour gave a region of more than 32 rectangles in one pass.
  DWORD exhausted = 0;
};
