// The graphics process and its display driver: the driver is a module of gwes.exe at its real
// load address, the engine's table lies below it and points into it, the process's memory
// reads up to it, and the driver is found under the registry's names.
#include <host/graphics_process.h>
#include <pkfuncs.h>
#include <tlhelp32.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "graphics_environment.h"

namespace {

using namespace gdi_test;

bool find_module(DWORD process, const std::u16string& name, MODULEENTRY32& found) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  bool seen = false;
  for (BOOL more = Module32First(snapshot, &entry); more && !seen;
       more = Module32Next(snapshot, &entry)) {
    if (name == entry.szModule) {
      found = entry;
      seen = true;
    }
  }
  CloseToolhelp32Snapshot(snapshot);
  return seen;
}

uintptr_t address_of(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class GraphicsProcess : public testing::Test {
 protected:
  void SetUp() override {
    table = host::display_driver_table();
    ASSERT_NE(nullptr, table);
    ASSERT_TRUE(find_module(host::graphics_process_id(), u"host_display.dll", driver));
    base = address_of(driver.modBaseAddr);
  }
  bool in_driver(uintptr_t value) const { return value >= base && value < base + driver.modBaseSize; }

  const DRVENABLEDATA* table = nullptr;
  MODULEENTRY32 driver{};
  uintptr_t base = 0;
};

TEST_F(GraphicsProcess, IsAProcessCalledGwesInTheProcessSnapshot) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (std::u16string(u"gwes.exe") == entry.szExeFile) found = entry.th32ProcessID;
  CloseToolhelp32Snapshot(snapshot);
  EXPECT_EQ(host::graphics_process_id(), found);
}

TEST_F(GraphicsProcess, DriverModuleHasTheBaseWhereTheDynamicLoaderPutIt) {
  Dl_info info{};
  ASSERT_NE(0, dladdr(reinterpret_cast<void*>(table->DrvBitBlt), &info));
  EXPECT_EQ(address_of(info.dli_fbase), base);
  EXPECT_GT(driver.modBaseSize, 4096u);
  EXPECT_EQ(host::graphics_process_id(), driver.th32ProcessID);
}

TEST_F(GraphicsProcess, EngineTableLiesBelowTheDriverAndItsEntriesPointIntoIt) {
  EXPECT_LT(address_of(table) + sizeof(DRVENABLEDATA), base);
  const auto* slots = reinterpret_cast<const uintptr_t*>(table);
  for (int slot = 0; slot < DRV_SLOT_COUNT; ++slot) {
    SCOPED_TRACE(slot);
    bool document_entry = slot >= DRV_SLOT_END_DOC && slot <= DRV_SLOT_START_PAGE;
    if (document_entry) {
      EXPECT_EQ(0u, slots[slot]);
    } else {
      EXPECT_TRUE(in_driver(slots[slot]));
    }
  }
}

TEST_F(GraphicsProcess, MemoryReadsFromLowAddressesFindTheTableBeforeTheDriver) {
  HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, host::graphics_process_id());
  ASSERT_NE(nullptr, process);
  // Scan page by page from the low end, as a search for the table does: unreadable pages fail,
  // and the first run of 23 driver addresses followed by three empty entries is the table.
  constexpr uintptr_t page = 4096;
  uintptr_t found = 0;
  int unreadable = 0;
  std::vector<uint32_t> words(page / 4 + DRV_SLOT_COUNT);
  for (uintptr_t at = 0x11000; at < base && found == 0; at += page) {
    DWORD read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<void*>(at), words.data(), page, &read)) {
      EXPECT_EQ(static_cast<DWORD>(ERROR_NOACCESS), GetLastError());
      ++unreadable;
      continue;
    }
    // The next page may hold the table's end.
    ReadProcessMemory(process, reinterpret_cast<void*>(at + page), words.data() + page / 4,
                      DRV_SLOT_COUNT * 4, &read);
    for (size_t i = 0; i < page / 4 && found == 0; ++i) {
      bool run = true;
      for (int k = 0; k < 23 && run; ++k) run = in_driver(words[i + k]);
      if (run && words[i + 23] == 0 && words[i + 24] == 0 && words[i + 25] == 0 &&
          words[i + 26] != 0)
        found = at + i * 4;
    }
  }
  CloseHandle(process);
  EXPECT_GT(unreadable, 0);
  EXPECT_EQ(address_of(table), found);
}

TEST(GraphicsProcessDriverName, MainDisplayIsUsedWhenDisplayIsNotNamed) {
  host::stop_graphics_process();
  name_display_driver(u"MainDisplay", u"host_display.dll");
  EXPECT_EQ(std::u16string(u"host_display.dll"), host::display_driver_name());
  EXPECT_TRUE(host::start_graphics_process());
  EXPECT_NE(0u, host::graphics_process_id());
  restart_graphics_process();
}

TEST(GraphicsProcessDriverName, StartFailsWhenTheDriverCannotBeEnabled) {
  struct Case {
    const char16_t* value;
    const char16_t* file;
    DWORD error;
  };
  const Case cases[] = {
      {u"Other", u"host_display.dll", ERROR_FILE_NOT_FOUND},  // no driver named
      {u"Display", u"missing.dll", ERROR_MOD_NOT_FOUND},
      {u"Display", u"probe_display.dll", ERROR_DLL_INIT_FAILED},  // the driver refuses
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file, c.file + std::char_traits<char16_t>::length(c.file)));
    host::stop_graphics_process();
    name_display_driver(c.value, c.file);
    SetLastError(sentinel_error);
    EXPECT_FALSE(host::start_graphics_process());
    EXPECT_EQ(c.error, GetLastError());
    EXPECT_EQ(0u, host::graphics_process_id());
    EXPECT_EQ(nullptr, host::display_driver_table());
  }
  restart_graphics_process();
}

DWORD report_process(PVOID first, PVOID second, PVOID third, PVOID fourth) {
  auto* out = static_cast<DWORD*>(first);
  out[0] = GetCurrentProcessId();
  out[1] = reinterpret_cast<uintptr_t>(second) + reinterpret_cast<uintptr_t>(third) +
           reinterpret_cast<uintptr_t>(fourth);
  return 77;
}

TEST(PerformCallBack4, RunsTheFunctionInsideTheTargetProcessAndComesBack) {
  HANDLE graphics = OpenProcess(PROCESS_ALL_ACCESS, FALSE, host::graphics_process_id());
  ASSERT_NE(nullptr, graphics);
  DWORD seen[2] = {0, 0};
  CALLBACKINFO info{graphics, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&report_process)),
                    seen};
  EXPECT_EQ(77u, PerformCallBack4(&info, reinterpret_cast<LPVOID>(1), reinterpret_cast<LPVOID>(2),
                                  reinterpret_cast<LPVOID>(3)));
  EXPECT_EQ(host::graphics_process_id(), seen[0]);
  EXPECT_EQ(6u, seen[1]);
  EXPECT_NE(host::graphics_process_id(), GetCurrentProcessId());
  CloseHandle(graphics);
}

TEST(PerformCallBack4, RefusesAMissingFunctionOrProcess) {
  DWORD seen[2] = {0, 0};
  CALLBACKINFO bad_process{reinterpret_cast<HANDLE>(0x1234),
                           reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&report_process)),
                           seen};
  SetLastError(sentinel_error);
  EXPECT_EQ(0u, PerformCallBack4(&bad_process, nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_EQ(0u, seen[0]);
  CALLBACKINFO no_function{GetCurrentProcess(), nullptr, nullptr};
  SetLastError(sentinel_error);
  EXPECT_EQ(0u, PerformCallBack4(&no_function, nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  SetLastError(sentinel_error);
  EXPECT_EQ(0u, PerformCallBack4(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(EngineCallbackTable, EveryEntryIsSetAndIsWhatADriverReceives) {
  const ENGCALLBACKS* table = host::engine_callback_table();
  ASSERT_NE(nullptr, table);
  const auto* entries = reinterpret_cast<const uintptr_t*>(table);
  for (size_t i = 0; i < sizeof(ENGCALLBACKS) / sizeof(uintptr_t); ++i)
    EXPECT_NE(0u, entries[i]) << "entry " << i;
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\GdiProbe");
  EXPECT_EQ(nullptr, CreateDCW(u"probe_display.dll", nullptr, nullptr, nullptr));
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\GdiProbe", 0, 0, &key));
  ENGCALLBACKS received{};
  DWORD size = sizeof(received);
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Callbacks", nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(&received), &size));
  RegCloseKey(key);
  EXPECT_EQ(0, std::memcmp(&received, table, sizeof(received)));
}

}  // namespace
