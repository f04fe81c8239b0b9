// The base of the rules that find foci. A rule belongs to the focus-rule list of a detection
// filter; each family compares equal only with a rule of its own family (double dispatch
// through the compare overloads).
#pragma once

#include <windows.h>

#include "list3.h"
#include "location.h"
#include "tagged_files.h"

class DetectFilter;
class Area;
class Focus;
class Situation;
class OSMFloatRule;
class AREAStatusRule;
class OSMInvertRule;
class OSMColourRule;
class OSMContourRule;
class OSMBeamRule;

// The status record: flags and confidence, stored unaligned.
#pragma pack(push, 1)
struct FOCUSRULE_STATUS {
  DWORD flags;       // bit 0 merge, bit 1 fill, bit 2 bar, bit 3 rectangle only
  DWORD confidence;  // given to the foci of the rule
};
#pragma pack(pop)
static_assert(sizeof(FOCUSRULE_STATUS) == 8);

extern ATLAS_LINE focusrule_lines[2];

class FocusRule : public List3 {
 public:
  // Appended to the filter's focus rules; null: in no list. Flags 0, confidence 10.
  explicit FocusRule(DetectFilter* filter);
  ~FocusRule() override;

  virtual DWORD method() = 0;
  virtual void Save(void* file) = 0;
  // A copy linked into the given filter.
  virtual FocusRule* copy(DetectFilter* filter) = 0;
  virtual int compare(OSMFloatRule* other);
  virtual int compare(AREAStatusRule* other);
  virtual int compare(OSMInvertRule* other);
  virtual int compare(OSMColourRule* other);
  virtual int compare(OSMContourRule* other);
  virtual int compare(OSMBeamRule* other);
  // Each family calls the other rule's overload for its own type.
  virtual int compare(FocusRule* other) = 0;
  virtual void get_foci_loc(location* out, location* in, Situation* situation) = 0;
  virtual void get_foci(Area* area, Situation* situation, location* where) = 0;
  virtual Focus* find_focus(Situation* situation, POINT* point, Focus* previous) = 0;

  // Copies the status record.
  void Overwrite(const FocusRule* other);
  // 1 when both status records are equal byte for byte.
  int compare_focusrule(const FocusRule* other) const;
  // Writes the two status fields without a section.
  void SaveFocusRule(void* file);

  FocusRule* next_rule() const { return static_cast<FocusRule*>(next); }

  FOCUSRULE_STATUS status;
};
static_assert(sizeof(FocusRule) == 24);
