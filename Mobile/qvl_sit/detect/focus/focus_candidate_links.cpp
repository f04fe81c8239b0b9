// Making the model candidates unclaimed before each focus search, and installing the
// candidate operations into the focus search, the shape detector and the pipeline's queries.
#include "detect_filter.h"
#include "detection_stages.h"
#include "focus_classes.h"
#include "focus_rule_searches.h"
#include "focus_search.h"
#include "shape_detector.h"
#include "shape_passes.h"
#include "situation.h"

namespace {

void unclaim(SHAPE_CANDIDATES* candidates) {
  for (List3* e = candidates->list.last; e != nullptr && static_cast<Focus*>(e)->area != nullptr;
       e = e->prev)
    static_cast<Focus*>(e)->area = nullptr;
  candidates->last_area = nullptr;
}

int filter_colour_compare(DWORD a, DWORD b) { return colour_compare(a, b); }

void filter_add_colour(DetectFilter* filter, DWORD colour) {
  add_colourrule(&filter->record.colour_rule, colour);
}

int filter_in_colours(DetectFilter* filter, DWORD colour) {
  return in_colourrule(&filter->record.colour_rule, colour) ? 1 : 0;
}

}  // namespace

// The merge step removes a bar: its caret regions are no longer claimed, and go when the
// situation was made by detection. The candidate the bar was copied from shares the regions,
// so it forgets them first.
void release_removed_bar(Focus* focus, Situation* situation) {
  auto* bar = static_cast<OSMBeamFocus*>(focus);
  int destroy = situation->flags & SITUATION_DETECTION;
  SHAPEHANDLE* handle = situation->shape_handle;
  if (destroy && handle != nullptr && bar->first_region != nullptr) {
    for (List3* e = handle->beam.list.first; e != nullptr; e = e->next) {
      auto* candidate = static_cast<OSMBeamFocus*>(e);
      if (candidate->first_region == bar->first_region)
        candidate->first_region = candidate->last_region = nullptr;
    }
  }
  release_caret_regions(bar, 0, destroy);
}

void reset_focus_candidates(Situation* situation) {
  SHAPEHANDLE* handle = situation->shape_handle;
  if (handle == nullptr) return;
  for (SHAPE_CANDIDATES* c : {&handle->contour, &handle->invert, &handle->beam, &handle->floating})
    unclaim(c);
  destroy_colour_candidates(handle);
  handle->colour.last_area = nullptr;
}

// The library's start-up installs these, with the builders into the shape passes and the
// colour tests into the detection stages.
void install_focus_candidates() {
  FOCUS_CANDIDATES candidates = {};
  candidates.reset_focus_candidates = reset_focus_candidates;
  candidates.build_status_candidates = build_status_candidates;
  candidates.release_caret_regions = release_removed_bar;
  set_focus_candidates(&candidates);
  set_in_colourrule(in_colourrule);
}

void fill_focus_shape_passes(SHAPE_PASSES* passes) {
  passes->build_xor_candidates = build_xor_candidates;
  passes->build_bar_candidates = build_bar_candidates;
}

void fill_focus_rule_stages(DETECTION_STAGES* stages) {
  stages->colour_compare = filter_colour_compare;
  stages->add_colourrule = filter_add_colour;
  stages->in_colourrule = filter_in_colours;
  stages->destroy_status_candidates = destroy_status_candidates;
}
