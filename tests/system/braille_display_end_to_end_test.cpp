// A Braille display on the booted phone beside the reader: a display of the old single-display
// kind (the test driver library, 20 cells on one line and 2 status cells), found by the speech
// server through its driver file, and a client of the strip kind that shows the highlighted row
// of the screen after each focus change. The server's emulation gives the client the display's
// strips and turns each strip it writes into the whole display the driver takes.
#include "reader_on_the_phone.h"

#include "model_view.h"
#include "test_driver_state.h"
#include "zym32.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char DRIVER_FOLDER[] = "Program Files/Quorvel/Zym/Braille";
constexpr WCHAR DRIVER_PATH[] = u"\\Program Files\\Quorvel\\Zym\\Braille\\test_single_braille.dll";
constexpr DWORD FIRST_UNIT = ZYM_FIRST_UNIT;
constexpr DWORD DISPLAY_CELLS = 20;  // the test driver's display
constexpr WORD BLANK_CELL = 0;
constexpr UINT CLIENT_MESSAGE = WM_USER + 9;

template <class Function>
Function export_of(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddressA(library, name)));
}

// The Braille calls of the client library that the display client makes.
struct BrailleClient {
  decltype(&ZymInit) init = nullptr;
  decltype(&ZymEnd) end = nullptr;
  decltype(&ZymOpenBraille) open = nullptr;
  decltype(&ZymQueryBrailleEx) query_strips = nullptr;
  decltype(&ZymQueryStrip) query_strip = nullptr;
  decltype(&ZymSetDisplayStrip) set_strip = nullptr;
  decltype(&ZymTranslateBraille) translate = nullptr;

  bool bind(HMODULE library) {
    init = export_of<decltype(init)>(library, "ZymInit");
    end = export_of<decltype(end)>(library, "ZymEnd");
    open = export_of<decltype(open)>(library, "ZymOpenBraille");
    query_strips = export_of<decltype(query_strips)>(library, "ZymQueryBrailleEx");
    query_strip = export_of<decltype(query_strip)>(library, "ZymQueryStrip");
    set_strip = export_of<decltype(set_strip)>(library, "ZymSetDisplayStrip");
    translate = export_of<decltype(translate)>(library, "ZymTranslateBraille");
    return init && end && open && query_strips && query_strip && set_strip && translate;
  }
};

// Every character the cell table knows, by its cell: what a reader of the display feels.
std::string spelled_by(const WORD* cells, DWORD count, const BrailleClient& client) {
  WCHAR known[96];
  WORD known_cells[96];
  for (int i = 0; i < 96; ++i) known[i] = static_cast<WCHAR>(32 + i);
  client.translate(known, 96, known_cells, BLANK_CELL);
  std::string text;
  for (DWORD i = 0; i < count; ++i) {
    char character = '?';
    for (int k = 0; k < 96; ++k)
      if (known_cells[k] == cells[i]) {
        character = static_cast<char>(32 + k);
        break;
      }
    text += character;
  }
  return text;
}

std::string padded(std::string text) {
  text.resize(DISPLAY_CELLS, ' ');
  return text;
}

class BrailleDisplayOnThePhone : public phone_test::ReaderOnThePhone {
 protected:
  void SetUp() override {
    // The driver and its description are in place before the speech server looks for drivers.
    root_.write_file(std::string(DRIVER_FOLDER) + "/Braille.sdi",
                     "[ZYM Driver]\nname=Test Braille\ndriver=test_single_braille.dll\ntype=2\n"
                     "enabled=1\nclosetime=10\n");
    ASSERT_TRUE(root_.install("test_single_braille.dll", DRIVER_FOLDER));
    ReaderOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ("", phone::start_library_model_view());
    library_ = LoadLibraryW(u"Zym32.dll");
    ASSERT_NE(nullptr, library_);
    ASSERT_TRUE(client_.bind(library_));
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = u"BrailleDisplayTestClient";
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, u"BrailleDisplayTestClient", u"", 0, 0, 0, 0, 0, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_EQ(0u, client_.init(ZYM_KIND_UNRESTRICTED, window_, CLIENT_MESSAGE));
    ASSERT_EQ(0u, client_.open(FIRST_UNIT, &handle_)) << testing::PrintToString(log_);
    driver_ = LoadLibraryW(DRIVER_PATH);
    // Host modules are one for every process: this is the library the server runs, and its
    // record of calls is the display's.
    ASSERT_NE(nullptr, driver_);
    auto control = export_of<TestDriverControlEntry>(driver_, "TestDriverControl");
    ASSERT_NE(nullptr, control);
    display_ = control();
  }

  void TearDown() override {
    if (client_.end != nullptr) client_.end();
    if (window_ != nullptr) DestroyWindow(window_);
    UnregisterClassW(u"BrailleDisplayTestClient", nullptr);
    if (library_ != nullptr) FreeLibrary(library_);
    if (driver_ != nullptr) FreeLibrary(driver_);
    phone::stop_model_view();
    ReaderOnThePhone::TearDown();
  }

  // The highlighted row of the screen as the off-screen model holds it; "" when none is.
  static std::string highlighted_row() {
    for (const phone::ModelRow& row : phone::model_rows())
      if (row.highlighted) return row.text;
    return "";
  }

  // What the display client does after a focus change: the highlighted row, cut to the strip,
  // on the first main display strip.
  DWORD show(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    wide.resize(DISPLAY_CELLS, u' ');
    WORD cells[DISPLAY_CELLS];
    client_.translate(wide.data(), DISPLAY_CELLS, cells, BLANK_CELL);
    return client_.set_strip(handle_, 0, cells);
  }

  int calls_named(const char* name) const {
    int count = 0;
    for (int i = 0; i < display_->call_count; ++i)
      if (strcmp(display_->calls[i].name, name) == 0) ++count;
    return count;
  }

  // What the display shows, read back as the characters its cells stand for.
  std::string displayed() const {
    if (display_->shown_display == nullptr) return "(nothing)";
    return spelled_by(display_->shown_display, DISPLAY_CELLS, client_);
  }

  HMODULE driver_ = nullptr;
  TestDriverState* display_ = nullptr;
  HMODULE library_ = nullptr;
  BrailleClient client_;
  HWND window_ = nullptr;
  DWORD handle_ = 0;
};

// The contacts list opened and Down pressed: each time the display gets the whole line of
// cells for the highlighted name (through the old driver's one display call, as the strip the
// client wrote), and the reader says the same name.
TEST_F(BrailleDisplayOnThePhone, TheDisplayShowsTheHighlightedContactBeforeAndAfterDown) {
  // The client asks for strips: the emulation describes the old display as strips.
  BRAILLE_DESCRIPTION_EX strips{};
  int described_before = calls_named("BrldQueryBraille");
  ASSERT_EQ(0u, client_.query_strips(FIRST_UNIT, &strips, sizeof strips, 0));
  EXPECT_EQ(2u, strips.strip_count);  // the main display line and the status cells
  EXPECT_EQ(described_before + 1, calls_named("BrldQueryBraille"));  // from the old description
  STRIP_DESCRIPTION main_strip{};
  ASSERT_EQ(0u, client_.query_strip(FIRST_UNIT, 0, &main_strip, sizeof main_strip, 0));
  EXPECT_EQ(static_cast<DWORD>(ZYM_STRIP_MAIN_CELLS), main_strip.kind);
  EXPECT_EQ(DISPLAY_CELLS, main_strip.width);

  struct Step {
    const char* step;
    const char* name;
  };
  const Step steps[] = {
      {"start \\Program Files\\Contacts\\contacts.exe", "Anna Berger"},
      {"key down", "Ben Carter"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.step);
    std::vector<std::string> said = after(s.step);
    EXPECT_TRUE(holds(said, s.name)) << testing::PrintToString(said);
    std::string row = highlighted_row();
    EXPECT_EQ(s.name, row);
    int shown_before = calls_named("BrldSetDisplay");
    ASSERT_EQ(0u, show(row));
    EXPECT_EQ(shown_before + 1, calls_named("BrldSetDisplay"));
    EXPECT_EQ(padded(s.name), displayed());
  }
  // The first cell is the capital B of "Ben Carter": dots 1 and 2, with dot 7 for a capital.
  ASSERT_NE(nullptr, display_->shown_display);
  EXPECT_EQ(0x45, display_->shown_display[0]);
  // The old driver has no strip calls: every strip went through its display call.
  EXPECT_EQ(0, calls_named("BrldSetDisplayStrip"));
}

}  // namespace
