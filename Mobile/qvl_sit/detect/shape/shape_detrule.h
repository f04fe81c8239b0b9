// Shape and graphic rules: which shapes the shape detector found (by kind and two states), and
// which pictures (by checksum and position), become which areas.
#pragma once

#include <windows.h>

#include "class_pools.h"
#include "det_rule.h"
#include "tagged_files.h"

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

  DWORD rule_type() const override { return RULE_TYPE_SHAPE; }
  // The rule's section: the common part, the kind and both states.
  void Save(void* file) const override;
  DetRule* copy(Detect_Atlas* owner, DWORD flags) const override;
  using DetRule::compare;
  // 1 when the common parts, the kind and both states agree.
  int compare(const ShapeDetRule* other) const override;
  int compare(const DetRule* other) const override { return other->compare(this); }
  void Overwrite(const ShapeDetRule* other, Detect_Atlas* owner);
  int match(const SHAPEINFO* shape) const;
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
  BYTE thumbnail[RULE_THUMBNAIL_BYTES];
  DWORD checksum2;  // wins over checksum when not 0
};
static_assert(sizeof(GRAPHIC_DETRULE) == 148);

extern const GRAPHIC_DETRULE GRAPHIC_DETRULE_defaults;

// Map file sections and fields of shape and graphic rules.
constexpr WORD SHAPE_RULE_SECTION = 18;
constexpr WORD GRAPHIC_RULE_SECTION = 29;
constexpr WORD SHAPE_RULE_KIND_FIELD = 1375;
constexpr WORD SHAPE_RULE_BUTTON_FIELD = 1568;
constexpr WORD SHAPE_RULE_SYMBOL_FIELD = 1569;
// The GRAPHIC_DETRULE fields as map files store them.
constexpr int GRAPHIC_DETRULE_LINES = 6;
extern ATLAS_LINE graphic_detrule_lines[GRAPHIC_DETRULE_LINES];

// A graphic rule: a picture by its checksums and the position at which its bitmap starts.
class GraphicDetRule : public DetRule, public ClassPooled<GraphicDetRule, POOL_GRAPHICDETRULE> {
 public:
  // The defaults, in `list` unless RULE_NOT_LISTED.
  GraphicDetRule(Detect_Atlas* owner, LIST3* list, DWORD flags);
  GraphicDetRule(const GraphicDetRule* copy, Detect_Atlas* owner, LIST3* list, DWORD flags);
  // A rule for the graphic shape: its checksums, position and thumbnail (when it has one).
  GraphicDetRule(const SHAPEINFO* shape, Detect_Atlas* owner, LIST3* list, DWORD flags);

  DWORD rule_type() const override { return RULE_TYPE_SHAPE; }
  // The rule's section: the common part and the record.
  void Save(void* file) const override;
  DetRule* copy(Detect_Atlas* owner, DWORD flags) const override;
  using DetRule::compare;
  // 1 when the common parts, checksums, position and flags agree (not the thumbnail).
  int compare(const GraphicDetRule* other) const override;
  int compare(const DetRule* other) const override { return other->compare(this); }
  const BYTE* thumbnail() const override { return record.thumbnail; }
  void Overwrite(const GraphicDetRule* other, Detect_Atlas* owner);
  // Graphic shapes only: any with GRAPHIC_RULE_ANY_GRAPHIC; else the checksum (checksum2
  // when set) unless GRAPHIC_RULE_ANY_CHECKSUM, and the position.
  int match(const SHAPEINFO* shape) const;
  GraphicDetRule* next_rule() const { return static_cast<GraphicDetRule*>(next); }

  GRAPHIC_DETRULE record = GRAPHIC_DETRULE_defaults;
};
