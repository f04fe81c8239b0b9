// Units: start-up, the unit window, the idle close, configuration and the dispatch of the
// clients' requests to the driver.
#include "unit.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "common_block.h"
#include "debug_print.h"
#include "server_core.h"

namespace {

constexpr DWORD START_UP_LANGUAGE = 44;
constexpr WORD LANGUAGE_ROLE = 7;
constexpr DWORD CONTROL_DIALOG_LANGUAGE = 12;
constexpr DWORD CONTROL_CONFIGURE = 3;

const WCHAR* base_name_of(const driver* owner) { return owner->short_name(); }

}  // namespace

Unit::Unit(driver* owner, DWORD unit_number, ServerListNode** list, DWORD type)
    : ServerListNode(list), driver_(owner), unit_number_(unit_number), type_(type) {}

Unit* Unit::Create(driver* owner, DWORD unit_number, ServerListNode** list, DWORD type) {
  Unit* unit = new (std::nothrow) Unit(owner, unit_number, list, type);
  if (unit == nullptr) return nullptr;
  zym_debug_print(u"Unit::Unit (%s, %d)\n", base_name_of(owner), static_cast<int>(unit_number));
  unit->UnitThread();
  if (unit->window_ == nullptr) {
    delete unit;
    return nullptr;
  }
  zym_debug_print(u"Unit::Unit() exiting\n");
  return unit;
}

Unit::~Unit() {
  close();
  delete[] main_buffer_;
  delete[] status_buffer_;
  delete_key_events();
}

void Unit::query_synthesiser() {
  const WCHAR* name = base_name_of(driver_);
  int number = static_cast<int>(unit_number_);
  zym_debug_print(u"UnitThread SyndQuerySynth(%s, %d)\n", name, number);
  if (driver_->SyndQuerySynth(unit_number_, &synth_description_, START_UP_LANGUAGE) != 0) {
    synth_description_ = {};
    return;
  }
  zym_debug_print(u"UnitThread Completed Query (%s, %d)\n", name, number);
  if (driver_->close_time() == 0) return;
  zym_debug_print(u"UnitThread SyndOpenSynth(%s,%d)\n", name, number);
  if (driver_->SyndOpenSynth(unit_number_) == 0) driver_open_ |= UNIT_SYNTH_OPEN_IN_DRIVER;
}

void Unit::query_braille() {
  const WCHAR* name = base_name_of(driver_);
  int number = static_cast<int>(unit_number_);
  DWORD answer = ZYM_ERR_WRONG_VERSION;
  const DriverEntryPoints& entry = driver_->entry_points();
  if (entry.BrldQueryBraille != nullptr) {
    zym_debug_print(u"UnitThread BrldQueryBraille(%s, %d)\n", name, number);
    answer = driver_->BrldQueryBraille(unit_number_, &braille_description_, START_UP_LANGUAGE);
    if (answer == 0) driver_interface_ = 1;
  }
  if (entry.BrldQueryBrailleEx != nullptr) {
    zym_debug_print(u"UnitThread BrldQueryBrailleEx(%s, %d)\n", name, number);
    DWORD size = sizeof(BRAILLE_DESCRIPTION_EX);
    answer = driver_->BrldQueryBrailleEx(unit_number_, &braille_description_ex_, &size,
                                         START_UP_LANGUAGE);
    if (answer == 0) driver_interface_ = 2;
  }
  if (answer != 0) return;
  zym_debug_print(u"UnitThread Completed Query (%s, %d)\n", name, number);
  if (driver_->close_time() == 0) return;
  zym_debug_print(u"UnitThread BrldOpenBraille(%s, %d)\n", name, number);
  if (driver_->BrldOpenBraille(unit_number_, unit_key_callback, this) == 0)
    driver_open_ |= UNIT_BRAILLE_OPEN_IN_DRIVER;
}

void Unit::UnitThread() {
  const WCHAR* name = base_name_of(driver_);
  int number = static_cast<int>(unit_number_);
  zym_debug_print(u"UnitThread(%s,%d) entry \n", name, number);
  if (type_ & UNIT_SERVES_SYNTH) query_synthesiser();
  if (type_ & UNIT_SERVES_BRAILLE) query_braille();
  zym_debug_print(u"UnitThread entering message loop(%s, %d)\n", name, number);
  window_ = CreateWindowExW(0, ZYM_UNIT_CLASS, u"", 0, 0, 0, 100, 100, nullptr, nullptr,
                            zym_server().instance, nullptr);
  if (window_ == nullptr) {
    close();
    return;
  }
  SetWindowLongW(window_, GWL_USERDATA, static_cast<LONG>(reinterpret_cast<intptr_t>(this)));
  DWORD close_time = driver_->close_time();
  synth_deadline_ = braille_deadline_ = GetTickCount() + close_time;
  if (close_time != 0) idle_timer_ = SetTimer(window_, UNIT_IDLE_TIMER, close_time, nullptr);
  if (!zym_server().switches.silent) announce();
}

DWORD Unit::voice_value_count() const {
  DWORD count = synth_description_.param_count;
  return count < ZYM_VOICE_VALUES ? count : ZYM_VOICE_VALUES;
}

int Unit::language_parameter() {
  for (DWORD p = 0; p < voice_value_count(); ++p) {
    PARAM_DESCRIPTION description = {};
    if (driver_->SyndQueryParam(unit_number_, p, &description) == 0 &&
        description.role == LANGUAGE_ROLE)
      return static_cast<int>(p);
  }
  return -1;
}

void Unit::announce() {
  const WCHAR* name = base_name_of(driver_);
  int number = static_cast<int>(unit_number_);
  if (driver_open_ & UNIT_SYNTH_OPEN_IN_DRIVER) {
    driver_->SyndMute(unit_number_);
    zym_debug_print(u"UnitThread SyndAppend(%s, %d, Zym Installed)\n", name, number);
    LONG values[ZYM_VOICE_VALUES] = {};
    driver_->SyndGetVoice(unit_number_, 0, values);
    int parameter = language_parameter();
    if (parameter >= 0) {
      PARAM_DESCRIPTION description = {};
      driver_->SyndQueryParam(unit_number_, static_cast<DWORD>(parameter), &description);
      LONG language = static_cast<LONG>(zym_server().language);
      bool offered = false;
      for (DWORD choice = 0; choice < description.count && !offered; ++choice) {
        LONG value = 0;
        offered = driver_->SyndQueryParamValue(unit_number_, static_cast<DWORD>(parameter), choice,
                                               &value) == 0 &&
                  value == language;
      }
      if (offered) {
        values[parameter] = language;
      } else {
        zym_debug_print(u"UnitThread no voice for language %d (%s, %d): voice 0 speaks language %d\n",
                        static_cast<int>(language), name, number, static_cast<int>(values[parameter]));
      }
    }
    const WCHAR* text = zym_server_text(ZYM_TEXT_ZYMINSTALLED);
    driver_->SyndAppend(unit_number_, text, static_cast<DWORD>(wcslen(text)) + 1, 0, values, 0);
    zym_debug_print(u"UnitThread SyndSpeak(%s, %d)\n", name, number);
    driver_->SyndSpeak(unit_number_, 0, 0);
  }
  if (driver_open_ & UNIT_BRAILLE_OPEN_IN_DRIVER) {
    zym_debug_print(u"UnitThread BrldClearDisplay(%s, %d)\n", name, number);
    clear_display();
  }
}

void Unit::close() {
  const WCHAR* name = base_name_of(driver_);
  int number = static_cast<int>(unit_number_);
  if (window_ != nullptr) {
    zym_debug_print(u"UnitThread exited message loop(%s, %d)\n", name, number);
    if (idle_timer_ != 0) KillTimer(window_, UNIT_IDLE_TIMER);
    idle_timer_ = 0;
    SetWindowLongW(window_, GWL_USERDATA, 0);
    if (driver_open_ & UNIT_SYNTH_OPEN_IN_DRIVER) driver_->SyndMute(unit_number_);
    if (driver_open_ & UNIT_BRAILLE_OPEN_IN_DRIVER) clear_display();
    DestroyWindow(window_);
    window_ = nullptr;
  }
  zym_debug_print(u"UnitThread Closing driver(%s, %d)\n", name, number);
  if (driver_open_ & UNIT_SYNTH_OPEN_IN_DRIVER) driver_->SyndCloseSynth(unit_number_);
  if (driver_open_ & UNIT_BRAILLE_OPEN_IN_DRIVER) driver_->BrldCloseBraille(unit_number_);
  driver_open_ = 0;
  zym_debug_print(u"UnitThread exit(%s, %d)\n", name, number);
}

void Unit::idle_check() {
  DWORD now = GetTickCount();
  if (synth_opens_ == 0 && (driver_open_ & UNIT_SYNTH_OPEN_IN_DRIVER) &&
      static_cast<LONG>(now - synth_deadline_) >= 0) {
    driver_->SyndCloseSynth(unit_number_);
    driver_open_ &= ~UNIT_SYNTH_OPEN_IN_DRIVER;
  }
  if (braille_opens_ == 0 && (driver_open_ & UNIT_BRAILLE_OPEN_IN_DRIVER) &&
      static_cast<LONG>(now - braille_deadline_) >= 0) {
    driver_->BrldCloseBraille(unit_number_);
    driver_open_ &= ~UNIT_BRAILLE_OPEN_IN_DRIVER;
  }
}

void Unit::configure(WPARAM kind) {
  bool synth = kind == ZYM_CONFIG_SYNTH_DRIVER && (type_ & UNIT_SERVES_SYNTH);
  bool braille = kind == ZYM_CONFIG_BRAILLE_DRIVER && (type_ & UNIT_SERVES_BRAILLE);
  if ((!synth && !braille) || driver_->configuring()) return;
  driver_->set_configuring(true);
  DWORD language_code = (zym_server().language << 16) | CONTROL_DIALOG_LANGUAGE;
  DWORD answer;
  if (synth) {
    driver_->SyndControl(language_code);
    answer = driver_->SyndControl(CONTROL_CONFIGURE);
  } else {
    driver_->BrldControl(language_code);
    answer = driver_->BrldControl(CONTROL_CONFIGURE);
  }
  if (answer != 0)
    PostMessageW(zym_server().window, WM_ZYM_DRIVER_EVENT, answer,
                 reinterpret_cast<LPARAM>(driver_));
  driver_->set_configuring(false);
}

LRESULT Unit::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      idle_check();
      return 0;
    case WM_ZYM_CONFIG:
      if (lparam == UNIT_CONFIGURE_LPARAM) configure(wparam);
      return 0;
    case WM_ZYM_SYNTH_REQUEST:
      return dispatch(true, lparam);
    case WM_ZYM_BRAILLE_REQUEST:
      return dispatch(false, lparam);
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

DWORD Unit::clear_display() {
  if (driver_->entry_points().BrldClearDisplay != nullptr)
    return driver_->BrldClearDisplay(unit_number_);
  return driver_->BrldClearDisplayStrip(unit_number_, ZYM_ALL_STRIPS);
}

LRESULT CALLBACK zym_unit_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Unit* unit = reinterpret_cast<Unit*>(static_cast<intptr_t>(GetWindowLongW(window, GWL_USERDATA)));
  if (unit == nullptr) {
    if (message == WM_ZYM_SYNTH_REQUEST || message == WM_ZYM_BRAILLE_REQUEST ||
        message == WM_ZYM_CONFIG || message == WM_TIMER)
      return 0;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return unit->window_message(message, wparam, lparam);
}

BOOL zym_register_unit_class(HINSTANCE instance) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = zym_unit_window_proc;
  window_class.hInstance = instance;
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = ZYM_UNIT_CLASS;
  return RegisterClassW(&window_class) != 0;
}

void zym_unregister_unit_class(HINSTANCE instance) { UnregisterClassW(ZYM_UNIT_CLASS, instance); }

int zym_units_of_driver(const driver* owner) {
  if (!owner->loaded()) return -1;
  int count = 0;
  for_each_node<Unit>(zym_server().units, [&](Unit* unit) {
    if (unit->owner() == owner) ++count;
  });
  return count;
}
