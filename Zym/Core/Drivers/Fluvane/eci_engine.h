// The engine binding: the device port through which the driver reaches the outside speech
// engine eci.dll, loaded from the driver's folder with its functions bound by name.
#pragma once

#include "driver_kit.h"

#include <outside_speech_engine.h>

// The engine's 28 functions, in the order they are looked up.
struct EciFunctions {
#define ECI_FUNCTION_POINTER(name) decltype(&::name) name;
  OUTSIDE_SPEECH_ENGINE_FUNCTIONS(ECI_FUNCTION_POINTER)
#undef ECI_FUNCTION_POINTER
};

constexpr int ECI_FUNCTION_COUNT = sizeof(EciFunctions) / sizeof(void*);
static_assert(ECI_FUNCTION_COUNT == 28);

class EciEngine : public DevicePort {
 public:
  // `sample_rate` is the device's setting (0 = 8 kHz, 1 = 11 kHz), read when the engine opens.
  EciEngine(DriverDevice* device, const DWORD* sample_rate);
  ~EciEngine() override;

  void Open(HKEY registry_key) override;
  BOOL Reset() override;
  BOOL Stop() override;
  void UnusedSlot4() override {}
  DWORD Read(BYTE*, DWORD, DWORD) override { return 0; }
  BOOL IsReady() override { return instance_ != nullptr; }
  void UnusedSlot7() override {}
  BOOL Probe(int mode) override;
  void VersionText(WCHAR* buffer, int size) override;
  BOOL DialogHook(HWND, UINT, WPARAM, LPARAM) override { return FALSE; }

  // A result of 0 is a failure: the engine's status and message go to the debug output and
  // the engine's error is cleared. The result is answered unchanged.
  int CheckEngineResult(const WCHAR* function, int result);
  // The same for a setting, whose failure is a negative result.
  int CheckSettingResult(const WCHAR* function, int result);

  BOOL is_ready() const { return library_ != nullptr && instance_ != nullptr; }
  HMODULE library() const { return library_; }
  EciHandle instance() const { return instance_; }
  LONG last_index_mark() const { return last_index_mark_; }
  int last_status() const { return last_status_; }
  const char* last_error() const { return last_error_; }
  const EciFunctions& functions() const { return functions_; }

  // The engine callback: message 2 stores the index mark reached; always answers 1.
  static int engine_callback(EciHandle instance, int message, long value, void* context);

 private:
  BOOL bind_functions();
  void report_failure(const WCHAR* function);
  void register_language_modules(BOOL do_register);

  BOOL modules_registered_ = FALSE;
  HMODULE library_ = nullptr;
  EciHandle instance_ = nullptr;
  volatile LONG last_index_mark_ = 0;
  int last_status_ = 0;
  char last_error_[eci_error_message_size] = {};
  EciFunctions functions_ = {};
  const DWORD* sample_rate_;
};
