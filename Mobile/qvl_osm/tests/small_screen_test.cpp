// The first milestone end to end: the display interceptor loaded into the graphics process
// records what an application in its own process draws, and the model, fed through the real
// escapes and poll thread, holds the same text in the same rows with fonts and colours.
#include <windows.h>

#include <host/graphics_process.h>
#include <testing/program_runner.h>
#include <host/registry_store.h>
#include <pkfuncs.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "characters.h"
#include "container.h"
#include "content_operations.h"
#include "fonts.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_root.h"
#include "model_test_support.h"
#include "osm_handler.h"
#include "testing/device_root_fixture.h"
#include "text_styles.h"

namespace {

constexpr const char16_t* TABLE_KEY = u"SOFTWARE\\Quorvel\\GDI\\Table";
constexpr DWORD SAFETY_LIMIT_MS = 20000;

void set_dword(LPCWSTR key_name, LPCWSTR name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_name, 0, nullptr, 0, 0,
                                           nullptr, &key, nullptr));
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

DWORD run_in_graphics_process(HANDLE graphics, void* function, void* argument) {
  CALLBACKINFO info{graphics, reinterpret_cast<FARPROC>(function), argument};
  return PerformCallBack4(&info, nullptr, nullptr, nullptr);
}

DWORD run_program(const char16_t* path, const char16_t* arguments) {
  return host::testing::run_program_to_end(path, arguments, SAFETY_LIMIT_MS);
}

const WCHAR detect_class[] = u"SmallScreenDetectWindow";

HWND make_detect_window() {
  static bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = detect_class;
    return RegisterClassW(&window_class) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExW(0, detect_class, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                         nullptr);
}

struct Row {
  std::u16string text;
  int left;
  Base_text* style;
};

// Every row of the display that holds characters, by baseline.
std::map<int, Row> display_rows() {
  std::map<int, Row> rows;
  const CharacterList& list = display->characters;
  for (int row = 0; row <= list.height; ++row)
    for (const Character* c = list.rows[row]; c != nullptr; c = c->next) {
      Row& entry = rows[row];
      if (entry.text.empty()) entry = Row{u"", c->left, c->style};
      entry.text.push_back(static_cast<char16_t>(c->code));
    }
  return rows;
}

const Row* row_with(const std::map<int, Row>& rows, const std::u16string& text, int* baseline) {
  for (const auto& [row, entry] : rows)
    if (entry.text == text) {
      *baseline = row;
      return &entry;
    }
  return nullptr;
}

bool same_colour(DWORD model_colour, COLORREF wanted) {
  return (model_colour & 0xF8F8F8) == (wanted & 0xF8F8F8);
}

class SmallScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root = new host::testing::TemporaryDeviceRoot("qvl_osm_screen_test");
    for (const char* file :
         {"host_display.dll", "QvlwmvidV2.dll", "callback_probe.dll", "small_screen_app.exe",
          "symbol_glyphs_app.exe"})
      ASSERT_TRUE(root->install(file)) << file;
    host::registry_reset();
    ASSERT_TRUE(host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n"
                                    "\"Display\"=\"host_display.dll\"\n").ok());
    ASSERT_TRUE(host::start_graphics_process());
  }
  static void TearDownTestSuite() {
    host::stop_graphics_process();
    delete root;
    root = nullptr;
  }

  void SetUp() override {
    auto* table = const_cast<DRVENABLEDATA*>(host::display_driver_table());
    ASSERT_NE(nullptr, table);
    set_dword(TABLE_KEY, u"EV", 2);
    set_dword(TABLE_KEY, u"TL", sizeof(DRVENABLEDATA));
    set_dword(TABLE_KEY, u"DA", reinterpret_cast<DWORD>(table));
    EXPECT_EQ(nullptr, CreateDCW(u"callback_probe.dll", nullptr, nullptr, nullptr));
    graphics = OpenProcess(PROCESS_ALL_ACCESS, FALSE, host::graphics_process_id());
    ASSERT_NE(nullptr, graphics);
    static const char16_t path[] = u"\\Windows\\QvlwmvidV2.dll";
    module = reinterpret_cast<HMODULE>(run_in_graphics_process(
        graphics, reinterpret_cast<void*>(&LoadLibraryW), const_cast<char16_t*>(path)));
    ASSERT_NE(nullptr, module);
    ASSERT_EQ(0, osm_init_buffers(nullptr, nullptr, nullptr, 0));
    osm_init(0, 0, 0);
    window = make_detect_window();
    ASSERT_NE(nullptr, window);
    osm_version version{};
    ASSERT_EQ(OSM_LINK_OPEN, osm_nt_initilise(0, window, &version));
  }
  void TearDown() override {
    osm_close();
    osm_close_buffers();
    if (window != nullptr) DestroyWindow(window);
    if (module != nullptr)
      run_in_graphics_process(graphics, reinterpret_cast<void*>(&FreeLibrary), module);
    if (graphics != nullptr) CloseHandle(graphics);
  }

  // Waits for the poll thread's notice, then fetches and applies until nothing waits, and
  // arms the poll again.
  bool catch_up() {
    DWORD start = GetTickCount();
    MSG msg;
    bool noticed = false;
    while (!noticed && GetTickCount() - start < SAFETY_LIMIT_MS) {
      if (PeekMessageW(&msg, window, WM_OSM_RECORDS, WM_OSM_RECORDS, PM_REMOVE))
        noticed = true;
      else
        Sleep(5);
    }
    if (!noticed) return false;
    apply_all_records(window);
    return true;
  }

  static host::testing::TemporaryDeviceRoot* root;
  HANDLE graphics = nullptr;
  HMODULE module = nullptr;
  HWND window = nullptr;
};

host::testing::TemporaryDeviceRoot* SmallScreen::root = nullptr;

TEST_F(SmallScreen, TheModelHoldsTheDrawnTextInItsRowsWithFontsAndColours) {
  ASSERT_TRUE(catch_up()) << "the picture recorded at the link's start";
  ASSERT_NE(nullptr, display);
  ASSERT_EQ(0u, run_program(u"\\Windows\\small_screen_app.exe", nullptr));
  ASSERT_TRUE(catch_up()) << "the application's drawing";
  auto rows = display_rows();
  int title = 0, alpha = 0, bravo = 0, charlie = 0;
  const Row* title_row = row_with(rows, u"Inbox", &title);
  const Row* alpha_row = row_with(rows, u"Alpha", &alpha);
  const Row* bravo_row = row_with(rows, u"Bravo", &bravo);
  const Row* charlie_row = row_with(rows, u"Charlie", &charlie);
  ASSERT_NE(nullptr, title_row);
  ASSERT_NE(nullptr, alpha_row);
  ASSERT_NE(nullptr, bravo_row);
  ASSERT_NE(nullptr, charlie_row);
  EXPECT_LT(title, alpha);
  EXPECT_EQ(20, bravo - alpha);
  EXPECT_EQ(20, charlie - bravo);
  for (const Row* row : {title_row, alpha_row, bravo_row, charlie_row}) {
    EXPECT_EQ(8, row->left);
    ASSERT_NE(nullptr, row->style->font);
    EXPECT_EQ(std::u16string(u"Phone Mono"), std::u16string(row->style->font->name));
  }
  EXPECT_GT(title_row->style->weight, alpha_row->style->weight);
  EXPECT_TRUE(same_colour(alpha_row->style->colour, RGB(0, 0, 0)));
  EXPECT_TRUE(same_colour(bravo_row->style->colour, RGB(255, 255, 255)));
  flush_pending_fills(display);
  EXPECT_TRUE(same_colour(osm_test::colour_at(display->objects, 100, bravo - 5), RGB(0, 0, 255)));
  EXPECT_TRUE(same_colour(osm_test::colour_at(display->objects, 100, alpha - 5),
                          RGB(255, 255, 255)));
}

TEST_F(SmallScreen, RedrawingOneRowChangesOnlyThatRow) {
  ASSERT_TRUE(catch_up());
  ASSERT_EQ(0u, run_program(u"\\Windows\\small_screen_app.exe", nullptr));
  ASSERT_TRUE(catch_up());
  auto before = display_rows();
  int charlie = 0;
  ASSERT_NE(nullptr, row_with(before, u"Charlie", &charlie));
  ASSERT_EQ(0u, run_program(u"\\Windows\\small_screen_app.exe", u"redraw"));
  ASSERT_TRUE(catch_up());
  auto after = display_rows();
  EXPECT_EQ(u"Delta", after[charlie].text);
  for (const auto& [row, entry] : before) {
    if (row == charlie) continue;
    SCOPED_TRACE(row);
    ASSERT_EQ(1u, after.count(row));
    EXPECT_EQ(entry.text, after[row].text);
    EXPECT_EQ(entry.style, after[row].style);
  }
  EXPECT_EQ(before.size(), after.size());
}

TEST_F(SmallScreen, GlyphsOfTheWindowSymbolFontReachTheModelLayerOverLayer) {
  ASSERT_TRUE(catch_up());
  ASSERT_EQ(0u, run_program(u"\\Windows\\symbol_glyphs_app.exe", nullptr));
  ASSERT_TRUE(catch_up()) << "the application's drawing";
  int baseline = 0;
  auto rows = display_rows();
  const Row* row = row_with(rows, u"cdefajklmhr", &baseline);
  ASSERT_NE(nullptr, row);
  ASSERT_NE(nullptr, row->style->font);
  EXPECT_EQ(std::u16string(u"Marlett"), std::u16string(row->style->font->name));
  std::u16string places;
  for (const Character* c = display->characters.rows[baseline]; c != nullptr; c = c->next) {
    ASSERT_NE(nullptr, c->style->font);
    EXPECT_TRUE(c->style->font->is_symbol()) << static_cast<char>(c->code);
    places += c->left == 10 ? u'B' : c->left == 40 ? u'R' : c->left == 80 ? u'X' : u'?';
  }
  EXPECT_EQ(u"BBBBBRRRRRX", places) << "each control's layers at its one place";
}

}  // namespace
