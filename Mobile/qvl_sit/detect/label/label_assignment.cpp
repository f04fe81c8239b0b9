// The assignment of labels: controls and candidate lines compete for the best pairs; a
// control may label itself; check boxes and radio buttons take their lines first and may
// split a paragraph into its lines.
#include "area.h"
#include "area_tree.h"
#include "label_layout.h"
#include "link_orders.h"
#include "shape_info.h"
#include "det_rule.h"
#include "mstring.h"

LayoutRun::LayoutRun(OsmList** head, OsmList* after, DWORD run_role, Area* run_area,
                     DWORD run_pass)
    : OsmList(head, after), role(run_role), area(run_area), extent(order1_extent(run_area)),
      pass(run_pass) {}

int starts_order1_object(const Area* area) {
  const AREA_LINK& link = area->links[1];
  if ((link.link_flags & LINK_STARTS_LINE) == 0) return 0;
  return link.line_start == nullptr || link.line_start == area ? 1 : 0;
}

const RECT* order1_extent(Area* area) {
  const RECT& bounds = area->links[1].bounds;
  if (starts_order1_object(area) && bounds.right > bounds.left && bounds.bottom > bounds.top)
    return &bounds;
  return &area->loc.rectangle;
}

Area*& label_link(Area* area, int side) {
  return side != 0 ? area->labels_before : area->labels_after;
}

void release_runs(OsmList** head) {
  while (*head != nullptr) delete static_cast<LayoutRun*>(*head);
}

namespace {

constexpr DWORD AREA_FLAG_IS_LABEL_BIT = 0x4000;

bool labels_checkable(const LayoutRun* c) {
  return c->assigned != 0 && c->partner != nullptr && c->partner->role == RUN_CHECKABLE;
}

// Clears the control's label link that points at the candidate's area.
void clear_link_to(LayoutRun* control, const LayoutRun* candidate) {
  if (control->area->labels_before == candidate->area) control->area->labels_before = nullptr;
  if (control->area->labels_after == candidate->area) control->area->labels_after = nullptr;
}

void mark_as_label(LayoutRun* candidate, LayoutRun* control) {
  if (control->pass != PASS_MAP_RULES) return;
  candidate->area->labelled_control = control->area;
  candidate->area->flags |= AREA_FLAG_IS_LABEL_BIT;
}

void unmark_label(LayoutRun* candidate, DWORD pass) {
  candidate->assigned = 0;
  if (pass != PASS_MAP_RULES) return;
  candidate->area->labelled_control = nullptr;
  candidate->area->flags &= ~AREA_FLAG_IS_LABEL_BIT;
}

void give_label(LayoutRun* candidate, LayoutRun* control, const LABEL_SCORE& s) {
  candidate->partner = control;
  label_link(control->area, rule_side(s.rule)) = candidate->area;
  candidate->assigned = 1;
  candidate->score = s.score;
  mark_as_label(candidate, control);
}

// A candidate ranks before the best so far: a lower score, or an equal one with the same
// rule and a smaller raw distance, or an equal one with a smaller rule index.
bool ranks_before(const LABEL_SCORE& s, const LABEL_SCORE& best) {
  if (s.score < best.score) return true;
  if (s.score != best.score) return false;
  return (s.rule == best.rule && s.distance < best.distance) || s.index < best.index;
}

// The self-label scores of a control: its own text and its children's text.
struct SELF_LABELS {
  long own = LABEL_NO_MATCH;
  int own_side = 0;
  long children = LABEL_NO_MATCH;
  int children_side = 0;
};

// Some child has no shape record, or one without a graphic target, or a graphic target whose
// first value word is 0.
bool children_offer_text(Area* area) {
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    SHAPEINFO* shape = c->shape_record;
    if (shape == nullptr || shape->graphic_target == nullptr) return true;
    if (shape->graphic_target->record.value_struct[0] == 0) return true;
  }
  return false;
}

SELF_LABELS self_labels(const LayoutRun* control, int pass) {
  SELF_LABELS self;
  const label_info* rules = label_rules_for(control);
  if (rules == nullptr) return self;
  Area* area = control->area;
  bool has_text = area->text != nullptr && area->text->length > 0;
  bool children = area->first_child != nullptr && children_offer_text(area);
  for (int i = 0; i < LABEL_RULES_PER_KIND; ++i) {
    const label_info& rule = rules[i];
    if (((rule.flags & LABEL_SECOND_PASS) != 0) != (pass != 0)) continue;
    if (has_text && (rule.flags & LABEL_SELF) != 0 && rule.minimum <= self.own) {
      self.own = rule.minimum;
      self.own_side = rule_side(&rule);
    }
    if (children && (rule.flags & LABEL_CHILDREN_TEXT) != 0 && rule.minimum <= self.children) {
      self.children = rule.minimum;
      self.children_side = rule_side(&rule);
    }
  }
  return self;
}

// The best free and taken candidates of one assignment, and the remembered competitor.
struct LABEL_CHOICE {
  LABEL_SCORE free_score;
  LayoutRun* free = nullptr;
  LABEL_SCORE taken_score;
  LayoutRun* taken = nullptr;
  LayoutRun* competitor = nullptr;
  const label_info* competitor_rule = nullptr;
};

LABEL_CHOICE choose_candidates(LayoutRun* control, OsmList* candidates, int pass) {
  LABEL_CHOICE choice;
  for (OsmList* n = candidates; n != nullptr; n = n->next) {
    LayoutRun* c = static_cast<LayoutRun*>(n);
    LABEL_SCORE s = best_label_rule(control, c, pass);
    if (s.score == LABEL_NO_MATCH) continue;
    if (labels_checkable(c)) {
      if (ranks_before(s, choice.taken_score) && s.score < c->score) {
        choice.taken_score = s;
        choice.taken = c;
      }
      continue;
    }
    const LABEL_SCORE& best = choice.free_score;
    bool qualifies = s.score < best.score ||
                     (s.score == best.score && s.rule == best.rule && s.distance < best.distance) ||
                     (s.score == best.score &&
                      (choice.taken == nullptr || s.index < choice.taken_score.index));
    if (!qualifies) continue;
    choice.competitor = nullptr;
    if (s.score < c->score) {
      choice.free_score = s;
      choice.free = c;
    } else if (s.score == c->score && c->assigned != 0) {
      choice.competitor = c;
      choice.competitor_rule = s.rule;
    }
  }
  return choice;
}

// Two controls one above the other: R's top 0 to 9 pixels below P's bottom with the same left
// edge, or P's top 0 to 9 pixels below R's bottom.
bool vertically_adjacent(const LayoutRun* p, const LayoutRun* r) {
  long below = r->extent->top - p->extent->bottom;
  if (below >= 0 && below <= 9 && r->extent->left == p->extent->left) return true;
  long above = p->extent->top - r->extent->bottom;
  return above >= 0 && above <= 9;
}

// Two adjacent controls of one type that want one line equally: neither gets it.
void settle_competitor(LayoutRun* control, const LABEL_CHOICE& choice) {
  LayoutRun* c = choice.competitor;
  LayoutRun* p = c->partner;
  if (p == nullptr) return;
  int side = rule_side(choice.competitor_rule);
  if (label_link(control->area, side) != nullptr) return;
  if (label_link(p->area, 1 - side) == c->area) return;
  if (p->area->type != control->area->type) return;
  if (!vertically_adjacent(p, control)) return;
  clear_link_to(p, c);
  unmark_label(c, p->pass);
  c->partner = nullptr;
}

// One assignment for one control; the control that lost its label to it, or null.
LayoutRun* assign_once(LayoutRun* control, OsmList** candidates, int pass) {
  LABEL_CHOICE choice = choose_candidates(control, *candidates, pass);
  SELF_LABELS self = self_labels(control, pass);
  Area* area = control->area;
  long best_free = choice.free_score.score;
  long best_taken = choice.taken_score.score;
  if (self.own < self.children && self.own < best_free && self.own < best_taken) {
    if (label_link(area, self.own_side) == nullptr) label_link(area, self.own_side) = area;
    return nullptr;
  }
  if (self.children < best_free && self.children < best_taken) {
    if (label_link(area, self.children_side) == nullptr) {
      label_link(area, self.children_side) = area;
      area->label_work[self.children_side] = 1;
    }
    return nullptr;
  }
  if (choice.free != nullptr && choice.taken != nullptr) {
    if (best_free < best_taken)
      choice.taken = nullptr;
    else
      choice.free = nullptr;
  }
  if (choice.free != nullptr) {
    LayoutRun* c = choice.free;
    if (label_link(area, rule_side(choice.free_score.rule)) != nullptr) return nullptr;
    LayoutRun* loser = nullptr;
    if (c->assigned != 0 && c->partner != nullptr && c->partner != control) {
      loser = c->partner;
      clear_link_to(loser, c);
    }
    give_label(c, control, choice.free_score);
    return loser;
  }
  if (choice.taken != nullptr) {
    label_link(area, rule_side(choice.taken_score.rule)) = choice.taken->area;
    return nullptr;
  }
  if (choice.competitor != nullptr) settle_competitor(control, choice);
  return nullptr;
}

LayoutRun* best_for_checkable(LayoutRun* control, OsmList* candidates, LABEL_SCORE* best) {
  LayoutRun* chosen = nullptr;
  for (OsmList* n = candidates; n != nullptr; n = n->next) {
    LayoutRun* c = static_cast<LayoutRun*>(n);
    LABEL_SCORE s = best_label_rule(control, c, 0);
    if (s.score == LABEL_NO_MATCH) continue;
    if (chosen == nullptr || ranks_before(s, *best)) {
      *best = s;
      chosen = c;
    }
  }
  return chosen;
}

// The candidate gives up its label and becomes one candidate per line of its column; the
// control it labelled, or null.
LayoutRun* split_candidate(LayoutRun* candidate, DWORD pass) {
  LayoutRun* other = candidate->partner;
  candidate->score = LABEL_NO_MATCH;
  unmark_label(candidate, pass);
  candidate->partner = nullptr;
  if (other != nullptr) clear_link_to(other, candidate);
  Area* first = candidate->area->first_segment_on_line(1);
  OsmList* last = candidate;
  for (Area* line = first != nullptr ? first->next_line_in_object(1) : nullptr; line != nullptr;
       line = line->next_line_in_object(1)) {
    LayoutRun* run = new LayoutRun(candidate->head, last, RUN_CANDIDATE, line, candidate->pass);
    if (run == nullptr) break;  // the lines left over stay out of the analysis
    last = run;
  }
  split_column_lines(candidate->area);
  for (OsmList* n = candidate; n != nullptr; n = n == last ? nullptr : n->next) {
    LayoutRun* run = static_cast<LayoutRun*>(n);
    run->extent = order1_extent(run->area);
  }
  return other;
}

}  // namespace

void assign_label(LayoutRun* control, OsmList** candidates, int pass) {
  for (LayoutRun* r = control; r != nullptr;) r = assign_once(r, candidates, pass);
}

void assign_checkable(LayoutRun* control, OsmList** candidates) {
  for (;;) {
    LABEL_SCORE s;
    LayoutRun* c = best_for_checkable(control, *candidates, &s);
    if (c == nullptr) return;
    bool elsewhere = c->assigned != 0 && c->partner != nullptr && c->partner != control;
    if (elsewhere && c->area->number_of_lines_in_column() > 1) {
      LayoutRun* other = split_candidate(c, control->pass);
      if (other != nullptr) assign_checkable(other, candidates);
      continue;
    }
    if (c->score <= s.score) return;
    LayoutRun* previous = elsewhere ? c->partner : nullptr;
    give_label(c, control, s);
    if (previous == nullptr) return;
    clear_link_to(previous, c);
    assign_checkable(previous, candidates);
    return;
  }
}
