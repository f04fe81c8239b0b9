// The Braille emulation: a unit serves the requests of one Braille interface on a driver that
// offers only the other. An old driver is shown to strip clients as strips (main display
// lines, status lines, the key strip); a strip driver is shown to old clients as one display.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "server_core.h"
#include "unit.h"

namespace {

constexpr DWORD OLD_FLAG_DOUBLE_ROWS_MAIN = 1u << 3;
constexpr DWORD OLD_FLAG_ROWS_MAIN = 1u << 1;
constexpr DWORD OLD_FLAG_DOUBLE_ROWS_STATUS = 1u << 4;
constexpr DWORD OLD_FLAG_ROWS_STATUS = 1u << 2;
constexpr DWORD OLD_FLAG_OPTION = 1u << 5;
constexpr DWORD MAIN_STRIP_OPTION = 0x100;
constexpr DWORD MAX_OLD_KEYS = 32;
constexpr DWORD NO_CURSOR = 0xFFFFFFFF;

// Routing rows of a strip from the two row bits of the old flags.
DWORD rows_from_flags(DWORD flags, DWORD two_rows_bit, DWORD one_row_bit) {
  return ((flags & two_rows_bit) ? 1 : 0) + ((flags & one_row_bit) ? 1 : 0);
}

// Appends " <number>" to a name of at most 127 characters, cutting what does not fit.
void append_number(WCHAR (&name)[128], DWORD number) {
  char digits[16];
  int count = snprintf(digits, sizeof(digits), " %u", static_cast<unsigned>(number));
  size_t end = wcslen(name);
  for (int i = 0; i < count && end < 127; ++i) name[end++] = static_cast<WCHAR>(digits[i]);
  name[end] = 0;
}

// What both descriptions share: the names, the device words and flag bit 0.
template <class To, class From>
void copy_identity(To& to, const From& from) {
  static_assert(sizeof(to.name) == sizeof(from.name));
  static_assert(sizeof(to.short_name) == sizeof(from.short_name));
  memcpy(to.name, from.name, sizeof(to.name));
  memcpy(to.short_name, from.short_name, sizeof(to.short_name));
  to.device_word_a = from.device_word_a;
  to.device_word_b = from.device_word_b;
  to.flags = from.flags & 1;
}

WCHAR* text_buffer_of(ZYM_CHANNEL& channel) {
  return channel.header.data_flag ? reinterpret_cast<WCHAR*>(channel.data) : nullptr;
}

}  // namespace

DWORD Unit::strip_count() const {
  DWORD count = braille_description_ex_.strip_count;
  return count < ZYM_MAX_STRIPS ? count : ZYM_MAX_STRIPS;
}

const STRIP_DESCRIPTION* Unit::strip_named(DWORD strip) const {
  return strip < strip_count() ? &strips_[strip] : nullptr;
}

DWORD Unit::key_strip_mask_bytes() const {
  return (strips_[key_strip_].width + 7) / 8;
}

// Strip view of an old driver.

void Unit::add_strip(const WCHAR* name, DWORD kind, DWORD width, DWORD rows, DWORD options) {
  DWORD index = braille_description_ex_.strip_count;
  if (index >= ZYM_MAX_STRIPS) return;
  STRIP_DESCRIPTION& strip = strips_[index];
  strip = {};
  wcsncpy(strip.name, name, 127);
  strip.kind = kind;
  strip.width = width;
  strip.routing_rows = rows;
  strip.word_d = kind == ZYM_STRIP_KEYS ? 0 : 1;
  strip.options = options;
  braille_description_ex_.strip_count = index + 1;
}

// One strip per line, numbered from 1 when there are several lines.
void Unit::add_numbered_strips(int text, DWORD kind, DWORD width, DWORD rows, DWORD options) {
  DWORD lines = braille_description_.lines;
  for (DWORD line = 0; line < lines; ++line) {
    WCHAR name[128] = {};
    wcsncpy(name, zym_server_text(text), 127);
    if (lines > 1) append_number(name, line + 1);
    add_strip(name, kind, width, rows, options);
  }
}

DWORD Unit::emulate_query_braille_ex(ZYM_CHANNEL& channel) {
  driver_interface_ = 1;
  client_interface_ = 2;
  BRAILLE_DESCRIPTION& old = braille_description_;
  DWORD result = driver_->BrldQueryBraille(unit_number_, &old, channel.header.language);
  if (result != 0) return result;
  BRAILLE_DESCRIPTION_EX& view = braille_description_ex_;
  view = {};
  copy_identity(view, old);
  if (old.lines == 0) old.lines = 1;
  DWORD option = old.flags & OLD_FLAG_OPTION;
  add_numbered_strips(ZYM_TEXT_STRIP_DISPLAY, ZYM_STRIP_MAIN_CELLS, old.cells,
                      rows_from_flags(old.flags, OLD_FLAG_DOUBLE_ROWS_MAIN, OLD_FLAG_ROWS_MAIN),
                      option | MAIN_STRIP_OPTION);
  if (old.status_cells != 0)
    add_numbered_strips(
        ZYM_TEXT_STRIP_STATUS, ZYM_STRIP_STATUS_CELLS, old.status_cells,
        rows_from_flags(old.flags, OLD_FLAG_DOUBLE_ROWS_STATUS, OLD_FLAG_ROWS_STATUS), option);
  key_strip_ = -1;
  if (old.key_count != 0 && view.strip_count < ZYM_MAX_STRIPS) {
    key_strip_ = static_cast<int>(view.strip_count);
    add_strip(zym_server_text(ZYM_TEXT_STRIP_KEY), ZYM_STRIP_KEYS, old.key_count, 0, 0);
  }
  memcpy(channel.data, &view, sizeof(view));
  return ZYM_OK;
}

// Old view of a strip driver.

void Unit::take_strip_into_old_view(const STRIP_DESCRIPTION& strip) {
  BRAILLE_DESCRIPTION& old = braille_description_;
  bool two_rows = strip.routing_rows >= 2;
  bool any_rows = strip.routing_rows >= 1;
  if (strip.kind == ZYM_STRIP_MAIN_CELLS) {
    if (old.lines++ == 0) {
      old.cells = strip.width;
      old.flags |= (strip.options & OLD_FLAG_OPTION) | (two_rows ? OLD_FLAG_DOUBLE_ROWS_MAIN : 0) |
                   (any_rows ? OLD_FLAG_ROWS_MAIN : 0);
    }
  } else if (strip.kind == ZYM_STRIP_STATUS_CELLS && old.status_cells == 0) {
    old.status_cells = strip.width;
    old.flags |=
        (two_rows ? OLD_FLAG_DOUBLE_ROWS_STATUS : 0) | (any_rows ? OLD_FLAG_ROWS_STATUS : 0);
  } else if (strip.kind == ZYM_STRIP_KEYS && key_strip_ < 0) {
    key_strip_ = static_cast<int>(&strip - strips_);
    old.key_count = strip.width < MAX_OLD_KEYS ? strip.width : MAX_OLD_KEYS;
  }
}

DWORD Unit::emulate_query_braille(ZYM_CHANNEL& channel) {
  client_interface_ = 1;
  driver_interface_ = 2;
  DWORD language = channel.header.language;
  BRAILLE_DESCRIPTION_EX& view = braille_description_ex_;
  view = {};
  DWORD size = sizeof(view);
  DWORD result = driver_->BrldQueryBrailleEx(unit_number_, &view, &size, language);
  if (result != 0) return result;
  BRAILLE_DESCRIPTION& old = braille_description_;
  old = {};
  copy_identity(old, view);
  key_strip_ = -1;
  for (DWORD k = 0; k < strip_count(); ++k) {
    strips_[k] = {};
    DWORD strip_size = sizeof(STRIP_DESCRIPTION);
    result = driver_->BrldQueryStrip(unit_number_, k, &strips_[k], &strip_size, language);
    if (result != 0) return result;
    take_strip_into_old_view(strips_[k]);
  }
  memcpy(channel.data, &old, sizeof(old));
  return ZYM_OK;
}

// Old requests on a strip driver.

DWORD Unit::emulate_query_button(ZYM_CHANNEL& channel) {
  if (key_strip_ < 0) return ZYM_ERR_NO_SUCH_ITEM;
  ZYM_REQUEST& header = channel.header;
  return driver_->BrldQueryButtonStrip(unit_number_, static_cast<DWORD>(key_strip_), header.item,
                                       text_buffer_of(channel), &header.length, header.language);
}

DWORD Unit::emulate_is_key_valid(ZYM_CHANNEL& channel) {
  if (key_strip_ < 0) return ZYM_ERR_NO_SUCH_ITEM;
  DWORD bytes = key_strip_mask_bytes();
  if (bytes < sizeof(DWORD)) bytes = sizeof(DWORD);
  memset(channel.data, 0, bytes);
  memcpy(channel.data, &channel.header.item, sizeof(DWORD));
  return driver_->BrldIsKeyValidStrip(unit_number_, static_cast<DWORD>(key_strip_), channel.data);
}

DWORD Unit::emulate_get_button_combination(ZYM_CHANNEL& channel) {
  if (key_strip_ < 0) return ZYM_ERR_NO_SUCH_ITEM;
  ZYM_REQUEST& header = channel.header;
  memset(channel.data, 0, sizeof(DWORD));
  DWORD strip = 0;
  DWORD result =
      driver_->BrldGetButtonCombinationStrip(unit_number_, header.item, &strip, channel.data);
  memcpy(&header.value, channel.data, sizeof(DWORD));
  if (result != 0) return result;
  return strip == static_cast<DWORD>(key_strip_) ? ZYM_OK : ZYM_ERR_NOT_SUPPORTED;
}

// The status cells lie first in the data area, one line after another, the main cells after
// them; each strip takes the next line of its kind.
DWORD Unit::emulate_set_display(ZYM_CHANNEL& channel) {
  const ZYM_REQUEST& header = channel.header;
  const BRAILLE_DESCRIPTION& old = braille_description_;
  uint64_t main_offset = uint64_t{old.status_cells} * old.lines * 2;
  uint64_t status_offset = 0;
  for (DWORD k = 0; k < strip_count(); ++k) {
    const STRIP_DESCRIPTION& strip = strips_[k];
    uint64_t* offset = nullptr;
    DWORD step = 0;
    if (strip.kind == ZYM_STRIP_MAIN_CELLS && header.data_flag) {
      offset = &main_offset;
      step = old.cells;
    } else if (strip.kind == ZYM_STRIP_STATUS_CELLS && header.first_flag) {
      offset = &status_offset;
      step = old.status_cells;
    }
    if (offset == nullptr) continue;
    if (*offset + uint64_t{strip.width} * 2 > ZYM_DATA_SIZE) return ZYM_ERR_BAD_REQUEST;
    DWORD result = driver_->BrldSetDisplayStrip(
        unit_number_, k, reinterpret_cast<const WORD*>(channel.data + *offset));
    if (result != 0) return result;
    *offset += uint64_t{step} * 2;
  }
  return ZYM_OK;
}

DWORD Unit::emulate_set_cursor(ZYM_CHANNEL& channel) {
  const ZYM_REQUEST& header = channel.header;
  int64_t position = static_cast<LONG>(header.mark);
  for (DWORD k = 0; k < strip_count(); ++k) {
    const STRIP_DESCRIPTION& strip = strips_[k];
    if (strip.kind != ZYM_STRIP_MAIN_CELLS) continue;
    bool here = position >= 0 && position < int64_t{strip.width};
    DWORD result = driver_->BrldSetCursorStrip(unit_number_, k,
                                               here ? static_cast<DWORD>(position) : NO_CURSOR,
                                               LOWORD(header.value), header.item);
    if (result != 0) return result;
    if (position >= 0) position -= strip.width;
  }
  return ZYM_OK;
}

// Strip requests on an old driver.

DWORD Unit::emulate_query_strip(ZYM_CHANNEL& channel) {
  const STRIP_DESCRIPTION* strip = strip_named(channel.header.strip);
  if (strip == nullptr) return ZYM_ERR_BAD_STRIP;
  memcpy(channel.data, strip, sizeof(*strip));
  return ZYM_OK;
}

// The emulation buffer of `cells` cells, made zero-filled on first use; null when it cannot be.
WORD* Unit::emulation_buffer(WORD*& buffer, DWORD cells) {
  if (buffer == nullptr && cells != 0) buffer = new (std::nothrow) WORD[cells]();
  return buffer;
}

// Copies one strip's cells into its line of the old driver's buffer and sends the buffer.
DWORD Unit::send_strip_to_old_driver(DWORD index, const WORD* cells) {
  const STRIP_DESCRIPTION* strip = strip_named(index);
  if (strip == nullptr) return ZYM_ERR_BAD_STRIP;
  const BRAILLE_DESCRIPTION& old = braille_description_;
  bool main = strip->kind == ZYM_STRIP_MAIN_CELLS;
  if (!main && strip->kind != ZYM_STRIP_STATUS_CELLS) return ZYM_ERR_BAD_STRIP;
  DWORD line_cells = main ? old.cells : old.status_cells;
  uint64_t line = main ? index : index - old.lines;
  uint64_t buffer_cells = uint64_t{line_cells} * old.lines;
  if (buffer_cells > ZYM_DATA_SIZE) return ZYM_ERR_BAD_REQUEST;
  WORD* buffer = emulation_buffer(main ? main_buffer_ : status_buffer_,
                                  static_cast<DWORD>(buffer_cells));
  if (buffer == nullptr) return ZYM_ERR_BAD_REQUEST;
  uint64_t start = line * strip->width;
  if (start + strip->width > buffer_cells) return ZYM_ERR_BAD_STRIP;
  memcpy(buffer + start, cells, size_t{strip->width} * 2);
  return main ? driver_->BrldSetDisplay(unit_number_, buffer, nullptr)
              : driver_->BrldSetDisplay(unit_number_, nullptr, buffer);
}

DWORD Unit::emulate_set_display_strip(ZYM_CHANNEL& channel) {
  return send_strip_to_old_driver(channel.header.strip, reinterpret_cast<WORD*>(channel.data));
}

DWORD Unit::emulate_clear_display_strip(ZYM_CHANNEL& channel) {
  DWORD index = channel.header.strip;
  if (index == ZYM_ALL_STRIPS) {
    const BRAILLE_DESCRIPTION& old = braille_description_;
    if (main_buffer_ != nullptr) memset(main_buffer_, 0, size_t{old.cells} * old.lines * 2);
    if (status_buffer_ != nullptr)
      memset(status_buffer_, 0, size_t{old.status_cells} * old.lines * 2);
    return driver_->BrldClearDisplay(unit_number_);
  }
  const STRIP_DESCRIPTION* strip = strip_named(index);
  if (strip == nullptr) return ZYM_ERR_BAD_STRIP;
  if (uint64_t{strip->width} * 2 > ZYM_DATA_SIZE) return ZYM_ERR_BAD_REQUEST;
  memset(channel.data, 0, size_t{strip->width} * 2);
  return send_strip_to_old_driver(index, reinterpret_cast<WORD*>(channel.data));
}

DWORD Unit::emulate_set_cursor_strip(ZYM_CHANNEL& channel) {
  const ZYM_REQUEST& header = channel.header;
  DWORD index = header.strip == ZYM_ALL_STRIPS ? 0 : header.strip;
  const STRIP_DESCRIPTION* strip = strip_named(index);
  if (strip == nullptr) return ZYM_ERR_BAD_STRIP;
  if (strip->kind != ZYM_STRIP_MAIN_CELLS) return ZYM_OK;
  DWORD position = header.mark == NO_CURSOR ? NO_CURSOR : header.mark + strip->width * index;
  return driver_->BrldSetCursor(unit_number_, position, LOWORD(header.value), header.item);
}

DWORD Unit::emulate_query_button_strip(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& header = channel.header;
  const STRIP_DESCRIPTION* strip = strip_named(header.strip);
  if (strip == nullptr) return ZYM_ERR_BAD_STRIP;
  if (strip->kind == ZYM_STRIP_KEYS)
    return driver_->BrldQueryButton(unit_number_, header.item, text_buffer_of(channel),
                                    &header.length, header.language);
  if (header.item >= strip->routing_rows || header.item > 1) return ZYM_ERR_NO_SUCH_ITEM;
  const WCHAR* name =
      zym_server_text(header.item == 0 ? ZYM_TEXT_BUTTON_ROUTE : ZYM_TEXT_BUTTON_AUXROUTE);
  DWORD length = static_cast<DWORD>(wcslen(name)) + 1;
  memcpy(channel.data, name, length * sizeof(WCHAR));
  header.length = length;
  return ZYM_OK;
}

DWORD Unit::emulate_is_key_valid_strip(ZYM_CHANNEL& channel) {
  const STRIP_DESCRIPTION* strip = strip_named(channel.header.strip);
  if (strip == nullptr) return ZYM_ERR_BAD_STRIP;
  if (strip->kind != ZYM_STRIP_KEYS) return ZYM_OK;
  DWORD mask = 0;
  memcpy(&mask, channel.data, sizeof(mask));
  if (strip->width < 32) mask &= (1u << strip->width) - 1;
  return driver_->BrldIsKeyValid(unit_number_, mask);
}

DWORD Unit::emulate_get_button_combination_strip(ZYM_CHANNEL& channel) {
  if (key_strip_ < 0) return ZYM_ERR_NO_SUCH_ITEM;
  ZYM_REQUEST& header = channel.header;
  header.strip = static_cast<DWORD>(key_strip_);
  header.length = key_strip_mask_bytes();
  return driver_->BrldGetButtonCombination(unit_number_, header.item,
                                           reinterpret_cast<DWORD*>(channel.data));
}
