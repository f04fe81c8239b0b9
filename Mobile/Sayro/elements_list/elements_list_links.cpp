// The elements list's places in the reader: the action executor's list steps, the end of an
// operation run, the reader's close event and the settings menu, and the options' kind names.
#include "action_executor.h"
#include "elements_list.h"
#include "operations_engine.h"
#include "option_links.h"
#include "reader_links.h"

void fill_elements_list_links(ACTION_EXECUTOR_LINKS* actions) {
  actions->start_elements_list = start_elements_list;
  actions->start_elements_list_by_id = start_elements_list_by_id;
  actions->collect_elements = collect_elements;
  actions->elements_list_add_focus = elements_list_add_focus;
  actions->show_elements_list = show_elements_list;
}

void fill_elements_list_links(OPERATIONS_ENGINE_LINKS* engine) {
  engine->discard_unshown_elements_list = discard_unshown_elements_list;
}

void fill_elements_list_links(READER_DEVICE_LINKS* device) { device->close_elements_list = close_elements_list; }

void fill_elements_list_links(OPTION_LINKS* options) { options->element_kind_prompt = element_kind_prompt; }
