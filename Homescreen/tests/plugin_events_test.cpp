// The plug-in on the home screen: the row of recent programs loaded, measured and drawn, the
// selection moved along it, the selected program's name drawn as text under its icon blitted
// in XOR mode, the timers, launches, and the scheme's height choosing the icon size.
#include "plugin_fixture.h"
#include "row_drawing.h"

#include <host/com_servers.h>
#include <host/debug_sink.h>

#include <sstream>

namespace {

using namespace homescreen_test;

// One recorded drawing call, printed as a line.
std::vector<std::string> drawn;

std::string narrow(LPCWSTR text, UINT count) {
  std::string out;
  for (UINT i = 0; i < count; ++i) out += static_cast<char>(text[i]);
  return out;
}

BOOL record_text(HDC, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* advances) {
  std::ostringstream line;
  line << "text \"" << narrow(text, count) << "\" at " << x << "," << y << " options " << options;
  if (rect != nullptr) line << " rect " << rect->left << "," << rect->top << "," << rect->right << "," << rect->bottom;
  bool all_two = advances != nullptr;
  for (UINT i = 0; all_two && i < count; ++i) all_two = advances[i] == 2;
  line << (all_two ? " advances 2" : " other advances");
  drawn.push_back(line.str());
  return TRUE;
}

BOOL record_blit(HDC, int x, int y, int width, int height, HDC, int, int, DWORD rop) {
  std::ostringstream line;
  line << "blit " << x << "," << y << " " << width << "x" << height << " rop " << std::hex << rop;
  drawn.push_back(line.str());
  return TRUE;
}

BOOL record_pattern(HDC, int x, int y, int width, int height, DWORD rop) {
  std::ostringstream line;
  line << "pattern " << x << "," << y << " " << width << "x" << height << " rop " << std::hex << rop;
  drawn.push_back(line.str());
  return TRUE;
}

BOOL record_icon(HIMAGELIST, int, HDC, int x, int y, UINT) {
  drawn.push_back("icon at " + std::to_string(x) + "," + std::to_string(y));
  return TRUE;
}

class PluginEvents : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(S_OK, CoInitializeEx(nullptr, 0));
    ASSERT_EQ(S_OK, host::register_host_classes());
    homescreen::reset_plugin_state();
    set_string(HKEY_CURRENT_USER, u"ControlPanel\\Home", u"Scheme", u"");
    kept_calls_ = homescreen::drawing_calls();
    homescreen::drawing_calls() = {record_text, record_blit, record_pattern, record_icon};
    drawn.clear();
    screen_ = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen_);
    bitmap_ = CreateCompatibleBitmap(screen_, 240, 80);
    SelectObject(dc_, bitmap_);
    plugin_ = make_plugin(&environment_);
    ASSERT_NE(nullptr, plugin_);
    int height = 0;  // asked before any event, as the home screen does: the row is 44 high
    ASSERT_EQ(S_OK, plugin_->GetHeight(&height));
    ASSERT_EQ(52, height);
  }
  void TearDown() override {
    if (plugin_ != nullptr) {
      plugin_->SetSite(nullptr);
      plugin_->Release();
    }
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    ReleaseDC(nullptr, screen_);
    homescreen::drawing_calls() = kept_calls_;
    CoUninitialize();
  }

  // Files standing for programs, so that the shell finds their icons and names.
  std::vector<std::u16string> programs(const std::vector<std::string>& names) {
    std::vector<std::u16string> paths;
    for (const std::string& name : names) {
      root_.write_file("Apps/" + name, "program");
      paths.push_back(u"\\Apps\\" + std::u16string(name.begin(), name.end()));
    }
    return paths;
  }

  void send(DWORD code, WORD key = 0) {
    HOMEPLUGINEVENT event{};
    event.code = code;
    event.key = key;
    plugin_->OnEvent(&event);
  }
  void paint(bool selected) {
    HOMEPLUGINEVENT event{};
    event.code = HPE_PAINT;
    event.paint.dc = dc_;
    event.paint.selected = selected;
    event.paint.rect = {0, 20, 240, 60};
    drawn.clear();
    plugin_->OnEvent(&event);
  }
  static std::vector<std::string> drawn_texts() {
    std::vector<std::string> texts;
    for (const std::string& line : drawn)
      if (line.rfind("text", 0) == 0) texts.push_back(line);
    return texts;
  }
  homescreen::PluginState& state() { return homescreen::plugin_state(); }

  host::testing::TemporaryDeviceRoot root_{"homescreen_events"};
  RecordingEnvironment environment_;
  IHomePlugin* plugin_ = nullptr;
  homescreen::DrawingCalls kept_calls_{};
  HDC screen_ = nullptr, dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
};

TEST_F(PluginEvents, AnEmptyListDrawsNothingAndReloadsEvery500Milliseconds) {
  set_start_mru({0});
  paint(true);
  EXPECT_TRUE(drawn.empty());
  send(HPE_TIMER);
  send(HPE_TIMER);
  EXPECT_EQ((std::vector<UINT>{500, 500, 500}), environment_.timers);
  EXPECT_FALSE(state().list_loaded);
  send(HPE_KEY, VK_RIGHT);
  EXPECT_EQ(0u, state().selected_index);
}

// While the list stays empty the timer reloads it every 500 ms but asks for no repaint, which
// would draw the same nothing; the first program listed is drawn at the next timer.
TEST_F(PluginEvents, AnEmptyListIsNotRepaintedUntilAProgramIsListed) {
  set_start_mru({0});
  paint(true);
  for (int i = 0; i < 3; ++i) send(HPE_TIMER);
  EXPECT_EQ(0, environment_.invalidations);
  EXPECT_EQ((std::vector<UINT>{500, 500, 500, 500}), environment_.timers);
  set_start_mru(start_mru_words(programs({"one.exe"})));
  send(HPE_TIMER);
  ASSERT_TRUE(state().list_loaded);
  EXPECT_EQ(1, environment_.invalidations);
  paint(false);
  EXPECT_EQ((std::vector<std::string>{"icon at " + std::to_string((240 - 34) / 2 - 2) + ",23",
                                      "pattern 0,59 240x1 rop f00021"}),
            drawn);
}

// The timer reads the scheme only under a path it did not read last (a scheme that changes
// comes with a reset, which reads it always); a scheme that now gives a small height switches
// the empty row to small icons and asks for a repaint.
TEST_F(PluginEvents, TheTimerReadsTheSchemeOnlyUnderANewPath) {
  set_start_mru({0});
  root_.write_file("scheme.xml", "<homescreen><plugin name=\"startmru\" height=\"20\"></homescreen>");
  set_string(HKEY_CURRENT_USER, u"ControlPanel\\Home", u"Scheme", u"\\scheme.xml");
  host::debug_sink::clear();
  send(HPE_RESET);  // does not parse: reported
  EXPECT_NE(std::u16string::npos, host::debug_sink::take().find(u"Failed to load DOM "));
  int invalidations = environment_.invalidations;
  send(HPE_TIMER);  // the same path: not read again
  EXPECT_EQ(std::u16string(), host::debug_sink::take());
  EXPECT_EQ(invalidations, environment_.invalidations);
  root_.write_file("other.xml", "<homescreen><plugin name=\"startmru\" height=\"20\"/></homescreen>");
  set_string(HKEY_CURRENT_USER, u"ControlPanel\\Home", u"Scheme", u"\\other.xml");
  send(HPE_TIMER);
  EXPECT_FALSE(state().large_icons);
  EXPECT_EQ(invalidations + 1, environment_.invalidations);
  root_.write_file("other.xml", "<homescreen>");
  send(HPE_TIMER);  // the same path again
  EXPECT_EQ(std::u16string(), host::debug_sink::take());
  send(HPE_RESET);  // a reset reads it
  EXPECT_NE(std::u16string::npos, host::debug_sink::take().find(u"Failed to load DOM "));
}

TEST_F(PluginEvents, OnceLoadedTheTimerRunsEvery5SecondsWithoutReadingTheListAgain) {
  set_start_mru(start_mru_words(programs({"one.exe"})));
  send(HPE_TIMER);  // not loaded yet: reloads
  ASSERT_TRUE(state().list_loaded);
  set_start_mru(start_mru_words(programs({"two.exe", "one.exe"})));
  send(HPE_TIMER);
  send(HPE_TIMER);
  EXPECT_EQ((std::vector<UINT>{500, 5000, 5000}), environment_.timers);
  EXPECT_EQ(1u, state().entry_count);
  send(HPE_RESET);  // a reset reads it again and starts over at 500
  EXPECT_EQ(2u, state().entry_count);
  EXPECT_EQ(500u, environment_.timers.back());
}

// The home screen shown again after a program was opened elsewhere: its paint finds the shell's
// list changed and shows it newest first, the newest selected; a paint with the list unchanged
// keeps the selection; the timers neither read the list nor change.
TEST_F(PluginEvents, APaintAfterTheShellsListChangedShowsItNewestFirstAndKeepsTheTimers) {
  std::vector<std::u16string> paths = programs({"contacts.exe", "agenda.exe"});
  set_start_mru(start_mru_words({paths[0]}));
  send(HPE_TIMER);  // not loaded yet: reads the contacts
  ASSERT_EQ(1u, state().entry_count);
  paint(true);
  EXPECT_EQ(1u, drawn_texts().size());
  set_start_mru(start_mru_words({paths[1], paths[0]}));
  send(HPE_TIMER);
  EXPECT_EQ(1u, state().entry_count) << "the timer does not read a loaded list";
  paint(true);
  ASSERT_EQ(2u, state().entry_count);
  EXPECT_EQ(paths[1], state().entries[0].path);
  EXPECT_EQ(paths[0], state().entries[1].path);
  EXPECT_EQ(0u, state().selected_index);
  std::vector<std::string> texts = drawn_texts();
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ(0u, texts[0].rfind("text \"agenda\"", 0)) << texts[0];
  send(HPE_KEY, VK_RIGHT);
  paint(true);
  EXPECT_EQ(1u, state().selected_index) << "an unchanged list keeps the selection";
  texts = drawn_texts();
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ(0u, texts[0].rfind("text \"contacts\"", 0)) << texts[0];
  EXPECT_EQ((std::vector<UINT>{500, 5000}), environment_.timers) << "the paints set no timer";
  // The shell's list emptied: nothing is drawn and the 500 ms timer reloads until it holds one.
  set_start_mru({0});
  paint(true);
  EXPECT_FALSE(state().list_loaded);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(500u, environment_.timers.back());
  set_start_mru(start_mru_words({paths[0]}));
  send(HPE_TIMER);
  EXPECT_TRUE(state().list_loaded);
  EXPECT_EQ(500u, environment_.timers.back());
}

TEST_F(PluginEvents, TwelveProgramsShowSevenSlotsAndTheSeventhRightScrollsByOne) {
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("p" + std::to_string(10 + i) + ".exe");
  set_start_mru(start_mru_words(programs(names)));
  send(HPE_RESET);
  ASSERT_EQ(12u, state().entry_count);
  EXPECT_EQ(32, state().large_icon.cx);
  EXPECT_EQ(34u, state().slot_width);
  EXPECT_EQ(7u, state().slot_count);
  struct Step {
    int presses;
    DWORD selected, first_visible, slot;
  };
  const Step steps[] = {{6, 6, 0, 6}, {1, 7, 1, 6}, {4, 11, 5, 6}, {1, 11, 5, 6}, {3, 8, 5, 3}};
  int step_number = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step_number++);
    UINT key = step_number == 5 ? VK_LEFT : VK_RIGHT;
    for (int i = 0; i < step.presses; ++i) send(HPE_KEY, static_cast<WORD>(key));
    EXPECT_EQ(step.selected, state().selected_index);
    EXPECT_EQ(step.first_visible, state().first_visible);
    EXPECT_EQ(step.slot, state().slot_position);
  }
  // The row shows entries 5 to 11; the selected one (p18, as the shell names it) is in the
  // fourth slot.
  paint(true);
  int x0 = (240 - 7 * 34) / 2 - 2;
  int x = x0 + 3 * 35;
  std::string rect = " rect " + std::to_string(x) + ",23," + std::to_string(x + 34) + ",66";
  EXPECT_EQ((std::vector<std::string>{"text \"p18\" at " + std::to_string(x) + ",23 options 0" + rect + " advances 2"}),
            drawn_texts());
}

TEST_F(PluginEvents, TheSelectedNameIsDrawnInWordsUnderTheXorBlitThenTheRule) {
  struct Case {
    const char* name;
    std::u16string path;
    std::vector<std::string> words;
  };
  std::vector<std::u16string> existing = programs({"Two words.ext.exe"});
  const Case cases[] = {
      {"a display name of two words and a suffix", existing[0], {"Two", "words", "ext"}},
      {"no display name: the path's file name without extension", u"\\Gone\\Old.tool.exe", {"Old"}},
      {"a path without a backslash: no name", u"loose.exe", {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    homescreen::reset_plugin_state();
    int height = 0;
    plugin_->GetHeight(&height);
    set_start_mru(start_mru_words({row.path}));
    send(HPE_RESET);
    paint(true);
    // A measured icon (the file exists) makes a slot of 34, an unmeasured one of 48.
    int slot = row.path == existing[0] ? 34 : 48;
    int x = (240 - slot) / 2 - 2;
    std::vector<std::string> expected{"icon at 0,0"};  // into the memory bitmap first
    for (size_t k = 0; k < row.words.size(); ++k)
      expected.push_back("text \"" + row.words[k] + "\" at " + std::to_string(x) + "," + std::to_string(23 + 4 * k) +
                         " options 0 rect " + std::to_string(x) + ",23," + std::to_string(x + slot) +
                         ",66 advances 2");
    expected.push_back("blit " + std::to_string(x) + ",23 " + std::to_string(slot) + "x44 rop 660046");
    expected.push_back("pattern 0,59 240x1 rop f00021");
    EXPECT_EQ(expected, drawn);
  }
}

TEST_F(PluginEvents, WithoutTheSelectionEveryProgramIsAnIconAndNoNameIsDrawn) {
  set_start_mru(start_mru_words(programs({"a.exe", "b.exe"})));
  send(HPE_RESET);
  paint(false);
  int x = (240 - 2 * 34) / 2 - 2;
  EXPECT_EQ((std::vector<std::string>{"icon at " + std::to_string(x) + ",23", "icon at " + std::to_string(x + 35) + ",23",
                                      "pattern 0,59 240x1 rop f00021"}),
            drawn);
}

TEST_F(PluginEvents, ASchemeHeightBelow32SwitchesToSmallIconsForGood) {
  set_start_mru(start_mru_words(programs({"a.exe"})));
  struct Case {
    const char* height;
    bool large;
    int plugin_height;
  };
  const Case cases[] = {{"36", true, 32 + 8}, {"30", false, 16 + 6}, {"40", false, 16 + 6}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.height);
    root_.write_file("scheme.xml", std::string("<homescreen><plugin clsid=\"x\" name=\"startmru\" height=\"") +
                                       row.height + "\"/></homescreen>");
    set_string(HKEY_CURRENT_USER, u"ControlPanel\\Home", u"Scheme", u"\\scheme.xml");
    send(HPE_RESET);
    EXPECT_EQ(row.large, state().large_icons);
    int height = 0;
    ASSERT_EQ(S_OK, plugin_->GetHeight(&height));
    EXPECT_EQ(row.plugin_height, height);
    EXPECT_EQ(row.large ? 34u : 17u, state().slot_width);
  }
}

TEST_F(PluginEvents, ASchemeThatDoesNotParseIsReportedOnTheDebugOutputOnly) {
  root_.write_file("broken.xml", "<homescreen><plugin name=\"startmru\" height=\"20\"></homescreen>");
  set_string(HKEY_CURRENT_USER, u"ControlPanel\\Home", u"Scheme", u"\\broken.xml");
  host::debug_sink::clear();
  send(HPE_RESET);
  EXPECT_NE(std::u16string::npos, host::debug_sink::take().find(u"Failed to load DOM "));
  EXPECT_TRUE(state().large_icons);
}

TEST_F(PluginEvents, WithoutXmlDocumentsTheFailedCallIsReportedWithItsResultAndText) {
  root_.write_file("scheme.xml", "<homescreen><plugin name=\"startmru\" height=\"20\"/></homescreen>");
  set_string(HKEY_CURRENT_USER, u"ControlPanel\\Home", u"Scheme", u"\\scheme.xml");
  ASSERT_EQ(ERROR_SUCCESS,
            RegDeleteKeyW(HKEY_CLASSES_ROOT, u"CLSID\\{2933BF90-7B36-11D2-B20E-00C04F983E60}\\InprocServer32"));
  host::debug_sink::clear();
  send(HPE_RESET);
  std::u16string output = host::debug_sink::take();
  ASSERT_EQ(S_OK, host::register_host_classes());
  size_t at = output.find(u"scheme_height.cpp:");
  ASSERT_NE(std::u16string::npos, at) << std::string(output.begin(), output.end());
  size_t line_end = output.find(u"  HRCALL Failed: Create a new DOMDocument\n  0x80040154 = CoCreateInstance(", at);
  EXPECT_NE(std::u16string::npos, line_end) << std::string(output.begin(), output.end());
  EXPECT_TRUE(state().large_icons) << "the scheme's height was not read";
}

TEST_F(PluginEvents, ALaunchStartsTheSelectedProgramAndReadsTheListAgain) {
  ASSERT_TRUE(root_.install("sample_first.exe"));
  std::vector<std::u16string> paths = programs({"gone.exe"});
  root_.write_file("Apps/gone.exe", "");
  std::filesystem::remove(root_.path() / "Apps" / "gone.exe");
  set_start_mru(start_mru_words({u"\\Apps\\gone.exe", u"\\Windows\\sample_first.exe"}));
  send(HPE_RESET);
  int invalidations = environment_.invalidations;
  send(HPE_ACTION);  // the first program is gone: nothing changes
  EXPECT_EQ(invalidations, environment_.invalidations);
  EXPECT_EQ(2u, state().entry_count);
  send(HPE_KEY, VK_RIGHT);
  ASSERT_EQ(1u, state().selected_index);
  send(HPE_ACTION);
  EXPECT_EQ(0u, state().selected_index);
  EXPECT_EQ(0u, state().slot_position);
  ASSERT_TRUE(state().list_loaded);
  EXPECT_EQ(std::u16string(u"\\Windows\\sample_first.exe"), state().entries[0].path);
  EXPECT_EQ(std::u16string(u"\\Apps\\gone.exe"), state().entries[1].path);
}

}  // namespace
