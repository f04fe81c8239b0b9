// The keyboard modes as the rest of the reader reaches them: the reader window's command links,
// the settings interface's command runner and the operations engine's hot-key links.
#include "keyboard_links.h"

#include "keyboard_modes.h"
#include "operations_engine.h"

void connect_keyboard_modes() {
  install_keyboard_links();
  OPERATIONS_ENGINE_LINKS links = operations_engine_links();
  links.key_describe_mode = key_describe_mode_active;
  links.refresh_dynamic_hotkeys = refresh_dynamic_hotkeys;
  set_operations_engine_links(&links);
}
