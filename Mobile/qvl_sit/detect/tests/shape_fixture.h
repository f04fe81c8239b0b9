// A small screen for the shape detector's tests: a display container whose object list the
// test fills with solids and image pieces, a situation with a window-record tree of hand-made
// top-level windows, classic 3-D system colours, and readers of the shapes found.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "area.h"
#include "base_bitmap.h"
#include "bitmap.h"
#include "container.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "shape_detector.h"
#include "shape_info.h"
#include "shape_passes.h"
#include "situation.h"
#include "solid.h"
#include "system_colours.h"
#include "wininfo.h"

namespace shape_test {

constexpr DWORD BLACK = 0x000000;
constexpr DWORD HIGHLIGHT = 0xFFFFFF;
constexpr DWORD SHADOW = 0x808080;
constexpr DWORD DARK_SHADOW = 0x404040;
constexpr DWORD LIGHT = 0xE0E0E0;
constexpr DWORD FACE = 0xC0C0C0;
constexpr DWORD FRAME = 0x101010;
constexpr DWORD GREY_TEXT = 0x6D6D6D;
constexpr DWORD EDIT_WHITE = 0xF0F0F0;

// A shape as the tests compare it: kind and rectangle.
struct SEEN {
  DWORD kind;
  RECT rect;
};
inline bool operator==(const SEEN& a, const SEEN& b) {
  return a.kind == b.kind && EqualRect(&a.rect, &b.rect);
}
inline std::ostream& operator<<(std::ostream& out, const SEEN& s) {
  return out << "kind " << s.kind << " (" << s.rect.left << "," << s.rect.top << ","
             << s.rect.right << "," << s.rect.bottom << ")";
}

class ShapeScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_sysc = sysc;
    colours.count = SYSTEM_COLOUR_COUNT;
    colours.highest_index = SYSTEM_COLOUR_COUNT - 1;
    for (DWORD& c : colours.colours) c = 0xFE000000;
    colours.named[SLOT_BLACK] = BLACK;
    colours.named[SLOT_WHITE] = 0xFFFFFF;
    colours.colours[6] = FRAME;
    colours.colours[8] = BLACK;
    colours.colours[15] = FACE;
    colours.colours[16] = SHADOW;
    colours.colours[17] = GREY_TEXT;
    colours.colours[20] = HIGHLIGHT;
    colours.colours[21] = DARK_SHADOW;
    colours.colours[22] = LIGHT;
    colours.loaded = 1;
    situation = new Situation(0);
    new_display();
    root = new WININFO(nullptr, 1);
    RECT screen = {0, 0, 320, 240};
    copy_loc(&root->loc, &screen);
    situation->window_root = root;
  }
  void TearDown() override {
    ShapeDetClose(situation);
    delete situation;
    delete container;
    for (Base_bitmap* image : images) Base_bitmap::release(image);
    set_shape_passes(nullptr);
    sysc = saved_sysc;
  }

  // An empty display container for the situation in place of the one it had.
  void new_display() {
    delete container;
    container = new Container(&containers, 1, CONTAINER_DISPLAY, 320, 240, 16);
    situation->display_container = container;
  }
  // A top-level window of the screen at r with the map (null: the default settings).
  WININFO* top_window(RECT r, Detect_Atlas* map = nullptr) {
    auto* record = new WININFO(root, 1);
    record->window_flags |= WIN_SEPARATE;
    record->relation = RELATION_TOP;
    copy_loc(&record->loc, &r);
    copy_loc(&record->visible_part, &r);
    record->map = map;
    return record;
  }
  Solid* solid(RECT r, DWORD colour) { return new Solid(&r, &container->objects, colour); }
  Bitmap* tile(RECT r, Base_bitmap* image, int origin_x, int origin_y) {
    return new Bitmap(&r, &container->objects, image, origin_x, origin_y, BITMAP_IMAGE_COLOUR, 0xCC);
  }
  Base_bitmap* image(DWORD first, DWORD second) {
    auto* made = new Base_bitmap(7, 40, 20, 16, first, second);
    made->acquire();
    images.push_back(made);
    return made;
  }
  // A raised button of the classic look with its outer corner at (x, y), w x h: highlight top
  // and left, shadow right and bottom inside, dark shadow outside. The shape it gives is
  // (x + 1, y + 2, x + w - 2, y + h - 1).
  void raised_button(long x, long y, long w, long h) {
    solid({x, y, x + w - 1, y + 1}, HIGHLIGHT);
    solid({x, y + 1, x + 1, y + h - 1}, HIGHLIGHT);
    solid({x + 1, y + 1, x + w - 2, y + h - 1}, FACE);
    solid({x + w - 2, y + 1, x + w - 1, y + h - 1}, SHADOW);
    solid({x + 1, y + h - 1, x + w - 1, y + h}, SHADOW);
    solid({x + w - 1, y, x + w, y + h}, DARK_SHADOW);
    solid({x, y + h, x + w, y + h + 1}, DARK_SHADOW);
  }

  void open() { ShapeDetOpen(situation, &colours); }
  // Starts the level step of a detection for areas of the type: a pending root, the type's
  // level, and the application area over `whole` whose filter lets the shape detector make
  // areas of that type in the window.
  Area* start_level_step(Detect_Atlas* map, WININFO* window, AREA_TYPE type, RECT whole) {
    situation->flags = SITUATION_DETECTION;
    situation->pending_root = new Area(1ul);
    situation->level_bit = area_data[type].level_bits;
    DetectFilter* filter = new DetectFilter(map);
    filter->record.type = APPLICATION;
    filter->record.detector = 1u << DETECTOR_SHAPE;
    for (TYPE_FILTER& set : filter->record.filt) set = zero_filt;
    or_type_filter(&filter->record.filt[DETECTOR_SHAPE], &area_data[type].own_set);
    Area* application = new Area(1ul);
    application->SetType(APPLICATION);
    copy_loc(&application->loc, &whole);
    application->filter = filter->Open();
    application->window_record = window;
    return application;
  }
  void end_level_step(Area** application) {
    situation->flags = 0;
    delete_Area(application);
    delete_Area(&situation->pending_root);
    ShapeDetClose(situation);
  }
  SHAPEHANDLE* handle() const { return situation->shape_handle; }
  WININFO* shape_window(int index) const {
    WININFO* w = handle()->root->first_child_window();
    for (; w != nullptr && index > 0; --index) w = w->next_window();
    return w;
  }
  // The shapes in a window's tree, in order.
  static std::vector<SEEN> tree_shapes(const WININFO* window) {
    std::vector<SEEN> seen;
    for (DETINFO* r = window->first_child_record(); r != nullptr; r = r->next_record())
      seen.push_back({static_cast<SHAPEINFO*>(r)->kind, r->loc.rectangle});
    return seen;
  }
  static std::vector<SEEN> side_shapes(const WININFO* window, SHAPE_SIDE_LIST which) {
    std::vector<SEEN> seen;
    for (SHAPEINFO* s = side_list(window, which); s != nullptr; s = s->side_next)
      seen.push_back({s->kind, s->loc.rectangle});
    return seen;
  }
  static SHAPEINFO* first_shape(const WININFO* window) {
    return static_cast<SHAPEINFO*>(window->first_child_record());
  }

  SYS_COLOURS colours = {};
  SYS_COLOURS saved_sysc = {};
  OsmList* containers = nullptr;
  Container* container = nullptr;
  Situation* situation = nullptr;
  WININFO* root = nullptr;
  std::vector<Base_bitmap*> images;
};

}  // namespace shape_test
