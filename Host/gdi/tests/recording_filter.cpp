#include "recording_filter.h"

#include <host/graphics_process.h>

#include <cstring>

namespace gdi_test {
namespace {

template <class Function>
Function export_of(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

FARPROC as_farproc(void* function) { return reinterpret_cast<FARPROC>(function); }

}  // namespace

RecordingFilter::RecordingFilter() {
  graphics_ = OpenProcess(PROCESS_ALL_ACCESS, FALSE, host::graphics_process_id());
  const DRVENABLEDATA* table = host::display_driver_table();
  if (graphics_ == nullptr || table == nullptr) return;
  std::memcpy(&original_, table, sizeof(original_));
  static const char16_t path[] = u"\\Windows\\gdi_recorder.dll";
  module_ = reinterpret_cast<HMODULE>(in_graphics_process(
      as_farproc(reinterpret_cast<void*>(&LoadLibraryW)), const_cast<char16_t*>(path)));
  if (module_ == nullptr) return;
  clear();  // the library may keep records of an earlier load
  auto install = export_of<RECORDER_INSTALL>(module_, "recorder_install");
  installed_ = in_graphics_process(as_farproc(reinterpret_cast<void*>(install)),
                                   const_cast<DRVENABLEDATA*>(table)) != FALSE;
}

RecordingFilter::~RecordingFilter() {
  restore();
  if (module_ != nullptr)
    in_graphics_process(as_farproc(reinterpret_cast<void*>(&FreeLibrary)), module_);
  if (graphics_ != nullptr) CloseHandle(graphics_);
}

bool RecordingFilter::restore() {
  if (!installed_) return false;
  auto restore_hooks = export_of<RECORDER_RESTORE>(module_, "recorder_restore");
  installed_ = false;
  return in_graphics_process(as_farproc(reinterpret_cast<void*>(restore_hooks)), nullptr) != FALSE;
}

std::vector<DRIVER_CALL> RecordingFilter::calls() const {
  std::vector<DRIVER_CALL> result;
  if (module_ == nullptr) return result;
  auto count = export_of<RECORDER_COUNT>(module_, "recorder_count");
  auto get = export_of<RECORDER_GET>(module_, "recorder_get");
  result.resize(count());
  for (ULONG i = 0; i < result.size(); ++i) get(i, &result[i]);
  return result;
}

void RecordingFilter::clear() {
  if (module_ != nullptr) export_of<RECORDER_CLEAR>(module_, "recorder_clear")();
}

DWORD RecordingFilter::in_graphics_process(FARPROC function, void* argument) const {
  CALLBACKINFO info{graphics_, function, argument};
  return PerformCallBack4(&info, nullptr, nullptr, nullptr);
}

std::vector<DRIVER_CALL> of_slot(const std::vector<DRIVER_CALL>& calls, int slot) {
  std::vector<DRIVER_CALL> result;
  for (const DRIVER_CALL& call : calls)
    if (call.slot == slot) result.push_back(call);
  return result;
}

}  // namespace gdi_test
