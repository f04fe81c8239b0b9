// Shape and graphic rules: construction (defaults, copies, from a shape), matching and
// comparison.
#include "shape_detrule.h"

#include <string.h>

#include "detect_atlas.h"
#include "detect_filter.h"
#include "shape_info.h"

static_assert(sizeof(ShapeDetRule) <= 44, "a shape rule fits its pool's blocks");
static_assert(sizeof(GraphicDetRule) <= 184, "a graphic rule fits its pool's blocks");
static_assert(SHAPE_THUMBNAIL_BYTES == RULE_THUMBNAIL_BYTES);

// A blank thumbnail: nothing compares it.
const GRAPHIC_DETRULE GRAPHIC_DETRULE_defaults = {0, 0, 0, 0, {}, 0};

namespace {

bool kind_taken(const Detect_Atlas* owner, DWORD kind) {
  for (const ShapeDetRule* rule = owner->shape_rules_head; rule != nullptr; rule = rule->next_rule())
    if (rule->shape_type == kind) return true;
  return false;
}

// The first kind no shape rule of the map has, graphics aside; 0 when every kind is taken.
DWORD free_shape_kind(const Detect_Atlas* owner) {
  for (DWORD kind = SHAPE_GROUP; kind <= SHAPE_KINDS; ++kind)
    if (kind != SHAPE_GRAPHIC && !kind_taken(owner, kind)) return kind;
  return 0;
}

// The target takes the map's default filter of the type in place of its own.
void retarget(DetRuleTarget* target, Detect_Atlas* owner, AREA_TYPE type) {
  if (target == nullptr) return;
  DetectFilter* filter = owner->get_default_filter(type);
  if (filter == nullptr) return;
  close_filter(&target->filter);
  target->filter = filter->Open();
}

bool state_matches(BYTE wanted, BYTE state) {
  return wanted == SHAPE_RULE_ANY_STATE || wanted == state;
}

Detect_Atlas* copy_map(Detect_Atlas* owner, DWORD flags) {
  return (flags & RULE_NOT_LISTED) ? nullptr : owner;
}

}  // namespace

ShapeDetRule::ShapeDetRule(Detect_Atlas* owner, LIST3* list, DWORD flags) : DetRule(owner, list, flags) {
  if ((flags & RULE_DEFAULTS_ONLY) || owner == nullptr) return;
  DWORD kind = free_shape_kind(owner);
  if (kind == 0) return;
  shape_type = kind;
  retarget(first_target(), owner, shape_default_type(kind));
}

ShapeDetRule::ShapeDetRule(const ShapeDetRule* copy, Detect_Atlas* owner, LIST3* list, DWORD flags)
    : DetRule(owner, list, flags | RULE_NO_TARGET) {
  Overwrite(copy, copy_map(owner, flags));
}

ShapeDetRule::ShapeDetRule(const SHAPEINFO* shape, Detect_Atlas* owner, LIST3* list, DWORD flags)
    : DetRule(owner, list, flags, const_cast<SHAPEINFO*>(shape)) {
  shape_type = shape->kind;
}

void ShapeDetRule::Overwrite(const ShapeDetRule* other, Detect_Atlas* owner) {
  DetRule::Overwrite(other, owner);
  shape_type = other->shape_type;
  button = other->button;
  symbol = other->symbol;
}

int ShapeDetRule::match(const SHAPEINFO* shape) const {
  return shape->kind == shape_type &&
         state_matches(button, shape->values.states[SHAPE_STATE_BUTTON]) &&
         state_matches(symbol, shape->values.states[SHAPE_STATE_SYMBOL]);
}

int ShapeDetRule::compare(const ShapeDetRule* other) const {
  return compare_base(other) && shape_type == other->shape_type && button == other->button &&
         symbol == other->symbol;
}

GraphicDetRule::GraphicDetRule(Detect_Atlas* owner, LIST3* list, DWORD flags)
    : DetRule(owner, list, flags) {}

GraphicDetRule::GraphicDetRule(const GraphicDetRule* copy, Detect_Atlas* owner, LIST3* list, DWORD flags)
    : DetRule(owner, list, flags | RULE_NO_TARGET) {
  Overwrite(copy, copy_map(owner, flags));
}

GraphicDetRule::GraphicDetRule(const SHAPEINFO* shape, Detect_Atlas* owner, LIST3* list, DWORD flags)
    : DetRule(owner, list, flags, const_cast<SHAPEINFO*>(shape)) {
  record.checksum = shape->checksum;
  record.checksum2 = shape->checksum2;
  record.x1 = static_cast<DWORD>(shape->x1);
  record.y1 = static_cast<DWORD>(shape->y1);
  if (shape->thumbnail != nullptr) memcpy(record.thumbnail, shape->thumbnail, SHAPE_THUMBNAIL_BYTES);
}

void GraphicDetRule::Overwrite(const GraphicDetRule* other, Detect_Atlas* owner) {
  DetRule::Overwrite(other, owner);
  record = other->record;
}

int GraphicDetRule::match(const SHAPEINFO* shape) const {
  if (!shape->is_graphic()) return 0;
  if (record.flags & GRAPHIC_RULE_ANY_GRAPHIC) return 1;
  bool checksum_agrees = record.checksum2 != 0 ? record.checksum2 == shape->checksum2
                                               : record.checksum == shape->checksum;
  return (checksum_agrees || (record.flags & GRAPHIC_RULE_ANY_CHECKSUM)) &&
         record.x1 == static_cast<DWORD>(shape->x1) && record.y1 == static_cast<DWORD>(shape->y1);
}

int GraphicDetRule::compare(const GraphicDetRule* other) const {
  const GRAPHIC_DETRULE& a = record;
  const GRAPHIC_DETRULE& b = other->record;
  return compare_base(other) && a.checksum == b.checksum && a.checksum2 == b.checksum2 &&
         a.x1 == b.x1 && a.y1 == b.y1 && a.flags == b.flags;
}

DetRule* ShapeDetRule::copy(Detect_Atlas* owner, DWORD construction) const {
  return new ShapeDetRule(this, owner, map_rule_list(owner, RULE_TYPE_SHAPE, 0), construction);
}

DetRule* GraphicDetRule::copy(Detect_Atlas* owner, DWORD construction) const {
  return new GraphicDetRule(this, owner, map_rule_list(owner, RULE_TYPE_SHAPE, 1), construction);
}
