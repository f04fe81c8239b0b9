// A fixture with the interceptor loaded into the graphics process as the situation library
// loads it (the installer's registry values, the probe driver's callbacks), a display context
// for the model's escapes, and applications run in their own processes.
#pragma once

#include <host/graphics_process.h>
#include <testing/program_runner.h>
#include <osm_escape.h>
#include <pkfuncs.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "interceptor_settings.h"
#include "record_reader.h"
#include "test_graphics.h"

inline void set_dword(LPCWSTR key_name, LPCWSTR name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_name, 0, nullptr, 0, 0, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

inline DWORD run_in_graphics_process(HANDLE graphics, void* function, void* argument) {
  CALLBACKINFO info{graphics, reinterpret_cast<FARPROC>(function), argument};
  return PerformCallBack4(&info, nullptr, nullptr, nullptr);
}

class LoadedInterceptor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_test_graphics());
    install_in_test_root("QvlwmvidV2.dll");
    install_in_test_root("hello_text_app.exe");
    install_in_test_root("callback_probe.dll");
    table = const_cast<DRVENABLEDATA*>(host::display_driver_table());
    ASSERT_NE(table, nullptr);
    memcpy(&original, table, sizeof(original));
    // What the installer records: the table, and the callbacks through its probe driver.
    set_dword(GDI_TABLE_KEY, u"EV", 2);
    set_dword(GDI_TABLE_KEY, u"TL", sizeof(DRVENABLEDATA));
    set_dword(GDI_TABLE_KEY, u"DA", reinterpret_cast<DWORD>(table));
    EXPECT_EQ(CreateDCW(u"callback_probe.dll", nullptr, nullptr, nullptr), nullptr);
    remove_interceptor_log();
    graphics = OpenProcess(PROCESS_ALL_ACCESS, FALSE, host::graphics_process_id());
    ASSERT_NE(graphics, nullptr);
    static const char16_t path[] = u"\\Windows\\QvlwmvidV2.dll";
    module = reinterpret_cast<HMODULE>(run_in_graphics_process(
        graphics, reinterpret_cast<void*>(&LoadLibraryW), const_cast<char16_t*>(path)));
    ASSERT_NE(module, nullptr);
    display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    if (display != nullptr) DeleteDC(display);
    if (module != nullptr)
      run_in_graphics_process(graphics, reinterpret_cast<void*>(&FreeLibrary), module);
    if (graphics != nullptr) CloseHandle(graphics);
  }

  int command(uint32_t number, void* out = nullptr, int out_size = 0) {
    osm_command block{number, 0, 0};
    return ExtEscape(display, static_cast<int>(OSM_ESCAPE), sizeof(block),
                     reinterpret_cast<LPCSTR>(&block), out_size, static_cast<LPSTR>(out));
  }
  std::vector<FetchedRecord> fetch() {
    std::vector<FetchedRecord> records;
    std::vector<uint8_t> buffer(sizeof(osm_return));
    for (int i = 0; i < 4; ++i) {
      if (command(OSM_CMD_FETCH, buffer.data(), static_cast<int>(buffer.size())) != OSM_CMD_FETCH)
        break;
      Fetched fetched = read_fetch_answer(buffer);
      records.insert(records.end(), fetched.records.begin(), fetched.records.end());
      if (!fetched.more) break;
    }
    return records;
  }
  DWORD run_program(const char16_t* path, const char16_t* arguments = nullptr) {
    return host::testing::run_program_to_end(path, arguments);
  }

  DRVENABLEDATA* table = nullptr;
  DRVENABLEDATA original{};
  HANDLE graphics = nullptr;
  HMODULE module = nullptr;
  HDC display = nullptr;
};
