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

constexpr DWORD SYNTH_OPEN_IN_DRIVER = 1;
constexpr DWORD BRAILLE_OPEN_IN_DRIVER = 2;
constexpr DWORD START_UP_LANGUAGE = 44;
constexpr DWORD DROPPED_WITHOUT_CAPABILITY = 16;  // output flag of text a unit may not take
constexpr DWORD CAPABILITY_FLAG_16 = 0x40;
constexpr WORD LANGUAGE_ROLE = 7;
constexpr DWORD CONTROL_DIALOG_LANGUAGE = 12;
constexpr DWORD CONTROL_CONFIGURE = 3;

// Keys a Braille driver reports reach the unit here.
void unit_key_callback(void* /*context*/, DWORD /*value*/, DWORD /*code*/) {
  // FIXME: route the key to the client that owns the unit (Braille emulation and key events).
}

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

Unit::~Unit() { close(); }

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
  if (driver_->SyndOpenSynth(unit_number_) == 0) driver_open_ |= SYNTH_OPEN_IN_DRIVER;
}

void Unit::query_braille() {
  const WCHAR* name = base_name_of(driver_);
  int number = static_cast<int>(unit_number_);
  DWORD answer = ZYM_ERR_WRONG_VERSION;
  const DriverEntryPoints& entry = driver_->entry_points();
  if (entry.BrldQueryBraille != nullptr) {
    zym_debug_print(u"UnitThread BrldQueryBraille(%s, %d)\n", name, number);
    answer = driver_->BrldQueryBraille(unit_number_, &braille_description_, START_UP_LANGUAGE);
  }
  if (entry.BrldQueryBrailleEx != nullptr) {
    zym_debug_print(u"UnitThread BrldQueryBrailleEx(%s, %d)\n", name, number);
    DWORD size = sizeof(BRAILLE_DESCRIPTION_EX);
    answer = driver_->BrldQueryBrailleEx(unit_number_, &braille_description_ex_, &size,
                                         START_UP_LANGUAGE);
  }
  if (answer != 0) return;
  zym_debug_print(u"UnitThread Completed Query (%s, %d)\n", name, number);
  if (driver_->close_time() == 0) return;
  zym_debug_print(u"UnitThread BrldOpenBraille(%s, %d)\n", name, number);
  if (driver_->BrldOpenBraille(unit_number_, unit_key_callback, this) == 0)
    driver_open_ |= BRAILLE_OPEN_IN_DRIVER;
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
  if (driver_open_ & SYNTH_OPEN_IN_DRIVER) {
    driver_->SyndMute(unit_number_);
    zym_debug_print(u"UnitThread SyndAppend(%s, %d, Zym Installed)\n", name, number);
    LONG values[ZYM_VOICE_VALUES] = {};
    driver_->SyndGetVoice(unit_number_, 0, values);
    int parameter = language_parameter();
    if (parameter >= 0) {
      PARAM_DESCRIPTION description = {};
      driver_->SyndQueryParam(unit_number_, static_cast<DWORD>(parameter), &description);
      LONG language = static_cast<LONG>(zym_server().language);
      for (DWORD choice = 0; choice < description.count; ++choice) {
        LONG value = 0;
        if (driver_->SyndQueryParamValue(unit_number_, static_cast<DWORD>(parameter), choice,
                                         &value) == 0 &&
            value == language) {
          values[parameter] = value;
          break;
        }
      }
    }
    const WCHAR* text = zym_server_text(ZYM_TEXT_ZYMINSTALLED);
    driver_->SyndAppend(unit_number_, text, static_cast<DWORD>(wcslen(text)) + 1, 0, values, 0);
    zym_debug_print(u"UnitThread SyndSpeak(%s, %d)\n", name, number);
    driver_->SyndSpeak(unit_number_, 0, 0);
  }
  if (driver_open_ & BRAILLE_OPEN_IN_DRIVER) {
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
    if (driver_open_ & SYNTH_OPEN_IN_DRIVER) driver_->SyndMute(unit_number_);
    if (driver_open_ & BRAILLE_OPEN_IN_DRIVER) clear_display();
    DestroyWindow(window_);
    window_ = nullptr;
  }
  zym_debug_print(u"UnitThread Closing driver(%s, %d)\n", name, number);
  if (driver_open_ & SYNTH_OPEN_IN_DRIVER) driver_->SyndCloseSynth(unit_number_);
  if (driver_open_ & BRAILLE_OPEN_IN_DRIVER) driver_->BrldCloseBraille(unit_number_);
  driver_open_ = 0;
  zym_debug_print(u"UnitThread exit(%s, %d)\n", name, number);
}

void Unit::idle_check() {
  DWORD now = GetTickCount();
  if (synth_opens_ == 0 && (driver_open_ & SYNTH_OPEN_IN_DRIVER) &&
      static_cast<LONG>(now - synth_deadline_) >= 0) {
    driver_->SyndCloseSynth(unit_number_);
    driver_open_ &= ~SYNTH_OPEN_IN_DRIVER;
  }
  if (braille_opens_ == 0 && (driver_open_ & BRAILLE_OPEN_IN_DRIVER) &&
      static_cast<LONG>(now - braille_deadline_) >= 0) {
    driver_->BrldCloseBraille(unit_number_);
    driver_open_ &= ~BRAILLE_OPEN_IN_DRIVER;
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

namespace {

// The channel of the client whose record lies at `offset`: only a slot of the common block
// that is in use, with a channel the server made.
ZYM_CHANNEL* channel_of_record(LPARAM offset) {
  ZYM_COMMON_BLOCK* block = zym_server().block;
  if (block == nullptr) return nullptr;
  ZYM_CLIENT* record = zym_record_at(block, static_cast<DWORD>(offset));
  if (record == nullptr) return nullptr;
  if (block->slot_in_use[static_cast<DWORD>(offset) / sizeof(ZYM_CLIENT)] != 1) return nullptr;
  return reinterpret_cast<ZYM_CHANNEL*>(static_cast<uintptr_t>(record->server_channel));
}

WCHAR* text_buffer(ZYM_CHANNEL& channel) {
  return channel.header.data_flag ? reinterpret_cast<WCHAR*>(channel.data) : nullptr;
}

// Length of a zero-terminated text in the data area, terminator included; 0 when the text
// does not end inside the area.
DWORD terminated_length(const ZYM_CHANNEL& channel) {
  const WCHAR* text = reinterpret_cast<const WCHAR*>(channel.data);
  for (DWORD i = 0; i < ZYM_TEXT_CHUNK; ++i)
    if (text[i] == 0) return i + 1;
  return 0;
}

}  // namespace

LRESULT Unit::dispatch(bool synth, LPARAM offset) {
  if (synth && !(type_ & UNIT_SERVES_SYNTH)) return ZYM_ERR_NOT_SYNTH;
  if (!synth && !(type_ & UNIT_SERVES_BRAILLE)) return ZYM_ERR_NOT_BRAILLE;
  ZYM_CHANNEL* channel = channel_of_record(offset);
  if (channel == nullptr) return ZYM_ERR_BAD_REQUEST;
  DWORD result = synth ? synth_request(*channel) : braille_request(*channel);
  channel->header.result = result;
  return result;
}

DWORD Unit::append(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  if ((header.flags & DROPPED_WITHOUT_CAPABILITY) &&
      !(synth_description_.capabilities & CAPABILITY_FLAG_16))
    return ZYM_OK;
  DWORD length = header.length;
  if (length > ZYM_TEXT_CHUNK) return ZYM_ERR_BAD_REQUEST;
  if (length == 0) {
    length = terminated_length(channel);
    if (length == 0) return ZYM_ERR_BAD_REQUEST;
  }
  if (header.first_flag && synth_description_.param_count > ZYM_VOICE_VALUES)
    return ZYM_ERR_BAD_REQUEST;
  const LONG* values = header.first_flag ? channel.voice : nullptr;
  return driver_->SyndAppend(unit_number_, reinterpret_cast<const WCHAR*>(channel.data), length,
                             header.mark, values, header.flags);
}

DWORD Unit::open_synth() {
  if (!(driver_open_ & SYNTH_OPEN_IN_DRIVER)) {
    if (driver_->SyndOpenSynth(unit_number_) != 0) return ZYM_ERR_OPEN_FAILED;
    driver_open_ |= SYNTH_OPEN_IN_DRIVER;
  }
  ++synth_opens_;
  return ZYM_OK;
}

DWORD Unit::close_synth() {
  if (synth_opens_ > 0) --synth_opens_;
  driver_->SyndMute(unit_number_);
  if (synth_opens_ == 0 && (driver_open_ & SYNTH_OPEN_IN_DRIVER)) {
    driver_->SyndCloseSynth(unit_number_);
    driver_open_ &= ~SYNTH_OPEN_IN_DRIVER;
  }
  return ZYM_OK;
}

DWORD Unit::default_voice(DWORD language, LONG* values) {
  if (driver_->entry_points().SyndGetDefaultVoice != nullptr)
    return driver_->SyndGetDefaultVoice(unit_number_, language, values);
  int parameter = language_parameter();
  if (parameter >= 0) {
    for (DWORD voice = 0; voice < synth_description_.voice_count; ++voice)
      if (driver_->SyndGetVoice(unit_number_, voice, values) == 0 &&
          values[parameter] == static_cast<LONG>(language))
        return ZYM_OK;
  }
  return driver_->SyndGetVoice(unit_number_, 0, values);
}

DWORD Unit::synth_request(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  DWORD unit = unit_number_;
  switch (header.code) {
    case ZYM_REQ_GET_CHAR_SET:
      return driver_->SyndGetCharSet(unit, header.value, text_buffer(channel), &header.length,
                                     header.language);
    case ZYM_REQ_APPEND:
      return append(channel);
    case ZYM_REQ_MUTE:
      driver_->SyndMute(unit);
      return ZYM_OK;
    case ZYM_REQ_INDEX:
      driver_->SyndIndex(unit, &header.mark, &header.flags);
      return ZYM_OK;
    case ZYM_REQ_SPEAK:
      return driver_->SyndSpeak(unit, header.mark, header.flags);
    case ZYM_REQ_OPEN_SYNTH:
      return open_synth();
    case ZYM_REQ_CLOSE_SYNTH:
      return close_synth();
    case ZYM_REQ_QUERY_SYNTH:
      return driver_->SyndQuerySynth(unit, reinterpret_cast<SYNTH_DESCRIPTION*>(channel.data),
                                     header.language);
    case ZYM_REQ_QUERY_PARAM:
      return driver_->SyndQueryParam(unit, header.item,
                                     reinterpret_cast<PARAM_DESCRIPTION*>(channel.data));
    case ZYM_REQ_QUERY_PARAM_DESC:
      return driver_->SyndQueryParamDesc(unit, header.item, header.language, text_buffer(channel),
                                         &header.length);
    case ZYM_REQ_QUERY_PARAM_VALUE:
      return driver_->SyndQueryParamValue(unit, header.item, header.value,
                                          reinterpret_cast<LONG*>(&header.value));
    case ZYM_REQ_QUERY_PARAM_CHOICE:
      return driver_->SyndQueryParamChoice(unit, static_cast<LONG>(header.item),
                                           static_cast<LONG>(header.value), header.language,
                                           text_buffer(channel), &header.length);
    case ZYM_REQ_GET_LANG_ID:
      return driver_->SyndGetLangId(unit, header.value, &header.value);
    case ZYM_REQ_GET_VOICE:
      return driver_->SyndGetVoice(unit, header.value, channel.voice);
    case ZYM_REQ_GET_DEFAULT_VOICE:
      return default_voice(header.value, channel.voice);
    default:
      return ZYM_ERR_BAD_REQUEST;
  }
}

DWORD Unit::open_braille() {
  if (!(driver_open_ & BRAILLE_OPEN_IN_DRIVER)) {
    if (driver_->BrldOpenBraille(unit_number_, unit_key_callback, this) != 0)
      return ZYM_ERR_OPEN_FAILED;
    driver_open_ |= BRAILLE_OPEN_IN_DRIVER;
  }
  ++braille_opens_;
  return ZYM_OK;
}

DWORD Unit::clear_display() {
  if (driver_->entry_points().BrldClearDisplay != nullptr)
    return driver_->BrldClearDisplay(unit_number_);
  return driver_->BrldClearDisplayStrip(unit_number_, ZYM_ALL_STRIPS);
}

DWORD Unit::close_braille() {
  if (braille_opens_ > 0) --braille_opens_;
  clear_display();
  if (braille_opens_ == 0 && (driver_open_ & BRAILLE_OPEN_IN_DRIVER)) {
    driver_->BrldCloseBraille(unit_number_);
    driver_open_ &= ~BRAILLE_OPEN_IN_DRIVER;
  }
  return ZYM_OK;
}

DWORD Unit::query_braille_request(ZYM_CHANNEL& channel) {
  DWORD result = driver_->BrldQueryBraille(unit_number_, &braille_description_,
                                           channel.header.language);
  memcpy(channel.data, &braille_description_, sizeof(braille_description_));
  client_interface_ = driver_interface_ = 1;
  return result;
}

DWORD Unit::query_braille_ex_request(ZYM_CHANNEL& channel) {
  DWORD size = sizeof(BRAILLE_DESCRIPTION_EX);
  DWORD result = driver_->BrldQueryBrailleEx(unit_number_, &braille_description_ex_, &size,
                                             channel.header.language);
  memcpy(channel.data, &braille_description_ex_, sizeof(braille_description_ex_));
  client_interface_ = driver_interface_ = 2;
  return result;
}

DWORD Unit::set_display(ZYM_CHANNEL& channel) {
  const ZYM_REQUEST& header = channel.header;
  const BRAILLE_DESCRIPTION& d = braille_description_;
  uint64_t status_bytes = uint64_t{d.status_cells} * d.lines * 2;
  uint64_t display_bytes = uint64_t{d.cells} * d.lines * 2;
  if (status_bytes + display_bytes > ZYM_DATA_SIZE) return ZYM_ERR_BAD_REQUEST;
  const WORD* status = reinterpret_cast<const WORD*>(channel.data);
  const WORD* display = reinterpret_cast<const WORD*>(channel.data + status_bytes);
  return driver_->BrldSetDisplay(unit_number_, header.data_flag ? display : nullptr,
                                 header.first_flag ? status : nullptr);
}

DWORD Unit::button_combination_strip(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  DWORD result =
      driver_->BrldGetButtonCombinationStrip(unit_number_, header.item, &header.strip, channel.data);
  if (result != 0) return result;
  const STRIP_DESCRIPTION* strip = header.strip < ZYM_MAX_STRIPS ? &strips_[header.strip] : nullptr;
  header.length = strip != nullptr && strip->kind == ZYM_STRIP_KEYS ? (strip->width + 7) / 8 : 12;
  return ZYM_OK;
}

// Requests 29 to 34, which name one strip of the unit (31 also all strips).
DWORD Unit::strip_request(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  DWORD unit = unit_number_;
  DWORD strip = header.strip;
  bool all_strips = header.code == ZYM_REQ_CLEAR_DISPLAY_STRIP && strip == ZYM_ALL_STRIPS;
  if (strip >= ZYM_MAX_STRIPS && !all_strips) return ZYM_ERR_BAD_STRIP;
  switch (header.code) {
    case ZYM_REQ_QUERY_STRIP: {
      DWORD size = sizeof(STRIP_DESCRIPTION);
      DWORD result = driver_->BrldQueryStrip(unit, strip, &strips_[strip], &size, header.language);
      memcpy(channel.data, &strips_[strip], sizeof(STRIP_DESCRIPTION));
      return result;
    }
    case ZYM_REQ_SET_DISPLAY_STRIP:
      return driver_->BrldSetDisplayStrip(unit, strip, reinterpret_cast<const WORD*>(channel.data));
    case ZYM_REQ_CLEAR_DISPLAY_STRIP:
      return driver_->BrldClearDisplayStrip(unit, strip);
    case ZYM_REQ_SET_CURSOR_STRIP:
      return driver_->BrldSetCursorStrip(unit, strip, header.mark, LOWORD(header.value),
                                         header.item);
    case ZYM_REQ_QUERY_BUTTON_STRIP:
      return driver_->BrldQueryButtonStrip(unit, strip, header.item, text_buffer(channel),
                                           &header.length, header.language);
    default:  // ZYM_REQ_IS_KEY_VALID_STRIP
      return driver_->BrldIsKeyValidStrip(unit, strip, channel.data);
  }
}

namespace {

// The entry point that serves a Braille request directly, or null when the driver lacks it.
const void* braille_entry_for(const DriverEntryPoints& entry, DWORD code) {
  switch (code) {
    case ZYM_REQ_OPEN_BRAILLE: return reinterpret_cast<const void*>(entry.BrldOpenBraille);
    case ZYM_REQ_CLOSE_BRAILLE: return reinterpret_cast<const void*>(entry.BrldCloseBraille);
    case ZYM_REQ_GET_BRAILLE_LANG_ID: return reinterpret_cast<const void*>(entry.BrldGetLangId);
    case ZYM_REQ_QUERY_BRAILLE: return reinterpret_cast<const void*>(entry.BrldQueryBraille);
    case ZYM_REQ_QUERY_BUTTON: return reinterpret_cast<const void*>(entry.BrldQueryButton);
    case ZYM_REQ_IS_KEY_VALID: return reinterpret_cast<const void*>(entry.BrldIsKeyValid);
    case ZYM_REQ_GET_BUTTON_COMBINATION:
      return reinterpret_cast<const void*>(entry.BrldGetButtonCombination);
    case ZYM_REQ_SET_DISPLAY: return reinterpret_cast<const void*>(entry.BrldSetDisplay);
    case ZYM_REQ_CLEAR_DISPLAY:
      return entry.BrldClearDisplay != nullptr
                 ? reinterpret_cast<const void*>(entry.BrldClearDisplay)
                 : reinterpret_cast<const void*>(entry.BrldClearDisplayStrip);
    case ZYM_REQ_SET_CURSOR: return reinterpret_cast<const void*>(entry.BrldSetCursor);
    case ZYM_REQ_QUERY_BRAILLE_EX: return reinterpret_cast<const void*>(entry.BrldQueryBrailleEx);
    case ZYM_REQ_QUERY_STRIP: return reinterpret_cast<const void*>(entry.BrldQueryStrip);
    case ZYM_REQ_SET_DISPLAY_STRIP:
      return reinterpret_cast<const void*>(entry.BrldSetDisplayStrip);
    case ZYM_REQ_CLEAR_DISPLAY_STRIP:
      return reinterpret_cast<const void*>(entry.BrldClearDisplayStrip);
    case ZYM_REQ_SET_CURSOR_STRIP: return reinterpret_cast<const void*>(entry.BrldSetCursorStrip);
    case ZYM_REQ_QUERY_BUTTON_STRIP:
      return reinterpret_cast<const void*>(entry.BrldQueryButtonStrip);
    case ZYM_REQ_IS_KEY_VALID_STRIP:
      return reinterpret_cast<const void*>(entry.BrldIsKeyValidStrip);
    case ZYM_REQ_GET_BUTTON_COMBINATION_STRIP:
      return reinterpret_cast<const void*>(entry.BrldGetButtonCombinationStrip);
    default: return nullptr;  // 27, 36 and codes out of range
  }
}

}  // namespace

DWORD Unit::braille_request(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  DWORD unit = unit_number_;
  // FIXME: the Braille emulation serves the requests whose entry point the driver lacks,
  // and request 36 from the unit's key event queue; until then they answer 19.
  if (braille_entry_for(driver_->entry_points(), header.code) == nullptr)
    return ZYM_ERR_BAD_REQUEST;
  switch (header.code) {
    case ZYM_REQ_OPEN_BRAILLE:
      return open_braille();
    case ZYM_REQ_CLOSE_BRAILLE:
      return close_braille();
    case ZYM_REQ_GET_BRAILLE_LANG_ID:
      return driver_->BrldGetLangId(unit, header.value, &header.value);
    case ZYM_REQ_QUERY_BRAILLE:
      return query_braille_request(channel);
    case ZYM_REQ_QUERY_BUTTON:
      return driver_->BrldQueryButton(unit, header.item, text_buffer(channel), &header.length,
                                      header.language);
    case ZYM_REQ_IS_KEY_VALID:
      return driver_->BrldIsKeyValid(unit, header.item);
    case ZYM_REQ_GET_BUTTON_COMBINATION:
      return driver_->BrldGetButtonCombination(unit, header.item, &header.value);
    case ZYM_REQ_SET_DISPLAY:
      return set_display(channel);
    case ZYM_REQ_CLEAR_DISPLAY:
      return clear_display();
    case ZYM_REQ_SET_CURSOR:
      return driver_->BrldSetCursor(unit, header.mark, LOWORD(header.value), header.item);
    case ZYM_REQ_QUERY_BRAILLE_EX:
      return query_braille_ex_request(channel);
    case ZYM_REQ_GET_BUTTON_COMBINATION_STRIP:
      return button_combination_strip(channel);
    default:
      return strip_request(channel);
  }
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
