// The one place where the reader program installs its links tables. The calls run in the
// order the installs were proven in: several installs fill the same table (the focus stages,
// the operations engine, the action executor), and where two give the same entry the later
// one holds. The comment on each call names the stage of a key's road it serves and the
// tables it fills.
#include "reader_wiring.h"

#include "action_executor.h"
#include "applications.h"
#include "atlas_locks.h"
#include "area_reading_links.h"
#include "continuous_reading.h"
#include "control_reader.h"
#include "device_services.h"
#include "document_focus.h"
#include "elements_list.h"
#include "focus_analysis.h"
#include "focus_announcement.h"
#include "focus_links.h"
#include "focus_stage_links.h"
#include "hotkey_files.h"
#include "information_dialog.h"
#include "key_modes.h"
#include "key_names.h"
#include "keyboard_links.h"
#include "magnifier_links.h"
#include "main_kelm.h"
#include "navigation.h"
#include "operation_texts.h"
#include "operations_engine.h"
#include "page_reader.h"
#include "phone_actions.h"
#include "output_atlas.h"
#include "reader_links.h"
#include "reader_menu.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "settings_lifecycle.h"
#include "speech_links.h"
#include "speech_server_link.h"
#include "status_items.h"
#include "synth_open.h"
#include "system_tweaks.h"
#include "task_switcher.h"
#include "dialog_toolkit.h"
#include "component_check.h"

namespace {

// Each block's voice takes the user's speech switch, so that rendering keeps speech off.
DWORD users_speech_switch() { return speech_link.speech_on ? 1 : 0; }

// Continuous reading reaches navigation's scrolling, following and activation.
int click_arrow_for_reading(Area* scroll_bar, int down) { return click_scroll_arrow(scroll_bar, down ? 0 : 1); }
void refind_cursor_for_reading(int flag) { refind_reading_cursor(current_situation, flag); }

void connect_reading_to_navigation() {
  CONTINUOUS_READING_LINKS links = continuous_reading_links();
  links.click_scroll_arrow = click_arrow_for_reading;
  links.refind_reading_cursor = refind_cursor_for_reading;
  links.follow_physical_focus = follow_physical_focus;
  links.activate_at_focus = activate_at_focus;
  set_continuous_reading_links(&links);
}

// The focus stages reach the settings: a replaced map selects a record again, and the main
// window's title follows. The external settings interface reaches the focus.
void connect_focus_to_settings() {
  FOCUS_STAGE_LINKS stages = focus_stage_links();
  stages.output_map_changed = current_map_replaced;
  stages.refresh_window_title = refresh_main_window_title;
  set_focus_stage_links(&stages);
  static constexpr READER_FOCUS_LINKS focus = {refocus_and_read_character};
  set_reader_focus_links(&focus);
}

// The device services: the component checks read the platform of the start-up's version
// record; the tweaks keep the user's values under the product key until a complete restore.
DWORD platform_read_at_start() { return program_state().os_version.dwPlatformId; }
void apply_tweaks_at_start() { apply_system_tweaks(); }

void connect_device_services() {
  static constexpr DEVICE_SERVICES services = {check_core_component_versions, check_all_component_versions,
                                               apply_tweaks_at_start, show_task_switcher};
  set_device_services(&services);
  set_component_platform_source(platform_read_at_start);
  set_tweak_originals_home(PRODUCT_KEY);
  READER_DEVICE_LINKS links = reader_device_links;
  links.restore_system_tweaks = restore_system_tweaks;
  set_reader_device_links(&links);
}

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

}  // namespace

void connect_reader_dialogs(HINSTANCE instance) {
  set_reader_dialog_instance(instance);
  connect_reader_menu();
  READER_DEVICE_LINKS links = reader_device_links;
  links.show_reader_menu = show_reader_menu;
  links.show_information_dialog = show_current_map_information;
  links.dialog_message = offer_to_reader_dialogs;
  links.read_screen_scale = read_screen_scale;
  links.release_screen_scale = release_screen_scale;
  set_reader_device_links(&links);
}

void wire_reader() {
  // Rendering and the speech server link: SynthLinks, VoiceLinks (volume, speed), RenderLinks,
  // SynthOpenLinks.
  install_synth_tables();
  // The synthesiser's close and cycle save the settings: SynthOpenLinks.
  connect_synth_settings_saving();
  voice_links.speech_on = users_speech_switch;
  // Situation: READER_SITUATION_LINKS.
  connect_reader_situation();
  // Reader window to operations: OPERATIONS_ENGINE_LINKS, READER_COMMAND_LINKS, OPTION_LINKS.
  connect_operations_engine();
  // Operations to actions: OPERATIONS_ENGINE_LINKS, ACTION_EXECUTOR_LINKS.
  connect_action_executor();
  // Focus stages: FOCUS_STAGE_LINKS (analysis).
  connect_focus_analysis();
  // Focus stages and utterance: FOCUS_STAGE_LINKS, DESCRIPTION_LINKS, BlockLinks, the area
  // speakers.
  connect_area_reading();
  // Announcement: FOCUS_STAGE_LINKS, FOCUS_ANNOUNCEMENT_LINKS.
  connect_focus_announcement();
  // Situation's cursors: FOCUS_STAGE_LINKS, READER_SITUATION_LINKS, OPTION_LINKS.
  connect_reading_cursors();
  // READING_CURSOR_MAKERS (the document cursor), then the control readers' makers,
  // FOCUS_STAGE_LINKS and FOCUS_CHANGE_LINKS.
  connect_document_cursor();
  connect_control_readers();
  // Reader window keys: the keyboard modes, OPERATIONS_ENGINE_LINKS, OPTION_LINKS, text entry.
  connect_keyboard_modes();
  // Announcement of keys: FOCUS_CHANGE_LINKS (key echo).
  connect_key_echo();
  // Key modes and status items: READER_SETTINGS_LINKS, OPERATIONS_ENGINE_LINKS,
  // ACTION_EXECUTOR_LINKS, OPTION_LINKS, FOCUS_CHANGE_LINKS.
  connect_key_modes();
  connect_status_items();
  connect_operation_texts();
  // Continuous reading: CONTINUOUS_READING_LINKS, READER_COMMAND_LINKS, ACTION_EXECUTOR_LINKS,
  // FOCUS_STAGE_LINKS, OPERATIONS_ENGINE_LINKS.
  connect_continuous_reading();
  // Navigation: NAVIGATION_LINKS, ACTION_EXECUTOR_LINKS, OPERATIONS_ENGINE_LINKS,
  // FOCUS_STAGE_LINKS, OPTION_LINKS, READER_COMMAND_LINKS, READER_SITUATION_LINKS.
  connect_navigation();
  connect_reading_to_navigation();
  // Focus stages to settings and back: FOCUS_STAGE_LINKS (the replaced map, the main window's
  // title), READER_FOCUS_LINKS (the character at the reading position).
  connect_focus_to_settings();
  // Reader window: HOTKEY_FILE_LINKS, the hot-key command table and READER_COMMAND_LINKS' key
  // names and command counts.
  install_hotkey_file_links();
  // Start-up and stop: DEVICE_SERVICES (component checks, system tweaks) and
  // READER_DEVICE_LINKS' restore of the tweaks.
  connect_device_services();
  // The magnifier: READER_DEVICE_LINKS (start, stop, active), FOCUS_STAGE_LINKS,
  // OPERATIONS_ENGINE_LINKS, ACTION_EXECUTOR_LINKS, NAVIGATION_LINKS, CONTINUOUS_READING_LINKS
  // and the settings menu's magnifier calls.
  connect_magnifier();
  // The web page reader: row 9 of the reader factory, NAVIGATION_LINKS and FOCUS_CHANGE_LINKS
  // (its find dialog).
  connect_page_reader();
  // The phone actions and sticky keys: READER_DEVICE_LINKS (the special commands) and
  // FOCUS_STAGE_LINKS (the cancel when a situation arrives in the sticky hot-key mode).
  connect_phone_actions();
  // Installed by the settings load, since they live and end with the loaded settings:
  // SETTINGS_CHANGE_LINKS, MAP_SELECTION_LINKS, CURRENT_MAP_LINKS, READER_SETTINGS_LINKS (the
  // external settings interface and the settings menu).
}
