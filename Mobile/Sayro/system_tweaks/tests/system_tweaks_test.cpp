// The system tweaks on the host's registry and system parameters: the switches of fresh
// settings, what apply writes and restore puts back, the kept originals after a run that never
// restored, and the broadcasts.
#include <gtest/gtest.h>
#include <host/registry_store.h>
#include <host/system_metrics.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "reader_settings.h"
#include "system_tweaks.h"

namespace {

constexpr const WCHAR* WEX = u"Software\\Quorvel\\Wex";
constexpr const WCHAR* SIP = u"ControlPanel\\Sip";
constexpr const WCHAR* BROWSER_MAIN = u"Software\\Microsoft\\Internet Explorer\\Main";
constexpr const WCHAR* COMPATIBILITY =
    u"Software\\Microsoft\\Internet Explorer\\ActiveX Compatibility\\{D27CDB6E-AE6D-11CF-96B8-444553540000}";
constexpr const WCHAR* ORIGINALS_HOME = u"Software\\Quorvel\\Sayro";

struct Value {
  DWORD type;
  std::vector<BYTE> bytes;
  bool operator==(const Value&) const = default;
};

Value dword_value(DWORD number) {
  return {REG_DWORD, {BYTE(number), BYTE(number >> 8), BYTE(number >> 16), BYTE(number >> 24)}};
}
Value text_value(const std::u16string& text) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(text.c_str());
  return {REG_SZ, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * 2)};
}

void write_value(HKEY hive, const WCHAR* key_name, const WCHAR* name, const Value& value) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(hive, key_name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition));
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, value.type, value.bytes.data(), value.bytes.size()));
  RegCloseKey(key);
}

std::optional<Value> read_value(HKEY hive, const WCHAR* key_name, const WCHAR* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(hive, key_name, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  BYTE bytes[512];
  DWORD size = sizeof(bytes), type = 0;
  LONG result = RegQueryValueExW(key, name, nullptr, &type, bytes, &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return std::nullopt;
  return Value{type, std::vector<BYTE>(bytes, bytes + size)};
}

DWORD parameter(UINT get_code) {
  DWORD value = 0xDEAD;
  EXPECT_TRUE(SystemParametersInfoW(get_code, 0, &value, 0));
  return value;
}

bool originals_kept() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Quorvel\\Sayro\\SystemTweaks", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

class SystemTweaks : public testing::Test {
 protected:
  void SetUp() override {
    host::registry_reset();
    host::reset_system_settings();
    reader_settings = new ReaderSettings;
    set_tweak_originals_home(ORIGINALS_HOME);
    reset_system_tweaks();
    // The user's own values before the reader ever ran.
    SystemParametersInfoW(4161, 5, nullptr, 0);
    SystemParametersInfoW(4163, 7, nullptr, 0);
    write_value(HKEY_CURRENT_USER, WEX, u"LCD", text_value(u"off"));
    write_value(HKEY_CURRENT_USER, BROWSER_MAIN, u"MakeFit", dword_value(5));
  }
  void TearDown() override {
    reset_system_tweaks();
    set_tweak_originals_home(nullptr);
    delete reader_settings;
    reader_settings = nullptr;
    host::reset_system_settings();
    host::registry_reset();
  }

  // The values the table touches on this platform, as a test compares them.
  struct Snapshot {
    DWORD screen_reader, lcd_parameter, suggestions_parameter;
    std::optional<Value> lcd, suggestions, make_fit, acb_control, compatibility;
    bool operator==(const Snapshot&) const = default;
    friend void PrintTo(const Snapshot& s, std::ostream* out) {
      auto value = [out](const std::optional<Value>& v) {
        if (!v) {
          *out << " missing";
          return;
        }
        *out << " type " << v->type << ":";
        for (BYTE b : v->bytes) *out << ' ' << int(b);
      };
      *out << "parameters " << s.screen_reader << ' ' << s.lcd_parameter << ' ' << s.suggestions_parameter << "; LCD";
      value(s.lcd);
      *out << "; SUGGWORDS";
      value(s.suggestions);
      *out << "; MakeFit";
      value(s.make_fit);
      *out << "; AcbControl";
      value(s.acb_control);
      *out << "; Compatibility Flags";
      value(s.compatibility);
    }
  };
  static Snapshot snapshot() {
    return {parameter(70),
            parameter(4160),
            parameter(4162),
            read_value(HKEY_CURRENT_USER, WEX, u"LCD"),
            read_value(HKEY_CURRENT_USER, SIP, u"SUGGWORDS"),
            read_value(HKEY_CURRENT_USER, BROWSER_MAIN, u"MakeFit"),
            read_value(HKEY_CURRENT_USER, u"Software\\Microsoft\\Office\\9.0\\Common\\General", u"AcbControl"),
            read_value(HKEY_LOCAL_MACHINE, COMPATIBILITY, u"Compatibility Flags")};
  }
};

TEST_F(SystemTweaks, FreshSettingsApplyTheDefaultSwitchesAndRestorePutsEverythingBack) {
  Snapshot before = snapshot();
  EXPECT_EQ(128, apply_system_tweaks());
  Snapshot applied = snapshot();
  EXPECT_EQ(1u, applied.screen_reader) << "row 1 on";
  EXPECT_EQ(0u, applied.lcd_parameter) << "row 2 off: its off value";
  EXPECT_EQ(std::optional(text_value(u"on")), applied.lcd) << "row 2 off: its off data";
  EXPECT_EQ(0u, applied.suggestions_parameter) << "row 3 on";
  EXPECT_EQ(std::optional(dword_value(0)), applied.suggestions) << "created with the on data";
  EXPECT_EQ(std::optional(dword_value(2)), applied.make_fit);
  EXPECT_EQ(std::optional(dword_value(1)), applied.acb_control);
  EXPECT_EQ(std::nullopt, applied.compatibility) << "row 37 off: a missing value is not created";
  EXPECT_TRUE(originals_kept());

  restore_system_tweaks(0);
  EXPECT_EQ(before, snapshot()) << "created values deleted, found ones written back";
  EXPECT_FALSE(originals_kept()) << "a complete restore forgets the kept originals";
}

TEST_F(SystemTweaks, WithRestoreWindowSettingsOffTheRegistryKeepsTheAppliedDataAndParametersGoBack) {
  reader_settings->global.restore_window_settings = 0;
  Snapshot before = snapshot();
  apply_system_tweaks();
  Snapshot applied = snapshot();
  restore_system_tweaks(0);
  Snapshot after = snapshot();
  EXPECT_EQ(before.screen_reader, after.screen_reader);
  EXPECT_EQ(before.lcd_parameter, after.lcd_parameter);
  EXPECT_EQ(before.suggestions_parameter, after.suggestions_parameter);
  EXPECT_EQ(applied.lcd, after.lcd);
  EXPECT_EQ(applied.suggestions, after.suggestions);
  EXPECT_EQ(applied.make_fit, after.make_fit);
}

TEST_F(SystemTweaks, SwitchesOfTheSettingsChooseTheWrittenValue) {
  reader_settings->global.win_flags = 1u << 26;  // only row 2 on
  apply_system_tweaks();
  Snapshot applied = snapshot();
  EXPECT_EQ(std::optional(text_value(u"off")), applied.lcd) << "row 2 on: its on data";
  EXPECT_EQ(0u, applied.screen_reader) << "row 1 off";
  EXPECT_EQ(std::optional(dword_value(5)), applied.make_fit) << "row 32 off: written back as found";
  EXPECT_EQ(std::nullopt, applied.suggestions) << "row 3 off and its key missing: nothing created";
}

TEST_F(SystemTweaks, ARowLimitedToExistingValuesLeavesAMissingValueAlone) {
  write_value(HKEY_CURRENT_USER, BROWSER_MAIN, u"FavIntelliMenus", text_value(u"Yes"));
  apply_system_tweaks();
  EXPECT_EQ(std::optional(text_value(u"No")), read_value(HKEY_CURRENT_USER, BROWSER_MAIN, u"FavIntelliMenus"));
  EXPECT_EQ(std::nullopt, read_value(HKEY_CURRENT_USER, BROWSER_MAIN, u"Display Inline Images"))
      << "existing only: not created";
  restore_system_tweaks(0);
  EXPECT_EQ(std::optional(text_value(u"Yes")), read_value(HKEY_CURRENT_USER, BROWSER_MAIN, u"FavIntelliMenus"));
  EXPECT_EQ(std::nullopt, read_value(HKEY_CURRENT_USER, BROWSER_MAIN, u"Display Inline Images"));
}

TEST_F(SystemTweaks, TheBrowserControlFlagsRowOffLeavesAnExistingValueAsItWas) {
  write_value(HKEY_LOCAL_MACHINE, COMPATIBILITY, u"Compatibility Flags", dword_value(0x400));
  apply_system_tweaks();
  EXPECT_EQ(std::optional(dword_value(0x400)), read_value(HKEY_LOCAL_MACHINE, COMPATIBILITY, u"Compatibility Flags"));
  restore_system_tweaks(0);
  EXPECT_EQ(std::optional(dword_value(0x400)), read_value(HKEY_LOCAL_MACHINE, COMPATIBILITY, u"Compatibility Flags"));
  // Switched on it is written as the table says, and put back.
  reset_system_tweaks();
  write_value(HKEY_LOCAL_MACHINE, COMPATIBILITY, u"Compatibility Flags", dword_value(0x7));
  reader_settings->global.win_flags2 = 1u << 1;
  apply_system_tweaks();
  EXPECT_EQ(std::optional(dword_value(1024)), read_value(HKEY_LOCAL_MACHINE, COMPATIBILITY, u"Compatibility Flags"));
  restore_system_tweaks(0);
  EXPECT_EQ(std::optional(dword_value(0x7)), read_value(HKEY_LOCAL_MACHINE, COMPATIBILITY, u"Compatibility Flags"));
}

TEST_F(SystemTweaks, ARunThatEndedWithoutRestoreDoesNotTakeItsOwnValuesAsTheUsers) {
  Snapshot before = snapshot();
  apply_system_tweaks();
  Snapshot applied = snapshot();
  reset_system_tweaks();  // the reader ended without its stop; a new start
  apply_system_tweaks();
  EXPECT_EQ(applied, snapshot());
  restore_system_tweaks(0);
  EXPECT_EQ(before, snapshot());
  EXPECT_FALSE(originals_kept());
}

TEST_F(SystemTweaks, AParameterThatIgnoresItsIntegerIsSetAgainByReference) {
  host::set_parameter_taken_by_reference_only(71);
  apply_system_tweaks();
  EXPECT_EQ(1u, parameter(70));
  restore_system_tweaks(1);
  EXPECT_EQ(0u, parameter(70));
}

TEST_F(SystemTweaks, TheMaskOfThisPlatformHandlesExactlyItsRows) {
  default_tweak_mask();
  EXPECT_EQ(DEFAULT_TWEAK_MASK, tweak_mask());
  const std::set<int> expected = {1, 2, 3, 10, 15, 16, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 37};
  std::set<int> handled;
  for (int row = 0; row < TWEAK_ROWS; ++row)
    if ((system_tweaks_table[row].mask & tweak_mask()) != 0) handled.insert(row);
  EXPECT_EQ(expected, handled);
}

TEST(WriteTweakValue, ConvertsDataTextsByType) {
  host::registry_reset();
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Tweak", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                           &disposition));
  struct Case {
    const char* name;
    DWORD type;
    const WCHAR* data;
    DWORD size;
    LONG result;
    std::vector<BYTE> bytes;
  };
  const Case cases[] = {
      {"code 1024 as a DWORD", REG_DWORD, u"\0\x04\0\0", 4, ERROR_SUCCESS, {0x00, 0x04, 0x00, 0x00}},
      {"a DWORD takes the low bytes", REG_DWORD, u"\x0101\x02\x03\x04", 4, ERROR_SUCCESS, {0x01, 0x02, 0x03, 0x04}},
      {"a DWORD of another size", REG_DWORD, u"\x01\0\0\0", 3, ERROR_INVALID_PARAMETER, {}},
      {"no data", REG_SZ, nullptr, 4, ERROR_INVALID_PARAMETER, {}},
      {"size 0", REG_SZ, u"No", 0, ERROR_INVALID_PARAMETER, {}},
      {"a text with its terminator", REG_SZ, u"No", 6, ERROR_SUCCESS, {'N', 0, 'o', 0, 0, 0}},
      {"a code as text", REG_SZ, u"\x01\0\0\0", 4, ERROR_SUCCESS, {0x01, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegDeleteValueW(key, u"value");
    EXPECT_EQ(c.result, write_tweak_value(key, u"value", 0, c.type, c.data, c.size));
    std::optional<Value> written = read_value(HKEY_CURRENT_USER, u"Tweak", u"value");
    if (c.result != ERROR_SUCCESS) {
      EXPECT_EQ(std::nullopt, written);
      continue;
    }
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(c.type, written->type);
    EXPECT_EQ(c.bytes, written->bytes);
  }
  RegCloseKey(key);
  host::registry_reset();
}

// A top-level window that counts the WM_SETTINGCHANGE it receives.
int setting_changes = 0;
LRESULT CALLBACK counting_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SETTINGCHANGE) ++setting_changes;
  return DefWindowProcW(window, message, wparam, lparam);
}

int changes_received() {
  setting_changes = 0;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  return setting_changes;
}

TEST_F(SystemTweaks, AQuietRestoreBroadcastsNothing) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = counting_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = u"TweakListener";
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(0, u"TweakListener", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  changes_received();
  apply_system_tweaks();
  EXPECT_GE(changes_received(), 1) << "apply broadcasts";
  restore_system_tweaks(1);
  EXPECT_EQ(0, changes_received()) << "quiet";
  apply_system_tweaks();
  changes_received();
  restore_system_tweaks(0);
  EXPECT_GE(changes_received(), 1) << "not quiet";
  DestroyWindow(window);
  UnregisterClassW(u"TweakListener", GetModuleHandleW(nullptr));
}

}  // namespace
