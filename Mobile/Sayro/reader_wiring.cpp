// The one place where the reader program sets its links tables. Each table's record starts from
// its stand-ins, each part fills only its own entries into it, and the record is set once: no
// part reads back what another installed, so the fills may come in any order. The fills follow
// the road of one key: the reader window, the operations, the actions, the cursors and
// navigation, the situation and its focus stages, the announcement, the utterance, the
// rendering, the speech server link, and the device services on top.
#include "reader_wiring.h"

#include "applications.h"
#include "area_reading_links.h"
#include "atlas_locks.h"
#include "control_reader.h"
#include "dialog_toolkit.h"
#include "document_focus.h"
#include "elements_list.h"
#include "external_settings_links.h"
#include "focus_analysis.h"
#include "hotkey_files.h"
#include "information_dialog.h"
#include "key_modes.h"
#include "key_names.h"
#include "keyboard_links.h"
#include "keyboard_modes.h"
#include "magnifier_links.h"
#include "reader_program.h"
#include "operation_texts.h"
#include "output_atlas.h"
#include "page_reader.h"
#include "phone_actions.h"
#include "reader_menu.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "settings_lifecycle.h"
#include "status_items.h"
#include "synth_languages.h"
#include "synth_open.h"
#include "synth_prompt_fields.h"
#include "synth_voices.h"
#include "system_tweaks.h"
#include "task_switcher.h"
#include "component_check.h"

namespace {

// ---- The program's own entries, which join two parts ----

// The reader window's focus: the character at the reading position for the external settings
// interface.
void fill_reader_window_links(READER_FOCUS_LINKS* focus) { focus->refocus_and_read_character = refocus_and_read_character; }

// Continuous reading reaches navigation's scrolling, following and activation.
int click_arrow_for_reading(Area* scroll_bar, int down) { return click_scroll_arrow(scroll_bar, down ? 0 : 1); }
void refind_cursor_for_reading(int flag) { refind_reading_cursor(current_situation, flag); }

void fill_reading_navigation_links(CONTINUOUS_READING_LINKS* links) {
  links->click_scroll_arrow = click_arrow_for_reading;
  links->refind_reading_cursor = refind_cursor_for_reading;
  links->follow_physical_focus = follow_physical_focus;
  links->activate_at_focus = activate_at_focus;
}

// The focus stages reach the settings: a replaced map selects a record again, and the main
// window's title follows.
void fill_settings_stage_links(FOCUS_STAGE_LINKS* stages) {
  stages->output_map_changed = current_map_replaced;
  stages->refresh_window_title = refresh_main_window_title;
}

// The device services: the component checks read the platform of the start-up's version
// record; the tweaks keep the user's values under the product key until a complete restore.
DWORD platform_read_at_start() { return program_state().os_version.dwPlatformId; }
void apply_tweaks_at_start() { apply_system_tweaks(); }

void fill_device_service_links(DEVICE_SERVICES* services) {
  *services = {check_core_component_versions, check_all_component_versions, apply_tweaks_at_start,
               show_task_switcher};
}
void fill_device_service_links(READER_DEVICE_LINKS* device) { device->restore_system_tweaks = restore_system_tweaks; }

// The information of the application in front, or of the reader's own map when that
// application is flagged to use it; the map in force when the application has none.
void show_current_map_information() {
  Atlas* map = nullptr;
  {
    ProcessLockHold applications;
    Applic* application = applic_now();
    if (application != nullptr && (application->flags & APPLIC_OWN)) application = self_applic();
    if (application != nullptr) map = application->output_atlas;
  }
  if (map == nullptr && reader_settings != nullptr) map = reader_settings->current_map;
  show_information_dialog(map);
}

// The reader's loop offers each message to its dialogs, then to the reader menu.
int offer_to_reader_dialogs(MSG* message) { return reader_dialog_message(message) || menu_dialog_message(message); }

// The reader's dialogs: the reader menu, the information dialog, the loop's hand-over to the
// open dialogs and the screen scale.
void fill_reader_dialog_links(READER_DEVICE_LINKS* device) {
  device->show_reader_menu = show_reader_menu;
  device->show_information_dialog = show_current_map_information;
  device->dialog_message = offer_to_reader_dialogs;
  device->read_screen_scale = read_screen_scale;
  device->release_screen_scale = release_screen_scale;
}

// ---- The hooks of one function and the start state, which are not links tables ----

void connect_single_hooks(HINSTANCE instance) {
  reset_operations_engine();
  reset_key_modes();
  connect_hotkey_command_table();
  connect_settings_command_runner();
  connect_navigation_probes();
  connect_area_speakers();
  connect_page_reader_row();
  register_synth_prompt_fields();
  set_component_platform_source(platform_read_at_start);
  set_tweak_originals_home(PRODUCT_KEY);
  set_reader_dialog_instance(instance);
}

}  // namespace

void wire_reader(HINSTANCE instance) {
  connect_single_hooks(instance);
  READER_LINKS links = reader_links_in_force();

  // The reader window: the commands its keys and timers run, the settings calls, the focus for
  // the external settings interface, the hot-key files and text entry's speech.
  fill_keyboard_mode_links(&links.commands);
  fill_hotkey_file_links(&links.commands);
  fill_operations_engine_links(&links.commands);
  fill_operation_description_links(&links.commands);
  fill_continuous_reading_links(&links.commands);
  fill_navigation_links(&links.commands);
  fill_key_mode_links(&links.settings);
  fill_external_settings_links(&links.settings);
  fill_settings_menu_links(&links.settings);
  fill_reader_window_links(&links.focus);
  fill_hotkey_file_links(&links.hotkey_files);
  fill_keyboard_links(&links.text_entry);

  // The operations engine, and the options that operations set.
  fill_operations_engine_links(&links.operations);
  fill_action_executor_links(&links.operations);
  fill_keyboard_links(&links.operations);
  fill_key_mode_links(&links.operations);
  fill_continuous_reading_links(&links.operations);
  fill_navigation_links(&links.operations);
  fill_magnifier_links(&links.operations);
  fill_elements_list_links(&links.operations);
  fill_operations_engine_links(&links.options);
  fill_keyboard_links(&links.options);
  fill_key_mode_links(&links.options);
  fill_settings_menu_links(&links.options);
  fill_reading_cursor_links(&links.options);
  fill_navigation_links(&links.options);
  fill_elements_list_links(&links.options);
  // A changed option marks the settings changed and applies them; the settings lookup reaches
  // the current map's records.
  fill_settings_lifecycle_links(&links.settings_changes);
  fill_output_map_links(&links.current_map);

  // The action executor.
  fill_action_executor_links(&links.actions);
  fill_operation_text_links(&links.actions);
  fill_key_mode_links(&links.actions);
  fill_status_item_links(&links.actions);
  fill_continuous_reading_links(&links.actions);
  fill_navigation_links(&links.actions);
  fill_magnifier_links(&links.actions);
  fill_elements_list_links(&links.actions);

  // The reading cursors and navigation: the cursors' makers, continuous reading and
  // navigation's own links.
  fill_document_cursor_links(&links.cursor_makers);
  fill_control_reader_links(&links.cursor_makers);
  fill_continuous_reading_links(&links.continuous_reading);
  fill_reading_navigation_links(&links.continuous_reading);
  fill_magnifier_links(&links.continuous_reading);
  fill_navigation_links(&links.navigation);
  fill_magnifier_links(&links.navigation);
  fill_page_reader_links(&links.navigation);

  // The situation and its focus stages.
  fill_reader_situation_links(&links.situation);
  fill_reading_cursor_links(&links.situation);
  fill_navigation_links(&links.situation);
  fill_focus_analysis_links(&links.focus_stages);
  fill_area_reading_links(&links.focus_stages);
  fill_focus_announcement_links(&links.focus_stages);
  fill_reading_cursor_links(&links.focus_stages);
  fill_control_reader_links(&links.focus_stages);
  fill_continuous_reading_links(&links.focus_stages);
  fill_navigation_links(&links.focus_stages);
  fill_settings_stage_links(&links.focus_stages);
  fill_magnifier_links(&links.focus_stages);
  fill_phone_action_links(&links.focus_stages);
  // A focus stage selects the current map's record, which applies the settings and updates
  // the magnifier.
  fill_settings_lifecycle_links(&links.map_selection);

  // The announcement: what a focus change says (the control readers, the key echo, the key
  // modes, the page reader's find dialog) and the say functions' links to it.
  fill_control_reader_links(&links.focus_change);
  fill_key_echo_links(&links.focus_change);
  fill_key_mode_links(&links.focus_change);
  fill_page_reader_links(&links.focus_change);
  fill_focus_announcement_links(&links.announcement);

  // The utterance: the description of areas and the work on the blocks of model characters.
  fill_area_reading_links(&links.description);
  fill_area_reading_links(&links.blocks);

  // The rendering: the synthesiser's special codes, languages and role voices; the voice
  // values.
  fill_synth_language_links(&links.render);
  fill_synth_voice_links(&links.render);
  fill_synth_table_links(&links.voice);

  // The speech server link: the synthesiser's character sets, and the work of an open, a close
  // and a cycle.
  fill_synth_language_links(&links.synth);
  fill_synth_table_links(&links.synth_open);
  fill_synth_voice_links(&links.synth_open);
  fill_settings_saving_links(&links.synth_open);
  fill_reader_menu_links(&links.synth_open);

  // The device services on top: the reader's dialogs and menu, the tweaks, the magnifier, the
  // elements list, the sticky keys and the component checks.
  fill_reader_dialog_links(&links.device);
  fill_device_service_links(&links.device);
  fill_magnifier_links(&links.device);
  fill_elements_list_links(&links.device);
  fill_page_reader_links(&links.device);
  fill_phone_action_links(&links.device);
  fill_device_service_links(&links.device_services);
  fill_reader_menu_links(&links.menu_dialog);
  fill_magnifier_links(&links.settings_menu);

  install_reader_links(links);
}
