// Situation rules: a whole area recognised by its type, its rule's description, its text and
// the objects that lie inside it (object rules with a rule rectangle for their smallest and
// largest place).
#pragma once

#include <windows.h>

#include "area_types.h"
#include "det_rule.h"
#include "rule_rects.h"
#include "tagged_files.h"

class Area;
class TEST_MSTRING;

// SIT_DETRULE ignore flags.
enum SIT_RULE_IGNORE : DWORD {
  SIT_IGNORE_DESCRIPTION = 1,
  SIT_IGNORE_TEXT = 2,
};

struct SIT_DETRULE {
  DWORD type;               // the area type
  WCHAR* rule_desc;         // pattern for the description of the area's rule
  TEST_MSTRING* text_test;  // the area's text; null matches only an empty text
  DWORD ignore_flags;
};

// The defaults: CONTAINER, no pattern, no text test, nothing ignored. The record holds nothing
// to free.
void init_sit_detrule(SIT_DETRULE* record);
// Frees the pattern and the text test and sets the defaults.
void free_sit_detrule(SIT_DETRULE* record);
// Replaces `to` by a copy of `from` (pattern and text test duplicated).
void copy_sit_detrule(SIT_DETRULE* to, const SIT_DETRULE* from);
// Replaces the record by one that matches the area: an exact pattern of its rule's description
// ("*" without a rule), a text test from its text when it has characters, its type.
void SIT_DETRULE_copy(SIT_DETRULE* record, const Area* area);
// The record's own tests on an area: description, text (each unless ignored) and type.
int sit_detrule_matches(const SIT_DETRULE* record, const Area* area);
// Patterns equal as texts, text tests, type and ignore flags equal.
int same_sit_detrule(const SIT_DETRULE* a, const SIT_DETRULE* b);

// Map file sections and fields of situation and object rules.
constexpr WORD SIT_RULE_SECTION = 33;
constexpr WORD OBJ_RULE_SECTION = 36;
constexpr WORD OBJ_RULE_MIN_FIELD = 1642;
constexpr WORD OBJ_RULE_MAX_FIELD = 1643;
// The SIT_DETRULE fields as map files store them (the type as its stored index; the text
// pattern is a section of its own).
constexpr int SIT_DETRULE_LINES = 4;
extern ATLAS_LINE sit_detrule_lines[SIT_DETRULE_LINES];
// Writes the record with its type as the stored index, then its text pattern's section.
void save_SIT_DETRULE(void* file, const SIT_DETRULE* record);
// A pattern's section: its flag word and one section per pattern character; nothing for null.
void save_TEST_MSTRING(void* file, const TEST_MSTRING* pattern);

class SitDetRule;

// The search state of an object rule below an anchor area: its rectangles are converted once,
// against the anchor, when the first child passes the record test.
struct OBJRULE_SEARCH {
  Area* anchor;
  int converted;
  int min_failed;  // the rectangle could not be converted (a zero scale, unit or resolution)
  int max_failed;
  CONVERTED_RULE_RECTS rects;
};

// One object a situation rule expects below its area (system allocator; owned by its rule).
class ObjRule : public List3 {
 public:
  // Last in the rule's object rules: name pattern "*" and a text test that accepts any text
  // (neither with RULE_DEFAULTS_ONLY), default rectangles.
  ObjRule(SitDetRule* owner, DWORD flags);
  // A copy of `copy`, last in the rule's object rules.
  ObjRule(const ObjRule* copy, SitDetRule* owner, DWORD flags);
  ~ObjRule() override;
  ObjRule(const ObjRule&) = delete;
  ObjRule& operator=(const ObjRule&) = delete;

  // Frees the pattern and the text test and sets the defaults (no pattern, no text test).
  void init();
  // 1 when the records agree (not the rectangles).
  int compare(const ObjRule* other) const;
  // The object rule's section: the record with its text pattern, then both rectangles.
  void Save(void* file) const;
  // The first area below `parent` that passes the record test and the rectangles: children
  // first to last, then depth first; null when none.
  Area* match_children(Area* parent) const;
  Area* match_children(Area* parent, OBJRULE_SEARCH* search) const;
  ObjRule* next_objrule() const { return static_cast<ObjRule*>(next); }

  SIT_DETRULE record = {};
  TEST_RECT min = {};
  TEST_RECT max = {};

 private:
  int passes_rectangles(const Area* child, OBJRULE_SEARCH* search) const;
};

// A situation rule (rule type 4; system allocator).
class SitDetRule : public DetRule {
 public:
  // The defaults with description pattern "*" (none with RULE_DEFAULTS_ONLY), in `list` unless
  // RULE_NOT_LISTED.
  SitDetRule(Detect_Atlas* owner, LIST3* list, DWORD flags);
  // A copy of `copy`, always without a default target.
  SitDetRule(const SitDetRule* copy, Detect_Atlas* owner, LIST3* list, DWORD flags);
  ~SitDetRule() override;

  DWORD rule_type() const override { return RULE_TYPE_SITUATION; }
  // The rule's section: the common part, the record with its text pattern, the object rules.
  void Save(void* file) const override;
  DetRule* copy(Detect_Atlas* owner, DWORD flags) const override;
  using DetRule::compare;
  // Only another situation rule can be equal.
  int compare(const DetRule* other) const override;
  // Frees the record and sets the defaults (no pattern); the object rules stay.
  void init();
  void Overwrite(const SitDetRule* other, Detect_Atlas* owner);
  void destroy_objrules();
  // The record's tests on the area, and every object rule finds its object below it.
  int match(Area* area) const;
  // The first object rule whose object below `area` is `child`; null when none.
  ObjRule* find_objrule(Area* area, const Area* child) const;
  // 1 when the common parts and the records agree.
  int compare(const SitDetRule* other) const;
  ObjRule* first_objrule() const { return static_cast<ObjRule*>(objrules.first); }
  SitDetRule* next_rule() const { return static_cast<SitDetRule*>(next); }

  LIST3 objrules = {nullptr, nullptr};
  SIT_DETRULE record = {};
};
