// Small pieces for the tests of the situation pipeline: a detection record that makes its
// area from a table row, filters that admit the types they are given, areas placed by hand,
// and a text form of an area tree.
#pragma once

#include <initializer_list>
#include <string>

#include "area.h"
#include "area_tree.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "detinfo.h"
#include "mstring.h"

// A detection record whose area takes the record's default type and location.
class TestRecord : public DETINFO {
 public:
  TestRecord(DETINFO* parent, AREA_TYPE type, RECT r) : DETINFO(parent, 1), type(type) {
    copy_loc(&loc, &r);
    match_state = MATCH_RULE_FOUND;
  }
  DWORD detector() override { return DETECTOR_WIN; }
  AREA_TYPE default_area_type() override { return type; }
  void make_area(Area* parent, DetRuleTarget*) override {
    pending_area = new Area(parent);
    pending_area->detector = DETECTOR_WIN;
    pending_area->detection_info = this;
    area_from_detection(pending_area, rule, this);
  }
  void match_rules() override { ++matched; }
  int same_as(DETINFO*) override { return 0; }
  DetRule* rule_in_force() override { return rule; }
  DetRule* matched_rule() override { return per_map_rule != nullptr ? per_map_rule : rule; }
  DetRuleTarget* target() override { return target_in_force; }
  DetRule* rule_for_area(Area*) override { return rule; }
  void no_operation() override {}
  void reset_matching() override { match_state = 0; }

  AREA_TYPE type;
  DetRule* rule = nullptr;
  DetRule* per_map_rule = nullptr;
  int matched = 0;
};

// A filter of the type in the map that lets the window detector make the given types.
inline DetectFilter* admitting_filter(Detect_Atlas* map, AREA_TYPE type,
                                      std::initializer_list<AREA_TYPE> admitted) {
  DetectFilter* filter = new DetectFilter(map);
  filter->record.type = type;
  filter->record.detector = 1u << DETECTOR_WIN;
  for (TYPE_FILTER& set : filter->record.filt) set = zero_filt;
  for (AREA_TYPE t : admitted)
    or_type_filter(&filter->record.filt[DETECTOR_WIN], &area_data[t].own_set);
  return filter;
}

// An area of the type at r made by the window detector, with its own record (owned by the
// caller) and the filter.
inline Area* placed_area(AREA_TYPE type, RECT r, DWORD confidence, DetectFilter* filter,
                         DETINFO* record = nullptr, Area* parent = nullptr) {
  Area* area = new Area(1ul);
  area->SetType(type);
  area->detector = DETECTOR_WIN;
  area->confidence = confidence;
  copy_loc(&area->loc, &r);
  if (filter != nullptr) area->filter = filter->Open();
  area->detection_info = record;
  if (parent != nullptr) area->add_to_tail(parent);
  return area;
}

// "ROOT(GROUP(BUTTON) TEXT)": the types of the tree.
inline std::string tree_text(const Area* area) {
  std::string text = area->type_info->name != nullptr ? area->type_info->name : "?";
  if (area->first_child == nullptr) return text;
  text += "(";
  for (const Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    if (c != area->first_child_area()) text += " ";
    text += tree_text(c);
  }
  return text + ")";
}

// Link order 1 follows the tree: the segments of an area are its children.
inline void link_segments(Area* area) {
  area->links[1].first_child = area->first_child_area();
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    c->links[1].next = c->next_area();
    c->links[1].prev = static_cast<Area*>(c->prev);
    link_segments(c);
  }
}

inline void set_text(Area* area, const char16_t* text) {
  create_mstring(&area->text, text, &area->loc, 0, 0, 0);
}
