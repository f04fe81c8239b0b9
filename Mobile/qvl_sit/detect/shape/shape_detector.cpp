// The shape detector's driver: the handle of a situation, the shape windows with the detector
// settings of their maps, and the order in which the recognisers and the candidate builders
// run.
#include "shape_detector.h"

#include <string.h>

#include <vector>

#include "container.h"
#include "detect_atlas.h"
#include "detection_stages.h"
#include "detection_thread.h"
#include "shape_info.h"
#include "shape_passes.h"
#include "shape_relations.h"
#include "shape_tree.h"
#include "situation.h"
#include "system_colours.h"
#include "table_detector.h"
#include "window_tree.h"
#include "wininfo.h"

List2* shape_handles_head = nullptr;
List2* shape_handles_tail = nullptr;
SHAPE_DETECTOR_STATE shape_state;
int shape_graphics_learning = 0;

namespace {

int (*graphics_learning_question)() = nullptr;
SHAPE_PASSES installed_passes = {};

constexpr DWORD DETECTOR_ON = 1;         // DAC flags bit 0
constexpr DWORD SETTINGS_FROM_BASE = 2;  // DAC base_flags bit 1
constexpr DWORD CANDIDATES_INVERTED = 1;
constexpr DWORD CANDIDATES_PATTERN_INVERTED = 2;

void delete_candidates(SHAPE_CANDIDATES* candidates) {
  while (candidates->list.first != nullptr) delete candidates->list.first;
  candidates->last_area = nullptr;
}

// The focus-candidate bits of a sheet mode: 1, 4, 5 the inverted rectangles; 2, 3 both kinds.
DWORD candidate_bits(WORD sheet) {
  switch (sheet) {
    case 1:
    case 4:
    case 5:
      return CANDIDATES_INVERTED;
    case 2:
    case 3:
      return CANDIDATES_INVERTED | CANDIDATES_PATTERN_INVERTED;
    default:
      return 0;
  }
}

int colours_changed = 0;

// The colours given, else the system colours read again when they changed since they were
// read, else read once.
void take_colours(SYS_COLOURS* colours) {
  if (colours != nullptr) {
    memcpy(&sysc, colours, sizeof(sysc));
  } else if (sysc.loaded != 0 && colours_changed != 0) {
    refresh_system_colours();
    colours_changed = 0;
  } else {
    load_system_colours();
  }
}

void on_colours_changed() {
  on_system_colour_change();
  mark_shape_colours_changed();
}

// The shape windows take their map and application from the window records they copy.
void settle_shape_windows(WININFO* root) {
  for (WININFO* window = root->first_child_window(); window != nullptr; window = window->next_window()) {
    const WININFO* source = window->source_record;
    if (source == nullptr) continue;
    window->map = source->map;
    if (window->process == nullptr && source->process != nullptr) {
      hold_process_entry(source->process);
      window->process = source->process;
    }
  }
}

SHAPEHANDLE* make_handle(Situation* situation) {
  auto* handle = new (std::nothrow) SHAPEHANDLE;
  situation->shape_handle = handle;
  if (handle == nullptr || situation->window_root == nullptr) return nullptr;
  auto* root_record = static_cast<WININFO*>(situation->window_root);
  handle->root = copy_window_record(nullptr, root_record);
  if (handle->root == nullptr) return nullptr;
  copy_loc(&handle->root->loc, &root_record->loc);
  root_record->shape_window = handle->root;
  make_shape_windows(root_record, handle->root);
  settle_shape_windows(handle->root);
  return handle;
}

// Walks the shape windows from the last to the first over a snapshot, so that the windows
// moved behind the others are visited once. Returns whether any window has the detector on;
// *bits gathers the candidate bits of their sheet modes.
bool settle_detector_windows(WININFO* root, DWORD* bits) {
  std::vector<WININFO*> windows;
  for (WININFO* w = root->first_child_window(); w != nullptr; w = w->next_window()) windows.push_back(w);
  bool needed = false;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    WININFO* window = *it;
    if (!shape_detector_on(window->map)) {
      window->move_to_tail();
      continue;
    }
    needed = true;
    *bits |= candidate_bits(shape_settings(window->map).sheet);
  }
  return needed;
}

void run_recognisers(SHAPEHANDLE* handle) {
  find_3d_frames();
  if (installed_passes.find_text_shapes != nullptr) installed_passes.find_text_shapes();
  for (WININFO* window = handle->root->first_child_window();
       window != nullptr && shape_detector_on(window->map); window = window->next_window()) {
    if (installed_passes.table_detector != nullptr) installed_passes.table_detector(window);
    if (installed_passes.finish_window != nullptr) installed_passes.finish_window(window);
  }
}

void start_state(Situation* situation) {
  shape_state = SHAPE_DETECTOR_STATE{};
  shape_state.situation = situation;
  Container* display_container = situation->display_container;
  if (display_container != nullptr) {
    shape_state.objects = &display_container->objects;
    shape_state.characters = &display_container->characters;
  }
}

// Frees the records left in a window's side lists: those that never joined the tree.
void free_side_lists(WININFO* window) {
  for (void*& head : window->side_lists) {
    auto* shape = static_cast<SHAPEINFO*>(head);
    head = nullptr;
    while (shape != nullptr) {
      SHAPEINFO* next = shape->side_next;
      shape->side_next = nullptr;
      if (shape->parent == nullptr) delete shape;
      shape = next;
    }
  }
}

// The window record that the copy was made from forgets it.
void unlink_source(WININFO* copy) {
  WININFO* source = copy->source_record;
  if (source != nullptr && source->shape_window == copy) source->shape_window = nullptr;
}

void open_for_pipeline(Situation* situation) { ShapeDetOpen(situation, nullptr); }

}  // namespace

void mark_shape_colours_changed() { colours_changed = 1; }

void install_shape_detector_links() {
  DETECTION_THREAD_LINKS links = detection_thread_links();
  links.shape_detect_snapshot = open_for_pipeline;
  links.system_colours_changed = on_colours_changed;
  set_detection_thread_links(&links);
  SHAPE_PASSES passes = installed_passes;
  fill_text_and_nesting_passes(&passes);
  fill_table_detector_pass(&passes);
  set_shape_passes(&passes);
}

namespace {

}  // namespace

SHAPEHANDLE::SHAPEHANDLE() : List2(&shape_handles_head, &shape_handles_tail) {}

SHAPEHANDLE::~SHAPEHANDLE() {
  for (SHAPE_CANDIDATES* c : {&contour, &invert, &beam, &colour, &floating}) delete_candidates(c);
  delete_loc_region(&inverted);
  delete_loc_region(&pattern_inverted);
}

SHAPEINFO* side_list(const WININFO* window, SHAPE_SIDE_LIST which) {
  return static_cast<SHAPEINFO*>(window->side_lists[which]);
}

const Detect_Atlas* map_in_force(const Detect_Atlas* map) {
  while (map != nullptr && (map->settings.base_flags & SETTINGS_FROM_BASE) != 0 && map->base_map != nullptr)
    map = map->base_map;
  return map;
}

const DAC& shape_settings(const Detect_Atlas* map) {
  const Detect_Atlas* in_force = map_in_force(map);
  return in_force != nullptr ? in_force->settings : DAC_defaults;
}

bool shape_detector_on(const Detect_Atlas* map) { return (shape_settings(map).flags & DETECTOR_ON) != 0; }

void set_graphics_learning_question(int (*question)()) { graphics_learning_question = question; }

void set_shape_passes(const SHAPE_PASSES* passes) {
  installed_passes = passes != nullptr ? *passes : SHAPE_PASSES{};
}

void ShapeDetOpen(Situation* situation, SYS_COLOURS* colours) {
  build_shape_equal_relation();
  take_colours(colours);
  start_state(situation);
  shape_graphics_learning = graphics_learning_question != nullptr ? graphics_learning_question() : 0;
  SHAPEHANDLE* handle = make_handle(situation);
  if (handle == nullptr) return;
  shape_state.handle = handle;
  DWORD bits = 0;
  bool needed = settle_detector_windows(handle->root, &bits);
  if (installed_passes.build_xor_candidates != nullptr) installed_passes.build_xor_candidates(situation, bits);
  if (needed) {
    run_recognisers(handle);
    shape_state.objects = nullptr;
    shape_state.characters = nullptr;
  }
  if (installed_passes.build_bar_candidates != nullptr) installed_passes.build_bar_candidates(situation);
}

void ShapeDetClose(Situation* situation) {
  SHAPEHANDLE* handle = situation->shape_handle;
  if (handle == nullptr) return;
  situation->shape_handle = nullptr;
  if (handle->root != nullptr) {
    for (WININFO* w = handle->root->first_child_window(); w != nullptr; w = w->next_window()) {
      free_side_lists(w);
      unlink_source(w);
    }
    unlink_source(handle->root);
    delete handle->root;
  }
  if (shape_state.handle == handle) shape_state = SHAPE_DETECTOR_STATE{};
  delete handle;
}

void fill_shape_stages(DETECTION_STAGES* stages) {
  stages->shape_open = open_for_pipeline;
  stages->shape_detect = shape_detect_in_area;
  stages->close_detectors = ShapeDetClose;
}
