// Shape and graphic rules: which shapes the shape detector found (by kind and two states), and
// which pictures (by checksum and position), become which areas.
#pragma once

#include <windows.h>

#include "class_pools.h"
#include "det_rule.h"

class SHAPEINFO;

// A state byte of a shape rule that accepts any state.
constexpr BYTE SHAPE_RULE_ANY_STATE = 255;

// A shape rule: a shape of the kind, with the `button` and `symbol` states unless they are
// SHAPE_RULE_ANY_STATE.
class ShapeDetRule : public DetRule, public ClassPooled<ShapeDetRule, POOL_SHAPEDETRULE> {
 public:
  // In `list` unless RULE_NOT_LISTED. Unless RULE_DEFAULTS_ONLY the rule takes the first kind
  // (1 to 18, graphics skipped) that no shape rule of the map has, and its default target the
  // map's default filter of that kind's area type; with every kind taken the defaults stay.
  ShapeDetRule(Detect_Atlas* owner, LIST3* list, DWORD flags);
  // A copy of `copy` (its targets' filters found or added in `owner` unless RULE_NOT_LISTED).
  ShapeDetRule(const ShapeDetRule* copy, Detect_Atlas* owner, LIST3* list, DWORD flags);
  // A rule for the shape's kind, any states, its default target of the kind's area type.
  ShapeDetRule(const SHAPEINFO* shape, Detect_Atlas* owner, LIST3* list, DWORD flags);

  DWORD rule_type() const { return 2; }
  void Overwrite(const ShapeDetRule* other, Detect_Atlas* owner);
  int match(const SHAPEINFO* shape) const;
  // 1 when the common parts, the kind and both states agree.
  int compare(const ShapeDetRule* other) const;
  ShapeDetRule* next_rule() const { return static_cast<ShapeDetRule*>(next); }

  DWORD shape_type = 0;
  BYTE button = SHAPE_RULE_ANY_STATE;
  BYTE symbol = SHAPE_RULE_ANY_STATE;
};

// GRAPHIC_DETRULE flags.
enum GRAPHIC_RULE_FLAG : DWORD {
  GRAPHIC_RULE_ANY_GRAPHIC = 1,
  GRAPHIC_RULE_ANY_CHECKSUM = 4,
};

struct GRAPHIC_DETRULE {
  DWORD flags;
  DWORD checksum;
  DWORD x1;
  DWORD y1;
  BYTE thumbnail[128];
  DWORD checksum2;  // wins over checksum when not 0
};
static_assert(sizeof(GRAPHIC_DETRULE) == 148);

extern const GRAPHIC_DETRULE GRAPHIC_DETRULE_defaults;

// A graphic rule: a picture by its checksums and the position at which its bitmap starts.
class GraphicDetRule : public DetRule, public ClassPooled<GraphicDetRule, POOL_GRAPHICDETRULE> {
 public:
  // The defaults, in `list` unless RULE_NOT_LISTED.
  GraphicDetRule(Detect_Atlas* owner, LIST3* list, DWORD flags);
  GraphicDetRule(const GraphicDetRule* copy, Detect_Atlas* owner, LIST3* list, DWORD flags);
  // A rule for the graphic shape: its checksums, position and thumbnail (when it has one).
  GraphicDetRule(const SHAPEINFO* shape, Detect_Atlas* owner, LIST3* list, DWORD flags);

  DWORD rule_type() const { return 2; }
  void Overwrite(const GraphicDetRule* other, Detect_Atlas* owner);
  // Graphic shapes only: any with GRAPHIC_RULE_ANY_GRAPHIC; else the checksum (checksum2
  // when set) unless GRAPHIC_RULE_ANY_CHECKSUM, and the position.
  int match(const SHAPEINFO* shape) const;
  // 1 when the common parts, checksums, position and flags agree (not the thumbnail).
  int compare(const GraphicDetRule* other) const;
  const BYTE* thumbnail() const { return record.thumbnail; }
  GraphicDetRule* next_rule() const { return static_cast<GraphicDetRule*>(next); }

  GRAPHIC_DETRULE record = GRAPHIC_DETRULE_defaults;
};
