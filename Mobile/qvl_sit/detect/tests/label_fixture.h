// Small area trees for the label and vertical-group tests: the fix-up fixture's map and
// named areas, rules of our own for the kinds a test uses, link orders built, and the labels
// written out as text.
#pragma once

#include <string>

#include "fixup_fixture.h"
#include "label_layout.h"
#include "labels.h"
#include "link_orders.h"

// A rule: control point, label point, flags, then gap offset, gap weight, alignment offset,
// alignment weight, alignment tolerance, gap tolerance, maximum, minimum.
inline label_info rule(WORD control_point, WORD label_point, DWORD flags, SHORT gap_offset,
                       SHORT gap_weight, SHORT alignment_offset, SHORT alignment_weight,
                       SHORT alignment_tolerance, SHORT gap_tolerance, SHORT maximum,
                       SHORT minimum) {
  label_info r = {};
  r.control_point = control_point;
  r.label_point = label_point;
  r.flags = flags;
  r.gap_offset = gap_offset;
  r.gap_weight = gap_weight;
  r.alignment_offset = alignment_offset;
  r.alignment_weight = alignment_weight;
  r.alignment_tolerance = alignment_tolerance;
  r.gap_tolerance = gap_tolerance;
  r.maximum = maximum;
  r.minimum = minimum;
  return r;
}

// A label to the left, read before: one point per pixel of gap and of misalignment.
inline label_info left_rule() { return rule(5, 11, LABEL_BEFORE, 0, 1, 0, 1, 0, 0, 1000, 0); }

class LabelTree : public FixupTree {
 public:
  LabelTree() {
    for (label_info& r : map.settings.label_scan) r = label_info{};
  }
  // The rules of a label kind in the map (the others of the kind stay empty).
  void set_rules(int kind, std::initializer_list<label_info> rules) {
    int i = 0;
    for (const label_info& r : rules) map.settings.label_scan[kind * LABEL_RULES_PER_KIND + i++] = r;
  }
  // A dialog whose filter runs the given label passes.
  Area* dialog(const std::string& name, RECT r, DWORD passes) {
    Area* d = add(name, DIALOG, r);
    d->filter->record.label = passes;
    return d;
  }
  void build() { build_line_orders(situation, root); }
  void analyse() {
    build();
    label_analysis(root, situation);
  }
  // "before:x after:y" of an area's label links ("-" for none, "self" for itself).
  std::string labels(const std::string& area) {
    Area* a = (*this)[area];
    return "before:" + link_name(a, a->labels_before) + " after:" + link_name(a, a->labels_after);
  }
  std::string link_name(const Area* a, const Area* link) const {
    if (link == nullptr) return "-";
    if (link == a) return "self";
    auto found = names.find(link);
    return found != names.end() ? found->second : "?";
  }
  // The reading order of an area, built afresh.
  std::string reading(const std::string& area) {
    Area* a = (*this)[area];
    a->create_nav_sort(-1, 0);
    std::string out;
    for (Area* x = a->next_vf(a); x != nullptr; x = x->next_vf(a))
      out += (out.empty() ? "" : " ") + link_name(nullptr, x);
    return out;
  }
};
