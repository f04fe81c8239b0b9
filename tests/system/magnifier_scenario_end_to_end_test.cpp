// The magnifier scenario (Host/device/scenarios/magnifier.txt) played on the phone a step at a
// time. The user turns the magnifier on with its key (the page keys' 6), so the magnifier
// switches the display device by its name and the host's magnifying display driver shows the
// screen magnified around the focus highlight. Each screenshot's pixels are checked against the
// screen as drawn: the focused row, twice as large, where the view puts it, ringed by the
// highlight's colour; then the same key turns it off and the screenshot is the plain screen.
#include <host/display_escapes.h>

#include "magnified_screen.h"

#include <cstdio>
#include <fstream>

#include "scenario_checks.h"
#include "settings_client_on_the_phone.h"

namespace {

using phone_test::at;
using phone_test::read_png;
using phone_test::source_origin;

constexpr WORD FIELD_FOCUS_HL_ON = 1943;
constexpr WORD FIELD_FOCUS_HL_STYLE = 1944;
constexpr WORD FIELD_FOCUS_HL_SHAPE = 1945;
constexpr WORD FIELD_FOCUS_HL_WIDTH = 1946;
constexpr WORD FIELD_FOCUS_HL_FCOL = 1947;
constexpr WORD FIELD_FOCUS_HL_TINT = 1949;
constexpr WORD FIELD_FOCUS_HL_SIZE = 1950;
constexpr int RING_WIDTH = 2;
constexpr uint32_t RED = 0xFF0000;  // the ring's colour as the screen shows it
constexpr int FACTOR = phone_test::MAGNIFIED_FACTOR;
constexpr int KEY_CLICKS_ID = 302;  // the sound settings' second check box

std::string set_setting(WORD field, int size, DWORD value) {
  return "8 " + std::to_string(field) + " " + std::to_string(size) + " " + std::to_string(value);
}





// The screenshot shows the focused row magnified where the view puts it, each pixel a square
// of FACTOR x FACTOR, and the highlight's ring just outside it.
void expect_magnified_row(const std::filesystem::path& shot, RECT row) {
  host::Screen shown = read_png(shot);
  host::Screen drawn;
  ASSERT_TRUE(host::capture_drawn_screen(drawn));
  ASSERT_EQ(shown.width, drawn.width) << shot;
  ASSERT_FALSE(shown.pixels.empty()) << shot;
  POINT origin = source_origin(row, RING_WIDTH, drawn);
  int wrong = 0, compared = 0;
  std::string first;
  for (LONG y = std::max(row.top, origin.y); y < std::min(row.bottom, origin.y + drawn.height / FACTOR); ++y)
    for (LONG x = std::max(row.left, origin.x); x < std::min(row.right, origin.x + drawn.width / FACTOR); ++x)
      for (int dy = 0; dy < FACTOR; ++dy)
        for (int dx = 0; dx < FACTOR; ++dx) {
          int sx = (x - origin.x) * FACTOR + dx, sy = (y - origin.y) * FACTOR + dy;
          ++compared;
          if (shown.at(sx, sy) == drawn.at(x, y)) continue;
          if (wrong++ == 0) first = "shown " + at(sx, sy) + " against drawn " + at(x, y);
        }
  EXPECT_GT(compared, 0) << "the row lies in the magnified part";
  EXPECT_EQ(wrong, 0) << "of " << compared << " pixels of the row; first " << first;
  EXPECT_LE(origin.x, row.left) << "the row's start (its text, its check box) is in view";
  // The ring: the drawn pixels just above and below the row's shown middle are shown in its colour.
  LONG middle = phone_test::shown_middle_x(row, origin, drawn);
  for (LONG y : {row.top - 1, row.bottom}) {
    if (y < origin.y || y >= origin.y + drawn.height / FACTOR) continue;
    int sx = (middle - origin.x) * FACTOR, sy = (y - origin.y) * FACTOR;
    EXPECT_EQ(shown.at(sx, sy), RED) << "the ring at drawn " << at(middle, y);
    EXPECT_NE(drawn.at(middle, y), RED) << "the ring is the display's, not drawn into the screen";
  }
}

// The focused control of the sound settings page on the screen.
RECT sound_settings_focused_control() {
  RECT control{};
  HWND focused = GetDlgItem(FindWindowW(u"SoundSettings", nullptr), KEY_CLICKS_ID);
  EXPECT_NE(focused, nullptr);
  GetWindowRect(focused, &control);
  return control;
}

class MagnifierScenario : public phone_test::ScenarioOnThePhone {
 protected:
  // As the reader's fixture, with the settings interface's client installed.
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    constexpr char driver_file[] = "Program Files/Quorvel/Zym/Fluvane/Fluvane.sdi";
    std::filesystem::create_directories((root_.path() / driver_file).parent_path());
    root_.write_file(driver_file, phone_test::source_file(std::string("data/") + driver_file));
    host::speech_engine::set_timed_silence(1);
    auto log = [this](const std::string& line) { log_.push_back(line); };
    ASSERT_TRUE(phone::start_speech_server(log).ok());
    ASSERT_EQ(phone::start_reader(log, reader_arguments()), "");
    player_ = std::make_unique<phone::Player>(shots().string(), log);
    ASSERT_TRUE(phone_test::install_settings_client(root_));
  }
  std::string request(const std::string& numbers) { return phone_test::ask_reader(root_, numbers); }
};

TEST_F(MagnifierScenario, TheKeyTurnsTheViewOnItShowsTheFocusedRowMagnifiedWithItsRingFollowsItAndTheKeyTurnsItOff) {
  // The focus highlight (off as installed): a red ring of two pixels around the object in focus.
  readers_lines(spoken());
  EXPECT_EQ(request(phone_test::set_byte_setting(FIELD_FOCUS_HL_ON, 1)), "0 1\n01\n");
  EXPECT_EQ(request(phone_test::set_byte_setting(FIELD_FOCUS_HL_STYLE, 1)), "0 1\n01\n");
  EXPECT_EQ(request(set_setting(FIELD_FOCUS_HL_SHAPE, 4, 1)), "0 4\n01000000\n");
  EXPECT_EQ(request(set_setting(FIELD_FOCUS_HL_WIDTH, 4, RING_WIDTH)), "0 4\n02000000\n");
  EXPECT_EQ(request(set_setting(FIELD_FOCUS_HL_SIZE, 4, 0)), "0 4\n00000000\n");
  EXPECT_EQ(request(set_setting(FIELD_FOCUS_HL_TINT, 4, 0)), "0 4\n00000000\n");
  EXPECT_EQ(request(set_setting(FIELD_FOCUS_HL_FCOL, 4, 0x0000FF)), "0 4\nff000000\n");

  std::vector<RECT> rows;
  auto magnified = [&](const char* shot) {
    return [&rows, this, shot] {
      RECT row = phone_test::contacts_focused_row();
      if (!rows.empty()) {
        EXPECT_NE(row.top, rows.back().top) << "Down moved the focus";
      }
      rows.push_back(row);
      expect_magnified_row(shots() / (std::string(shot) + ".png"), row);
    };
  };
  const std::vector<std::string> smart_keys = {"Smart keys mode."}, page_keys = {"Extended keys mode."};
  play_checked("magnifier.txt",
               {
                   {"start \\Program Files\\Contacts\\contacts.exe\nsaid 10000", phone_test::Heard::beginning_with,
                    {"Contacts"}},
                   {"key home", phone_test::Heard::exactly, smart_keys},
                   {"key up", phone_test::Heard::exactly, page_keys},
                   {"key 6\nsaid 10000", phone_test::Heard::exactly, (std::vector<std::string>{"magnifier", "on"})},
                   {"screenshot first_row", phone_test::Heard::exactly, {}, magnified("first_row")},
                   {"key down\nsaid 10000", phone_test::Heard::beginning_with, {"Ben Carter"}},
                   {"screenshot second_row", phone_test::Heard::exactly, {}, magnified("second_row")},
                   {"key down\nsaid 10000", phone_test::Heard::beginning_with, {"Clara Dunn"}},
                   {"screenshot third_row", phone_test::Heard::exactly, {}, magnified("third_row")},
                   {"key back\nsaid 10000", phone_test::Heard::beginning_with, {"Home"}},
                   {"start \\Windows\\settings.exe\nsaid 10000", phone_test::Heard::beginning_with, {"Sound"}},
                   {"key down\nsaid 10000", phone_test::Heard::beginning_with, {"Key clicks"}},
                   {"screenshot check_box_row", phone_test::Heard::exactly, {},
                    [this] {
                      expect_magnified_row(shots() / "check_box_row.png", sound_settings_focused_control());
                    }},
                   {"key home", phone_test::Heard::exactly, smart_keys},
                   {"key up", phone_test::Heard::exactly, page_keys},
                   {"key 6\nsaid 10000", phone_test::Heard::exactly, (std::vector<std::string>{"magnifier", "off"})},
                   {"screenshot plain", phone_test::Heard::exactly, {},
                    [this] {
                      host::Screen shown = read_png(shots() / "plain.png");
                      host::Screen drawn;
                      ASSERT_TRUE(host::capture_drawn_screen(drawn));
                      EXPECT_TRUE(shown.pixels == drawn.pixels) << "the plain screen again";
                    }},
                   {"end", phone_test::Heard::exactly, {}},
               });
}

}  // namespace
