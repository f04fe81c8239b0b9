// The recording filter library loaded into the graphics process through PerformCallBack4, as
// a filter of the display driver would be, with its table hooks installed for one test.
#pragma once

#include <windows.h>
#include <pkfuncs.h>

#include <vector>

#include "recorder_protocol.h"

namespace gdi_test {

class RecordingFilter {
 public:
  // Loads the library into the graphics process and installs its hooks in the display
  // driver's table.
  RecordingFilter();
  // Restores the table (if still patched) and unloads the library.
  ~RecordingFilter();
  RecordingFilter(const RecordingFilter&) = delete;
  RecordingFilter& operator=(const RecordingFilter&) = delete;

  bool installed() const { return installed_; }
  HMODULE module() const { return module_; }
  // The table entries as the engine held them before the hooks went in.
  const DRVENABLEDATA& original_table() const { return original_; }
  bool restore();
  std::vector<DRIVER_CALL> calls() const;
  void clear();
  // Runs `function(argument)` inside the graphics process.
  DWORD in_graphics_process(FARPROC function, void* argument) const;

 private:
  HANDLE graphics_ = nullptr;
  HMODULE module_ = nullptr;
  DRVENABLEDATA original_{};
  bool installed_ = false;
};

// Records of one kind of call.
std::vector<DRIVER_CALL> of_slot(const std::vector<DRIVER_CALL>& calls, int slot);

}  // namespace gdi_test
