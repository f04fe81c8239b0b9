// The configuration dialog: the order of the driver list, its rows, the check boxes, the
// commands, the about box and the quit question's silence.
#include "program_fixture.h"

#include <commctrl.h>

#include <host/popup_menu_script.h>


namespace program_test {
namespace {

class DialogTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    install_library("Resources", "zym_resources.dll");
    resources_ = LoadLibraryW(u"\\Program Files\\Quorvel\\Zym\\Resources\\zym_resources.dll");
    ASSERT_NE(resources_, nullptr);
    zym_program().resources = resources_;
  }
  void TearDown() override {
    zym_destroy_configuration_dialog();
    if (resources_ != nullptr) FreeLibrary(resources_);
    ProgramTest::TearDown();
  }

  HWND list() { return GetDlgItem(zym_program().configuration_dialog, ZYM_DRIVER_LIST); }
  int rows() { return static_cast<int>(SendMessageW(list(), LVM_GETITEMCOUNT, 0, 0)); }
  std::u16string cell(int row, int column) {
    WCHAR text[64] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(list(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
  }
  int row_of(const WCHAR* name) {
    for (int row = 0; row < rows(); ++row)
      if (cell(row, 2) == name) return row;
    return -1;
  }
  bool ticked(int row) {
    return SendMessageW(list(), LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
  }
  void select(int row) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  }

  HMODULE resources_ = nullptr;
};

TEST_F(DialogTest, OneComparisonPerColumn) {
  driver* synth = make_driver("Synth", "test_synth.dll");
  driver* both = make_driver("Braille", "test_single_braille.dll");
  ASSERT_NE(synth, nullptr);
  ASSERT_NE(both, nullptr);
  driver* second = make_driver("Second", "test_plain_synth.dll");
  ASSERT_NE(second, nullptr);
  synth->mark_type(DRIVER_TYPE_CRASHED);
  Unit::Create(synth, 1, &server.units, UNIT_SERVES_SYNTH);
  Unit::Create(synth, 2, &server.units, UNIT_SERVES_SYNTH);
  second->set_enabled(false);
  struct Case {
    driver* a;
    driver* b;
    int column;
    bool a_first;
  };
  const Case cases[] = {
      {second, both, 0, false},  // enabled before disabled
      {synth, second, 0, true},
      {synth, both, 1, true},    // synthesiser only (3) before Braille only (1); bit 4 ignored
      {second, synth, 1, true},  // equal ranks by name: "Second" < "Synth"
      {both, synth, 2, true},    // by name
      {synth, second, 3, true},  // two units before none
      {second, both, 3, true},   // equal unit counts (0): kind rank
  };
  for (const Case& c : cases) {
    int order = zym_compare_drivers(c.a, c.b, c.column);
    EXPECT_EQ(order < 0, c.a_first) << "column " << c.column;
  }
  second->Unload();
  EXPECT_LT(zym_compare_drivers(both, second, 3), 0);  // not loaded counts -1
}

TEST_F(DialogTest, DialogListsDriversWithUnitsChecksAndColumnWidths) {
  install_driver("Synth", "test_synth.dll");
  install_driver("Off", "test_plain_synth.dll", "enabled=0\r\n");
  SearchDriverFiles();
  InstallAllUnits(false);
  SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_DIALOG, 0);
  ASSERT_NE(zym_program().configuration_dialog, nullptr);
  ASSERT_EQ(rows(), 2);
  int synth = row_of(u"Synth");
  int off = row_of(u"Off");
  ASSERT_GE(synth, 0);
  ASSERT_GE(off, 0);
  EXPECT_EQ(cell(synth, 3), u"1");
  EXPECT_EQ(cell(off, 3), u"-");
  EXPECT_TRUE(ticked(synth));
  // The kind image of column 1 is the driver's type bits; the list has its image list (without
  // a display in this process the images themselves cannot be cut).
  LVITEMW image{};
  image.mask = LVIF_IMAGE;
  image.iItem = synth;
  image.iSubItem = 1;
  SendMessageW(list(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&image));
  EXPECT_EQ(image.iImage, static_cast<int>(DRIVER_TYPE_SYNTH));
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list(), LVM_SETIMAGELIST, LVSIL_SMALL, 0));
  EXPECT_NE(images, nullptr);
  SendMessageW(list(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  EXPECT_FALSE(ticked(off));
  // Without a display the scale is 1: the normal layout's widths.
  EXPECT_EQ(SendMessageW(list(), LVM_GETCOLUMNWIDTH, 0, 0), 26);
  EXPECT_EQ(SendMessageW(list(), LVM_GETCOLUMNWIDTH, 2, 0), 158);

  // The left arrow ticks the unloaded driver, which loads at once and shows its unit.
  select(row_of(u"Off"));
  SendMessageW(list(), WM_KEYDOWN, VK_LEFT, 0);
  driver* loaded = find_driver(u"Off");
  EXPECT_TRUE(loaded->enabled());
  EXPECT_TRUE(loaded->loaded());
  EXPECT_EQ(cell(row_of(u"Off"), 3), u"1");
}

TEST_F(DialogTest, CloseWritesTheSettingsAndRedetectStartsAHardwareChange) {
  install_driver("Synth", "test_synth.dll");
  SearchDriverFiles();
  SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_DIALOG, 0);
  HWND dialog = zym_program().configuration_dialog;
  ASSERT_NE(dialog, nullptr);
  host::script_message_box_answers({IDCANCEL});
  SendMessageW(dialog, WM_COMMAND, ZYM_COMMAND_REDETECT, 0);
  auto asked = host::take_message_box_calls();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].caption, u"Hardware change stage 1");
  EXPECT_EQ(asked[0].owner, dialog);

  SendMessageW(dialog, WM_COMMAND, ZYM_COMMAND_ABOUT, 0);
  asked = host::take_message_box_calls();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, u"ZYM version 2.50");
  EXPECT_EQ(asked[0].caption, u"Info");

  DeleteFileW(server.driver_settings_path);
  SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(zym_program().configuration_dialog, nullptr);
  EXPECT_NE(GetFileAttributesW(server.driver_settings_path), 0xFFFFFFFF);
}

TEST_F(DialogTest, HeaderTapSortsByThatColumn) {
  install_driver("Beta", "test_synth.dll");
  install_driver("Alpha", "test_single_braille.dll");
  SearchDriverFiles();
  SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_DIALOG, 0);
  ASSERT_EQ(rows(), 2);
  EXPECT_EQ(cell(0, 2), u"Beta");  // kind rank: synthesiser first
  SendMessageW(list(), WM_LBUTTONDOWN, 0, MAKELPARAM(SendMessageW(list(), LVM_GETCOLUMNWIDTH, 0, 0) +
                                                         SendMessageW(list(), LVM_GETCOLUMNWIDTH, 1, 0) + 5,
                                                     2));
  EXPECT_EQ(cell(0, 2), u"Alpha");
}

TEST_F(DialogTest, ScreenChangeOpensTheDialogAgainAndAQuitClosesIt) {
  SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_DIALOG, 0);
  HWND first = zym_program().configuration_dialog;
  ASSERT_NE(first, nullptr);
  SendMessageW(window, WM_SETTINGCHANGE, ZYM_SETTING_CHANGE_SCREEN, 0);
  EXPECT_FALSE(IsWindow(first));
  pump();
  EXPECT_NE(zym_program().configuration_dialog, nullptr);
  SendMessageW(window, WM_ZYM_QUIT_REQUEST, 0, 0);
  EXPECT_EQ(zym_program().configuration_dialog, nullptr);
}

TEST_F(DialogTest, ProgressDialogShowsWhatTheReloadDoes) {
  host::clock::use_virtual(true);
  install_driver("Synth", "test_synth.dll");
  SearchDriverFiles();
  InstallAllUnits(true);
  driver* owner = find_driver(u"Synth");
  SendMessageW(window, WM_ZYM_DRIVER_EVENT, 1, reinterpret_cast<LPARAM>(owner));
  HWND progress = zym_program().progress_dialog;
  ASSERT_NE(progress, nullptr);
  WCHAR line[128] = {};
  GetDlgItemTextW(progress, ZYM_PROGRESS_WHAT, line, 128);
  EXPECT_EQ(std::u16string(line), u"Notifying client applications...");
  // A second event while the reload runs is ignored.
  SendMessageW(window, WM_ZYM_DRIVER_EVENT, 2, reinterpret_cast<LPARAM>(owner));
  EXPECT_EQ(zym_program().pending_event, 1u);
  TestDriverState* state = state_of("Synth", "test_synth.dll");
  state->call_count = 0;
  pump_until_quit(3);
  EXPECT_FALSE(IsWindow(progress));
  std::vector<std::string> calls = call_names(state);
  auto at = [&](const char* name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
  EXPECT_LT(at("SyndCloseDown"), at("SyndInitialise"));
  EXPECT_LT(at("SyndInitialise"), static_cast<long>(calls.size()));
  EXPECT_NE(server.block->synth_windows[1], nullptr);
}

TEST_F(DialogTest, TrayDoubleTapOpensTheDialogAndAHeldTapFindsNoMenu) {
  host::clock::use_virtual(true);
  zym_prepare_tray_icon();
  host::take_popup_menu_calls();
  SendMessageW(window, WM_ZYM_TRAY, 1, WM_LBUTTONDOWN);
  EXPECT_TRUE(host::take_popup_menu_calls().empty());  // the package has no menu 109
  SendMessageW(window, WM_ZYM_TRAY, 2, WM_LBUTTONDBLCLK);
  pump();
  EXPECT_EQ(zym_program().configuration_dialog, nullptr);
  SendMessageW(window, WM_ZYM_TRAY, 1, WM_LBUTTONDBLCLK);
  pump();
  EXPECT_NE(zym_program().configuration_dialog, nullptr);
  zym_remove_tray_icon();
}

}  // namespace
}  // namespace program_test
