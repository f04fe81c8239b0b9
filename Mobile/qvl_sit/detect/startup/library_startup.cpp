// The reader's first call into the library: its callbacks, kept with the library's defaults
// for those it leaves out, and the library's tables: class pools, type sets, window kinds,
// record schemas, and the detection pipeline's stages.
#include "library_startup.h"

#include <string.h>

#include "applications.h"
#include "atlas_files.h"
#include "atlas_lists.h"
#include "class_pools.h"
#include "detection_stages.h"
#include "detection_thread.h"
#include "focus_rule_searches.h"
#include "focus_search.h"
#include "key_layouts.h"
#include "link_orders.h"
#include "map_stages.h"
#include "pipeline_links.h"
#include "shape_detector.h"
#include "shape_passes.h"
#include "shape_tree.h"
#include "tagged_file_dump.h"
#include "tree_fixups.h"
#include "window_tree.h"

namespace {

int no_graphics_learning() { return 0; }
Output_Atlas* no_output_atlas(Applic*, int*) { return nullptr; }
void no_key_statistics(unsigned long) {}

struct Callbacks {
  SIT_GRAPHICS_LEARNING graphics_learning = no_graphics_learning;
  SIT_OUTPUT_ATLAS output_atlas = no_output_atlas;
  SIT_KEY_STATISTICS key_statistics = no_key_statistics;
  SIT_PROMPT_TEXT prompt_text = nullptr;
  SIT_CONTROL_TEXT control_text = nullptr;
  SIT_SPOKEN_TEXT spoken_text = nullptr;
  bool started = false;
  bool fullspeech = false;
};
Callbacks callbacks;
DWORD started_by = 0;  // the process that started the library

const WCHAR* prompt_for_dump(unsigned long number) { return reader_prompt_text(number); }

// The pipeline's prompt stage: the reader's text copied into the caller's room; 0 for none.
int copy_prompt_text(DWORD prompt, WCHAR* text, int room) {
  const WCHAR* found = reader_prompt_text(prompt);
  if (found == nullptr || room <= 0) return 0;
  wcsncpy(text, found, room - 1);
  text[room - 1] = 0;
  return 1;
}


// The delivered maps' folder as the reader set it; null before.
const WCHAR* defaults_folder() { return defaultspath[0] != 0 ? defaultspath : nullptr; }

// The stages built so far, each from its own part.
void install_pipeline_stages() {
  DETECTION_STAGES stages = detection_stages();
  fill_window_stages(&stages);
  fill_shape_stages(&stages);
  fill_fixup_stages(&stages);
  fill_focus_rule_stages(&stages);
  fill_layout_stages(&stages);
  fill_map_stages(&stages);
  fill_pipeline_links(&stages);
  stages.focus_search = focus_search;
  stages.focus_compare_type = focus_compare_type;
  stages.same_focus = same_focus;
  stages.same_focus_region = same_focus_region;
  stages.process_lock = process_lock;
  stages.process_unlock = process_unlock;
  stages.prompt_text = callbacks.prompt_text != nullptr ? copy_prompt_text : nullptr;
  fill_detection_thread_stages(&stages);
  set_detection_stages(&stages);
}

// The shape detector's passes, the focus candidates, the graphics-learning switch and the key
// layouts' folder.
void install_detector_links() {
  SHAPE_PASSES passes = {};
  fill_focus_shape_passes(&passes);
  fill_text_and_nesting_passes(&passes);
  set_shape_passes(&passes);
  install_focus_candidates();
  set_graphics_learning_question(callbacks.graphics_learning);
  const KEY_LAYOUT_LINKS key_layouts = {defaults_folder, load_key_layouts, set_key_layout};
  set_key_layout_links(&key_layouts);
}

}  // namespace

extern "C" void qvl_sit_dll_startup(SIT_CALLBACK_1, SIT_GRAPHICS_LEARNING graphics_learning,
                                    SIT_OUTPUT_ATLAS output_atlas, SIT_KEY_STATISTICS key_statistics,
                                    SIT_PROMPT_TEXT prompt_text, SIT_CONTROL_TEXT control_text) {
  callbacks.graphics_learning = graphics_learning != nullptr ? graphics_learning : no_graphics_learning;
  callbacks.output_atlas = output_atlas != nullptr ? output_atlas : no_output_atlas;
  callbacks.key_statistics = key_statistics != nullptr ? key_statistics : no_key_statistics;
  callbacks.prompt_text = prompt_text;
  callbacks.control_text = control_text;
  dump_prompt_text = prompt_text != nullptr ? prompt_for_dump : nullptr;
  setup_class_pools();
  callbacks.started = true;
  started_by = GetCurrentProcessId();
  build_type_tables();
  setup_map_tables();
  set_output_atlas_callback(callbacks.output_atlas);
  install_pipeline_stages();
  install_detector_links();
}

extern "C" void qvl_sit_dll_fullspeech_startup(SIT_SPOKEN_TEXT spoken_text) {
  callbacks.spoken_text = spoken_text;
  callbacks.fullspeech = true;
}

extern "C" void qvl_sit_dll_closedown(void) {
  forget_type_tables();
  forget_key_layouts();
  if (callbacks.started) class_pool_cleanup();
  // Nothing keeps a function of the reader past its close-down.
  callbacks = Callbacks{};
  dump_prompt_text = nullptr;
  set_output_atlas_callback(callbacks.output_atlas);
  set_graphics_learning_question(callbacks.graphics_learning);
}

int graphics_learning() { return callbacks.graphics_learning(); }

Output_Atlas* reader_output_atlas(Applic* application, int* other_maps) {
  return callbacks.output_atlas(application, other_maps);
}

void report_command_key(unsigned long command_id) { callbacks.key_statistics(command_id); }

const WCHAR* reader_prompt_text(unsigned long prompt) {
  return callbacks.prompt_text != nullptr ? callbacks.prompt_text(prompt) : nullptr;
}

void offer_control_text(WCHAR** window_text, int control_id) {
  if (callbacks.control_text != nullptr) callbacks.control_text(window_text, control_id);
}

int library_started() { return callbacks.started ? 1 : 0; }

DWORD starting_process() { return started_by; }

int fullspeech_started() { return callbacks.fullspeech ? 1 : 0; }
