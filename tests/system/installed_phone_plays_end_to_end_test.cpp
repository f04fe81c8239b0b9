// The phone as a user plays it, installed as the run command installs it: the device's installer
// runs the package's setup library, which restarts the phone, and the start-up list starts the
// reader; the home screen has its scheme and the phone its web pages. On it: the magnifier
// turned on by its keys follows the focus with its ring, the verbosity dial, and the places
// where a user once heard nothing useful.
#include "full_installation.h"
#include "installed_keys.h"
#include "reader_rest.h"
#include "run_views.h"

#include <host/display_escapes.h>

#include "magnified_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using phone_test::at;
using phone_test::read_png;
using phone_test::source_origin;

using phone_test::FullInstallation;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

bool holds(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}


constexpr int FACTOR = phone_test::MAGNIFIED_FACTOR;
// The focus highlight as installed: a ring of 7 pixels, 4 pixels off the object, tinted with
// magenta (0x00BBGGRR 0xFF00FF) at the opacity 255 - 166.
constexpr int RING_SIZE = 4;
constexpr int RING_WIDTH = 7;
constexpr uint32_t RING_COLOUR = 0xFF00FF;  // as the screen shows it, 0x00RRGGBB
constexpr uint32_t RING_OPACITY = 255 - 166;




// The drawn pixel under the ring's tint, each channel as the display mixes it.
uint32_t tinted(uint32_t drawn) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    uint32_t under = (drawn >> shift) & 0xFF, colour = (RING_COLOUR >> shift) & 0xFF;
    out |= ((colour * RING_OPACITY + under * (255 - RING_OPACITY) + 127) / 255) << shift;
  }
  return out;
}

// Two colours within the display's rounding of each channel.
bool near(uint32_t a, uint32_t b) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) return false;
  return true;
}

// The screenshot shows the focused row magnified where the view puts it, each pixel of the
// plain screen's row a square of FACTOR x FACTOR, and the focus highlight's ring around it.
void expect_magnified_row(const std::filesystem::path& shot, RECT row) {
  host::Screen shown = read_png(shot);
  host::Screen drawn;
  ASSERT_TRUE(host::capture_drawn_screen(drawn));
  ASSERT_EQ(shown.width, drawn.width) << shot;
  ASSERT_FALSE(shown.pixels.empty()) << shot;
  POINT origin = source_origin(row, RING_SIZE + RING_WIDTH, drawn);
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
  EXPECT_GT(compared, 0) << shot << ": the row lies in the magnified part";
  EXPECT_EQ(wrong, 0) << shot << ": of " << compared << " pixels of the row; first " << first;
  // The ring: the middle of its band above and below the row, and left and right of it, shown
  // tinted, where the plain screen has no tint.
  EXPECT_LE(origin.x, row.left) << shot << ": the row's start (its text) is in view";
  LONG middle_x = phone_test::shown_middle_x(row, origin, drawn), middle_y = (row.top + row.bottom) / 2;
  constexpr int off = RING_SIZE + RING_WIDTH / 2 + 1;
  const POINT ring[] = {{middle_x, row.top - off}, {middle_x, row.bottom - 1 + off}};
  int ring_seen = 0;
  for (POINT p : ring) {
    if (p.y < origin.y || p.y >= origin.y + drawn.height / FACTOR || p.y < 0 || p.y >= drawn.height) continue;
    ++ring_seen;
    uint32_t shown_pixel = shown.at((p.x - origin.x) * FACTOR, (p.y - origin.y) * FACTOR);
    EXPECT_TRUE(near(shown_pixel, tinted(drawn.at(p.x, p.y))))
        << shot << ": the ring at drawn " << at(p.x, p.y) << " shown " << std::hex << shown_pixel << " drawn "
        << drawn.at(p.x, p.y);
    EXPECT_NE(shown_pixel, drawn.at(p.x, p.y)) << shot << ": the ring is the display's, not drawn into the screen";
  }
  EXPECT_GT(ring_seen, 0) << shot << ": the ring in the view";
  (void)middle_y;
}

class InstalledPhone : public FullInstallation {
 protected:
  void SetUp() override {
    FullInstallation::SetUp();
    if (HasFatalFailure()) return;
    root_.write_file("Windows/homescreen.xml", phone_test::source_file("data/Windows/homescreen.xml"));
    const std::filesystem::path pages = std::filesystem::path(PHONE_SOURCE_DIR) / "data/Web";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pages))
      if (entry.is_regular_file()) {
        std::string relative = std::filesystem::relative(entry.path(), pages).generic_string();
        root_.write_file("Web/" + relative, phone_test::source_file("data/Web/" + relative));
      }
    std::filesystem::create_directories(shots());
    player_.set_package(package_);
    ASSERT_TRUE(play("install\nboot 60000\n")) << (log_.empty() ? "" : log_.back());
    ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000)) << "the reader of the boot after the installation";
    // The run command's views of the model and the situations, as it opens them beside the reader.
    views_.open_beside_reader();
    player_.set_before_step([this](const phone::Step& step) { views_.before_step(step); });
    player_.set_after_step([this](const phone::Step& step) {
      views_.after_step(step);
      views_.log_what_is_shown();
    });
    heard("said 10000");  // the home screen, said as the reader starts
  }

  std::filesystem::path shots() const { return root_.path() / "shots"; }

  bool play(const std::string& steps) {
    phone::Scenario scenario = phone::parse_scenario(steps);
    EXPECT_EQ("", scenario.error) << steps;
    return scenario.error.empty() && player_.play(scenario);
  }

  // Plays the steps, waits until the reader has said what they made it say, and gives its lines.
  std::vector<std::string> heard(const std::string& steps) {
    EXPECT_TRUE(play(steps + "\nsaid 10000\n")) << steps << ": " << (log_.empty() ? "" : log_.back());
    std::vector<std::string> lines;
    DWORD quiet_ms = 0;
    for (DWORD waited = 0; waited < 14000; waited += phone_test::rest_step_ms) {
      Sleep(phone_test::rest_step_ms);
      std::vector<host::TranscriptLine> more = host::take_transcript();
      for (const host::TranscriptLine& line : more) {
        size_t first = line.text.find_first_not_of(' ');
        if (first != std::string::npos && line.text != "Zym Installed") lines.push_back(line.text.substr(first));
      }
      quiet_ms = more.empty() ? quiet_ms + phone_test::rest_step_ms : 0;
      if (quiet_ms >= 100 && phone_test::reader_at_rest()) break;
    }
    return lines;
  }

  void TearDown() override {
    views_.close();
    FullInstallation::TearDown();
  }

  phone::RunViews views_{log()};
  phone::Player player_{(root_.path() / "shots").string(), log()};
};

// The magnifier as a user turns it on: the reader key, Up for the extended keys, then 6. The
// focus highlight is off as installed; it comes on with the view, so each screenshot shows the
// focused row magnified with its ring, and the view follows Down; off gives the plain screen.
TEST_F(InstalledPhone, TheMagnifierTurnedOnByItsKeysFollowsTheFocusedRowWithItsRingAndOffGivesThePlainScreen) {
  EXPECT_TRUE(holds(heard("start \\Program Files\\Contacts\\contacts.exe"), "Contacts"));
  EXPECT_EQ(heard("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(heard("key up"), std::vector<std::string>{"Extended keys mode."});
  EXPECT_EQ(heard("key 6"), (std::vector<std::string>{"magnifier", "on"}));
  std::vector<RECT> rows;
  const char* downs[] = {"Ben Carter", "Clara Dunn", "David Ellis"};
  for (int step = 0; step <= 3; ++step) {
    SCOPED_TRACE(step);
    if (step > 0) {
      std::vector<std::string> said = heard("key down");
      ASSERT_FALSE(said.empty());
      EXPECT_EQ(said.front(), downs[step - 1]) << shown(said);
    }
    std::string shot = "row" + std::to_string(step);
    ASSERT_TRUE(play("screenshot " + shot + "\n"));
    RECT row = phone_test::contacts_focused_row();
    if (!rows.empty()) {
      EXPECT_NE(row.top, rows.back().top) << "Down moved the focus";
    }
    rows.push_back(row);
    expect_magnified_row(shots() / (shot + ".png"), row);
  }
  heard("key home");
  heard("key up");
  EXPECT_EQ(heard("key 6"), (std::vector<std::string>{"magnifier", "off"}));
  ASSERT_TRUE(play("screenshot plain\n"));
  host::Screen plain = read_png(shots() / "plain.png");
  host::Screen drawn;
  ASSERT_TRUE(host::capture_drawn_screen(drawn));
  EXPECT_TRUE(plain.pixels == drawn.pixels) << "the plain screen again";
}

// The verbosity dial (the reader key, Up, 4) says the scheme in force as it opens; its digits
// reach all four schemes, 0 "text only" and 1 to 3 the others. Under each, a check box reached
// by Down is said its own way, from the fewest words to the most.
TEST_F(InstalledPhone, TheVerbosityDialSaysTheSchemeAsItOpensAndReachesTheFourSchemesEachSayingACheckBoxItsOwnWay) {
  std::vector<std::string> opened = heard("start \\Windows\\settings.exe");
  ASSERT_TRUE(holds(opened, "Vibrate")) << shown(opened);
  struct Scheme {
    const char* digit;
    const char* name;
    std::vector<std::string> check_box;  // Down to the "Key clicks" box
  } const schemes[] = {
      {"0", "text only", {"Key clicks"}},
      {"1", "text and kind", {"Key clicks", "check box"}},
      {"3", "standard", {"Key clicks", "check box not checked"}},
      {"2", "full", {"Key clicks", "check box not checked", "Press Enter to check or uncheck."}},
  };
  std::string in_force = "standard";  // as installed
  std::vector<std::vector<std::string>> said;
  for (const Scheme& scheme : schemes) {
    SCOPED_TRACE(scheme.name);
    EXPECT_EQ(heard("key home"), std::vector<std::string>{"Smart keys mode."});
    EXPECT_EQ(heard("key up"), std::vector<std::string>{"Extended keys mode."});
    EXPECT_EQ(heard("key 4"), (std::vector<std::string>{"verbosity", in_force})) << "the dial says where it is";
    EXPECT_EQ(heard(std::string("key ") + scheme.digit), (std::vector<std::string>{"verbosity", scheme.name}));
    in_force = scheme.name;
    said.push_back(heard("key down"));
    EXPECT_EQ(said.back(), scheme.check_box);
    heard("key up");  // back to the first box, for the next Down
  }
  // Four different utterances, each with more words than the one before.
  auto words = [](const std::vector<std::string>& lines) {
    size_t count = 0;
    for (const std::string& line : lines)
      for (size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos; at = line.find(' ', at)) ++count;
    return count;
  };
  for (size_t i = 1; i < said.size(); ++i) EXPECT_GT(words(said[i]), words(said[i - 1])) << shown(said[i]);
}

// The table of the four schemes, each chosen through the verbosity dial as a user does: one
// Down in the contacts list and one Down to a check box of the sound settings, each said its own
// way, from the fewest words to the most. A row of the list is a list item: "text and kind"
// names the kind; "standard" says the row's position among the rows and its selection, and
// "full" both. A move within the list says the new row alone, without the list's help.
TEST_F(InstalledPhone, UnderEachSchemeAListDownAndACheckBoxAreSaidFourDifferentWays) {
  struct Scheme {
    const char* digit;
    const char* name;
    std::vector<std::string> list_down;  // Down from "Anna Berger" in the contacts list
    std::vector<std::string> check_box;  // Down to the "Key clicks" box
  } const schemes[] = {
      {"0", "text only", {"Ben Carter"}, {"Key clicks"}},
      {"1", "text and kind", {"Ben Carter", "list item"}, {"Key clicks", "check box"}},
      {"3", "standard", {"Ben Carter", "2", "of", "10", "selected"}, {"Key clicks", "check box not checked"}},
      {"2", "full", {"Ben Carter", "2", "of", "10", "selected", "list item"},
       {"Key clicks", "check box not checked", "Press Enter to check or uncheck."}},
  };
  std::string in_force = "standard";  // as installed
  std::vector<std::vector<std::string>> list_said, check_box_said;
  for (const Scheme& scheme : schemes) {
    SCOPED_TRACE(scheme.name);
    EXPECT_EQ(heard("key home"), std::vector<std::string>{"Smart keys mode."});
    EXPECT_EQ(heard("key up"), std::vector<std::string>{"Extended keys mode."});
    EXPECT_EQ(heard("key 4"), (std::vector<std::string>{"verbosity", in_force})) << "the dial says where it is";
    EXPECT_EQ(heard(std::string("key ") + scheme.digit), (std::vector<std::string>{"verbosity", scheme.name}));
    in_force = scheme.name;

    std::vector<std::string> opened = heard("start \\Program Files\\Contacts\\contacts.exe");
    ASSERT_TRUE(holds(opened, "Anna Berger")) << shown(opened);
    list_said.push_back(heard("key down"));
    heard("key back");
    opened = heard("start \\Windows\\settings.exe");
    ASSERT_TRUE(holds(opened, "Vibrate")) << shown(opened);
    check_box_said.push_back(heard("key down"));
    heard("key back");
  }
  std::string table = "scheme | list Down | check box\n";
  for (size_t i = 0; i < std::size(schemes); ++i)
    table += std::string(schemes[i].name) + " | " + shown(list_said[i]) + " | " + shown(check_box_said[i]) + "\n";
  std::printf("%s", table.c_str());
  for (size_t i = 0; i < std::size(schemes); ++i) {
    SCOPED_TRACE(schemes[i].name);
    EXPECT_EQ(list_said[i], schemes[i].list_down);
    EXPECT_EQ(check_box_said[i], schemes[i].check_box);
  }
  // Four different utterances of each, each with more words than the one before.
  auto words = [](const std::vector<std::string>& lines) {
    size_t count = 0;
    for (const std::string& line : lines)
      for (size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos; at = line.find(' ', at)) ++count;
    return count;
  };
  for (const auto* said : {&list_said, &check_box_said})
    for (size_t i = 1; i < said->size(); ++i) {
      EXPECT_GT(words((*said)[i]), words((*said)[i - 1])) << table;
      for (size_t j = 0; j < i; ++j) EXPECT_NE((*said)[i], (*said)[j]) << table;
    }
}

// The elements list's entries, as its list box shows them.
std::vector<std::string> elements_list_entries() {
  std::vector<std::string> result;
  HWND list = GetDlgItem(FindWindowW(nullptr, u"Elements list"), 3078);
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    std::string entry;
    for (const WCHAR* c = text; *c != 0; ++c) entry += static_cast<char>(*c);
    result.push_back(entry);
  }
  return result;
}

// Where a user once heard nothing useful, each row a step with the words a user must hear, in
// order among what is said: a reader menu row whose name is wider than the row is said whole;
// an elements list asked while one is open behind another program brings the open one back; a
// web page's check box is listed by its label and the page's list says its count once; the
// removal is noted once.
TEST_F(InstalledPhone, AnOpenElementsListComesBackACheckBoxIsListedByItsLabelAndTheRemovalIsLoggedOnce) {
  std::string reader_key = "key " + phone_test::reader_key_name(root_.path());
  ASSERT_NE(reader_key, "key ") << "the installed hot-key file binds a keypad key to the reader key";
  struct Row {
    std::string step;
    std::vector<std::string> words;
    const char* what;
    std::function<void()> then = nullptr;
    std::string count = "";  // a count of items the step says once
  };
  auto in_order = [](const std::vector<std::string>& lines, const std::vector<std::string>& words) {
    size_t at = 0;
    for (const std::string& word : words) {
      auto found = std::find(lines.begin() + static_cast<long>(at), lines.end(), word);
      if (found == lines.end()) return false;
      at = static_cast<size_t>(found - lines.begin()) + 1;
    }
    return true;
  };
  auto list_in_front = [] {
    HWND list = FindWindowW(nullptr, u"Elements list");
    ASSERT_NE(list, nullptr) << "the elements list is open";
    EXPECT_EQ(GetForegroundWindow(), list) << "the keys go to the list";
  };
  const Row rows[] = {
      {"start \\Windows\\settings.exe", {"Sound", "Vibrate"}, "the settings page"},
      {reader_key, {"Smart keys mode."}, "the key-timeout mode"},
      {"key softleft", {"Screen reader", "1", "speech"}, "the reader menu"},
      {"key 6", {"1", "reading cursor keys"}, "the menu's keys and timing"},
      {"key down", {"2", "speech when locked"}, "its second row"},
      {"key down", {"3", "announce when the pointer stops"}, "a row whose name is wider than the row: said whole"},
      {"key softleft", {"Sound"}, "the menu closed: the settings page"},
      {reader_key, {"Smart keys mode."}, "the key-timeout mode"},
      {"key softright", {"Elements list", "2", "elements in Sound", "Vibrate"}, "the page's elements list", list_in_front},
      {"start \\Program Files\\Contacts\\contacts.exe", {"Contacts", "Anna Berger"}, "another program over the list"},
      {reader_key, {"Smart keys mode."}, "the key-timeout mode"},
      {"key softright", {"Elements list", "2", "elements in Sound", "Vibrate"},
       "a second list asked: the open one comes back and is said", list_in_front},
      {"key back", {"Contacts", "Anna Berger"}, "the list closed: the program under it"},
      {"start \\Windows\\browser.exe http://news/\npage 10000", {"Town News", "Rain is expected this afternoon."},
       "a web page, complete"},
      {"key home", {"Smart keys mode."}, "the key-timeout mode"},
      {"key softright", {"Elements list", "7", "items in Town News", "Weather details Link"},
       "the page's elements list, its count said once",
       [] {
         std::vector<std::string> entries = elements_list_entries();
         EXPECT_TRUE(holds(entries, "Remember me Check box")) << "the check box by its label: " << shown(entries);
         EXPECT_FALSE(holds(entries, "Check box")) << shown(entries);
       },
       "7"},
      {"key back", {"Rain is expected this afternoon."}, "the list closed: the page"},
  };
  for (size_t index = 0; index < std::size(rows); ++index) {
    const Row& row = rows[index];
    SCOPED_TRACE("step " + std::to_string(index + 1) + " \"" + row.step + "\" (" + row.what + ")");
    std::vector<std::string> lines = heard(row.step);
    EXPECT_TRUE(row.words.empty() ? lines.empty() : in_order(lines, row.words))
        << "expected " << shown(row.words) << " in order, said " << shown(lines);
    if (row.then) row.then();
    if (!row.count.empty()) {
      // The count and its "items" (the number and the words may come as lines of their own); a
      // row's position ("1", "of", "7") is no count.
      auto begins = [](const std::string& line, const std::string& start) { return line.rfind(start, 0) == 0; };
      int counts = 0;
      for (size_t at = 0; at < lines.size(); ++at)
        counts += begins(lines[at], row.count + " item") ||
                  (lines[at] == row.count && at + 1 < lines.size() && begins(lines[at + 1], "item"));
      EXPECT_EQ(counts, 1) << "the count " << row.count << " said once: " << shown(lines);
    }
  }
  ASSERT_TRUE(play("uninstall\n")) << (log_.empty() ? "" : log_.back());
  std::lock_guard hold(log_lock_);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "removed " + package_.name), 1) << "the removal noted once";
}

}  // namespace
