// Values of the reader dialogs' controls, as tables of cases on one small dialog.
#include <gtest/gtest.h>

#include <host/display_settings.h>
#include <host/graphics_process.h>
#include <host/module_resources.h>
#include <host/registry_store.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "control_values.h"
#include "heap_strings.h"
#include "qvl_pro_s.h"

namespace {

using host::resources::ExtendedDialogScript;

constexpr int RADIO_FIRST = 10;
constexpr int COMBO = 20;
constexpr int LIST = 21;
constexpr int NUMBER = 22;
constexpr int SPIN = 23;
constexpr int TRACKBAR = 24;

class ControlValues : public ::testing::Test {
 protected:
  void SetUp() override {
    // The display, for the fonts' measures; and the colour names.
    ASSERT_TRUE(root_.install("host_display.dll"));
    host::registry_reset();
    ASSERT_TRUE(host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"Display\"=\"host_display.dll\"\n").ok());
    ASSERT_TRUE(host::start_graphics_process()) << "error " << GetLastError();
    root_.write_file("Lang/PRO00044.INI",
                     "RGB_col = black\r\nRGB_col1 = white\r\nRGB_colc = yellow\r\nRGB_Custom = Custom\r\n");
    ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Lang", 0, 0), 0);
    ExtendedDialogScript script(WS_POPUP | WS_VISIBLE, 0, 0, 0, 150, 150, u"Values");
    for (int i = 0; i < 3; ++i)
      script.item(0x80, u"r", static_cast<WORD>(RADIO_FIRST + i), BS_RADIOBUTTON, 0, static_cast<short>(i * 10), 30, 8);
    script.item(0x85, u"", COMBO, CBS_DROPDOWNLIST, 40, 0, 80, 60)
        .item(0x83, u"", LIST, WS_HSCROLL, 40, 20, 80, 40)
        .item(0x81, u"", NUMBER, 0, 40, 70, 40, 12)
        .item(UPDOWN_CLASS, u"", SPIN, 0, 90, 70, 10, 12)
        .item(TRACKBAR_CLASS, u"", TRACKBAR, 0, 40, 90, 80, 12)
        .item(0x80, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 120, 40, 12)
        .item(0x80, u"Apply", APPLY_CONTROL, BS_PUSHBUTTON | WS_TABSTOP, 50, 120, 40, 12);
    bytes_ = script.bytes();
    dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()), nullptr,
                                        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    DestroyWindow(dialog);
    host::stop_graphics_process();
    host::registry_reset();
    qvlpro_DeletePrompts();
  }
  void fill_combo(std::initializer_list<const char16_t*> texts) {
    SendDlgItemMessageW(dialog, COMBO, CB_RESETCONTENT, 0, 0);
    LPARAM data = 100;
    for (const char16_t* text : texts) {
      int index = static_cast<int>(SendDlgItemMessageW(dialog, COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
      SendDlgItemMessageW(dialog, COMBO, CB_SETITEMDATA, index, data);
      data += 10;
    }
  }
  std::u16string text_of(int item) {
    WCHAR text[64] = {};
    GetDlgItemTextW(dialog, item, text, 64);
    return text;
  }
  int combo_selection() { return static_cast<int>(SendDlgItemMessageW(dialog, COMBO, CB_GETCURSEL, 0, 0)); }

  host::testing::TemporaryDeviceRoot root_{"control_values"};
  std::vector<BYTE> bytes_;
  HWND dialog = nullptr;
};

TEST_F(ControlValues, RadioGroupIndexIsTheFirstCheckedElseTheCount) {
  const int ids[] = {RADIO_FIRST, RADIO_FIRST + 1, RADIO_FIRST + 2};
  const struct {
    int checked;  // -1: none
    int count;
    int index;
  } cases[] = {{-1, 3, 3}, {1, 3, 1}, {2, 3, 2}, {2, 2, 2}, {0, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checked * 10 + c.count);
    for (int id : ids) CheckDlgButton(dialog, id, BST_UNCHECKED);
    if (c.checked >= 0) CheckDlgButton(dialog, ids[c.checked], BST_CHECKED);
    EXPECT_EQ(radio_group_index(dialog, ids, c.count), c.index);
  }
  EXPECT_EQ(check_box_from_comparison(dialog, RADIO_FIRST, 5, 5), 1);
  EXPECT_EQ(check_state(dialog, RADIO_FIRST), 1);
  EXPECT_EQ(check_box_from_comparison(dialog, RADIO_FIRST, 5, 6), 0);
  EXPECT_EQ(inverted_check_state(dialog, RADIO_FIRST), 1);
}

TEST_F(ControlValues, SelectingByTextFallsBackToTheFallbackTextThenEntryZero) {
  fill_combo({u"Fast", u"Normal", u"Slow"});  // sorted by the list: Fast, Normal, Slow
  const struct {
    const char16_t* text;
    const char16_t* fallback;
    int selected;
  } cases[] = {
      {u"Slow", u"Normal", 2}, {u"Missing", u"Normal", 1}, {u"Missing", u"Gone", 0},
      {nullptr, nullptr, 0},   {u"slow", nullptr, 2},  // whole texts, without regard to case
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    SendDlgItemMessageW(dialog, COMBO, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(combo_select_text(dialog, COMBO, c.text, c.fallback), c.selected);
    EXPECT_EQ(combo_selection(), c.selected);
  }
  EXPECT_EQ(combo_select_text_narrow(dialog, COMBO, "Missing", "Slow"), 2);
  WCHAR* copy = combo_selected_text_copy(dialog, COMBO);
  EXPECT_EQ(std::u16string(copy), u"Slow");
  DeleteString(&copy);
  char* narrow = combo_selected_text_copy_narrow(dialog, COMBO);
  EXPECT_STREQ(narrow, "Slow");
  DeleteString(&narrow);
  SendDlgItemMessageW(dialog, COMBO, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(combo_select_text(dialog, COMBO, u"Slow", u"Fast"), -1);
  EXPECT_EQ(combo_selected_text_copy(dialog, COMBO), nullptr);
  EXPECT_EQ(combo_selection_data(dialog, COMBO), -1);
  EXPECT_EQ(list_selection_data(dialog, LIST), 0);
  EXPECT_EQ(list_index_of_data(dialog, LIST, 5), -1);
  EXPECT_EQ(combo_index_of_data(dialog, COMBO, 5), 0);
}

TEST_F(ControlValues, DataLookupsFindTheLastMatchOrTheNearest) {
  fill_combo({u"a", u"b", u"c"});  // data 100, 110, 120
  SendDlgItemMessageW(dialog, COMBO, CB_SETITEMDATA, 2, 100);
  EXPECT_EQ(combo_index_of_data(dialog, COMBO, 100), 2);
  EXPECT_EQ(combo_nearest_data(dialog, COMBO, 112), 1);
  EXPECT_EQ(combo_nearest_data(dialog, COMBO, 40), 0);
  EXPECT_EQ(combo_index_of_text(dialog, COMBO, u"b"), 1);
  EXPECT_EQ(combo_index_of_text(dialog, COMBO, u"z"), -1);
  SendDlgItemMessageW(dialog, COMBO, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(combo_delete_selection(dialog, COMBO), 1);
  EXPECT_EQ(combo_selection(), 1) << "the last one when the deleted one was last";
}

TEST_F(ControlValues, TheColourComboOffersSixteenNamesAndACustomEntryThatReadsAsNoColour) {
  const struct {
    COLORREF colour;
    int selected;
    COLORREF read_back;
  } cases[] = {
      {RGB(0, 0, 0), 0, RGB(0, 0, 0)},
      {RGB(255, 255, 0), 11, RGB(255, 255, 0)},
      {RGB(16, 200, 255), 16, COLOUR_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    fill_colour_combo(dialog, COMBO, c.colour);
    EXPECT_EQ(SendDlgItemMessageW(dialog, COMBO, CB_GETCOUNT, 0, 0), COLOUR_NAMES + 1);
    EXPECT_EQ(combo_selection(), c.selected);
    EXPECT_EQ(colour_combo_value(dialog, COMBO), c.read_back);
  }
  WCHAR entry[64] = {};
  SendDlgItemMessageW(dialog, COMBO, CB_GETLBTEXT, 16, reinterpret_cast<LPARAM>(entry));
  EXPECT_EQ(std::u16string(entry), u"Custom (R02 G25 B31)");
  fill_colour_combo(dialog, COMBO, RGB(255, 255, 0));
  SendDlgItemMessageW(dialog, COMBO, CB_GETLBTEXT, 16, reinterpret_cast<LPARAM>(entry));
  EXPECT_EQ(std::u16string(entry), u"Custom") << "a named colour has no name in the custom entry";
  SendDlgItemMessageW(dialog, COMBO, CB_GETLBTEXT, 11, reinterpret_cast<LPARAM>(entry));
  EXPECT_EQ(std::u16string(entry), u"yellow");
  SendDlgItemMessageW(dialog, COMBO, CB_GETLBTEXT, 15, reinterpret_cast<LPARAM>(entry));
  EXPECT_EQ(std::u16string(entry), u"white") << "white comes last, named by its standard number 1";
  const struct {
    COLORREF colour;
    const char16_t* name;
  } names[] = {
      {RGB(255, 255, 0), u"yellow R31 G31 B00"},
      {RGB(0, 0, 0), u"black R00 G00 B00"},
      {RGB(8, 16, 255), u"R01 G02 B31"},  // a shade whose prompt has no text here
  };
  for (const auto& c : names) {
    WCHAR name[32];
    EXPECT_EQ(colour_name(c.colour, name, 32), static_cast<int>(std::char_traits<char16_t>::length(c.name)));
    EXPECT_EQ(std::u16string(name), c.name);
  }
}

TEST_F(ControlValues, NumericStepsByKeyWithinTheRange) {
  const struct {
    WPARAM key;
    int start;
    int minimum;
    int maximum;
    DWORD flags;
    int handled;
    int after;
  } cases[] = {
      {VK_PRIOR, 5, 0, 30, 0, 1, 15},          // max(30 / 40, 10) = 10
      {VK_PRIOR, 25, 0, 30, 0, 1, 30},         // clamped
      {VK_NEXT, 5, 0, 5, 0, 1, 0},             // a page is at most the range
      {VK_NEXT, 500, 0, 800, 0, 1, 480},       // 800 / 40 = 20
      {VK_HOME, 17, 3, 30, 0, 1, 3},
      {VK_END, 17, 3, 30, 0, 1, 30},
      {VK_UP, 17, 3, 30, 0, 1, 18},
      {VK_DOWN, 17, 3, 30, 0, 1, 16},
      {VK_UP, 17, 3, 30, STEP_REVERSED, 1, 16},
      {VK_HOME, 17, 3, 30, STEP_REVERSED, 1, 30},
      {VK_RIGHT, 17, 3, 30, 0, 0, 17},
      {VK_RIGHT, 17, 3, 30, STEP_LEFT_RIGHT, 1, 18},
      {VK_LEFT, 17, 3, 30, STEP_LEFT_RIGHT | STEP_REVERSED, 1, 18},
      {VK_SPACE, 17, 3, 30, 0, 0, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.start << " flags " << c.flags);
    int value = c.start;
    SetDlgItemTextW(dialog, NUMBER, u"");
    EXPECT_EQ(numeric_step(dialog, NUMBER, &value, c.key, c.minimum, c.maximum, c.flags, u" ms"), c.handled);
    EXPECT_EQ(value, c.after);
    std::string digits = std::to_string(c.after);
    if (c.handled) {
      EXPECT_EQ(text_of(NUMBER), std::u16string(digits.begin(), digits.end()) + u" ms");
    }
  }
}

TEST_F(ControlValues, TheHorizontalExtentIsTheLongestEntryByTheAverageWidthAndAQuarter) {
  for (const char16_t* text : {u"short", u"the longest entry", u"middle one"})
    SendDlgItemMessageW(dialog, LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  HWND list = GetDlgItem(dialog, LIST);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  DeleteDC(dc);
  ASSERT_GT(metrics.tmAveCharWidth, 0);
  int expected = 17 * metrics.tmAveCharWidth * 5 / 4;
  EXPECT_EQ(set_list_horizontal_extent(dialog, LIST), expected);
  EXPECT_EQ(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), expected);
}

TEST_F(ControlValues, TheSpinStepsBothWaysAndItsStepsReadAsUpOrDown) {
  setup_spin(dialog, SPIN);
  int low = 0, high = 0;
  SendDlgItemMessageW(dialog, SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 16384);
  EXPECT_EQ(high, 16387);
  EXPECT_EQ(LOWORD(SendDlgItemMessageW(dialog, SPIN, UDM_GETPOS, 0, 0)), 16385);
  const struct {
    int delta;
    WPARAM key;
  } cases[] = {{1, VK_UP}, {3, VK_UP}, {-1, VK_DOWN}, {0, VK_DOWN}};
  for (const auto& c : cases) {
    NMUPDOWN step = {};
    step.iDelta = c.delta;
    EXPECT_EQ(spin_key(&step), c.key) << c.delta;
  }
  setup_trackbar(dialog, TRACKBAR, 10, 50, 5, 10, 70);
  EXPECT_EQ(SendDlgItemMessageW(dialog, TRACKBAR, TBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(SendDlgItemMessageW(dialog, TRACKBAR, TBM_GETPAGESIZE, 0, 0), 5);
  EXPECT_EQ(SendDlgItemMessageW(dialog, TRACKBAR, TBM_GETRANGEMIN, 0, 0), 10);
}

TEST_F(ControlValues, AHeldUpOrDownBecomesAPageKeyAfterTwoRepeats) {
  const WPARAM expected[] = {VK_DOWN, VK_DOWN, VK_NEXT, VK_NEXT};
  for (WPARAM key : expected) EXPECT_EQ(accelerated_key(dialog, 77, VK_DOWN), key);
  EXPECT_EQ(accelerated_key(dialog, 77, VK_UP), static_cast<WPARAM>(VK_UP)) << "another key starts again";
  end_key_acceleration(dialog, 77);
  EXPECT_EQ(accelerated_key(dialog, 77, VK_UP), static_cast<WPARAM>(VK_UP));
  EXPECT_EQ(accelerated_key(dialog, 77, VK_RIGHT), static_cast<WPARAM>(VK_RIGHT));
  end_key_acceleration(dialog, 77);
  const int ids[] = {17, 18, 0};
  EXPECT_EQ(value_in_list(18, ids), 1);
  EXPECT_EQ(value_in_list(19, ids), 0);
}

TEST_F(ControlValues, ApplyIsEnabledWhileTheCopyDiffersAndHandsTheFocusToControl1) {
  BYTE running[16] = {1, 2, 3};
  BYTE copy[16] = {1, 2, 3};
  HWND apply = GetDlgItem(dialog, APPLY_CONTROL);
  EXPECT_EQ(update_apply_state(dialog, copy, running, 16), 0);
  EXPECT_FALSE(IsWindowEnabled(apply));
  copy[15] = 9;
  EXPECT_EQ(update_apply_state(dialog, copy, running, 16), 1);
  EXPECT_TRUE(IsWindowEnabled(apply));
  SetFocus(apply);
  SendMessageW(apply, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  copy[15] = 0;
  EXPECT_EQ(update_apply_state(dialog, copy, running, 16), 0);
  EXPECT_FALSE(IsWindowEnabled(apply));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
  EXPECT_EQ(GetWindowLongW(apply, GWL_STYLE) & 0xF, BS_PUSHBUTTON);
  EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(ControlValues, FilledCombosListsAndTextsReadBack) {
  fill_prompt_combo(dialog, COMBO, 2348, 3, 2);
  EXPECT_EQ(SendDlgItemMessageW(dialog, COMBO, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(combo_selection(), 2);
  EXPECT_EQ(combo_selection_data(dialog, COMBO), 2);
  WCHAR first[16] = {};
  SendDlgItemMessageW(dialog, COMBO, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_EQ(std::u16string(first), u"black");

  int fonts = fill_font_combo(dialog, COMBO);
  EXPECT_GT(fonts, 3) << "the prompts stay and the display's families follow";
  std::vector<std::u16string> names;
  for (int i = 3; i < fonts; ++i) {
    WCHAR name[64] = {};
    SendDlgItemMessageW(dialog, COMBO, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
    for (const std::u16string& seen : names) EXPECT_NE(seen, name) << "each family once";
    names.push_back(name);
  }

  for (const char16_t* text : {u"one", u"two", u"three"})
    SendDlgItemMessageW(dialog, LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  for (int i = 0; i < 3; ++i) SendDlgItemMessageW(dialog, LIST, LB_SETITEMDATA, i, 10 + i);
  SendDlgItemMessageW(dialog, LIST, LB_SETCURSEL, 1, 0);
  int selected = -1;
  EXPECT_EQ(list_caret_data(dialog, LIST, &selected), 11);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(list_selection_data(dialog, LIST), 11);
  EXPECT_EQ(list_index_of_data(dialog, LIST, 12), 2);
  EXPECT_EQ(list_delete_selection(dialog, LIST), 1);
  EXPECT_EQ(list_selection_data(dialog, LIST), 12) << "the next one is selected";

  SetDlgItemTextW(dialog, NUMBER, u"");
  WCHAR* wide = control_text_copy(dialog, NUMBER);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), u"");
  DeleteString(&wide);
  EXPECT_EQ(control_text_copy_narrow(dialog, NUMBER), nullptr) << "an empty text gives no 8-bit string";
  SetDlgItemTextW(dialog, NUMBER, u"42 ms");
  char* narrow = control_text_copy_narrow(dialog, NUMBER);
  EXPECT_STREQ(narrow, "42 ms");
  DeleteString(&narrow);

  show_one_control(dialog, NUMBER, 0);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, NUMBER)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, NUMBER)));
  mirror_window(GetDlgItem(dialog, NUMBER));
  EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, NUMBER), GWL_EXSTYLE) & WS_EX_LAYOUTRTL, WS_EX_LAYOUTRTL);
}

LPARAM forwarded_buddy = 0;
WPARAM forwarded_key = 0;

INT_PTR CALLBACK key_target(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_VKEYTOITEM) return message == WM_INITDIALOG;
  forwarded_key = wparam;
  forwarded_buddy = lparam;
  return TRUE;
}

TEST_F(ControlValues, AKeyIsForwardedWithTheSpinsBuddy) {
  SetWindowLongW(dialog, DWL_DLGPROC, reinterpret_cast<LONG>(key_target));
  HWND buddy = GetDlgItem(dialog, LIST);
  SendDlgItemMessageW(dialog, SPIN, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  forward_key_to_item(dialog, SPIN, VK_NEXT);
  EXPECT_EQ(LOWORD(forwarded_key), VK_NEXT);
  EXPECT_EQ(forwarded_buddy, reinterpret_cast<LPARAM>(buddy));
}

}  // namespace
