// What the rule families share over a candidate list: claiming (innermost area first, a second
// rule of the same filter seeing the area's claimed candidates), the locations of matching
// candidates, the candidate at a point, and training rules from candidates.
#pragma once

#include <new>

#include "detect_filter.h"
#include "focus_rule.h"
#include "focus_rule_searches.h"
#include "situation.h"

// The create step of an item focus: the candidate's object area, whose type must allow item
// foci, then a copy in the focus list with the rule's status (null when none was made).
template <class Candidate>
Candidate* add_item_focus(Candidate* candidate, Situation* situation, FocusRule* rule) {
  candidate->object_area = innermost_area(candidate->area, &candidate->loc);
  if (!area_allows_foci(candidate->object_area, 1)) return nullptr;
  auto* copy = new Candidate(candidate, &situation->foci);
  if (copy != nullptr) copy->set_status(rule);
  return copy;
}

// Claims for `area` the unclaimed candidates inside `where` (each moves to the tail) and runs
// `create` for those that pass the rule's test; when the area claimed from this list already,
// runs it for the area's claimed candidates from the tail back.
template <class Candidate, class Rule, class Create>
void claim_candidates(Rule* rule, Area* area, CANDIDATE_LIST candidates, location* where,
                      Create create) {
  auto passes = [rule](Candidate* c) { return c->method == rule->method() && c->passes_rule(rule); };
  if (*candidates.last_area == area) {
    for (List3* e = candidates.list->last; e != nullptr && static_cast<Candidate*>(e)->area == area;) {
      List3* before = e->prev;
      auto* candidate = static_cast<Candidate*>(e);
      if (passes(candidate)) create(candidate);
      e = before;
    }
    return;
  }
  List3* e = candidates.list->first;
  while (e != nullptr && static_cast<Candidate*>(e)->area == nullptr) {
    List3* following = e->next;
    auto* candidate = static_cast<Candidate*>(e);
    if (loc_in_loc(&candidate->loc, where)) {
      candidate->area = area;
      candidate->move_to_tail();
      if (passes(candidate)) create(candidate);
    }
    e = following;
  }
  *candidates.last_area = area;
}

// Unites into `out` the location of every candidate that matches the rule inside `in`.
template <class Candidate>
void unite_matching(FocusRule* rule, location* out, location* in, LIST3* list) {
  for (List3* e = list->first; e != nullptr; e = e->next) {
    auto* candidate = static_cast<Candidate*>(e);
    if (candidate->match(rule, in)) location_combine_loc(out, &candidate->loc, RGN_OR);
  }
}

// The first candidate whose location holds the point; when that is `previous`, the next one.
inline Focus* candidate_at(LIST3* list, POINT* point, Focus* previous) {
  bool past_previous = false;
  for (List3* e = list != nullptr ? list->first : nullptr; e != nullptr; e = e->next) {
    auto* candidate = static_cast<Focus*>(e);
    if (!pointin_loc(point, &candidate->loc)) continue;
    if (candidate != previous || past_previous) return candidate;
    past_previous = true;
  }
  return nullptr;
}

// Appends the rule to the filter unless the filter holds an equal one (then it is destroyed).
inline void keep_new_rule(FocusRule* rule, DetectFilter* filter) {
  if (rule == nullptr) return;
  if (filter->find_FocusRule(rule) != nullptr) {
    delete rule;
    return;
  }
  rule->add_to_tail(&filter->focus_rules);
}

// Training over a candidate list: `skip` passes over candidates of the method inside `where`.
template <class Rule, class Candidate, class Skip>
void train_from_candidates(unsigned long method, DetectFilter* filter, location* where,
                           LIST3* list, Skip skip) {
  for (List3* e = list != nullptr ? list->first : nullptr; e != nullptr; e = e->next) {
    auto* candidate = static_cast<Candidate*>(e);
    if (candidate->method != method) continue;
    if (where != nullptr && !loc_in_loc(&candidate->loc, where)) continue;
    if (skip(candidate)) continue;
    keep_new_rule(new (std::nothrow) Rule(candidate, nullptr), filter);
  }
}
