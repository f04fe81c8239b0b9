// The synthesiser entry points of the driver interface: each forwards to the one device or,
// for a unit number, to the synthesiser unit in that slot (units are numbered from 1).
#include "synth_entry_points.h"

namespace {

SynthesiserUnit* unit_for(DWORD unit) {
  if (driver_device == nullptr || unit == 0) return nullptr;
  int slot = static_cast<int>(unit - 1);
  if (unit - 1 >= static_cast<DWORD>(driver_device->unit_count())) return nullptr;
  return driver_device->synthesiser(slot);
}

}  // namespace

extern "C" {

DWORD SyndInitialise(const WCHAR* key_path, DWORD reserved) {
  if (driver_device != nullptr) driver_device->Initialise(key_path, reserved);
  return DRIVER_OK;
}

DWORD SyndCloseDown() {
  if (driver_device != nullptr) driver_device->CloseDown();
  return DRIVER_OK;
}

DWORD SyndControl(DWORD code) {
  return driver_device != nullptr ? driver_device->Control(code, 0) : DRIVER_NO_ENTRY;
}

DWORD SyndGetCharSet(DWORD unit, DWORD kind, WCHAR* buffer, DWORD* count, DWORD language) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->GetCharSet(kind, buffer, count, language) : DRIVER_NO_UNIT;
}

DWORD SyndQuerySynth(DWORD unit, SYNTH_DESCRIPTION* description, DWORD language) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->QuerySynth(description, language) : DRIVER_NO_UNIT;
}

DWORD SyndQueryParam(DWORD unit, DWORD parameter, PARAM_DESCRIPTION* description) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->QueryParam(parameter, description) : DRIVER_NO_UNIT;
}

DWORD SyndQueryParamDesc(DWORD unit, DWORD parameter, DWORD language, WCHAR* text, DWORD* length) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->QueryParamDesc(parameter, language, text, length) : DRIVER_NO_UNIT;
}

DWORD SyndQueryParamValue(DWORD unit, DWORD parameter, DWORD index, LONG* value) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->QueryParamValue(parameter, index, value) : DRIVER_NO_UNIT;
}

DWORD SyndQueryParamChoice(DWORD unit, LONG parameter, LONG value, DWORD language, WCHAR* text,
                           DWORD* length) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->QueryParamChoice(parameter, value, language, text, length) : DRIVER_NO_UNIT;
}

DWORD SyndGetLangId(DWORD unit, DWORD index, DWORD* language) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->GetLangId(index, language) : DRIVER_NO_UNIT;
}

DWORD SyndOpenSynth(DWORD unit) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->OpenSynth(driver_device, static_cast<int>(unit - 1)) : DRIVER_NO_UNIT;
}

DWORD SyndCloseSynth(DWORD unit) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->CloseSynth(driver_device, static_cast<int>(unit - 1)) : DRIVER_NO_UNIT;
}

DWORD SyndGetVoice(DWORD unit, DWORD voice, LONG* values) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->GetVoice(voice, values) : DRIVER_NO_UNIT;
}

DWORD SyndAppend(DWORD unit, const WCHAR* text, DWORD length, DWORD index_mark, const LONG* values,
                 DWORD flags) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->Append(text, length, index_mark, values, flags) : DRIVER_NO_UNIT;
}

DWORD SyndMute(DWORD unit) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->Mute(driver_device, static_cast<int>(unit - 1)) : DRIVER_NO_UNIT;
}

DWORD SyndSpeak(DWORD unit, DWORD index_mark, DWORD flags) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->Speak(index_mark, flags) : DRIVER_NO_UNIT;
}

DWORD SyndIndex(DWORD unit, DWORD* last_index_mark, DWORD* speaking) {
  SynthesiserUnit* target = unit_for(unit);
  return target ? target->Index(last_index_mark, speaking) : DRIVER_NO_UNIT;
}

}  // extern "C"
