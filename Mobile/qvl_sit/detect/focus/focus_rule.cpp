#include "focus_rule.h"

#include <stddef.h>
#include <string.h>

#include "detect_filter.h"

ATLAS_LINE focusrule_lines[2] = {
    {1416, 0, 4, offsetof(FOCUSRULE_STATUS, flags), 0, -1, 0, 0, "flags"},
    {1706, 0, 4, offsetof(FOCUSRULE_STATUS, confidence), 0, -1, 0, 0, "confidence"},
};

FocusRule::FocusRule(DetectFilter* filter)
    : List3(filter != nullptr ? &filter->focus_rules : nullptr), status{0, 10} {}

FocusRule::~FocusRule() = default;

int FocusRule::compare(OSMFloatRule*) { return 0; }
int FocusRule::compare(AREAStatusRule*) { return 0; }
int FocusRule::compare(OSMInvertRule*) { return 0; }
int FocusRule::compare(OSMColourRule*) { return 0; }
int FocusRule::compare(OSMContourRule*) { return 0; }
int FocusRule::compare(OSMBeamRule*) { return 0; }

void FocusRule::Overwrite(const FocusRule* other) { status = other->status; }

int FocusRule::compare_focusrule(const FocusRule* other) const {
  return memcmp(&status, &other->status, sizeof status) == 0;
}

void FocusRule::SaveFocusRule(void* file) { WriteSetData(file, focusrule_lines, 2, &status); }
