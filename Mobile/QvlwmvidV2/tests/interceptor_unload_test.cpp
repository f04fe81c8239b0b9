// Unloading while a hook runs on another thread: the driver's table is put back first, and
// nothing the hooks use is freed until the running hook has left.
#include <gtest/gtest.h>

#include "drawing_hooks.h"
#include "fake_engine.h"
#include "interceptor_settings.h"
#include "library_entry.h"
#include "test_graphics.h"

namespace {

constexpr DWORD safety_limit_ms = 10000;
HANDLE entered = nullptr;
HANDLE release = nullptr;

BOOL blocking_blit(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*,
                   BRUSHOBJ*, POINTL*, ROP4) {
  SetEvent(entered);
  WaitForSingleObject(release, safety_limit_ms);
  return TRUE;
}

void set_dword(LPCWSTR name, DWORD value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, GDI_TABLE_KEY, 0, nullptr, 0, 0, nullptr, &key,
                  nullptr);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

struct Blit {
  DRVENABLEDATA* table;
  FakeSurface* surface;
};

DWORD WINAPI draw_through_table(LPVOID argument) {
  auto& blit = *static_cast<Blit*>(argument);
  RECTL rect{0, 0, 4, 4};
  BRUSHOBJ brush{0x1F, nullptr, 0};
  return blit.table->DrvBitBlt(&blit.surface->object, nullptr, nullptr, nullptr, nullptr, &rect,
                               nullptr, nullptr, &brush, nullptr, 0xF0F0);
}

DWORD WINAPI unload(LPVOID) {
  interceptor_unload(interceptor(), 0);
  return 0;
}

TEST(InterceptorUnload, RestoresTheTableFirstAndFreesOnlyAfterRunningHooksLeft) {
  ASSERT_TRUE(start_test_graphics());
  DRVENABLEDATA table = fake_driver_entries();
  table.DrvBitBlt = blocking_blit;
  set_dword(u"DA", reinterpret_cast<DWORD>(&table));
  set_dword(u"TL", sizeof(table));
  InterceptorState& state = interceptor();
  ASSERT_TRUE(interceptor_load(state));
  ASSERT_NE(table.DrvBitBlt, blocking_blit) << "patched";
  state.chain.set_recording(true);
  FakeSurface surface(0x70007, 8, 8);
  entered = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  release = CreateEventW(nullptr, TRUE, FALSE, nullptr);

  Blit blit{&table, &surface};
  HANDLE drawing = CreateThread(nullptr, 0, draw_through_table, &blit, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(entered, safety_limit_ms), WAIT_OBJECT_0);
  HANDLE unloading = CreateThread(nullptr, 0, unload, nullptr, 0, nullptr);
  for (DWORD waited = 0; table.DrvBitBlt != blocking_blit && waited < safety_limit_ms; ++waited)
    Sleep(1);
  EXPECT_EQ(table.DrvBitBlt, blocking_blit) << "the table is restored while the hook runs";
  EXPECT_EQ(WaitForSingleObject(unloading, 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the unload waits for the hook";

  SetEvent(release);
  EXPECT_EQ(WaitForSingleObject(drawing, safety_limit_ms), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(unloading, safety_limit_ms), WAIT_OBJECT_0);
  DWORD drawn = 0;
  GetExitCodeThread(drawing, &drawn);
  EXPECT_EQ(drawn, static_cast<DWORD>(TRUE)) << "the hook finished its work and answered";
  EXPECT_FALSE(state.patch.is_patched());
  EXPECT_EQ(state.surfaces.count(), 0) << "the surface it announced is freed after it left";
  EXPECT_FALSE(state.initialised);
  for (HANDLE handle : {drawing, unloading, entered, release}) CloseHandle(handle);
  state.driver = DRVENABLEDATA{};
  state.engine = EngineServices{};
}

}  // namespace
