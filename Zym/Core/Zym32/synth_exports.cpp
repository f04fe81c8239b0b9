// The synthesiser exports: output calls under arbitration, queries, open and close.
#include "arbitration.h"
#include "zym32.h"

#include <algorithm>

namespace {

// Copies the server's text answer (length characters) into an optional caller buffer.

DWORD begin_unit_call(ZymCall& call, DWORD unit) {
  if (zym_begin_call(call) != ZYM_OK) return ZYM_ERR_NOT_RUNNING;
  return zym_is_synth_unit(call.block, unit) ? ZYM_OK : ZYM_ERR_BAD_UNIT;
}

// Voice values of a unit: its parameter count of them, at most the voice area's.
DWORD voice_bytes(const ZymCall& call, DWORD unit) {
  return std::min(call.block->synth_param_counts[unit], ZYM_VOICE_VALUES) * sizeof(LONG);
}

DWORD voice_answer(DWORD unit, DWORD code, DWORD value, LONG* values) {
  ZymCall call;
  DWORD checked = begin_unit_call(call, unit);
  if (checked != ZYM_OK) return checked;
  zym_prepare(call, code, unit).value = value;
  DWORD result = zym_send(call);
  if (result != ZYM_OK) return result;
  return zym_guarded_copy(values, call.state->voice, voice_bytes(call, unit)) ? ZYM_OK : ZYM_ERR_FAULT;
}

// A call that changes what a synthesiser outputs: checks, then arbitration, then the handle.
DWORD begin_output(ZymCall& call, DWORD handle, DWORD& unit) {
  if (zym_begin_call(call) != ZYM_OK) return ZYM_ERR_NOT_RUNNING;
  DWORD result = zym_arbitrate(call);
  if (result != ZYM_OK) return result;
  unit = zym_open_synth_unit(call, handle);
  return unit == 0 ? ZYM_ERR_BAD_HANDLE : ZYM_OK;
}

// The text's length up to its terminator, read under a guard.
bool terminated_length(const WCHAR* text, DWORD& length) {
  return host::guarded([&] { length = static_cast<DWORD>(wcslen(text)); });
}

}  // namespace

extern "C" {

DWORD ZymAppend(DWORD handle, const WCHAR* text, DWORD length, DWORD mark, const LONG* voice,
                DWORD flags) {
  ZymCall call;
  DWORD unit = 0;
  DWORD result = begin_output(call, handle, unit);
  if (result != ZYM_OK) return result;
  if (length == 0 && !terminated_length(text, length)) return ZYM_ERR_FAULT;
  for (DWORD sent = 0; sent < length && result == ZYM_OK;) {
    DWORD chunk = std::min(length - sent, ZYM_TEXT_CHUNK);
    ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_APPEND, unit);
    header.mark = mark;
    header.flags = flags;
    header.data_flag = 1;
    header.length = chunk;
    if (!zym_guarded_copy(call.state->data, text + sent, chunk * sizeof(WCHAR))) return ZYM_ERR_FAULT;
    if (voice != nullptr) {
      if (!zym_guarded_copy(call.state->voice, voice, voice_bytes(call, unit))) return ZYM_ERR_FAULT;
      header.first_flag = 1;
    }
    result = zym_send(call);
    sent += chunk;
  }
  return result;
}

DWORD ZymSpeak(DWORD handle, DWORD mark, DWORD flags) {
  ZymCall call;
  DWORD unit = 0;
  DWORD result = begin_output(call, handle, unit);
  if (result != ZYM_OK) return result;
  call.state->own_record->stale[unit] = 0;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_SPEAK, unit);
  header.mark = mark;
  header.flags = flags;
  return zym_send(call);
}

DWORD ZymMute(DWORD handle) {
  ZymCall call;
  DWORD unit = 0;
  DWORD result = begin_output(call, handle, unit);
  if (result != ZYM_OK) return result;
  zym_prepare(call, ZYM_REQ_MUTE, unit);
  return zym_send(call);
}

// Only the active client with fresh caches asks the server; any other answers from its
// cache, as not speaking.
DWORD ZymIndex(DWORD handle, DWORD* last_index, DWORD* speaking) {
  ZymCall call;
  if (zym_begin_call(call) != ZYM_OK) return ZYM_ERR_NOT_RUNNING;
  DWORD unit = zym_open_synth_unit(call, handle);
  if (unit == 0) return ZYM_ERR_BAD_HANDLE;
  ZYM_CLIENT* own = call.state->own_record;
  bool active = call.block->active_client == zym_offset_of(call.block, own);
  if (active && own->stale[unit] == 0) {
    zym_prepare(call, ZYM_REQ_INDEX, unit);
    DWORD result = zym_send(call);
    if (result != ZYM_OK) return result;
    own->index_cache[unit] = call.state->header->mark;
    own->speaking_cache[unit] = call.state->header->flags;
  } else {
    own->speaking_cache[unit] &= ~1u;
  }
  if (!zym_store(last_index, own->index_cache[unit]) || !zym_store(speaking, own->speaking_cache[unit]))
    return ZYM_ERR_FAULT;
  return ZYM_OK;
}

DWORD ZymOpenSynth(DWORD unit, DWORD* handle) {
  ZymCall call;
  DWORD checked = begin_unit_call(call, unit);
  if (checked != ZYM_OK) return checked;
  ZYM_CLIENT* own = call.state->own_record;
  if (own->synth_open[unit]) return ZYM_ERR_ALREADY_OPEN;
  if (!zym_store(handle, unit ^ ZYM_SYNTH_HANDLE_BIT)) return ZYM_ERR_FAULT;
  zym_prepare(call, ZYM_REQ_OPEN_SYNTH, unit);
  DWORD result = zym_send(call);
  if (result == ZYM_OK) {
    own->synth_open[unit] = 1;
    own->index_cache[unit] = 0;
    own->speaking_cache[unit] = 0;
  }
  return result;
}

DWORD ZymCloseSynth(DWORD handle) {
  ZymCall call;
  if (zym_begin_call(call) != ZYM_OK) return ZYM_ERR_NOT_RUNNING;
  DWORD unit = zym_open_synth_unit(call, handle);
  if (unit == 0) return ZYM_ERR_BAD_UNIT;
  zym_prepare(call, ZYM_REQ_CLOSE_SYNTH, unit);
  zym_send(call);
  call.state->own_record->synth_open[unit] = 0;
  return ZYM_OK;
}

DWORD ZymGetCharSet(DWORD unit, DWORD kind, void* buffer, DWORD* count, DWORD language) {
  ZymCall call;
  DWORD checked = begin_unit_call(call, unit);
  if (checked != ZYM_OK) return checked;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_GET_CHAR_SET, unit);
  header.value = kind;
  header.language = language;
  header.data_flag = buffer != nullptr;
  DWORD result = zym_send(call);
  DWORD entries = result == ZYM_OK ? call.state->header->length : 0;
  if (!zym_store(count, entries)) return ZYM_ERR_FAULT;
  if (result != ZYM_OK || buffer == nullptr) return result;
  DWORD entry_size = kind == 3 ? 8 : 2;
  DWORD bytes = std::min(entries, ZYM_DATA_SIZE / entry_size) * entry_size;
  return zym_guarded_copy(buffer, call.state->data, bytes) ? ZYM_OK : ZYM_ERR_FAULT;
}

DWORD ZymGetLangId(DWORD unit, DWORD index, DWORD* language) {
  ZymCall call;
  DWORD checked = begin_unit_call(call, unit);
  if (checked != ZYM_OK) return checked;
  zym_prepare(call, ZYM_REQ_GET_LANG_ID, unit).value = index;
  DWORD result = zym_send(call);
  if (result != ZYM_OK) return result;
  return zym_store(language, call.state->header->value) ? ZYM_OK : ZYM_ERR_FAULT;
}

DWORD ZymGetVoice(DWORD unit, DWORD voice, LONG* values) {
  return voice_answer(unit, ZYM_REQ_GET_VOICE, voice, values);
}

DWORD ZymGetDefaultVoice(DWORD unit, DWORD language, LONG* values) {
  return voice_answer(unit, ZYM_REQ_GET_DEFAULT_VOICE, language, values);
}

DWORD ZymQueryParam(DWORD unit, DWORD parameter, PARAM_DESCRIPTION* description) {
  ZymCall call;
  DWORD checked = begin_unit_call(call, unit);
  if (checked != ZYM_OK) return checked;
  zym_prepare(call, ZYM_REQ_QUERY_PARAM, unit).item = parameter;
  DWORD result = zym_send(call);
  if (result != ZYM_OK) return result;
  return zym_guarded_copy(description, call.state->data, sizeof(PARAM_DESCRIPTION)) ? ZYM_OK : ZYM_ERR_FAULT;
}

DWORD ZymQueryParamChoice(DWORD unit, DWORD parameter, LONG value, DWORD language, WCHAR* text,
                          DWORD* length) {
  ZymCall call;
  DWORD checked = begin_unit_call(call, unit);
  if (checked != ZYM_OK) return checked;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_QUERY_PARAM_CHOICE, unit);
  header.item = parameter;
  header.value = static_cast<DWORD>(value);
  header.language = language;
  header.data_flag = text != nullptr;
  return zym_answer_text(call, zym_send(call), text, length);
}

DWORD ZymQueryParamDesc(DWORD unit, DWORD parameter, DWORD language, WCHAR* text, DWORD* length) {
  ZymCall call;
  DWORD checked = begin_unit_call(call, unit);
  if (checked != ZYM_OK) return checked;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_QUERY_PARAM_DESC, unit);
  header.item = parameter;
  header.language = language;
  header.data_flag = text != nullptr;
  return zym_answer_text(call, zym_send(call), text, length);
}

DWORD ZymQueryParamValue(DWORD unit, DWORD parameter, DWORD choice, LONG* value) {
  ZymCall call;
  DWORD checked = begin_unit_call(call, unit);
  if (checked != ZYM_OK) return checked;
  ZYM_REQUEST& header = zym_prepare(call, ZYM_REQ_QUERY_PARAM_VALUE, unit);
  header.item = parameter;
  header.value = choice;
  DWORD result = zym_send(call);
  if (result != ZYM_OK) return result;
  return zym_store(value, static_cast<LONG>(call.state->header->value)) ? ZYM_OK : ZYM_ERR_FAULT;
}

DWORD ZymQuerySynth(DWORD unit, SYNTH_DESCRIPTION* description, DWORD language) {
  ZymCall call;
  DWORD checked = begin_unit_call(call, unit);
  if (checked != ZYM_OK) return checked;
  zym_prepare(call, ZYM_REQ_QUERY_SYNTH, unit).language = language;
  DWORD result = zym_send(call);
  if (result != ZYM_OK) return result;
  return zym_guarded_copy(description, call.state->data, sizeof(SYNTH_DESCRIPTION)) ? ZYM_OK : ZYM_ERR_FAULT;
}

}  // extern "C"
