// ExtEscape and Escape: the escape entry of the driver behind a device context, read from the
// table at the moment of the call.
#include "kernel/internal/call_trace.h"
#include "gdi/dc/device_context.h"
#include "gdi/process/graphics_call.h"

using namespace host::gdi;

int WINAPI ExtEscape(HDC hdc, int nEscape, int cbInput, LPCSTR lpszInData, int cbOutput,
                     LPSTR lpszOutData) {
  host::trace_call("ExtEscape", [&] {
    return host::trace_hex(static_cast<unsigned>(nEscape)) + " " + host::trace_number(cbInput);
  });
  // The context, its device and surface are only borrowed: the table holds them while the call
  // holds the lock. A frequent call (a model's poll) takes no references of its own.
  GraphicsCall call;
  const DeviceContext* dc = dc_find_locked(hdc);
  if (dc == nullptr) return 0;
  const DeviceRef& device = dc->device;
  if (!device || !device->is_enabled() || device->table->DrvEscape == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  Surface* surface = dc->surface_locked();
  ULONG result = device->table->DrvEscape(
      device->pdev, surface ? &surface->object : nullptr, static_cast<ULONG>(nEscape),
      static_cast<ULONG>(cbInput < 0 ? 0 : cbInput), const_cast<LPSTR>(lpszInData),
      static_cast<ULONG>(cbOutput < 0 ? 0 : cbOutput), lpszOutData);
  return static_cast<int>(result);
}

int WINAPI Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpvInData, LPVOID lpvOutData) {
  return ExtEscape(hdc, nEscape, cbInput, lpvInData, 0, static_cast<LPSTR>(lpvOutData));
}
