// A small screen for the focus rules over the model: a display container whose overlay and
// object lists the test fills with inverting blits and fills, caret regions, a situation with
// a shape handle, areas with filters holding the rules under test, and text forms of the
// candidates, foci and regions found.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "bitmap.h"
#include "caret_regions.h"
#include "container.h"
#include "focus_classes.h"
#include "focus_rule_families.h"
#include "focus_rule_searches.h"
#include "focus_search.h"
#include "shape_detector.h"
#include "situation.h"
#include "solid.h"
#include "system_colours.h"
#include "tests/detection_fixture.h"
#include "tests/test_focus.h"

namespace focus_model {

inline std::string rect_text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// The rectangles of a location, as "l,t,r,b" words.
inline std::string loc_text(const location& loc) {
  MY_RGNDATA* data = get_region(&loc);
  std::string text;
  for (DWORD i = 0; data != nullptr && i < data->rdh.nCount; ++i)
    text += (text.empty() ? "" : " ") + rect_text(rgndata_rects(data)[i]);
  delete_rgndata(data);
  return text;
}

// "method location" of each focus of a list; with the confidence and state when asked.
inline std::vector<std::string> foci_text(const LIST3& list, bool with_status = false) {
  std::vector<std::string> text;
  for (List3* e = list.first; e != nullptr; e = e->next) {
    auto* f = static_cast<Focus*>(e);
    std::string line = std::to_string(f->method) + " " + loc_text(f->loc);
    if (with_status) line += " c" + std::to_string(f->confidence) + " s" + std::to_string(f->state);
    text.push_back(line);
  }
  return text;
}

inline std::vector<std::string> regions_text(const LIST3& list) {
  std::vector<std::string> text;
  for (List3* e = list.first; e != nullptr; e = e->next)
    text.push_back(loc_text(static_cast<FocusRegion*>(e)->loc));
  return text;
}

constexpr BYTE DST_INVERT = 0x55;  // raster-operation bytes of DSTINVERT and PATINVERT
constexpr BYTE PAT_INVERT = 0x5A;
constexpr DWORD PLAIN = 0x83000000;  // the colour word of an inverting blit without a pattern

class FocusModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    saved_sysc = sysc;
    install_focus_candidates();
    container = new Container(&containers, 1, CONTAINER_DISPLAY, 320, 240, 16);
    situation = new Situation(SITUATION_DETECTION);
    situation->display_container = container;
    handle = new SHAPEHANDLE;
    situation->shape_handle = handle;
  }
  void TearDown() override {
    set_focus_candidates(nullptr);
    set_in_colourrule(nullptr);
    destroy_status_candidates(situation);
    situation->shape_handle = nullptr;
    delete handle;
    delete situation;
    delete container;
    sysc = saved_sysc;
  }

  // An area of the type at r under the parent (null: the root) whose filter holds `rules`
  // (made by the callers through the filter they get); the filters have no map and go with
  // their areas.
  Area* area(AREA_TYPE type, RECT r, Area* parent = nullptr, DetectFilter** filter_out = nullptr) {
    DetectFilter* filter = new DetectFilter(nullptr);
    Area* made = placed_area(type, r, 0, filter, nullptr, parent);
    if (parent == nullptr) situation->root = made;
    if (filter_out != nullptr) *filter_out = filter;
    return made;
  }
  static DetectFilter* filter_of(Area* a) { return a->filter; }

  Bitmap* blit(RECT r, BYTE rop, DWORD colour = PLAIN) {
    return new Bitmap(&r, &container->overlay, nullptr, 0, 0, colour, rop);
  }
  Solid* fill(RECT r, DWORD colour) { return new Solid(&r, &container->objects, colour); }
  // A caret region of the display, made last in the list (the list is newest first, so the
  // regions are made in the order the test lists them by adding each behind the others).
  crsr_rgn* caret(RECT r, DWORD flags, DWORD first_seen = 100, BYTE rop = DST_INVERT) {
    crsr_rgn* region = new_crsr_rgn(&r, rop, PLAIN, 1, container, first_seen);
    region->flags = flags;
    // new_crsr_rgn puts it first: move it to the end of the list.
    if (region->next != nullptr) {
      container->carets = region->next;
      region->next->prev = nullptr;
      crsr_rgn* tail = container->carets;
      while (tail->next != nullptr) tail = tail->next;
      tail->next = region;
      region->prev = tail;
      region->next = nullptr;
    }
    return region;
  }
  void clear_carets() {
    while (container->carets != nullptr) delete_crsr_rgn(container->carets);
  }
  std::vector<std::string> caret_rects() const {
    std::vector<std::string> text;
    for (crsr_rgn* r = container->carets; r != nullptr; r = r->next) text.push_back(rect_text(r->rect));
    return text;
  }

  std::vector<std::string> foci(bool with_status = false) const {
    return foci_text(situation->foci, with_status);
  }
  std::vector<std::string> regions() const { return regions_text(situation->focus_regions); }

  SYS_COLOURS saved_sysc = {};
  OsmList* containers = nullptr;
  Container* container = nullptr;
  Situation* situation = nullptr;
  SHAPEHANDLE* handle = nullptr;
};

}  // namespace focus_model
