// The Braille exports: queries that fill the thread's display geometry, output calls under
// arbitration, keys and buttons.
#include "arbitration.h"
#include "zym32.h"

#include <algorithm>

namespace {

DWORD begin_unit_call(ZymCall& call, DWORD unit) {
  if (zym_begin_call(call) != ZYM_OK) return ZYM_ERR_NOT_RUNNING;
  return zym_is_braille_unit(call.block, unit) ? ZYM_OK : ZYM_ERR_BAD_UNIT;
}

// A call that changes what a display shows: checks, arbitration, then the handle (whose
// failure answers `bad_handle`).
DWORD begin_output(ZymCall& call, DWORD handle, DWORD bad_handle, DWORD& unit) {
  if (zym_begin_call(call) != ZYM_OK) return ZYM_ERR_NOT_RUNNING;
  DWORD result = zym_arbitrate(call);
  if (result != ZYM_OK) return result;
  unit = zym_open_braille_unit(call, handle);
  return unit == 0 ? bad_handle : ZYM_OK;
}

BrailleGeometry& geometry(const ZymCall& call, DWORD unit) { return call.state->braille[unit]; }

bool is_known_strip(const BrailleGeometry& shape, DWORD strip) { return strip < shape.strip_count; }

bool is_showable_strip(const BrailleGeometry& shape, DWORD strip) {
  return is_known_strip(shape, strip) && shape.strip_sizes[strip] != 0;
}


// Copies an answer of `length` bytes from the data area into an optional buffer.
DWORD answer_bytes(const ZymCall& call, void* buffer, DWORD* length) {
  DWORD bytes = call.state->header->length;
  if (!zym_store(length, bytes)) return ZYM_ERR_FAULT;
  if (buffer == nullptr) return ZYM_OK;
  return zym_guarded_copy(buffer, call.state->data, std::min(bytes, ZYM_DATA_SIZE)) ? ZYM_OK : ZYM_ERR_FAULT;
}

}  // namespace

extern "C" {

DWORD ZymOpenBraille(DWORD unit, DWORD* handle) {
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  ZYM_CLIENT* own = call.state->own_record;
  if (own->braille_open[unit]) return ZYM_ERR_ALREADY_OPEN;
  if (!zym_store(handle, unit ^ ZYM_BRAILLE_HANDLE_BIT)) return ZYM_ERR_FAULT;
  zym_prepare(call, ZYM_REQ_OPEN_BRAILLE, unit);
  result = zym_send(call);
  if (result == ZYM_OK) own->braille_open[unit] = 1;
  return result;
}

DWORD ZymCloseBraille(DWORD handle) {
  ZymCall call;
  if (zym_begin_call(call) != ZYM_OK) return ZYM_ERR_NOT_RUNNING;
  DWORD unit = zym_open_braille_unit(call, handle);
  if (unit == 0) return ZYM_ERR_BAD_UNIT;
  zym_prepare(call, ZYM_REQ_CLOSE_BRAILLE, unit);
  zym_send(call);
  call.state->own_record->braille_open[unit] = 0;
  return ZYM_OK;
}

DWORD ZymQueryBraille(DWORD unit, BRAILLE_DESCRIPTION* description, DWORD language) {
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  zym_prepare(call, ZYM_REQ_QUERY_BRAILLE, unit).language = language;
  result = zym_send(call);
  if (result != ZYM_OK) return result;
  const auto& answer = *reinterpret_cast<const BRAILLE_DESCRIPTION*>(call.state->data);
  BrailleGeometry& shape = geometry(call, unit);
  // Sizes are capped at the data area, so that no display call copies beyond it.
  shape.main_size = std::min<uint64_t>(uint64_t{answer.cells} * answer.lines * 2, ZYM_DATA_SIZE);
  shape.status_size = std::min<uint64_t>(uint64_t{answer.status_cells} * answer.lines * 2, ZYM_DATA_SIZE);
  return zym_guarded_copy(description, &answer, sizeof(BRAILLE_DESCRIPTION)) ? ZYM_OK : ZYM_ERR_FAULT;
}

DWORD ZymQueryBrailleEx(DWORD unit, void* buffer, DWORD size, DWORD language) {
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_QUERY_BRAILLE_EX, unit);
  header.language = language;
  header.length = size;
  result = zym_send(call);
  if (result != ZYM_OK) return result;
  if (size > sizeof(BRAILLE_DESCRIPTION_EX)) return ZYM_ERR_WRONG_VERSION;
  const auto& answer = *reinterpret_cast<const BRAILLE_DESCRIPTION_EX*>(call.state->data);
  geometry(call, unit).strip_count = std::min(answer.strip_count, ZYM_MAX_STRIPS);
  return zym_guarded_copy(buffer, &answer, size) ? ZYM_OK : ZYM_ERR_FAULT;
}

DWORD ZymQueryStrip(DWORD unit, DWORD strip, void* buffer, DWORD size, DWORD language) {
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  BrailleGeometry& shape = geometry(call, unit);
  if (!is_known_strip(shape, strip)) return ZYM_ERR_BAD_STRIP;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_QUERY_STRIP, unit);
  header.strip = strip;
  header.language = language;
  result = zym_send(call);
  if (result != ZYM_OK) return result;
  if (size > sizeof(STRIP_DESCRIPTION)) return ZYM_ERR_WRONG_VERSION;
  const auto& answer = *reinterpret_cast<const STRIP_DESCRIPTION*>(call.state->data);
  shape.strip_sizes[strip] = std::min(zym_strip_data_size(answer.kind, answer.width), ZYM_DATA_SIZE);
  return zym_guarded_copy(buffer, &answer, size) ? ZYM_OK : ZYM_ERR_FAULT;
}

DWORD ZymGetBrailleLangId(DWORD unit, DWORD index, DWORD* language) {
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  zym_prepare(call, ZYM_REQ_GET_BRAILLE_LANG_ID, unit).value = index;
  result = zym_send(call);
  if (result != ZYM_OK) return result;
  return zym_store(language, call.state->header->value) ? ZYM_OK : ZYM_ERR_FAULT;
}

DWORD ZymQueryButton(DWORD unit, DWORD button, WCHAR* text, DWORD* length, DWORD language) {
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_QUERY_BUTTON, unit);
  header.item = button;
  header.language = language;
  header.data_flag = text != nullptr;
  return zym_answer_text(call, zym_send(call), text, length);
}

DWORD ZymQueryButtonStrip(DWORD unit, DWORD strip, DWORD button, WCHAR* text, DWORD* length,
                          DWORD language) {
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  if (!is_known_strip(geometry(call, unit), strip)) return ZYM_ERR_BAD_STRIP;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_QUERY_BUTTON_STRIP, unit);
  header.strip = strip;
  header.item = button;
  header.language = language;
  header.data_flag = text != nullptr;
  return zym_answer_text(call, zym_send(call), text, length);
}

// Answers 0, not 10, when the thread is not attached, no server runs or the unit is bad.
DWORD ZymIsKeyValid(DWORD unit, DWORD keys) {
  ZymCall call;
  if (begin_unit_call(call, unit) != ZYM_OK) return 0;
  zym_prepare(call, ZYM_REQ_IS_KEY_VALID, unit).item = keys;
  return zym_send(call);
}

DWORD ZymIsKeyValidStrip(DWORD unit, DWORD strip, const void* keys) {
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  const BrailleGeometry& shape = geometry(call, unit);
  if (!is_known_strip(shape, strip)) return ZYM_ERR_BAD_STRIP;
  DWORD bytes = std::max<DWORD>(shape.strip_sizes[strip], 12);
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_IS_KEY_VALID_STRIP, unit);
  header.strip = strip;
  header.length = bytes;
  if (!zym_guarded_copy(call.state->data, keys, bytes)) return ZYM_ERR_FAULT;
  return zym_send(call);
}

DWORD ZymGetButtonCombination(DWORD unit, DWORD combination, DWORD* keys) {
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  zym_prepare(call, ZYM_REQ_GET_BUTTON_COMBINATION, unit).item = combination;
  result = zym_send(call);
  if (result != ZYM_OK) return result;
  return zym_store(keys, call.state->header->value) ? ZYM_OK : ZYM_ERR_FAULT;
}

DWORD ZymGetButtonCombinationStrip(DWORD unit, DWORD combination, DWORD* strip, void* buffer,
                                   DWORD* length) {
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_GET_BUTTON_COMBINATION_STRIP, unit);
  header.item = combination;
  header.data_flag = buffer != nullptr;
  result = zym_send(call);
  if (result != ZYM_OK) return result;
  if (!zym_store(strip, call.state->header->strip)) return ZYM_ERR_FAULT;
  return answer_bytes(call, buffer, length);
}

DWORD ZymGetButtonPressed(WPARAM wparam, DWORD event, DWORD* unit_out, DWORD* strip, void* buffer,
                          DWORD* length) {
  DWORD unit = (wparam >> 8) & 0xFF;
  ZymCall call;
  DWORD result = begin_unit_call(call, unit);
  if (result != ZYM_OK) return result;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_GET_BUTTON_PRESSED, unit);
  header.item = event;
  header.data_flag = buffer != nullptr;
  result = zym_send(call);
  if (result != ZYM_OK) return result;
  if (!zym_store(unit_out, unit) || !zym_store(strip, call.state->header->strip)) return ZYM_ERR_FAULT;
  return answer_bytes(call, buffer, length);
}

DWORD ZymSetDisplay(DWORD handle, const WORD* main_cells, const WORD* status_cells) {
  ZymCall call;
  DWORD unit = 0;
  DWORD result = begin_output(call, handle, ZYM_ERR_BAD_HANDLE, unit);
  if (result != ZYM_OK) return result;
  const BrailleGeometry& shape = geometry(call, unit);
  DWORD main_start = shape.status_size & ~1u;
  DWORD main_size = std::min(shape.main_size, ZYM_DATA_SIZE - main_start);
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_SET_DISPLAY, unit);
  header.first_flag = status_cells != nullptr;
  header.data_flag = main_cells != nullptr;
  if (status_cells != nullptr && !zym_guarded_copy(call.state->data, status_cells, shape.status_size))
    return ZYM_ERR_FAULT;
  if (main_cells != nullptr && !zym_guarded_copy(call.state->data + main_start, main_cells, main_size))
    return ZYM_ERR_FAULT;
  return zym_send(call);
}

DWORD ZymClearDisplay(DWORD handle) {
  ZymCall call;
  DWORD unit = 0;
  DWORD result = begin_output(call, handle, ZYM_ERR_BAD_UNIT, unit);
  if (result != ZYM_OK) return result;
  zym_prepare(call, ZYM_REQ_CLEAR_DISPLAY, unit);
  return zym_send(call);
}

DWORD ZymSetCursor(DWORD handle, DWORD position, DWORD form, DWORD option) {
  ZymCall call;
  DWORD unit = 0;
  DWORD result = begin_output(call, handle, ZYM_ERR_BAD_UNIT, unit);
  if (result != ZYM_OK) return result;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_SET_CURSOR, unit);
  header.mark = position;
  header.value = form & 0xFFFF;
  header.item = option;
  return zym_send(call);
}

DWORD ZymSetDisplayStrip(DWORD handle, DWORD strip, const void* cells) {
  ZymCall call;
  DWORD unit = 0;
  DWORD result = begin_output(call, handle, ZYM_ERR_BAD_HANDLE, unit);
  if (result != ZYM_OK) return result;
  const BrailleGeometry& shape = geometry(call, unit);
  if (!is_showable_strip(shape, strip)) return ZYM_ERR_BAD_STRIP;
  zym_prepare(call, ZYM_REQ_SET_DISPLAY_STRIP, unit).strip = strip;
  if (!zym_guarded_copy(call.state->data, cells, shape.strip_sizes[strip])) return ZYM_ERR_FAULT;
  return zym_send(call);
}

DWORD ZymClearDisplayStrip(DWORD handle, DWORD strip) {
  ZymCall call;
  DWORD unit = 0;
  DWORD result = begin_output(call, handle, ZYM_ERR_BAD_HANDLE, unit);
  if (result != ZYM_OK) return result;
  if (strip != ZYM_ALL_STRIPS && !is_showable_strip(geometry(call, unit), strip)) return ZYM_ERR_BAD_STRIP;
  zym_prepare(call, ZYM_REQ_CLEAR_DISPLAY_STRIP, unit).strip = strip;
  return zym_send(call);
}

DWORD ZymSetCursorStrip(DWORD handle, DWORD strip, DWORD position, DWORD form, DWORD option) {
  ZymCall call;
  DWORD unit = 0;
  DWORD result = begin_output(call, handle, ZYM_ERR_BAD_HANDLE, unit);
  if (result != ZYM_OK) return result;
  if (strip != ZYM_ALL_STRIPS && !is_showable_strip(geometry(call, unit), strip)) return ZYM_ERR_BAD_STRIP;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_SET_CURSOR_STRIP, unit);
  header.strip = strip;
  header.mark = position;
  header.value = form;
  header.item = option;
  return zym_send(call);
}

}  // extern "C"
