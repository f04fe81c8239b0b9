// The elements list's places in the reader: the action executor's list steps, the end of an
// operation run, the reader's close event and the settings menu, and the options' kind names.
#include "action_executor.h"
#include "elements_list.h"
#include "operations_engine.h"
#include "option_links.h"
#include "reader_links.h"

void connect_elements_list() {
  ACTION_EXECUTOR_LINKS actions = action_executor_links();
  actions.start_elements_list = start_elements_list;
  actions.start_elements_list_by_id = start_elements_list_by_id;
  actions.collect_elements = collect_elements;
  actions.elements_list_add_focus = elements_list_add_focus;
  actions.show_elements_list = show_elements_list;
  set_action_executor_links(&actions);

  OPERATIONS_ENGINE_LINKS engine = operations_engine_links();
  engine.discard_unshown_elements_list = discard_unshown_elements_list;
  set_operations_engine_links(&engine);

  READER_DEVICE_LINKS device = reader_device_links;
  device.close_elements_list = close_elements_list;
  set_reader_device_links(&device);

  // The options keep the table they are given, not a copy.
  static OPTION_LINKS options;
  options = option_links();
  options.element_kind_prompt = element_kind_prompt;
  set_option_links(&options);
}
