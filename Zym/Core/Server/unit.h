// One synthesiser or Braille display (or both of one number) that a driver reports. The
// unit's hidden window takes the clients' requests and turns each into a call of the driver;
// the unit opens the driver's unit while it is used and closes it after the driver's close
// time when nobody took it over.
#pragma once

#include "driver.h"
#include "server_list.h"

enum UnitType : DWORD {
  UNIT_SERVES_SYNTH = 1,
  UNIT_SERVES_BRAILLE = 2,
};

// Bits of a unit's driver-open state.
enum UnitDriverOpen : DWORD {
  UNIT_SYNTH_OPEN_IN_DRIVER = 1,
  UNIT_BRAILLE_OPEN_IN_DRIVER = 2,
};

constexpr UINT_PTR UNIT_IDLE_TIMER = 3;
// Strip key events a unit keeps for its clients; when full, the oldest is dropped.
constexpr int UNIT_KEY_EVENT_LIMIT = 32;
// The largest key event kept: a key strip of up to 256 keys, or a cell strip's 12 bytes.
constexpr DWORD UNIT_KEY_EVENT_BYTES = 32;

// One queued strip key event; its handle names it while it is queued.
struct UnitKeyEvent {
  DWORD handle;
  DWORD strip;
  DWORD length;
  BYTE data[UNIT_KEY_EVENT_BYTES];
};
constexpr DWORD UNIT_CONFIGURE_LPARAM = 3;

class Unit : public ServerListNode {
 public:
  // Links the unit first into `list` and starts it; null when its window could not be made
  // (the unit is then closed and gone).
  static Unit* Create(driver* owner, DWORD unit_number, ServerListNode** list, DWORD type);
  ~Unit() override;

  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam);

  driver* owner() const { return driver_; }
  DWORD unit_number() const { return unit_number_; }
  DWORD type() const { return type_; }
  HWND window() const { return window_; }
  DWORD driver_open() const { return driver_open_; }
  DWORD synth_opens() const { return synth_opens_; }
  DWORD braille_opens() const { return braille_opens_; }
  int braille_number() const { return braille_number_; }
  void set_braille_number(int number) { braille_number_ = number; }
  const SYNTH_DESCRIPTION& synth_description() const { return synth_description_; }
  int key_strip() const { return key_strip_; }
  int queued_key_events() const { return key_event_count_; }

  // A key the driver reports (through unit_key_callback): routed to one client.
  void key_reported(DWORD value, DWORD code);

 private:
  Unit(driver* owner, DWORD unit_number, ServerListNode** list, DWORD type);
  void UnitThread();
  void query_synthesiser();
  void query_braille();
  void announce();
  void close();
  void idle_check();
  void configure(WPARAM kind);

  // Request dispatch: one handler per request code, in tables by code.
  using Handler = DWORD (Unit::*)(ZYM_CHANNEL& channel);
  struct BrailleHandler {
    Handler serve;
    bool (*offered)(const DriverEntryPoints& entry);  // the driver has the entry point
    Handler emulate;  // serves the request through the driver's other interface, or null
  };
  static const Handler SYNTH_HANDLERS[];
  static const BrailleHandler BRAILLE_HANDLERS[];
  LRESULT dispatch(bool synth_request, LPARAM offset);
  DWORD synth_request(ZYM_CHANNEL& channel);
  DWORD braille_request(ZYM_CHANNEL& channel);

  DWORD handle_get_char_set(ZYM_CHANNEL& channel);
  DWORD handle_append(ZYM_CHANNEL& channel);
  DWORD handle_mute(ZYM_CHANNEL& channel);
  DWORD handle_index(ZYM_CHANNEL& channel);
  DWORD handle_speak(ZYM_CHANNEL& channel);
  DWORD handle_open_synth(ZYM_CHANNEL& channel);
  DWORD handle_close_synth(ZYM_CHANNEL& channel);
  DWORD handle_query_synth(ZYM_CHANNEL& channel);
  DWORD handle_query_param(ZYM_CHANNEL& channel);
  DWORD handle_query_param_desc(ZYM_CHANNEL& channel);
  DWORD handle_query_param_value(ZYM_CHANNEL& channel);
  DWORD handle_query_param_choice(ZYM_CHANNEL& channel);
  DWORD handle_get_lang_id(ZYM_CHANNEL& channel);
  DWORD handle_get_voice(ZYM_CHANNEL& channel);
  DWORD handle_get_default_voice(ZYM_CHANNEL& channel);
  DWORD handle_open_braille(ZYM_CHANNEL& channel);
  DWORD handle_close_braille(ZYM_CHANNEL& channel);
  DWORD handle_get_braille_lang_id(ZYM_CHANNEL& channel);
  DWORD handle_query_braille(ZYM_CHANNEL& channel);
  DWORD handle_query_button(ZYM_CHANNEL& channel);
  DWORD handle_is_key_valid(ZYM_CHANNEL& channel);
  DWORD handle_get_button_combination(ZYM_CHANNEL& channel);
  DWORD handle_set_display(ZYM_CHANNEL& channel);
  DWORD handle_clear_display(ZYM_CHANNEL& channel);
  DWORD handle_set_cursor(ZYM_CHANNEL& channel);
  DWORD handle_query_braille_ex(ZYM_CHANNEL& channel);
  DWORD handle_query_strip(ZYM_CHANNEL& channel);
  DWORD handle_set_display_strip(ZYM_CHANNEL& channel);
  DWORD handle_clear_display_strip(ZYM_CHANNEL& channel);
  DWORD handle_set_cursor_strip(ZYM_CHANNEL& channel);
  DWORD handle_query_button_strip(ZYM_CHANNEL& channel);
  DWORD handle_is_key_valid_strip(ZYM_CHANNEL& channel);
  DWORD handle_get_button_combination_strip(ZYM_CHANNEL& channel);
  DWORD handle_get_button_pressed(ZYM_CHANNEL& channel);

  // The Braille emulation: requests of one interface on a driver of the other.
  DWORD emulate_query_braille(ZYM_CHANNEL& channel);
  DWORD emulate_query_button(ZYM_CHANNEL& channel);
  DWORD emulate_is_key_valid(ZYM_CHANNEL& channel);
  DWORD emulate_get_button_combination(ZYM_CHANNEL& channel);
  DWORD emulate_set_display(ZYM_CHANNEL& channel);
  DWORD emulate_set_cursor(ZYM_CHANNEL& channel);
  DWORD emulate_query_braille_ex(ZYM_CHANNEL& channel);
  DWORD emulate_query_strip(ZYM_CHANNEL& channel);
  DWORD emulate_set_display_strip(ZYM_CHANNEL& channel);
  DWORD emulate_clear_display_strip(ZYM_CHANNEL& channel);
  DWORD emulate_set_cursor_strip(ZYM_CHANNEL& channel);
  DWORD emulate_query_button_strip(ZYM_CHANNEL& channel);
  DWORD emulate_is_key_valid_strip(ZYM_CHANNEL& channel);
  DWORD emulate_get_button_combination_strip(ZYM_CHANNEL& channel);

  void add_strip(const WCHAR* name, DWORD kind, DWORD width, DWORD rows, DWORD options);
  void add_numbered_strips(int text, DWORD kind, DWORD width, DWORD rows, DWORD options);
  void take_strip_into_old_view(const STRIP_DESCRIPTION& strip);
  const STRIP_DESCRIPTION* strip_named(DWORD strip) const;
  DWORD strip_count() const;
  DWORD key_strip_mask_bytes() const;
  WORD* emulation_buffer(WORD*& buffer, DWORD cells);
  DWORD send_strip_to_old_driver(DWORD strip, const WORD* cells);

  // Key routing.
  ZYM_CLIENT* key_target() const;
  bool old_key_notification(DWORD value, DWORD& code, DWORD& lparam) const;
  bool strip_key_event(DWORD value, DWORD code, UnitKeyEvent& event) const;
  DWORD queue_key_event(const UnitKeyEvent& event);
  void delete_key_events();

  int language_parameter();
  DWORD voice_value_count() const;
  DWORD clear_display();

  SYNTH_DESCRIPTION synth_description_ = {};
  BRAILLE_DESCRIPTION braille_description_ = {};
  BRAILLE_DESCRIPTION_EX braille_description_ex_ = {};
  STRIP_DESCRIPTION strips_[ZYM_MAX_STRIPS] = {};
  driver* driver_;
  DWORD unit_number_;
  DWORD driver_open_ = 0;
  DWORD synth_opens_ = 0;
  DWORD braille_opens_ = 0;
  int braille_number_ = -1;
  HWND window_ = nullptr;
  DWORD synth_deadline_ = 0;
  DWORD braille_deadline_ = 0;
  DWORD type_;
  DWORD client_interface_ = 0;
  DWORD driver_interface_ = 0;
  UINT_PTR idle_timer_ = 0;
  int key_strip_ = -1;
  WORD* main_buffer_ = nullptr;    // the emulation's copy of an old driver's main cells
  WORD* status_buffer_ = nullptr;  // and of its status cells
  UnitKeyEvent key_events_[UNIT_KEY_EVENT_LIMIT] = {};  // newest first
  int key_event_count_ = 0;
  DWORD last_key_handle_ = 0;
};

// The key callback every Braille driver gets with the unit as its context.
void unit_key_callback(void* context, DWORD value, DWORD code);

// The unit window class; the server registers it at start and unregisters it at the end.
BOOL zym_register_unit_class(HINSTANCE instance);
void zym_unregister_unit_class(HINSTANCE instance);
LRESULT CALLBACK zym_unit_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Units of a driver in the server's unit list, or -1 when the driver is not loaded.
int zym_units_of_driver(const driver* owner);
