// The label analysis of an area tree: runs from each area's children in link order 1, the
// passes of the area's filter, group captions, tab sheets, the extra lines of a list's label,
// and the vertical groups; the reader's element areas and its label question.
#include "area.h"
#include "detect_filter.h"
#include "label_layout.h"
#include "labels.h"
#include "link_orders.h"
#include "mstring.h"
#include "situation.h"
#include "tree_fixups.h"

void label_menu(Area* menu, Situation* situation);
void label_window_by_title(Area* window);

namespace {

constexpr DWORD LABEL_FIRST_PASS = 0x1;
constexpr DWORD LABEL_SECOND_PASS_BIT = 0x2;
constexpr DWORD LABEL_VERTICAL_GROUPS = 0x4;
constexpr DWORD SCOPE_FIRST_CHILD = 0x10000;  // flags2: take the parent's first child as scope
constexpr DWORD SCOPE_PARENT = 0x20000;       // flags2: take the parent as scope
constexpr DWORD CAPTION_SLACK = 3;
constexpr DWORD CAPTION_SLACK_AREA_LOGIC = 10;

BYTE state_of(const Area* area, AREA_STATE s) { return area->states[static_cast<int>(s)]; }

void label_itself(Area* area) {
  if (area->labels_before != nullptr) return;
  area->labels_before = area;
  area->label_work[1] = 0;
}

// The runs of one area: controls, check boxes and radio buttons, candidate lines.
struct LabelRuns {
  OsmList* controls = nullptr;
  OsmList* checkables = nullptr;
  OsmList* candidates = nullptr;
  LayoutRun* last_control = nullptr;
  LayoutRun* last_checkable = nullptr;
  LayoutRun* last_candidate = nullptr;

  ~LabelRuns() {
    release_runs(&controls);
    release_runs(&checkables);
    release_runs(&candidates);
  }
  // Appends a run to one of the lists; a run that cannot be made is left out.
  void add(OsmList** head, LayoutRun** last, DWORD role, Area* area, DWORD pass) {
    LayoutRun* run = new LayoutRun(head, *last, role, area, pass);
    if (run != nullptr) *last = run;
  }
  void add_candidate(Area* area, DWORD pass) {
    add(&candidates, &last_candidate, RUN_CANDIDATE, area, pass);
  }
  void add_control(Area* area, DWORD pass) {
    add(&controls, &last_control, RUN_CONTROL, area, pass);
  }
};

LayoutRun* run_of(OsmList* n) { return static_cast<LayoutRun*>(n); }

void collect_runs(Area* area, LabelRuns& runs) {
  for (Area* c = area->links[1].first_child; c != nullptr; c = c->next_segment(1)) {
    bool forced = (c->flags & AREA_FLAG_FORCE_LABEL) != 0;
    if (c->type == CHECKBOX || c->type == RADIO) {
      if (forced)
        label_itself(c);
      else
        runs.add(&runs.checkables, &runs.last_checkable, RUN_CHECKABLE, c, PASS_MAP_RULES);
    } else if (c->type == TEXT) {
      if (starts_order1_object(c)) runs.add_candidate(c, PASS_MAP_RULES);
    } else if (c->type_info->label_kind != 0) {
      if (forced)
        label_itself(c);
      else
        runs.add_control(c, PASS_MAP_RULES);
    }
  }
}

// A sheet of a tab sheet is labelled by the selected tab of the tab sheet's tab control.
void label_sheet_by_tab(Area* sheet) {
  Area* tabsheet = sheet->parent_area();
  if (tabsheet == nullptr || tabsheet->type != TABSHEET || sheet->labels_before != nullptr) return;
  Area* holder = tabsheet->first_child_area() != nullptr
                     ? Area::find_type(tabsheet->first_child_area(), TABCTR)
                     : nullptr;
  if (holder == nullptr) holder = tabsheet;
  for (Area* tab = holder->first_child_area(); tab != nullptr; tab = tab->next_area()) {
    if (tab->type != TAB || state_of(tab, AREA_STATE::selected) != 2) continue;
    sheet->labels_before = tab;
    return;
  }
}

// A group box takes the first candidate that starts near its top; the caption, or null.
Area* label_group_by_caption(Area* group, LabelRuns& runs) {
  if (group->labels_before != nullptr || group->labels_after != nullptr) return nullptr;
  long slack = group->detector == DETECTOR_AREA ? CAPTION_SLACK_AREA_LOGIC : CAPTION_SLACK;
  for (OsmList* n = runs.candidates; n != nullptr; n = n->next) {
    LayoutRun* c = run_of(n);
    if (c->extent->top > group->loc.rectangle.top + slack) continue;
    group->labels_before = c->area;
    c->assigned = 1;
    c->score = 0;
    return c->area;
  }
  return nullptr;
}

void drop_assigned(OsmList** candidates) {
  for (OsmList* n = *candidates; n != nullptr;) {
    OsmList* next = n->next;
    if (run_of(n)->assigned != 0) delete run_of(n);
    n = next;
  }
}

bool lies_within(const RECT& r, const RECT& band) {
  return r.left >= band.left && r.right <= band.right && r.top >= band.top &&
         r.bottom <= band.bottom;
}

// The lines beside a list's label, within the list's width, are chained behind the label.
void chain_list_label_lines(Area* area, LayoutRun* control, OsmList** candidates) {
  Area* label = control->area->labels_before;
  if (control->area->type != LISTBOX || label == nullptr || label == control->area) return;
  if (label->parent_area() != area) return;
  const RECT& extent = *control->extent;
  const RECT& l = *order1_extent(label);
  if (l.left < extent.left || l.left >= extent.right || l.top >= extent.bottom) return;
  RECT band = {extent.left, l.top, extent.right, l.bottom};
  Area* last = label;
  for (OsmList* n = *candidates; n != nullptr;) {
    LayoutRun* c = run_of(n);
    n = n->next;
    if (!lies_within(*c->extent, band)) continue;
    last->labels_before = c->area;
    c->area->labelled_control = control->area;
    c->area->flags |= AREA_FLAG_IS_LABEL;
    last = c->area;
    delete c;
  }
}

// The passes over the area's runs; the caption of a group box, or null.
Area* run_label_passes(Area* area, Situation* situation, DWORD passes) {
  LabelRuns runs;
  collect_runs(area, runs);
  Area* caption = nullptr;
  if ((passes & LABEL_FIRST_PASS) != 0) {
    for (OsmList* n = runs.checkables; n != nullptr; n = n->next)
      assign_checkable(run_of(n), &runs.candidates);
    for (OsmList* n = runs.candidates; n != nullptr; n = n->next) run_of(n)->score = LABEL_NO_MATCH;
    if (area->type == SHEET) label_sheet_by_tab(area);
    if (area->type == GROUP) caption = label_group_by_caption(area, runs);
    for (OsmList* n = runs.controls; n != nullptr; n = n->next)
      assign_label(run_of(n), &runs.candidates, 0);
  }
  if ((passes & LABEL_SECOND_PASS_BIT) != 0) {
    for (OsmList* n = runs.candidates; n != nullptr; n = n->next)
      if (run_of(n)->assigned != 0) run_of(n)->score = 0;
    for (OsmList* n = runs.controls; n != nullptr; n = n->next)
      assign_label(run_of(n), &runs.candidates, 1);
  }
  drop_assigned(&runs.candidates);
  for (OsmList* n = runs.controls; n != nullptr; n = n->next)
    chain_list_label_lines(area, run_of(n), &runs.candidates);
  if ((passes & LABEL_VERTICAL_GROUPS) != 0) vertical_groups(area, situation, &runs.candidates);
  return caption;
}

// Labels one area; the caption that labels it as a group box, or null.
Area* label_one_area(Area* area, Situation* situation) {
  if ((area->flags & AREA_FLAG_FORCE_LABEL) != 0 && area->type != TEXT) label_itself(area);
  if (area->type == APPLICATION || area->type == DOCUMENT || area->type == POPUP_DIALOG)
    label_window_by_title(area);
  if (area->type == MENU && situation != nullptr) label_menu(area, situation);
  DWORD passes = area->filter != nullptr ? area->filter->record.label & 0x7 : 0;
  if (passes == 0) return nullptr;
  return run_label_passes(area, situation, passes);
}

// The area, then its children in link order 1 (their siblings by a loop, not by recursion).
void label_subtree(Area* area, Situation* situation) {
  Area* caption = label_one_area(area, situation);
  for (Area* c = area->links[1].first_child; c != nullptr; c = c->next_segment(1))
    label_subtree(c, situation);
  if (caption != nullptr && caption->labelled_control == nullptr) caption->labelled_control = area;
}

bool line_is_blank(Area* line) {
  for (Area* s = line; s != nullptr; s = s->next_segment_on_line(1))
    if (text_is_blank(s) == 0) return false;
  return true;
}

// Candidates of a scope for the reader's questions: its non-blank text lines in link order 1
// that lie inside `within`.
void collect_scope_lines(Area* scope, const location* within, LabelRuns& runs, DWORD pass) {
  for (Area* line = scope->links[1].first_child; line != nullptr; line = line->links[1].next) {
    if (line->type != TEXT || (line->links[1].link_flags & LINK_STARTS_LINE) == 0) continue;
    if (!rect_in_loc(&line->loc.rectangle, within) || line_is_blank(line)) continue;
    runs.add_candidate(line, pass);
  }
}

void assign_twice(LabelRuns& runs, int pass) {
  for (OsmList* n = runs.controls; n != nullptr; n = n->next)
    assign_label(run_of(n), &runs.candidates, pass);
  for (OsmList* n = runs.candidates; n != nullptr; n = n->next)
    if (run_of(n)->assigned != 0) run_of(n)->score = 0;
  for (OsmList* n = runs.controls; n != nullptr; n = n->next)
    assign_label(run_of(n), &runs.candidates, pass);
}

// One element area of Area::label_dom_areas.
void label_element_area(Area* area, Area* scope) {
  location free_part = {};
  copy_loc(&free_part, &area->loc);
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area())
    loc_diff_loc(&free_part, &c->loc);
  if (!location_empty(&free_part)) {
    LabelRuns runs;
    collect_scope_lines(scope, &free_part, runs, PASS_ELEMENT_RULES);
    for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
      if ((c->flags2 & AREA_FLAG2_NEW_AREA) == 0 || c->labels_before != nullptr ||
          c->labels_after != nullptr || label_kind_of(c) < 0)
        continue;
      runs.add_control(c, PASS_ELEMENT_RULES);
    }
    assign_twice(runs, 0);
  }
  empty_loc(&free_part);
}

// The scope Area::get_label reads: up through the scope flags while that changes the scope.
Area* label_scope(Area* scope) {
  while (scope != nullptr && (scope->flags2 & (SCOPE_FIRST_CHILD | SCOPE_PARENT)) != 0) {
    Area* parent = scope->parent_area();
    if (parent == nullptr) break;
    bool first_child = (scope->flags2 & (SCOPE_FIRST_CHILD | SCOPE_PARENT)) == SCOPE_FIRST_CHILD;
    Area* next = first_child ? parent->first_child_area() : parent;
    if (next == nullptr || next == scope) break;
    scope = next;
  }
  return scope;
}

}  // namespace

void label_analysis(Area* area, Situation* situation) {
  if (area != nullptr) label_subtree(area, situation);
}

void label_stage(Situation* situation) {
  if (situation != nullptr) label_analysis(situation->root, situation);
}

void Area::label_dom_areas(Area* scope) {
  if (scope == nullptr) return;
  Area* stop = parent_area();
  Area* a = this;
  while (a != nullptr) {
    label_element_area(a, scope);
    if (a->first_child_area() != nullptr) {
      a = a->first_child_area();
      continue;
    }
    while (a != nullptr && a->next_area() == nullptr) {
      a = a->parent_area();
      if (a == stop) a = nullptr;
    }
    if (a != nullptr) a = a->next_area();
  }
}

Area* Area::get_label(Area* scope, int kind) {
  const label_info* rules = get_label_rules(kind);
  scope = label_scope(scope);
  if (rules == nullptr || scope == nullptr || type_info->label_kind == 0) return nullptr;
  location within = {};
  copy_loc(&within, &scope->loc);
  loc_diff_loc(&within, &loc);
  Area* saved_before = labels_before;
  Area* saved_after = labels_after;
  DWORD saved_work[2] = {label_work[0], label_work[1]};
  labels_before = labels_after = nullptr;
  Area* found = nullptr;
  {
    LabelRuns runs;
    collect_scope_lines(scope, &within, runs, PASS_GET_LABEL);
    runs.add_control(this, PASS_GET_LABEL);
    set_get_label_rules(rules);
    if (runs.controls != nullptr) assign_label(run_of(runs.controls), &runs.candidates, 0);
    set_get_label_rules(nullptr);
    found = labels_before;
  }
  labels_before = saved_before;
  labels_after = saved_after;
  label_work[0] = saved_work[0];
  label_work[1] = saved_work[1];
  empty_loc(&within);
  return found;
}
