// The unit window's requests: the client's record and channel are checked, then the request
// code picks its handler from a table, and the handler calls the driver.
#include <cstdint>
#include <cstring>

#include "common_block.h"
#include "server_core.h"
#include "unit.h"

namespace {

constexpr DWORD DROPPED_WITHOUT_CAPABILITY = 16;  // output flag of text a unit may not take
constexpr DWORD CAPABILITY_FLAG_16 = 0x40;
constexpr DWORD KEY_EVENT_BYTES = 12;

// The channel of the client whose record lies at `offset`: the server's own view, never the
// pointer words of the record, which any client can write.
ZYM_CHANNEL* channel_of_record(LPARAM offset) {
  return zym_held_channel(static_cast<DWORD>(offset));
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

const Unit::Handler Unit::SYNTH_HANDLERS[] = {
    &Unit::handle_get_char_set,      &Unit::handle_append,
    &Unit::handle_mute,              &Unit::handle_index,
    &Unit::handle_speak,             nullptr,  // 6 is not used
    &Unit::handle_open_synth,        &Unit::handle_close_synth,
    &Unit::handle_query_synth,       &Unit::handle_query_param,
    &Unit::handle_query_param_desc,  &Unit::handle_query_param_value,
    &Unit::handle_query_param_choice, &Unit::handle_get_lang_id,
    &Unit::handle_get_voice,         &Unit::handle_get_default_voice,
};

#define ZYM_OFFERED(entry_point) \
  [](const DriverEntryPoints& entry) { return entry.entry_point != nullptr; }
const Unit::BrailleHandler Unit::BRAILLE_HANDLERS[] = {
    {&Unit::handle_open_braille, ZYM_OFFERED(BrldOpenBraille), nullptr},
    {&Unit::handle_close_braille, ZYM_OFFERED(BrldCloseBraille), nullptr},
    {&Unit::handle_get_braille_lang_id, ZYM_OFFERED(BrldGetLangId), nullptr},
    {&Unit::handle_query_braille, ZYM_OFFERED(BrldQueryBraille), &Unit::emulate_query_braille},
    {&Unit::handle_query_button, ZYM_OFFERED(BrldQueryButton), &Unit::emulate_query_button},
    {&Unit::handle_is_key_valid, ZYM_OFFERED(BrldIsKeyValid), &Unit::emulate_is_key_valid},
    {&Unit::handle_get_button_combination, ZYM_OFFERED(BrldGetButtonCombination),
     &Unit::emulate_get_button_combination},
    {&Unit::handle_set_display, ZYM_OFFERED(BrldSetDisplay), &Unit::emulate_set_display},
    {&Unit::handle_clear_display,
     [](const DriverEntryPoints& entry) {
       return entry.BrldClearDisplay != nullptr || entry.BrldClearDisplayStrip != nullptr;
     },
     nullptr},
    {&Unit::handle_set_cursor, ZYM_OFFERED(BrldSetCursor), &Unit::emulate_set_cursor},
    {nullptr, nullptr, nullptr},  // 27 is not used
    {&Unit::handle_query_braille_ex, ZYM_OFFERED(BrldQueryBrailleEx),
     &Unit::emulate_query_braille_ex},
    {&Unit::handle_query_strip, ZYM_OFFERED(BrldQueryStrip), &Unit::emulate_query_strip},
    {&Unit::handle_set_display_strip, ZYM_OFFERED(BrldSetDisplayStrip),
     &Unit::emulate_set_display_strip},
    {&Unit::handle_clear_display_strip, ZYM_OFFERED(BrldClearDisplayStrip),
     &Unit::emulate_clear_display_strip},
    {&Unit::handle_set_cursor_strip, ZYM_OFFERED(BrldSetCursorStrip),
     &Unit::emulate_set_cursor_strip},
    {&Unit::handle_query_button_strip, ZYM_OFFERED(BrldQueryButtonStrip),
     &Unit::emulate_query_button_strip},
    {&Unit::handle_is_key_valid_strip, ZYM_OFFERED(BrldIsKeyValidStrip),
     &Unit::emulate_is_key_valid_strip},
    {&Unit::handle_get_button_combination_strip, ZYM_OFFERED(BrldGetButtonCombinationStrip),
     &Unit::emulate_get_button_combination_strip},
    {&Unit::handle_get_button_pressed, [](const DriverEntryPoints&) { return true; }, nullptr},
};
#undef ZYM_OFFERED

LRESULT Unit::dispatch(bool synth, LPARAM offset) {
  if (synth && !(type_ & UNIT_SERVES_SYNTH)) return ZYM_ERR_NOT_SYNTH;
  if (!synth && !(type_ & UNIT_SERVES_BRAILLE)) return ZYM_ERR_NOT_BRAILLE;
  ZYM_CHANNEL* channel = channel_of_record(offset);
  if (channel == nullptr) return ZYM_ERR_BAD_REQUEST;
  DWORD result = synth ? synth_request(*channel) : braille_request(*channel);
  channel->header.result = result;
  return result;
}

DWORD Unit::synth_request(ZYM_CHANNEL& channel) {
  static_assert(sizeof(SYNTH_HANDLERS) / sizeof(SYNTH_HANDLERS[0]) == ZYM_LAST_SYNTH_REQUEST);
  DWORD code = channel.header.code;
  if (code < 1 || code > ZYM_LAST_SYNTH_REQUEST) return ZYM_ERR_BAD_REQUEST;
  Handler handler = SYNTH_HANDLERS[code - 1];
  return handler != nullptr ? (this->*handler)(channel) : ZYM_ERR_BAD_REQUEST;
}

DWORD Unit::braille_request(ZYM_CHANNEL& channel) {
  static_assert(sizeof(BRAILLE_HANDLERS) / sizeof(BRAILLE_HANDLERS[0]) ==
                ZYM_REQ_GET_BUTTON_PRESSED - ZYM_LAST_SYNTH_REQUEST);
  DWORD code = channel.header.code;
  if (code <= ZYM_LAST_SYNTH_REQUEST || code > ZYM_REQ_GET_BUTTON_PRESSED)
    return ZYM_ERR_BAD_REQUEST;
  const BrailleHandler& row = BRAILLE_HANDLERS[code - ZYM_LAST_SYNTH_REQUEST - 1];
  if (row.serve == nullptr) return ZYM_ERR_BAD_REQUEST;
  if (row.offered(driver_->entry_points())) return (this->*row.serve)(channel);
  return row.emulate != nullptr ? (this->*row.emulate)(channel) : ZYM_ERR_BAD_REQUEST;
}

// Synthesiser requests.

DWORD Unit::handle_get_char_set(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  return driver_->SyndGetCharSet(unit_number_, header.value, text_buffer(channel), &header.length,
                                 header.language);
}

DWORD Unit::handle_append(ZYM_CHANNEL& channel) {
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

DWORD Unit::handle_mute(ZYM_CHANNEL&) {
  driver_->SyndMute(unit_number_);
  return ZYM_OK;
}

DWORD Unit::handle_index(ZYM_CHANNEL& channel) {
  driver_->SyndIndex(unit_number_, &channel.header.mark, &channel.header.flags);
  return ZYM_OK;
}

DWORD Unit::handle_speak(ZYM_CHANNEL& channel) {
  return driver_->SyndSpeak(unit_number_, channel.header.mark, channel.header.flags);
}

DWORD Unit::handle_open_synth(ZYM_CHANNEL&) {
  if (!(driver_open_ & UNIT_SYNTH_OPEN_IN_DRIVER)) {
    if (driver_->SyndOpenSynth(unit_number_) != 0) return ZYM_ERR_OPEN_FAILED;
    driver_open_ |= UNIT_SYNTH_OPEN_IN_DRIVER;
  }
  ++synth_opens_;
  return ZYM_OK;
}

DWORD Unit::handle_close_synth(ZYM_CHANNEL&) {
  if (synth_opens_ > 0) --synth_opens_;
  driver_->SyndMute(unit_number_);
  if (synth_opens_ == 0 && (driver_open_ & UNIT_SYNTH_OPEN_IN_DRIVER)) {
    driver_->SyndCloseSynth(unit_number_);
    driver_open_ &= ~UNIT_SYNTH_OPEN_IN_DRIVER;
  }
  return ZYM_OK;
}

DWORD Unit::handle_query_synth(ZYM_CHANNEL& channel) {
  return driver_->SyndQuerySynth(unit_number_, reinterpret_cast<SYNTH_DESCRIPTION*>(channel.data),
                                 channel.header.language);
}

DWORD Unit::handle_query_param(ZYM_CHANNEL& channel) {
  return driver_->SyndQueryParam(unit_number_, channel.header.item,
                                 reinterpret_cast<PARAM_DESCRIPTION*>(channel.data));
}

DWORD Unit::handle_query_param_desc(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  return driver_->SyndQueryParamDesc(unit_number_, header.item, header.language,
                                     text_buffer(channel), &header.length);
}

DWORD Unit::handle_query_param_value(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  return driver_->SyndQueryParamValue(unit_number_, header.item, header.value,
                                      reinterpret_cast<LONG*>(&header.value));
}

DWORD Unit::handle_query_param_choice(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  return driver_->SyndQueryParamChoice(unit_number_, static_cast<LONG>(header.item),
                                       static_cast<LONG>(header.value), header.language,
                                       text_buffer(channel), &header.length);
}

DWORD Unit::handle_get_lang_id(ZYM_CHANNEL& channel) {
  return driver_->SyndGetLangId(unit_number_, channel.header.value, &channel.header.value);
}

DWORD Unit::handle_get_voice(ZYM_CHANNEL& channel) {
  return driver_->SyndGetVoice(unit_number_, channel.header.value, channel.voice);
}

// Without the driver's own entry point: the first built-in voice of the language asked for,
// else voice 0.
DWORD Unit::handle_get_default_voice(ZYM_CHANNEL& channel) {
  DWORD language = channel.header.value;
  LONG* values = channel.voice;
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

// Braille requests.

DWORD Unit::handle_open_braille(ZYM_CHANNEL&) {
  if (!(driver_open_ & UNIT_BRAILLE_OPEN_IN_DRIVER)) {
    if (driver_->BrldOpenBraille(unit_number_, unit_key_callback, this) != 0)
      return ZYM_ERR_OPEN_FAILED;
    driver_open_ |= UNIT_BRAILLE_OPEN_IN_DRIVER;
  }
  ++braille_opens_;
  return ZYM_OK;
}

DWORD Unit::handle_close_braille(ZYM_CHANNEL&) {
  if (braille_opens_ > 0) --braille_opens_;
  clear_display();
  if (braille_opens_ == 0 && (driver_open_ & UNIT_BRAILLE_OPEN_IN_DRIVER)) {
    driver_->BrldCloseBraille(unit_number_);
    driver_open_ &= ~UNIT_BRAILLE_OPEN_IN_DRIVER;
  }
  return ZYM_OK;
}

DWORD Unit::handle_get_braille_lang_id(ZYM_CHANNEL& channel) {
  return driver_->BrldGetLangId(unit_number_, channel.header.value, &channel.header.value);
}

DWORD Unit::handle_query_braille(ZYM_CHANNEL& channel) {
  DWORD result = driver_->BrldQueryBraille(unit_number_, &braille_description_,
                                           channel.header.language);
  memcpy(channel.data, &braille_description_, sizeof(braille_description_));
  client_interface_ = driver_interface_ = 1;
  return result;
}

DWORD Unit::handle_query_button(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  return driver_->BrldQueryButton(unit_number_, header.item, text_buffer(channel), &header.length,
                                  header.language);
}

DWORD Unit::handle_is_key_valid(ZYM_CHANNEL& channel) {
  return driver_->BrldIsKeyValid(unit_number_, channel.header.item);
}

DWORD Unit::handle_get_button_combination(ZYM_CHANNEL& channel) {
  return driver_->BrldGetButtonCombination(unit_number_, channel.header.item,
                                           &channel.header.value);
}

// The status cells come first in the data area, the display cells after them.
DWORD Unit::handle_set_display(ZYM_CHANNEL& channel) {
  const ZYM_REQUEST& header = channel.header;
  const BRAILLE_DESCRIPTION& display = braille_description_;
  uint64_t status_bytes = uint64_t{display.status_cells} * display.lines * 2;
  uint64_t display_bytes = uint64_t{display.cells} * display.lines * 2;
  if (status_bytes + display_bytes > ZYM_DATA_SIZE) return ZYM_ERR_BAD_REQUEST;
  const WORD* status = reinterpret_cast<const WORD*>(channel.data);
  const WORD* cells = reinterpret_cast<const WORD*>(channel.data + status_bytes);
  return driver_->BrldSetDisplay(unit_number_, header.data_flag ? cells : nullptr,
                                 header.first_flag ? status : nullptr);
}

DWORD Unit::handle_clear_display(ZYM_CHANNEL&) { return clear_display(); }

DWORD Unit::handle_set_cursor(ZYM_CHANNEL& channel) {
  const ZYM_REQUEST& header = channel.header;
  return driver_->BrldSetCursor(unit_number_, header.mark, LOWORD(header.value), header.item);
}

DWORD Unit::handle_query_braille_ex(ZYM_CHANNEL& channel) {
  DWORD size = sizeof(BRAILLE_DESCRIPTION_EX);
  DWORD result = driver_->BrldQueryBrailleEx(unit_number_, &braille_description_ex_, &size,
                                             channel.header.language);
  memcpy(channel.data, &braille_description_ex_, sizeof(braille_description_ex_));
  client_interface_ = driver_interface_ = 2;
  return result;
}

DWORD Unit::handle_query_strip(ZYM_CHANNEL& channel) {
  const ZYM_REQUEST& header = channel.header;
  if (strip_named(header.strip) == nullptr) return ZYM_ERR_BAD_STRIP;
  STRIP_DESCRIPTION& strip = strips_[header.strip];
  DWORD size = sizeof(STRIP_DESCRIPTION);
  DWORD result = driver_->BrldQueryStrip(unit_number_, header.strip, &strip, &size,
                                         header.language);
  memcpy(channel.data, &strip, sizeof(strip));
  return result;
}

DWORD Unit::handle_set_display_strip(ZYM_CHANNEL& channel) {
  if (strip_named(channel.header.strip) == nullptr) return ZYM_ERR_BAD_STRIP;
  return driver_->BrldSetDisplayStrip(unit_number_, channel.header.strip,
                                      reinterpret_cast<const WORD*>(channel.data));
}

DWORD Unit::handle_clear_display_strip(ZYM_CHANNEL& channel) {
  DWORD strip = channel.header.strip;
  if (strip != ZYM_ALL_STRIPS && strip_named(strip) == nullptr) return ZYM_ERR_BAD_STRIP;
  return driver_->BrldClearDisplayStrip(unit_number_, strip);
}

DWORD Unit::handle_set_cursor_strip(ZYM_CHANNEL& channel) {
  const ZYM_REQUEST& header = channel.header;
  if (strip_named(header.strip) == nullptr) return ZYM_ERR_BAD_STRIP;
  return driver_->BrldSetCursorStrip(unit_number_, header.strip, header.mark,
                                     LOWORD(header.value), header.item);
}

DWORD Unit::handle_query_button_strip(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  if (strip_named(header.strip) == nullptr) return ZYM_ERR_BAD_STRIP;
  return driver_->BrldQueryButtonStrip(unit_number_, header.strip, header.item,
                                       text_buffer(channel), &header.length, header.language);
}

DWORD Unit::handle_is_key_valid_strip(ZYM_CHANNEL& channel) {
  if (strip_named(channel.header.strip) == nullptr) return ZYM_ERR_BAD_STRIP;
  return driver_->BrldIsKeyValidStrip(unit_number_, channel.header.strip, channel.data);
}

// On success the length is the answered strip's mask size when it is the key strip, else the
// size of a key event.
DWORD Unit::handle_get_button_combination_strip(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  DWORD result =
      driver_->BrldGetButtonCombinationStrip(unit_number_, header.item, &header.strip, channel.data);
  if (result != 0) return result;
  const STRIP_DESCRIPTION* strip = strip_named(header.strip);
  bool key_strip = strip != nullptr && strip->kind == ZYM_STRIP_KEYS;
  header.length = key_strip ? zym_strip_data_size(strip->kind, strip->width) : KEY_EVENT_BYTES;
  return ZYM_OK;
}
