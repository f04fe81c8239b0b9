// Loading, starting and stopping the outside speech engine.
#include "eci_engine.h"

#include "debug_print.h"

#include <string.h>

EciEngine::EciEngine(DriverDevice* device, const DWORD* sample_rate)
    : DevicePort(device), sample_rate_(sample_rate) {}

EciEngine::~EciEngine() {
  if (library_ != nullptr && instance_ != nullptr) functions_.eciDelete(instance_);
  instance_ = nullptr;
  if (library_ != nullptr) FreeLibrary(library_);
  library_ = nullptr;
  register_language_modules(FALSE);
}

BOOL EciEngine::bind_functions() {
  auto* slots = reinterpret_cast<FARPROC*>(&functions_);
  static const char* const names[] = {
#define ECI_FUNCTION_NAME(name) #name,
      OUTSIDE_SPEECH_ENGINE_FUNCTIONS(ECI_FUNCTION_NAME)
#undef ECI_FUNCTION_NAME
  };
  static_assert(sizeof(names) / sizeof(names[0]) == ECI_FUNCTION_COUNT);
  WCHAR wide_name[32];
  for (int i = 0; i < ECI_FUNCTION_COUNT; ++i) {
    MultiByteToWideChar(CP_ACP, 0, names[i], -1, wide_name, 32);
    slots[i] = GetProcAddressW(library_, wide_name);
    if (slots[i] == nullptr) return FALSE;
  }
  return TRUE;
}

void EciEngine::Open(HKEY) {
  if (library_ != nullptr) return;
  register_language_modules(TRUE);
  WCHAR path[MAX_PATH];
  _snwprintf(path, MAX_PATH - 1, u"%s\\eci.dll", device()->module_folder());
  path[MAX_PATH - 1] = 0;
  library_ = LoadLibraryW(path);
  if (library_ == nullptr) return;
  if (!bind_functions()) {
    // An engine without every function is of no use; give it back.
    FreeLibrary(library_);
    library_ = nullptr;
    functions_ = {};
    return;
  }
  instance_ = functions_.eciNew();
  if (instance_ == nullptr) {
    zym_debug_print(u"Fluvane: eciNew failed\n");
    return;
  }
  functions_.eciRegisterCallback(instance_, engine_callback, this);
  functions_.eciSetParam(instance_, eci_param_sample_rate, static_cast<int>(*sample_rate_));
  functions_.eciSetParam(instance_, eci_param_synth_mode, 1);
  functions_.eciSetParam(instance_, eci_param_text_mode, 0);
  functions_.eciSetParam(instance_, eci_param_input_type, 1);
}

BOOL EciEngine::Reset() {
  if (!is_ready()) return FALSE;
  last_index_mark_ = 0;
  return TRUE;
}

BOOL EciEngine::Stop() {
  if (library_ == nullptr) return TRUE;
  return CheckEngineResult(u"eciStop", functions_.eciStop(instance_)) != 0;
}

BOOL EciEngine::Probe(int) {
  if (!is_ready()) return FALSE;
  return device()->ProbePort(this, 0);
}

void EciEngine::VersionText(WCHAR* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  char version[eci_version_size] = {};
  if (library_ != nullptr) functions_.eciVersion(version);
  version[eci_version_size - 1] = 0;
  _snwprintf(buffer, static_cast<size_t>(size - 1), u"version %S", version);
  buffer[size - 1] = 0;
}

void EciEngine::report_failure(const WCHAR* function) {
  last_status_ = functions_.eciProgStatus(instance_);
  functions_.eciErrorMessage(instance_, last_error_);
  last_error_[sizeof(last_error_) - 1] = 0;
  zym_debug_print(u"Fluvane: %s: status %08X, error: \"%S\"\n", function, last_status_, last_error_);
  functions_.eciClearErrors(instance_);
}

int EciEngine::CheckEngineResult(const WCHAR* function, int result) {
  if (result == 0 && instance_ != nullptr) report_failure(function);
  return result;
}

int EciEngine::CheckSettingResult(const WCHAR* function, int result) {
  if (result < 0 && instance_ != nullptr) report_failure(function);
  return result;
}

int EciEngine::engine_callback(EciHandle, int message, long value, void* context) {
  if (message == eci_message_index_mark && context != nullptr)
    static_cast<EciEngine*>(context)->last_index_mark_ = static_cast<LONG>(value);
  return 1;
}
