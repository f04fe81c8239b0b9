// The home window hosting plug-ins of its scheme: the calls in the platform's order, paint
// events with the selection, keys and the action key to the selected plug-in only, a timer it
// set, reset events when the scheme changes, and its state saved at exit and loaded again.
#include <windows.h>

#include <host/com_servers.h>
#include <host/debug_sink.h>
#include <host/memory_streams.h>

#include "kernel/internal/clock.h"
#include "shell/home_window.h"
#include "testing/device_root_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* plugin_clsid = "{C5A1E0D2-4B7F-4E11-9A3C-5D6E7F809112}";

std::string scheme(const std::vector<std::string>& plugins) {
  std::string text = "<?xml version=\"1.0\"?>\n<homescreen>\n";
  for (const std::string& attributes : plugins)
    text += std::string("  <plugin clsid=\"") + plugin_clsid + "\" " + attributes + "/>\n";
  return text + "</homescreen>\n";
}

void set_string(HKEY root, const std::u16string& key_name, const char16_t* value_name, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, key_name.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr));
  RegSetValueExW(key, value_name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

class HomePlugins : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    ASSERT_TRUE(root_.install("test_home_plugin.dll"));
    set_string(HKEY_CLASSES_ROOT, u"CLSID\\{C5A1E0D2-4B7F-4E11-9A3C-5D6E7F809112}\\InprocServer32", nullptr,
               u"\\Windows\\test_home_plugin.dll");
    ASSERT_EQ(S_OK, host::register_host_classes());
    RegDeleteKeyW(HKEY_CURRENT_USER, u"ControlPanel\\Home\\PluginState");
    use_scheme("home.xml", {"name=\"first\" height=\"40\"", "name=\"still\" height=\"10\" selectable=\"no\"",
                            "name=\"second\" height=\"30\""});
    host::debug_sink::clear();
  }
  void TearDown() override {
    if (IsWindow(home_)) DestroyWindow(home_);
    UnregisterClassW(shell::home_window_class, GetModuleHandleW(nullptr));
    pump();
    host::clock::use_virtual(false);
  }

  void use_scheme(const std::string& file, const std::vector<std::string>& plugins) {
    root_.write_file(file, scheme(plugins));
    set_string(HKEY_CURRENT_USER, u"ControlPanel\\Home", u"Scheme", u"\\" + std::u16string(file.begin(), file.end()));
  }

  void start_home() {
    home_ = shell::create_home_window(GetModuleHandleW(nullptr));
    ASSERT_NE(nullptr, home_);
    pump();
  }

  static void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  void press(UINT key) {
    SendMessageW(home_, WM_KEYDOWN, key, 0);
    pump();
  }

  // The plug-in's lines of debug output since the last call.
  static std::vector<std::string> calls() {
    std::u16string text = host::debug_sink::take();
    std::vector<std::string> lines;
    const std::u16string mark = u"plugin: ";
    for (size_t at = text.find(mark); at != std::u16string::npos; at = text.find(mark, at)) {
      at += mark.size();
      size_t end = text.find(u'\n', at);
      lines.emplace_back(text.begin() + at, text.begin() + (end == std::u16string::npos ? text.size() : end));
    }
    return lines;
  }

  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  host::testing::TemporaryDeviceRoot root_{"home_plugins_test"};
  HWND home_ = nullptr;
};

TEST_F(HomePlugins, EachPluginIsStartedInThePlatformsOrderAndPaintedStackedBelowTheTitle) {
  start_home();
  std::vector<std::string> expected = {
      "SetSite", "Initialize first", "GetHeight first", "GetSelectability first",
      "SetSite", "Initialize still", "GetHeight still", "GetSelectability still",
      "SetSite", "Initialize second", "GetHeight second", "GetSelectability second",
      "paint first selected=1 top=32 bottom=72", "paint still selected=0 top=72 bottom=82",
      "paint second selected=0 top=82 bottom=112"};
  EXPECT_EQ(expected, calls());
}

TEST_F(HomePlugins, KeysGoToTheSelectedPluginAndUpAndDownSkipWhatCannotBeSelected) {
  start_home();
  calls();
  press(VK_RIGHT);  // the test plug-in asks for a repaint on a key
  EXPECT_EQ(std::vector<std::string>({"key first 39", "paint first selected=1 top=32 bottom=72",
                                      "paint still selected=0 top=72 bottom=82", "paint second selected=0 top=82 bottom=112"}),
            calls());
  press(VK_RETURN);
  EXPECT_EQ(std::vector<std::string>({"action first highlight=c07000 unknown refused"}), calls())
      << "the environment knows the home screen's colours by name";

  press(VK_DOWN);  // past "still", which cannot be selected
  std::vector<std::string> moved = calls();
  EXPECT_TRUE(has(moved, "paint first selected=0 top=32 bottom=72"));
  EXPECT_TRUE(has(moved, "paint second selected=1 top=82 bottom=112"));
  EXPECT_FALSE(has(moved, "paint still selected=1 top=72 bottom=82"));

  press(VK_DOWN);  // the last one stays selected
  press(VK_LEFT);
  std::vector<std::string> after = calls();
  EXPECT_TRUE(has(after, "key second 37"));
  EXPECT_FALSE(has(after, "key first 37"));
  press(VK_UP);
  press(VK_RIGHT);
  EXPECT_TRUE(has(calls(), "key first 39"));
}

TEST_F(HomePlugins, KeysReachThePluginsAgainWhenTheHomeScreenComesBackToTheFront) {
  start_home();
  HWND other = CreateWindowExW(0, u"STATIC", u"Other", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, other);
  SetForegroundWindow(other);
  pump();
  SetForegroundWindow(home_);
  pump();
  EXPECT_EQ(home_, GetFocus());
  calls();
  keybd_event(VK_RIGHT, 0, 0, 0);
  keybd_event(VK_RIGHT, 0, KEYEVENTF_KEYUP, 0);
  pump();
  EXPECT_TRUE(has(calls(), "key first 39"));
  DestroyWindow(other);
}

TEST_F(HomePlugins, ATimerThePluginSetArrivesAsATimerEventWhenItRunsOut) {
  start_home();
  press(VK_RETURN);  // the test plug-in sets a 100 ms timer on the action key
  calls();
  host::clock::advance(50);
  pump();
  EXPECT_FALSE(has(calls(), "timer first"));
  host::clock::advance(60);
  pump();
  EXPECT_EQ(std::vector<std::string>({"timer first"}), calls());
  host::clock::advance(500);
  pump();
  EXPECT_TRUE(calls().empty()) << "it runs out once";
}

TEST_F(HomePlugins, ANewSchemeMakesItsPluginsAndResetsThem) {
  start_home();
  calls();
  use_scheme("other.xml", {"name=\"third\" height=\"20\""});
  SendMessageW(home_, WM_SETTINGCHANGE, 0, 0);
  pump();
  std::vector<std::string> lines = calls();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ("Save first", lines[0]);
  EXPECT_TRUE(has(lines, "SetSite none"));
  EXPECT_TRUE(has(lines, "reset third 3"));
  EXPECT_TRUE(has(lines, "paint third selected=1 top=32 bottom=52"));
  EXPECT_FALSE(has(lines, "paint first selected=1 top=32 bottom=72"));
}

TEST_F(HomePlugins, AScreenChangeResetsEachPluginWithCodeFive) {
  start_home();
  calls();
  SendMessageW(home_, WM_SIZE, 0, MAKELPARAM(320, 240));
  std::vector<std::string> lines = calls();
  EXPECT_EQ(std::vector<std::string>({"reset first 5", "reset still 5", "reset second 5"}), lines);
}

TEST_F(HomePlugins, StateSavedAtExitIsLoadedWithTheSameBytesAtTheNextStart) {
  start_home();
  press(VK_RETURN);
  calls();
  DestroyWindow(home_);
  pump();
  std::vector<std::string> saved = calls();
  EXPECT_TRUE(has(saved, "Save first"));
  EXPECT_TRUE(has(saved, "Save second"));
  UnregisterClassW(shell::home_window_class, GetModuleHandleW(nullptr));

  start_home();
  std::vector<std::string> started = calls();
  EXPECT_TRUE(has(started, "Load first [first actions=1]"));
  EXPECT_TRUE(has(started, "Load second [second actions=0]"));
  auto load = std::find(started.begin(), started.end(), "Load first [first actions=1]");
  ASSERT_NE(started.end(), load);
  EXPECT_EQ("GetSelectability first", *(load - 1)) << "the state comes after the other calls";
}

TEST_F(HomePlugins, AStateThatCannotBeWrittenIsNotKeptAndTheHomeWindowGoesOn) {
  start_home();
  host::set_memory_stream_fault(host::MemoryStreamFault::writes);
  DestroyWindow(home_);
  pump();
  host::set_memory_stream_fault(host::MemoryStreamFault::none);
  EXPECT_NE(std::u16string::npos, host::debug_sink::contents().find(u"could not save")) << "reported, no crash";
  EXPECT_TRUE(has(calls(), "Save first"));
  UnregisterClassW(shell::home_window_class, GetModuleHandleW(nullptr));

  start_home();
  std::vector<std::string> started = calls();
  EXPECT_TRUE(has(started, "GetSelectability first"));
  EXPECT_FALSE(has(started, "Load first [first actions=0]")) << "nothing was kept to load";
}

TEST_F(HomePlugins, WithoutASchemeTheHomeWindowHostsNothing) {
  RegDeleteKeyW(HKEY_CURRENT_USER, u"ControlPanel\\Home");
  start_home();
  EXPECT_TRUE(calls().empty());
  use_scheme("broken.xml", {});
  root_.write_file("broken.xml", "<homescreen><plugin");
  SendMessageW(home_, WM_SETTINGCHANGE, 0, 0);
  pump();
  EXPECT_TRUE(calls().empty());
}

// The shell's end lets the plug-ins go while their library is loaded, also when its message
// loop ends with the home window still up: each saves its state, loses its site and goes, in
// scheme order; the window goes on without them, and its own end lets nothing go twice.
TEST_F(HomePlugins, TheShellsEndLetsEachPluginGoOnceWithTheHomeWindowStillUp) {
  start_home();
  calls();
  shell::release_home_plugins();
  EXPECT_EQ(std::vector<std::string>({"Save first", "SetSite none", "gone first", "Save still", "SetSite none",
                                      "gone still", "Save second", "SetSite none", "gone second"}),
            calls());
  press(VK_RIGHT);
  InvalidateRect(home_, nullptr, TRUE);
  UpdateWindow(home_);
  pump();
  EXPECT_TRUE(calls().empty()) << "no key or paint reaches a plug-in that was let go";
  DestroyWindow(home_);
  pump();
  EXPECT_TRUE(calls().empty()) << "the window's end lets nothing go twice";
  shell::release_home_plugins();
  EXPECT_TRUE(calls().empty());
}

}  // namespace
