#include "focus_classes.h"

#include "focus_rule.h"

template <class Self, CLASS_POOL pool, DWORD compare_type>
int FamilyFocus<Self, pool, compare_type>::match(FocusRule* rule, location* where) {
  if (rule->method() != method) return 0;
  if (where != nullptr && !loc_in_loc(&loc, where)) return 0;
  return static_cast<Self*>(this)->passes_rule(rule);
}

template class FamilyFocus<OSMContourFocus, POOL_OSMCONTOURFOCUS, 0>;
template class FamilyFocus<OSMInvertFocus, POOL_OSMINVERTFOCUS, 3>;
template class FamilyFocus<AREAStatusFocus, POOL_AREASTATUSFOCUS, 4>;
template class FamilyFocus<OSMFloatFocus, POOL_OSMFLOATFOCUS, 5>;
template class FamilyFocus<OSMBeamFocus, POOL_OSMBEAMFOCUS, 1>;
template class FamilyFocus<OSMColourFocus, POOL_OSMCOLOURFOCUS, 2>;

OSMContourFocus::OSMContourFocus(const OSMContourFocus* other, LIST3* list)
    : FamilyFocus(other, list),
      colour(other->colour),
      rop(other->rop),
      thickness(other->thickness),
      source(other->source) {}

OSMContourFocus::~OSMContourFocus() {
  delete_rgndata(outline);
  delete_loc_region(&gaps);
}

OSMInvertFocus::OSMInvertFocus(const OSMInvertFocus* other, LIST3* list)
    : FamilyFocus(other, list), colour(other->colour), rop(other->rop), source(other->source) {}

AREAStatusFocus::AREAStatusFocus(const AREAStatusFocus* other, LIST3* list)
    : FamilyFocus(other, list), detector_bit(other->detector_bit) {}

OSMFloatFocus::OSMFloatFocus(const OSMFloatFocus* other, LIST3* list)
    : FamilyFocus(other, list), colours(other->colours) {}

OSMBeamFocus::OSMBeamFocus(const OSMBeamFocus* other, LIST3* list)
    : FamilyFocus(other, list),
      kind(other->kind),
      colour(other->colour),
      rop(other->rop),
      first_region(other->first_region),
      last_region(other->last_region) {}

OSMColourFocus::OSMColourFocus(const OSMColourFocus* other, LIST3* list)
    : FamilyFocus(other, list), colour(other->colour) {}

OSMColourFocus::OSMColourFocus(const OSMColourFocus& other)
    : FamilyFocus(other.method, nullptr), colour(other.colour) {
  Focus::operator=(other);
  if (other.rectangles != nullptr) rectangles = new_rgndata(other.rectangles);
}

OSMColourFocus& OSMColourFocus::operator=(const OSMColourFocus& other) {
  if (this == &other) return *this;
  Focus::operator=(other);
  colour = other.colour;
  delete_rgndata(rectangles);
  rectangles = other.rectangles != nullptr ? new_rgndata(other.rectangles) : nullptr;
  return *this;
}

OSMColourFocus::~OSMColourFocus() { delete_rgndata(rectangles); }
