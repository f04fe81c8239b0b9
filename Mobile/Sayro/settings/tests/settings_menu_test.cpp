// The spoken settings menu: which items are shown and named, the pages a recording dialog is
// given, the choices of the items and what choosing them does, the maintenance link item, the
// start node and the commands the menu leaves pending for the reader window.
#include <host/message_box_script.h>

#include <map>

#include "link_records.h"
#include "applications.h"
#include "atlas_lists.h"
#include "atlas_rule.h"
#include "detect_atlas.h"
#include "library_startup.h"
#include "program_state.h"
#include "settings_files.h"
#include "tagged_files.h"
#include "options_fixture.h"
#include "reader_contract.h"
#include "reader_windows.h"
#include "reader_links.h"
#include "remote_link.h"
#include "settings_menu.h"
#include "synth_voices.h"

namespace {

// What the menu dialog was given, in order.
std::vector<std::string> dialog_rows;
HWND dialog_window = nullptr;

std::string narrow16(const WCHAR* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += *text < 128 ? static_cast<char>(*text) : '?';
  return out;
}

void record_row(const char* kind, int row, int last_row, const WCHAR* text) {
  dialog_rows.push_back(std::string(kind) + " " + std::to_string(row) + "/" + std::to_string(last_row) +
                        " " + narrow16(text));
}

const MENU_DIALOG recording_dialog = {
    [] { return dialog_window; },
    [](SimpleGuiItem*, int row, int last, const WCHAR* text) { record_row("radio", row, last, text); },
    [](SimpleGuiItem*, int row, int last, const WCHAR* text) { record_row("check", row, last, text); },
    [](SimpleGuiItem*, int row, int last, const WCHAR* text) { record_row("button", row, last, text); },
    [](int row, int last) { dialog_rows.push_back("clear " + std::to_string(row) + "/" + std::to_string(last)); },
    [] { dialog_rows.push_back("page size"); },
    [](int flag) { dialog_rows.push_back("close " + std::to_string(flag)); },
    [] { dialog_rows.push_back("front"); },
    [] { dialog_rows.push_back("refresh"); }};

// What the menu asked of the speech server, the maintenance link and the reader.
std::vector<std::string> menu_calls;
DWORD remote_state = REMOTE_STOPPED;
DWORD remote_step = 0;
unsigned long remote_error = 0;

const SETTINGS_MENU_CALLS recording_calls = {
    [](DWORD code, DWORD argument) -> LONG {
      menu_calls.push_back("control " + std::to_string(code) + " " + std::to_string(argument));
      return code == ZYM_CONTROL_SYNTH_COUNT ? 3 : 0;
    },
    [](DWORD unit, SYNTH_DESCRIPTION* description, DWORD) -> DWORD {
      if (unit == 2) return 1;  // does not answer
      const char* name = unit == 1 ? "Alpha" : "Gamma";
      for (int i = 0; name[i] != 0; ++i) description->name[i] = name[i];
      return 0;
    },
    [] { menu_calls.push_back("reset tables"); },
    [] { menu_calls.push_back("close synth"); },
    [] { menu_calls.push_back("save now"); },
    [](int keep) {
      menu_calls.push_back("open synth " + std::to_string(keep) + " unit " + std::to_string(speech_link.current_unit));
      return 0;
    },
    [](int port) {
      menu_calls.push_back("start server " + std::to_string(port));
      return 1;
    },
    [] { menu_calls.push_back("stop server"); },
    [] { return remote_state; },
    [](unsigned long* error, unsigned long timeout) -> DWORD {
      menu_calls.push_back("server error " + std::to_string(timeout));
      *error = remote_error;
      return remote_step;
    },
    [] { menu_calls.push_back("stop speech"); },
    [] { menu_calls.push_back("save at exit"); },
    [](DWORD bits) {
      menu_calls.push_back("magnifier " + std::to_string(bits));
      return 0;
    },
    [](DWORD bits) {
      menu_calls.push_back("magnifier request " + std::to_string(bits));
      return 0;
    }};

std::string joined(std::vector<std::string>& list) {
  std::string all;
  for (const std::string& entry : list) all += (all.empty() ? "" : ", ") + entry;
  list.clear();
  return all;
}

// Prompts that serve as formats, in the fixture's prompt file.
const std::map<std::string, std::string> format_prompts = {
    {"S_PAGE", "page %d"},
    {"S_choose_map", "map for %s"},
    {"REMOTE_TRAIN_ERROR", "step %d error %08X"},
    {"REMOTE_TRAIN_ERROR_TIMEOUT", "no answer after %d"},
};

class SettingsMenu : public OptionsTest {
 protected:
  SettingsMenu() { prompt_overrides = format_prompts; }

  void SetUp() override {
    OptionsTest::SetUp();
    reader_settings->current_synth_system = &system;
    set_menu_dialog(&recording_dialog);
    settings_menu_calls = recording_calls;
    set_menu_rows_per_page(MENU_DEFAULT_ROWS_PER_PAGE);
    dialog_rows.clear();
    menu_calls.clear();
    remote_state = REMOTE_STOPPED;
    remote_step = 0;
    remote_error = 0;
    program_state().remote_train = 0;
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = u"MenuTestWindow";
    RegisterClassW(&window_class);
    dialog_window = make_window(u"Menu");
    reader_windows.reader_window = make_window(u"Reader");
    reader_windows.main_window = make_window(u"Main");
    host::take_message_box_calls();
  }

  void TearDown() override {
    take_pending_command();
    delete root_item;
    reader_windows = {nullptr, nullptr, nullptr, nullptr};
    for (HWND window : windows) DestroyWindow(window);
    UnregisterClassW(u"MenuTestWindow", nullptr);
    dialog_window = nullptr;
    set_menu_dialog(nullptr);
    reset_settings_menu_calls();
    set_menu_rows_per_page(MENU_DEFAULT_ROWS_PER_PAGE);
    program_state().remote_train = 0;
    reader_settings->current_synth_system = nullptr;
    RegDeleteKeyW(HKEY_CURRENT_USER, u"ControlPanel\\SoundCategories\\Attenuation");
    OptionsTest::TearDown();
  }

  HWND make_window(const WCHAR* title) {
    HWND window = CreateWindowExW(0, u"MenuTestWindow", title, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    windows.push_back(window);
    return window;
  }

  // A menu item under `parent` (null: the test's root).
  SimpleGuiItem* item(SimpleGuiItem* parent, DWORD id, DWORD flags = 0, const WCHAR* text = nullptr) {
    SIMPLEGUI_RECORD record = {flags, id};
    SimpleGuiItem* made = new SimpleGuiItem(&record, text, parent);
    if (parent == nullptr) {
      delete root_item;
      root_item = made;
    }
    return made;
  }
  SimpleGuiItem* node() { return item(nullptr, 24); }

  static std::string name_of(const SimpleGuiItem* menu_item) {
    const WCHAR* name = menu_item_name(menu_item);
    return name != nullptr ? narrow16(name) : "(none)";
  }
  static std::vector<std::string> child_names(const SimpleGuiItem* parent) {
    std::vector<std::string> names;
    for (Tree2* child = parent->first_child; child != nullptr; child = child->next)
      names.push_back(name_of(static_cast<SimpleGuiItem*>(child)) + "=" +
                      std::to_string(static_cast<SimpleGuiItem*>(child)->record.simplegui_function));
    return names;
  }
  static SimpleGuiItem* child_of_value(SimpleGuiItem* parent, DWORD value) {
    for (Tree2* child = parent->first_child; child != nullptr; child = child->next)
      if (static_cast<SimpleGuiItem*>(child)->record.simplegui_function == value)
        return static_cast<SimpleGuiItem*>(child);
    return nullptr;
  }
  // Opens the item's choices and chooses one.
  void choose(SimpleGuiItem* menu_item, DWORD value, int on = 1) {
    ASSERT_EQ(1, menu_item_expand(menu_item));
    SimpleGuiItem* choice = child_of_value(menu_item, value);
    ASSERT_NE(choice, nullptr);
    menu_item_action(choice, on);
  }
  std::string title() {
    WCHAR text[200] = {};
    GetWindowTextW(dialog_window, text, 200);
    return narrow16(text);
  }
  static DWORD take_pending_command() {
    MSG message;
    DWORD posted = 0;
    while (PeekMessageW(&message, reader_windows.reader_window, WM_READER_MENU_ACTION, WM_READER_MENU_ACTION,
                        PM_REMOVE))
      ++posted;
    return posted;
  }

  SynthSystemSettings system{nullptr, nullptr};
  SimpleGuiItem* root_item = nullptr;
  std::vector<HWND> windows;
};

// ---- Visibility and names ----

TEST_F(SettingsMenu, VisibilityAndNamesFollowIdsFlagsAndGroups) {
  struct Case {
    DWORD id;
    DWORD flags;
    const WCHAR* text;
    int remote_train;
    const char* name;
  };
  const Case cases[] = {
      {12, 0, nullptr, 0, "S_MENU_NAMEc"},
      {20, 0, nullptr, 0, "(none)"},
      {114, 0, nullptr, 0, "(none)"},
      {112, 0, nullptr, 0, "(none)"},
      {112, 0, nullptr, 1, "S_MENU_NAME70"},
      {0, 0, nullptr, 0, "IDC_ACCESSPANEL_TITLE6"},
      {129, 0, nullptr, 0, "IDC_ACCESSPANEL_TITLE6"},
      {12, 0, u"own", 0, "own"},
      {12, MENU_HIDDEN, u"own", 0, "(none)"},
      {12, 0x00020000, nullptr, 0, "S_MENU_NAMEc"},
      {12, 0x00040000, nullptr, 0, "(none)"},
      {12, 0x00840000, nullptr, 0, "(none)"},
      {12, 0x00810000, nullptr, 0, "S_MENU_NAMEc"},
      {12, 0x01000000, nullptr, 0, "S_MENU_NAMEc"},
      {12, 0x02000000, nullptr, 0, "(none)"},
      {12, 0x03000000, nullptr, 0, "S_MENU_NAMEc"},
      {140, 0, u"beyond", 0, "(none)"},
      {140, MENU_VALUE | MENU_RADIO, u"a value", 0, "a value"},
      // A value is no menu id: a choice of value 20 is shown.
      {20, MENU_VALUE | MENU_RADIO, u"value 20", 0, "value 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " flags " + std::to_string(c.flags));
    program_state().remote_train = static_cast<DWORD>(c.remote_train);
    SimpleGuiItem* tested = item(nullptr, c.id, c.flags, c.text);
    EXPECT_EQ(name_of(tested), c.name);
  }
}

TEST_F(SettingsMenu, HiddenFunctionItemDoesNothingWhenRun) {
  SimpleGuiItem* quit = item(nullptr, MENU_QUIT, MENU_HIDDEN);
  host::script_message_box_answers({IDYES});
  menu_item_run(quit);
  EXPECT_TRUE(host::take_message_box_calls().empty());
  EXPECT_EQ(0u, pending_menu_command());
}

// ---- Pages ----

TEST_F(SettingsMenu, TwentyChildrenMakeThreePagesWithMoreRowAndPageTitle) {
  SimpleGuiItem* parent = node();
  for (DWORD id = 1; id <= 21; ++id)
    if (id != MENU_NEVER_20) item(parent, id);
  ASSERT_EQ(1, show_menu_node(parent, 1));
  ASSERT_EQ(dialog_rows.size(), 11u);
  EXPECT_EQ(dialog_rows[0], "button 0/0 &1 S_MENU_NAME1");
  EXPECT_EQ(dialog_rows[8], "button 8/0 &9 S_MENU_NAME9");
  EXPECT_EQ(dialog_rows[9], "page size");
  EXPECT_EQ(dialog_rows[10], "button 9/0 &0 S_MORE");
  EXPECT_EQ(title(), "S_MENU_NAME18");
  EXPECT_EQ(20u, parent->page_state[PAGE_NAMED_COUNT]);

  dialog_rows.clear();
  parent->page_state[PAGE_START] = 18;
  ASSERT_EQ(1, show_menu_node(parent, 0));
  EXPECT_EQ(joined(dialog_rows),
            "button 0/0 &1 S_MENU_NAME13, button 1/0 &2 S_MENU_NAME15, page size, clear 2/0, clear 3/0, "
            "clear 4/0, clear 5/0, clear 6/0, clear 7/0, clear 8/0, clear 9/0");
  EXPECT_EQ(title(), "S_MENU_NAME18 page 3");
}

TEST_F(SettingsMenu, NodeWithoutVisibleRowsShowsNothing) {
  SimpleGuiItem* parent = node();
  item(parent, 20);
  item(parent, 114);
  item(parent, 12, MENU_HIDDEN);
  EXPECT_EQ(0, show_menu_node(parent, 1));
  EXPECT_EQ(0, show_menu_node(item(nullptr, 20), 1));
  EXPECT_TRUE(dialog_rows.empty());
}

TEST_F(SettingsMenu, VolumeChoicesAreNamedBySpaceOnTheFirstPageAndByNumberAfter) {
  open_synth_with({{{100, 0, 0, 0, ROLE_VOLUME}, {}}}, {50});
  for (int k = 0; k < 9; ++k) system.record.volume9[k] = static_cast<DWORD>(10 * k + 10);
  SimpleGuiItem* volume = item(nullptr, MENU_VOLUME, MENU_CHOICES);
  ASSERT_EQ(1, show_menu_node(volume, 1));
  EXPECT_EQ(dialog_rows[0], "radio 0/4 &1  ");
  EXPECT_EQ(dialog_rows[8], "radio 8/4 &9  ");
  // 50 lies above entry 3 (40) and up to entry 4 (50): the fifth choice, focused.
  EXPECT_EQ(4u, volume->page_state[PAGE_FOCUSED_ROW]);
  EXPECT_EQ(1u, volume->page_state[PAGE_HAS_RADIO]);

  menu_item_collapse(volume);
  EXPECT_EQ(volume->first_child, nullptr);
  set_menu_rows_per_page(5);
  ASSERT_EQ(1, menu_item_expand(volume));
  std::vector<std::string> names = child_names(volume);
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names[4], " =4");
  EXPECT_EQ(names[5], "S_MENU_NAMEd 6=5");
  EXPECT_EQ(names[8], "S_MENU_NAMEd 9=8");
}

TEST_F(SettingsMenu, CheckedChoiceOnALaterPageFocusesTheMoreRow) {
  open_synth_with({{{100, 0, 0, 0, ROLE_VOLUME}, {}}}, {85});
  for (int k = 0; k < 9; ++k) system.record.volume9[k] = static_cast<DWORD>(10 * k + 10);
  set_menu_rows_per_page(4);
  SimpleGuiItem* volume = item(nullptr, MENU_VOLUME, MENU_CHOICES);
  ASSERT_EQ(1, show_menu_node(volume, 1));
  EXPECT_EQ(4u, volume->page_state[PAGE_FOCUSED_ROW]);
  EXPECT_EQ(0u, volume->page_state[PAGE_SELECTED_ROW]);
  EXPECT_EQ(8u, volume->page_state[PAGE_SELECTED_START]);
}

TEST_F(SettingsMenu, CollapseFreesGeneratedChoicesButKeepsTheTreesOwnItems) {
  SimpleGuiItem* echo = item(nullptr, MENU_ECHO, MENU_CHOICES);
  ASSERT_EQ(1, menu_item_expand(echo));
  EXPECT_EQ(child_names(echo),
            (std::vector<std::string>{"IDC_ECHOCHAR=0", "IDC_ECHOWORDS=1", "IDC_ECHOBOTH=3", "IDC_ECHONONE=2"}));
  EXPECT_NE(0u, echo->record.simplegui_flags & MENU_EXPANDED);
  menu_item_collapse(echo);
  EXPECT_EQ(echo->first_child, nullptr);
  EXPECT_EQ(0u, echo->record.simplegui_flags & MENU_EXPANDED);

  SimpleGuiItem* parent = item(echo, 24);
  item(parent, 12);
  ASSERT_EQ(1, show_menu_node(parent, 1));
  menu_item_collapse(parent);
  ASSERT_NE(parent->first_child, nullptr);
  EXPECT_EQ(static_cast<SimpleGuiItem*>(parent->first_child)->display_text, nullptr);
}

// ---- Choices ----

TEST_F(SettingsMenu, ChoosingSetsTheSettingAndMarksWhatChanged) {
  SimpleGuiItem* echo = item(nullptr, MENU_ECHO, MENU_CHOICES);
  choose(echo, 3);
  EXPECT_EQ(3, record().echo_type);
  EXPECT_EQ(calls(), "map changed");
  choose(echo, 3);
  EXPECT_EQ(calls(), "");  // already the current one

  SimpleGuiItem* numbers = item(echo, MENU_NUMBERS, MENU_CHOICES);
  choose(numbers, 3);
  OutputSettings& set = record();
  EXPECT_EQ(std::vector<int>({set.text_numbers, set.menu_numbers, set.label_numbers, set.docread_numbers, set.vf_numbers}),
            std::vector<int>({3, 3, 3, 3, 3}));
  choose(numbers, 3);
  EXPECT_EQ(calls(), "map changed, map changed");  // numbers act again

  SimpleGuiItem* locked = item(echo, MENU_SPEECH_WHEN_LOCKED, MENU_CHOICES);
  ASSERT_EQ(1, menu_item_expand(locked));
  EXPECT_EQ(child_names(locked), (std::vector<std::string>{"rp_bits18=1", "rp_bits17=0"}));
  menu_item_action(child_of_value(locked, 1), 1);
  EXPECT_EQ(1, reader_settings->global.speech_when_phone_locked);
  EXPECT_EQ(calls(), "");

  SimpleGuiItem* alphabet = item(echo, MENU_VERBOSE_ALPHABET, MENU_CHOICES);
  choose(alphabet, 1);
  EXPECT_EQ(1, reader_settings->global.verbose_alphabet);
  EXPECT_EQ(calls(), "settings changed");
}

TEST_F(SettingsMenu, FixedChoiceListsNameTheirValuesAndMarkTheCurrentOne) {
  reader_settings->global.caps_type = 1;
  reader_settings->global.quorvel_key_timeout = 0;
  reader_settings->global.sayro_command_timeout = 6;
  reader_settings->global.auto_speech = 0;
  record().text_punc = 2;
  record().vf_flags = 4;
  struct Case {
    DWORD id;
    const char* choices;  // name=value, the current one marked with *
  };
  const Case cases[] = {
      {MENU_CAPS_TYPE, "S_CAPS_WORDS=0 S_CAPS_BEEPS=1*"},
      {MENU_PUNCTUATION, "spell_3=0 spell_4=1 spell_5=2* spell_6=3 spell_7=4"},
      {MENU_READER_KEY_TIMEOUT,
       "S_quorvel_key_timeout1=1 S_quorvel_key_timeout2=2 S_quorvel_key_timeout3=3 "
       "S_quorvel_key_timeout4=4 S_quorvel_key_timeout=0*"},
      {MENU_COMMAND_TIMEOUT,
       "S_Sayro_command_timeout1=1 S_Sayro_command_timeout2=2 S_Sayro_command_timeout3=3 "
       "S_Sayro_command_timeout4=4 S_Sayro_command_timeout5=5 S_Sayro_command_timeout6=6*"},
      {MENU_KEYBOARD_OR_MOUSE, "USE_KEYBOARD=0 USE_MOUSE=1*"},
      {MENU_AUTO_SPEECH, "rp_bitsf=1 rp_bitse=0*"},
      {MENU_MOUSE_STOPPED, "rp_bits18=0* rp_bits17=1"},
      {MENU_ATTENUATION, "CALL_VOLUME=0 CALL_VOLUME1=1* CALL_VOLUME2=2 CALL_VOLUME3=3 CALL_VOLUME4=4 CALL_VOLUME5=5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SimpleGuiItem* tested = item(nullptr, c.id, MENU_CHOICES);
    ASSERT_EQ(1, menu_item_expand(tested));
    std::string all;
    for (Tree2* child = tested->first_child; child != nullptr; child = child->next) {
      SimpleGuiItem* choice = static_cast<SimpleGuiItem*>(child);
      all += (all.empty() ? "" : " ") + name_of(choice) + "=" + std::to_string(choice->record.simplegui_function) +
             (menu_item_checked(choice) ? "*" : "");
    }
    EXPECT_EQ(all, c.choices);
  }
}

// The page offers the four schemes the verbosity dial offers, in the dial's order, and opening it
// leaves the scheme in force as it is, whichever it is.
TEST_F(SettingsMenu, TheSchemePageOffersTheFourSchemesAndOpeningItChangesNothing) {
  for (WORD in_force : {0, 1, 2, 3}) {
    SCOPED_TRACE(in_force);
    reader_settings->global.verbosity_scheme = in_force;
    dialog_rows.clear();
    SimpleGuiItem* scheme = item(nullptr, MENU_VERBOSITY_SCHEME, MENU_CHOICES);
    ASSERT_EQ(1, show_menu_node(scheme, 1));
    EXPECT_EQ(in_force, reader_settings->global.verbosity_scheme);
    const char* names[] = {"IDC_VERBOSITY_SCHEME", "IDC_VERBOSITY_SCHEME1", "IDC_VERBOSITY_SCHEME2",
                           "IDC_VERBOSITY_SCHEME3"};
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(dialog_rows[row], "radio " + std::to_string(row) + "/" + std::to_string(in_force) + " &" +
                                      std::to_string(row + 1) + " " + names[row]);
      EXPECT_EQ(row == in_force ? 1 : 0, menu_item_checked(child_of_value(scheme, static_cast<DWORD>(row))));
    }
    menu_item_collapse(scheme);
  }
}

TEST_F(SettingsMenu, SynthesiserChoicesSkipTheSilentOneAndOnlyAnotherSwitches) {
  SimpleGuiItem* synth = item(nullptr, MENU_SYNTH, MENU_CHOICES);
  ASSERT_EQ(1, menu_item_expand(synth));
  EXPECT_EQ(child_names(synth), (std::vector<std::string>{"Alpha=1", "Gamma=3"}));
  menu_calls.clear();
  menu_item_action(child_of_value(synth, 1), 1);
  EXPECT_EQ(joined(menu_calls), "");
  menu_item_action(child_of_value(synth, 3), 1);
  EXPECT_EQ(joined(menu_calls), "reset tables, close synth, save now, open synth 1 unit 3");
  EXPECT_EQ(3, speech_link.current_unit);
  EXPECT_EQ(0, menu_switching_synth());
}

TEST_F(SettingsMenu, DelimiterChildrenOfferTheirChoicesAndSetTheirByte) {
  SimpleGuiItem* delimiters = item(nullptr, MENU_DELIMITERS);
  SimpleGuiItem* first = item(delimiters, 1, MENU_VALUE | MENU_CHOICES, u"first");
  SimpleGuiItem* seventh = item(delimiters, 7, MENU_VALUE | MENU_CHOICES, u"seventh");
  ASSERT_EQ(1, menu_item_expand(first));
  EXPECT_EQ(child_names(first).front(), "IDC_DELIMITER1=1");
  ASSERT_EQ(1, menu_item_expand(seventh));
  std::vector<std::string> names = child_names(seventh);
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(names[0], "IDC_DELIMITER=0");
  EXPECT_EQ(names[7], "IDC_DELIMITER7=7");
  menu_item_action(child_of_value(seventh, 3), 1);
  EXPECT_EQ(3, reader_settings->global.delim_show_7);
  EXPECT_EQ(calls(), "settings changed");
  EXPECT_EQ(1, menu_item_checked(child_of_value(seventh, 3)));
}

TEST_F(SettingsMenu, AttenuationIsWrittenAsDwordAndCountsAsOneWhenUnreadable) {
  SimpleGuiItem* attenuation = item(nullptr, MENU_ATTENUATION, MENU_CHOICES);
  ASSERT_EQ(1, menu_item_expand(attenuation));
  EXPECT_EQ(1, menu_item_checked(child_of_value(attenuation, 1)));
  menu_item_action(child_of_value(attenuation, 4), 1);
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\SoundCategories\\Attenuation", 0, 0, &key));
  DWORD value = 0, type = 0, size = sizeof value;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"0", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size));
  RegCloseKey(key);
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
  EXPECT_EQ(4u, value);
  EXPECT_EQ(1, menu_item_checked(child_of_value(attenuation, 4)));
}

TEST_F(SettingsMenu, AttributeCheckBoxesSetTheWordsAndLinksToggleAllFive) {
  SimpleGuiItem* attributes = item(nullptr, MENU_ATTRIBUTES, MENU_CHOICES);
  ASSERT_EQ(1, show_menu_node(attributes, 1));
  EXPECT_EQ(dialog_rows[0], "check 0/0 &1 IDC_BLANK_LINES");
  EXPECT_EQ(dialog_rows[8], "check 8/0 &9 IDC_LINK");
  EXPECT_EQ(0u, attributes->page_state[PAGE_HAS_RADIO]);
  menu_item_action(child_of_value(attributes, 0x400), 1);
  OutputSettings& set = record();
  EXPECT_NE(0, set.text_attrs_low_word & 0x400);
  EXPECT_NE(0, set.menu_attrs_low_word & 0x400);
  EXPECT_EQ(1, menu_item_checked(child_of_value(attributes, 0x400)));
  menu_item_action(child_of_value(attributes, 0), 1);
  EXPECT_EQ(1, set.text_blanklines);
  EXPECT_EQ(1, set.docread_blank_lines);

  SimpleGuiItem* links = item(attributes, MENU_LINKS);
  menu_item_action(links, 1);
  for (WORD word : {set.vf_attrs_low_word, set.docread_attrs_low_word, set.label_attrs_low_word,
                    set.menu_attrs_low_word, set.text_attrs_low_word})
    EXPECT_NE(0, word & 0x80);
  EXPECT_EQ(1, menu_item_checked(links));
  menu_item_action(links, 0);
  EXPECT_EQ(0, menu_item_checked(links));
}

TEST_F(SettingsMenu, ChoosingSpeechOffSpeaksItFirstAndSilencesSpeech) {
  SimpleGuiItem* speech = item(nullptr, MENU_SPEECH_ON, MENU_CHOICES);
  ASSERT_EQ(1, menu_item_expand(speech));
  EXPECT_EQ(child_names(speech), (std::vector<std::string>{"rp_bits18=0", "rp_bits17=1"}));
  EXPECT_EQ(1, menu_item_checked(child_of_value(speech, 1)));
  menu_item_action(child_of_value(speech, 0), 1);
  ASSERT_FALSE(appended.empty());
  EXPECT_NE(narrow16(appended.front().c_str()).find("speech_off"), std::string::npos);
  EXPECT_EQ(1, menu_item_checked(child_of_value(speech, 0)));
  EXPECT_EQ(0, value_of(OPTION_SPEECH_ON));
  EXPECT_FALSE(speech_link.speech_on);
}

TEST_F(SettingsMenu, VoiceChoiceTakesTheScreenRoles) {
  user.record.screen_language = 44;
  user.record.prompt_language = 9;
  for (const char16_t* name : {u"one", u"two", u"three"}) {
    SynthVoice* voice = new SynthVoice(&user.voices_head, &user.voices_tail);
    NewString(&voice->name, name);
    voice->lang = 44;
  }
  static_cast<SynthVoice*>(user.voices_head)->flags = 0x3E;
  SimpleGuiItem* voices = item(nullptr, MENU_VOICE, MENU_CHOICES);
  ASSERT_EQ(1, menu_item_expand(voices));
  EXPECT_EQ(child_names(voices), (std::vector<std::string>{"one=0", "two=1", "three=2"}));
  EXPECT_EQ(1, menu_item_checked(child_of_value(voices, 0)));
  menu_item_action(child_of_value(voices, 2), 1);
  EXPECT_EQ(2u, current_voice_number());
  EXPECT_EQ(1, menu_item_checked(child_of_value(voices, 2)));
}

TEST_F(SettingsMenu, VolumeChoiceSetsEveryVoiceToItsSetEntry) {
  open_synth_with({{{100, 5, 0, 0, ROLE_VOLUME}, {}}}, {50});
  for (int k = 0; k < 9; ++k) system.record.volume9[k] = static_cast<DWORD>(10 * k + 10);
  make_twin();  // the voices of both settings objects are set
  SynthVoice* first = new SynthVoice(&user.voices_head, &user.voices_tail);
  first->len = 1;
  first->vblock = new DWORD[1]{40};
  SimpleGuiItem* volume = item(nullptr, MENU_VOLUME, MENU_CHOICES);
  ASSERT_EQ(1, menu_item_expand(volume));
  // 5 + 40 lies above entry 3 (40) and up to entry 4 (50).
  EXPECT_EQ(1, menu_item_checked(child_of_value(volume, 4)));
  menu_item_action(child_of_value(volume, 1), 1);
  EXPECT_EQ(15u, first->vblock[0]);  // entry 1 (20) less the minimum
  EXPECT_EQ(1, menu_item_checked(child_of_value(volume, 1)));
}

TEST_F(SettingsMenu, LanguageChoicesNamePrivateValuesByTheirReaderLanguage) {
  open_synth_with({{{3, 0, PARAM_KIND_CHOICES, 0, ROLE_LANGUAGE}, {44, 0x40000005, 0x40000009}}}, {0});
  LangAdjust* adjust = new LangAdjust(&user.adjusts_head, &user.adjusts_tail);
  adjust->key = 77;
  adjust->num_lang_adjust = 1;
  adjust->lang_adjust = new DWORD[2]{0x40000005, 101};
  take_stored_language_pairs(&user, 77);
  SimpleGuiItem* language = item(nullptr, MENU_SYNTH_LANGUAGE, MENU_CHOICES);
  ASSERT_EQ(1, menu_item_expand(language));
  std::vector<std::string> names = child_names(language);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "Language44=0");
  EXPECT_EQ(names[1], "Language101=1");
  EXPECT_EQ(names[2].substr(names[2].size() - 2), "=2");
  EXPECT_EQ(1, menu_item_checked(child_of_value(language, 0)));
  menu_item_action(child_of_value(language, 1), 1);
  EXPECT_EQ(0x40000005u, user.record.screen_language);
  forget_language_pairs();
}

// A synthesiser that names none of its languages (its choice text is only the number, or none):
// each row is named by the reader's name of its language, and choosing one still sets it.
TEST_F(SettingsMenu, LanguageChoicesWithoutTheSynthesisersNamesAreNamedByTheReader) {
  open_synth_with({{{3, 0, PARAM_KIND_CHOICES, 0, ROLE_LANGUAGE}, {101, 44, 102}}}, {0});
  user.record.screen_language = 44;
  SimpleGuiItem* language = item(nullptr, MENU_SYNTH_LANGUAGE, MENU_CHOICES);
  ASSERT_EQ(1, menu_item_expand(language));
  EXPECT_EQ(child_names(language), (std::vector<std::string>{"Language101=0", "Language44=1", "Language102=2"}));
  EXPECT_EQ(1, menu_item_checked(child_of_value(language, 1)));
  menu_item_action(child_of_value(language, 2), 1);
  EXPECT_EQ(102u, user.record.screen_language);
}

TEST_F(SettingsMenu, DetectionMapChoiceMovesTheApplicationsRuleToTheChosenMap) {
  delete_atlas_list();  // maps other tests left loaded
  Detect_Atlas* maps[3];
  const WCHAR* names[3] = {u"Alpha", u"Beta", u"Gamma"};
  for (int index = 0; index < 3; ++index) {
    maps[index] = new Detect_Atlas();
    SetString(&maps[index]->name, names[index]);
    maps[index]->add();
  }
  SetString(&maps[0]->version_text, u"V2");
  maps[1]->flags |= ATLAS_DEFAULT;
  reader_settings->current_detect_map = maps[2];
  Applic* mail = new Applic(nullptr, "\\program files\\mail\\mail.exe", nullptr);
  new AtlasRule(mail, maps[1]);
  AtlasRule* other = new AtlasRule(maps[0]);
  open_applic(mail);  // the test's own reference outlives the menu's
  ASSERT_EQ(mail, set_applic(mail));

  SimpleGuiItem* choice = item(nullptr, MENU_DETECTION_MAP, MENU_CHOICES);
  ASSERT_EQ(1, show_menu_node(choice, 1));
  EXPECT_EQ(child_names(choice), (std::vector<std::string>{"Gamma V1=2", "Beta V1=1", "Alpha V2=0"}));
  EXPECT_EQ(title(), "map for mail");
  EXPECT_EQ(0u, choice->page_state[PAGE_FOCUSED_ROW]);
  menu_item_action(child_of_value(choice, 0), 1);
  EXPECT_EQ(maps[1]->rules_head, nullptr);
  ASSERT_NE(maps[0]->rules_head, nullptr);
  EXPECT_NE(maps[0]->rules_head, other);  // the new rule leads
  EXPECT_EQ(maps[0]->rules_head->next, other);

  set_applic(static_cast<Applic*>(nullptr));
  hold_settings_applic(nullptr);
  delete_atlas_list();
  reader_settings->current_detect_map = nullptr;
  delete mail;
}

TEST_F(SettingsMenu, RestoringDefaultsAsksAndReplacesAChangedDefaultMap) {
  SimpleGuiItem* restore = item(nullptr, MENU_RESTORE_DEFAULTS);
  map->flags &= ~ATLAS_DEFAULT;
  host::script_message_box_answers({IDOK});
  menu_item_run(restore);  // no user changes: nothing asked, the box says all is as installed
  std::vector<host::MessageBoxCall> told = host::take_message_box_calls();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(narrow16(told[0].text.c_str()), "IDC_RESTORE_DEFAULTS_DESC");

  map->flags |= ATLAS_DEFAULT;
  record().echo_type = 3;
  host::script_message_box_answers({IDNO});
  menu_item_run(restore);
  ASSERT_EQ(host::take_message_box_calls().size(), 1u);
  EXPECT_EQ(3, record().echo_type);
  EXPECT_EQ(joined(menu_calls), "");

  host::script_message_box_answers({IDYES, IDOK});
  menu_item_run(restore);
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(narrow16(boxes[0].text.c_str()), "IDC_RESTORE_DEFAULTS_MESS");
  EXPECT_EQ(narrow16(boxes[0].caption.c_str()), "IDD_RESTORE_DEFAULTS");
  EXPECT_EQ(narrow16(boxes[1].text.c_str()), "IDC_RESTORE_DEFAULTS_DESC") << "what was restored";
  EXPECT_EQ(narrow16(map->name), "Default Application");
  EXPECT_EQ(sayro::output_settings_defaults.echo_type, record().echo_type);
  EXPECT_EQ(calls(), "settings changed, apply");  // the voices rebuilt, the menu refreshed
  EXPECT_EQ(joined(menu_calls), "magnifier 7");
}

// The restore also puts back the volume and the speed the synthesiser gives its first voice,
// asked even when the map has no changes of the user's, and only then.
TEST_F(SettingsMenu, RestoringDefaultsPutsBackTheSynthesisersVolumeAndSpeed) {
  open_synth_with({{{10, 5, 0, 0, ROLE_VOLUME}, {}}, {{20, 0, 0, 0, ROLE_SPEED}, {}}}, {6, 12});
  speech_link.handle = 1;
  speech_link.current_unit = 1;
  speech_link.speech_on = false;  // nothing reaches a speech server
  map->flags &= ~ATLAS_DEFAULT;   // no changes of the map
  SimpleGuiItem* restore = item(nullptr, MENU_RESTORE_DEFAULTS);
  host::script_message_box_answers({IDOK});
  menu_item_run(restore);  // volume and speed as the synthesiser gives them: nothing asked
  std::vector<host::MessageBoxCall> told = host::take_message_box_calls();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(narrow16(told[0].text.c_str()), "IDC_RESTORE_DEFAULTS_DESC");

  set_option(OPTION_SPEED, 17, 0, 0);
  set_option(OPTION_VOLUME, 2, 0, 0);
  host::script_message_box_answers({IDNO});
  menu_item_run(restore);
  EXPECT_EQ(host::take_message_box_calls().size(), 1u);
  EXPECT_EQ(17, value_of(OPTION_SPEED)) << "No keeps the speed";

  host::script_message_box_answers({IDYES, IDOK});
  menu_item_run(restore);
  EXPECT_EQ(host::take_message_box_calls().size(), 2u);
  EXPECT_EQ(12, value_of(OPTION_SPEED));
  EXPECT_EQ(6, value_of(OPTION_VOLUME));
  speech_link.handle = 0;
  speech_link.current_unit = 0;
}

TEST_F(SettingsMenu, RestoringDefaultsRereadsTheShippedFileOfTheMap) {
  CreateDirectoryW(u"\\Defaults", nullptr);
  setup_settings_tables();
  Output_Atlas* shipped = new_output_map(u"Mail shipped");
  shipped->flags = ATLAS_OUTPUT;
  shipped->current->set.echo_type = 1;
  void* file = FastOpenFileWrite(u"\\Defaults\\mail.atl", 1);
  ASSERT_NE(FAST_FILE_INVALID, file);
  WriteToFile(file, "ATL!", 4);
  ASSERT_EQ(1, shipped->Save(file));
  ASSERT_EQ(1, FastCloseFileWrite(file));
  delete shipped;
  SETTINGS_FOLDERS saved = settings_folders;
  settings_folders.defaults = u"\\Defaults";
  wcscpy(map->file_name, u"mail.atl");
  map->flags |= ATLAS_DEFAULT;
  record().echo_type = 3;
  host::script_message_box_answers({IDYES, IDOK});
  menu_item_run(item(nullptr, MENU_RESTORE_DEFAULTS));
  settings_folders = saved;
  EXPECT_EQ(narrow16(map->name), "Mail shipped");
  EXPECT_EQ(1, record().echo_type);
}

// ---- The maintenance link ----

TEST_F(SettingsMenu, MaintenanceLinkStartsStopsAndReportsFailures) {
  program_state().remote_train = 1;
  SimpleGuiItem* link = item(nullptr, MENU_REMOTE_LINK);
  struct Case {
    DWORD state;
    DWORD step;
    const char* calls;
    const char* box;  // "" for none
  };
  const Case cases[] = {
      {REMOTE_STOPPED, 0, "start server 49200, server error 3000", ""},
      {REMOTE_STARTING, 0, "stop server, server error 3000", ""},
      {REMOTE_RUNNING, 0, "stop server, server error 3000", ""},
      {REMOTE_STOPPED, 6, "start server 49200, server error 3000",
       "REMOTE_TRAIN_CONNECT_ERROR_TITLE: step 6 error 00002740"},
      {REMOTE_RUNNING, 10, "stop server, server error 3000",
       "REMOTE_TRAIN_DISCONNECT_ERROR_TITLE: step 10 error 00002740"},
      {REMOTE_STOPPED, 0xFFFFFFFF, "start server 49200, server error 3000",
       "REMOTE_TRAIN_CONNECT_ERROR_TITLE: no answer after 3"},
      // Still stopping after the wait: started again, and reported.
      {REMOTE_STOPPING, 0, "server error 3000, start server 49200, server error 3000",
       "REMOTE_TRAIN_CONNECT_ERROR_TITLE: step 0 error 00002740"},
  };
  remote_error = 0x2740;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " step " + std::to_string(c.step));
    remote_state = c.state;
    remote_step = c.step;
    EXPECT_EQ(c.state == REMOTE_STARTING || c.state == REMOTE_RUNNING ? 1 : 0, menu_item_checked(link));
    menu_item_action(link, 1);
    EXPECT_EQ(joined(menu_calls), c.calls);
    std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
    std::string box;
    for (const host::MessageBoxCall& call : boxes) {
      box += narrow16(call.caption.c_str()) + ": " + narrow16(call.text.c_str());
      EXPECT_EQ(call.owner, dialog_window);
    }
    EXPECT_EQ(box, c.box);
  }
}

TEST_F(SettingsMenu, MaintenanceLinkErrorReadsRightToLeftInARightToLeftLanguage) {
  reader_settings->global.system_language = 972;
  remote_step = 7;
  program_state().remote_train = 1;
  SimpleGuiItem* link = item(nullptr, MENU_REMOTE_LINK);
  menu_item_action(link, 1);
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(0u, boxes[0].type & 0x100000);
  reader_settings->global.system_language = 44;
  menu_item_action(link, 1);
  boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(0u, boxes[0].type & 0x100000);
}

// ---- Start node and pending commands ----

TEST_F(SettingsMenu, StartNodeIsTheLastSettingsStartUnderTheFullMenuRoot) {
  EXPECT_EQ(settings_menu_start(), nullptr);
  SIMPLEGUI_RECORD root_record = {0, MENU_ROOT};
  reader_settings->settings_menu_root = new SimpleGuiItem(&root_record, nullptr, nullptr);
  EXPECT_EQ(settings_menu_start(), reader_settings->settings_menu_root);
  item(reader_settings->settings_menu_root, MENU_SETTINGS_START);
  SimpleGuiItem* second = item(reader_settings->settings_menu_root, MENU_SETTINGS_START);
  item(reader_settings->settings_menu_root, 12);
  EXPECT_EQ(settings_menu_start(), second);
  reader_settings->settings_menu_root->record.simplegui_function = 24;
  EXPECT_EQ(settings_menu_start(), reader_settings->settings_menu_root);
}

TEST_F(SettingsMenu, QuitAfterYesSavesStopsSpeechAndPostsQuitToTheMainWindow) {
  host::script_message_box_answers({IDNO});
  run_simplegui_function(MENU_QUIT);
  EXPECT_EQ(0u, pending_menu_command());
  EXPECT_EQ(0u, take_pending_command());

  host::script_message_box_answers({IDYES});
  run_simplegui_function(MENU_QUIT);
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(narrow16(boxes[1].text.c_str()), "IDC_WEX_QUIT_MESS6");
  EXPECT_EQ(narrow16(boxes[1].caption.c_str()), "IDC_WEX_QUIT_TITLE6");
  EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION), boxes[1].type);
  EXPECT_EQ(joined(dialog_rows), "close 0");
  EXPECT_EQ(static_cast<DWORD>(MENU_QUIT), pending_menu_command());
  EXPECT_EQ(0u, take_pending_command());  // the dialog posts it once it has ended

  interceptor_fail = 1;
  run_pending_menu_command(0);
  EXPECT_EQ(joined(menu_calls), "save at exit, stop speech");
  EXPECT_EQ(0u, interceptor_fail);
  EXPECT_EQ(0u, pending_menu_command());
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, reader_windows.main_window, WM_QUIT, WM_QUIT, PM_REMOVE));
  run_pending_menu_command(0);
  EXPECT_EQ(joined(menu_calls), "");
}

TEST_F(SettingsMenu, WithoutAnOpenMenuTheCommandIsPostedAtOnce) {
  dialog_window = nullptr;
  run_simplegui_function(MENU_MAP_INFO);
  EXPECT_EQ(static_cast<DWORD>(MENU_MAP_INFO), pending_menu_command());
  EXPECT_EQ(1u, take_pending_command());
  EXPECT_EQ(joined(dialog_rows), "");
}

TEST_F(SettingsMenu, ConfigurationCommandsRunAfterTheMenuCloses) {
  run_simplegui_function(MENU_SYNTH_CONFIG);
  EXPECT_EQ(static_cast<DWORD>(MENU_SYNTH_CONFIG), pending_menu_command());
  EXPECT_EQ(joined(menu_calls), "");
  run_pending_menu_command(0);
  EXPECT_EQ(joined(menu_calls), "control 5 1");
  run_simplegui_function(MENU_SERVER_CONFIG);
  run_pending_menu_command(0);
  EXPECT_EQ(joined(menu_calls), "control 4 0");
  speech_link.handle = 0;
  run_simplegui_function(MENU_SYNTH_CONFIG);
  EXPECT_EQ(0u, pending_menu_command());
  run_pending_menu_command(1);
  EXPECT_EQ(joined(dialog_rows), "close 0, close 0, front");
}

TEST_F(SettingsMenu, AboutShowsTheAboutTextOwnedByTheMenu) {
  run_simplegui_function(MENU_ABOUT);
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, dialog_window);
  EXPECT_EQ(narrow16(boxes[0].caption.c_str()), "IDC_ABOUT_TITLE");
  EXPECT_FALSE(boxes[0].text.empty());
}

TEST_F(SettingsMenu, ReaderWindowLinkRunsThePendingCommandAndOptionsRefreshTheOpenMenu) {
  set_filled_links(reader_settings_links, set_reader_settings_links, {fill_settings_menu_links});
  set_filled_links(option_links(), set_option_links, {fill_settings_menu_links});
  run_simplegui_function(MENU_SERVER_CONFIG);
  reader_settings_links.run_pending_menu_command(0);
  EXPECT_EQ(joined(menu_calls), "control 4 0");
  option_links().refresh_reader_menu();
  dialog_window = nullptr;
  option_links().refresh_reader_menu();
  EXPECT_EQ(joined(dialog_rows), "close 0, refresh");
  set_reader_settings_links(nullptr);
}

}  // namespace
