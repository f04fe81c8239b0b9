// The reader's tools drawn on the booted phone, as the user's guide gives them: each tool's
// window (the synthesiser settings, the speech server's settings, the application information,
// the detection map's page) is drawn over the whole screen with its title in the band at the
// top, and the device services' phone status shows a memory figure a phone can have. The
// screen is judged from its pixels and its windows (what shows at each edge and in the soft
// keys' strip belongs to the tool, not to the home screen under it, and no pixel of the home
// screen's background shows anywhere under the band) and from the off-screen model's text (the
// band's title, the status lines). With TOOL_WINDOW_SHOTS set to a folder,
// the screenshots are copied there.
#include "model_view.h"
#include "reader_on_the_phone.h"

#include <host/screenshot.h>

#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <regex>

namespace {

using phone_test::ReaderOnThePhone;
using Words = std::vector<std::string>;

constexpr LONG BAND_HEIGHT = 26;  // above the work area

// The title band's blue (0, 64, 160) as the display shows it, its channels a few steps off.
bool band_blue(uint32_t pixel) {
  auto near = [](uint32_t channel, int wanted) { return std::abs(static_cast<int>(channel) - wanted) <= 8; };
  return near(pixel >> 16 & 0xFF, 0) && near(pixel >> 8 & 0xFF, 64) && near(pixel & 0xFF, 160);
}

struct Tool {
  const char* name;
  Words keys;         // from the home screen
  const char* title;  // in the band
  Words closing;      // back to the home screen
};

const Tool tools[] = {
    {"synthesiser_settings", {"home", "softleft", "8", "2"}, "Fluvane", {"back"}},
    {"speech_server_settings", {"home", "softleft", "8", "3"}, "ZYM Configuration", {"back"}},
    {"application_information", {"home", "softleft", "8", "4"}, "Application information", {"back"}},
    {"detection_map", {"home", "softleft", "7"}, "Detection map for home", {"back", "softleft"}},
};

DWORD process_of(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

std::string window_name(HWND window) {
  WCHAR name[64] = {}, title[64] = {};
  GetClassNameW(window, name, 64);
  GetWindowTextW(window, title, 64);
  return phone_test::narrow(name) + " \"" + phone_test::narrow(title) + "\"";
}

class ToolWindows : public ReaderOnThePhone {
 protected:
  void keep_shot(const std::string& name) {
    play(*player_, "screenshot " + name + "\n");
    const char* folder = std::getenv("TOOL_WINDOW_SHOTS");
    if (folder == nullptr) return;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(shots() / (name + ".png"), std::filesystem::path(folder) / (name + ".png"),
                               std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(ToolWindows, EachToolIsDrawnOverTheWholeScreenWithItsTitleInTheBand) {
  ASSERT_EQ("", phone::start_library_model_view());
  readers_lines(spoken());
  HWND home = GetForegroundWindow();
  ASSERT_NE(home, nullptr);
  DWORD home_process = process_of(home);
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // The home screen's background as the display shows it, read beside its running list.
  host::Screen home_screen;
  ASSERT_TRUE(host::capture_screen(home_screen));
  const uint32_t home_background = home_screen.at(width - 1, height / 2);
  for (const Tool& tool : tools) {
    SCOPED_TRACE(tool.name);
    for (const std::string& key : tool.keys) after("key " + key);
    keep_shot(tool.name);
    host::Screen screen;
    ASSERT_TRUE(host::capture_screen(screen));
    for (int x : {2, width / 2, width - 3})
      EXPECT_TRUE(band_blue(screen.at(x, 3))) << "the title band across the top at x " << x << ": " << std::hex
                                               << screen.at(x, 3);
    // Not a pixel of the home screen's background shows under the band: no strip of the
    // program under the tool at an edge, beside a list or a text, or in the soft keys' strip.
    int home_pixels = 0, first_x = -1, first_y = -1;
    for (int y = BAND_HEIGHT; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (screen.at(x, y) == home_background && home_pixels++ == 0) first_x = x, first_y = y;
    EXPECT_EQ(home_pixels, 0) << "the home screen's background shows, first at (" << first_x << ", " << first_y
                              << ")";
    std::string band_text;
    for (const phone::ModelRow& row : phone::model_rows())
      if (row.baseline < BAND_HEIGHT) band_text += row.text;
    EXPECT_EQ(band_text.rfind(tool.title, 0), 0u) << "the band says the tool's title: \"" << band_text << "\"";
    // What shows at the edges, in the band and in the soft keys' strip is the tool's own.
    const POINT points[] = {{width - 1, 40},  {width - 1, height / 2}, {width - 1, height - 40}, {0, height / 2},
                            {width / 2, 5},   {5, height - 8},         {width - 5, height - 8},  {width / 2, height - 8}};
    for (POINT at : points) {
      HWND shown = WindowFromPoint(at);
      EXPECT_NE(process_of(shown), home_process)
          << "at (" << at.x << ", " << at.y << ") the home screen shows: " << window_name(shown);
    }
    for (const std::string& key : tool.closing) after("key " + key);
  }
}

// The phone status of the device services (the extended keys' right soft key, its fifth row):
// the free memory is a phone's, a figure of megabytes that its bytes agree with.
TEST_F(ToolWindows, ThePhoneStatusShowsAMemoryFigureAPhoneCanHave) {
  ASSERT_EQ("", phone::start_library_model_view());
  readers_lines(spoken());
  for (const char* key : {"home", "up", "softright", "down", "down", "down", "down", "enter"})
    after(std::string("key ") + key);
  keep_shot("phone_status");
  std::string memory;
  for (const phone::ModelRow& row : phone::model_rows())
    if (row.text.find("Free memory") != std::string::npos) memory = row.text;
  std::smatch figures;
  ASSERT_TRUE(std::regex_search(memory, figures, std::regex("Free memory: ([0-9]+) MB, ([0-9]+)")))
      << "the status shows the free memory: \"" << memory << "\"";
  unsigned long megabytes = std::stoul(figures[1]), bytes = std::stoul(figures[2]);
  EXPECT_GT(megabytes, 0ul);
  EXPECT_LE(megabytes, 512ul) << "a phone's memory: " << memory;
  EXPECT_EQ(bytes >> 20, megabytes) << memory;
  after("key back");
}

}  // namespace
