// A "msimg32.dll" whose GradientFill forwards to the platform's own.
#include <windows.h>

extern "C" BOOL WINAPI GradientFill(HDC device, PTRIVERTEX vertices, ULONG vertex_count, PVOID mesh,
                                    ULONG mesh_count, ULONG mode) {
  using FILL = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
  HMODULE platform = GetModuleHandleW(u"coredll.dll");
  FILL fill = reinterpret_cast<FILL>(reinterpret_cast<void*>(GetProcAddressW(platform, u"GradientFill")));
  if (fill == nullptr) return FALSE;
  return fill(device, vertices, vertex_count, mesh, mesh_count, mode);
}
