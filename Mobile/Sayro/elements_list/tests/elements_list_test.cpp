// The elements list on small table-built situations: the sort orders, collecting and the title
// line, the dialog's buttons and sort box, the lists' lifetimes, and acting on the chosen
// element through the focus, a document cursor or the pointer.
#include <gtest/gtest.h>

#include <algorithm>

#include <host/automation_strings.h>
#include <host/input_log.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "reader_dialog_resources.h"
#include "elements_list.h"
#include "heap_strings.h"
#include "information_dialog.h"
#include "link_orders.h"
#include "model_root.h"
#include "qvl_pro_s.h"
#include "reader_contract.h"
#include "reader_resource_ids.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "test_situations.h"

namespace {

std::u16string text_of(const WCHAR* text) { return text != nullptr ? text : u"(none)"; }

// ---- Sort orders ----

struct SortRow {
  const char* name;
  DWORD order;
  std::vector<std::pair<const WCHAR*, DWORD>> elements;  // text and flags; the index is the row
  std::vector<DWORD> expected_indices;
};

TEST(ElementsListSorting, EachOrderArrangesTheElementsAsTheUserExpects) {
  const SortRow rows[] = {
      {"descending puts the textless first", SORT_BY_TEXT_DESCENDING, {{u"b", 0}, {nullptr, 0}, {u"A", 0}}, {1, 0, 2}},
      {"ascending puts the textless last", SORT_BY_TEXT, {{u"b", 0}, {nullptr, 0}, {u"A", 0}, {u"a", 0}}, {2, 3, 0, 1}},
      {"index order", SORT_BY_INDEX, {{u"c", 0}, {u"a", 0}, {u"b", 0}}, {0, 1, 2}},
      {"marked, then plain, then other flags, each by index",
       SORT_BY_GROUP,
       {{u"p0", 0}, {u"m1", 1}, {u"o2", 2}, {u"p3", 0}, {u"m4", 3}, {u"o5", 4}},
       {1, 4, 0, 3, 2, 5}},
  };
  for (const SortRow& row : rows) {
    SCOPED_TRACE(row.name);
    List2* head = nullptr;
    List2* tail = nullptr;
    std::vector<list_element*> elements;
    // Made in reverse so that the array does not start in index order.
    for (int i = static_cast<int>(row.elements.size()) - 1; i >= 0; --i)
      elements.push_back(
          new list_element(row.elements[i].first, nullptr, row.elements[i].second, i, 0, 0, 0, 1, 1, &head, &tail));
    sort_list_elements(elements.data(), static_cast<int>(elements.size()), row.order);
    std::vector<DWORD> indices;
    for (list_element* e : elements) indices.push_back(e->index);
    EXPECT_EQ(indices, row.expected_indices);
    for (list_element* e : elements) delete e;
  }
}

// ---- A counting object and a focus that offers lists ----

class CountingObject : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++taken; }
  ULONG STDMETHODCALLTYPE Release() override { return taken - ++released; }
  ULONG taken = 0;
  ULONG released = 0;
};

struct ListRow {
  const WCHAR* text;
  RECT where;
};

class ListFocus : public TableFocus {
 public:
  ListFocus(LIST3* list, DWORD compare_type) : TableFocus(0, list, compare_type) {}
  void create_list(list_element** first, list_element** last, unsigned long kind) override {
    asked_kind = kind;
    DWORD index = 0;
    for (const ListRow& row : rows)
      new list_element(row.text, nullptr, 0, index++, 0, row.where.left, row.where.top, row.where.right,
                       row.where.bottom, reinterpret_cast<List2**>(first), reinterpret_cast<List2**>(last), object);
  }
  int list_capabilities() override { return static_cast<int>(capabilities); }
  int get_list_title(wchar_t** title) override {
    if (container == nullptr) return 0;
    NewString(reinterpret_cast<WCHAR**>(title), container);
    return 1;
  }
  int select_list_item(list_element* item, long action, long kind) override {
    selections.push_back(text_of(item->text) + u" " + static_cast<char16_t>(u'0' + action) + u" " +
                         static_cast<char16_t>(u'0' + kind));
    return answer;
  }

  std::vector<ListRow> rows;
  DWORD capabilities = LIST_CAN_LEFT_CLICK | LIST_CAN_RIGHT_CLICK | LIST_CAN_ROUTE;
  IUnknown* object = nullptr;
  const WCHAR* container = nullptr;
  unsigned long asked_kind = 0;
  int answer = 1;
  std::vector<std::u16string> selections;
};

// What acting asked of the reader.
std::vector<std::string> reader_calls;
void (*during_wait)() = nullptr;
int record_wait(DWORD minimum, DWORD maximum) {
  reader_calls.push_back("wait " + std::to_string(minimum) + "-" + std::to_string(maximum));
  if (during_wait != nullptr) during_wait();
  return 1;
}
int record_follow(DWORD code, int force) {
  reader_calls.push_back("follow " + std::to_string(code) + (force ? " forced" : ""));
  return 0;
}
void record_update(int result) { reader_calls.push_back("update " + std::to_string(result)); }
void record_operation(DWORD id) { reader_calls.push_back("operation " + std::to_string(id)); }
void record_prompt(int prompt) { reader_calls.push_back("prompt " + std::to_string(prompt)); }
constexpr ELEMENTS_LIST_NEIGHBOURS recording_neighbours = {record_wait, record_follow, record_update, record_operation,
                                                           record_prompt};

const TestWindow settings_window = {reinterpret_cast<HWND>(0x5110), u"Dialog", u"Settings"};

// The settings page: a window-level area "Display" with check boxes (one without text, one inside a
// group) and a button.
TestSituationSpec settings_page() {
  return TestSituationSpec{{{APPLICATION, NO_AREA, {0, 0, 240, 320}, u"Display", 0, {}, &settings_window},
                            {CHECKCONTROL, 0, {10, 20, 230, 40}, u"Wi-Fi"},
                            {CHECKCONTROL, 0, {10, 50, 230, 70}, u"Bluetooth"},
                            {CHECKCONTROL, 0, {10, 80, 230, 100}},
                            {GROUP, 0, {0, 110, 240, 200}, u"Data"},
                            {CHECKCONTROL, 4, {10, 120, 230, 140}, u"Sync"},
                            {BUTTON, 0, {10, 250, 100, 270}, u"Done"},
                            {TEXT, 4, {10, 180, 230, 195}, u"Mobile data"}},
                           {},
                           0};
}

class ElementsList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(resources_.load(
        root_,
        "IDD_QUORVEL_LIST = Elements list\r\nIDC_QVLLIST_TEXT = %d %s in %s\r\n"
        "IDC_QVLLIST_SORT_TITLE = Sort\r\nIDC_QVLLIST_CLICK_LEFT = Left Click\r\n"
        "IDC_QVLLIST_CLICK_RIGHT = Right Click\r\nIDC_QVLLIST_ROUTE_VF = Route\r\n"
        "NO_OBJECTS_IN_LIST = No elements found\r\nLIST_START = Making the list\r\n"
        "SORTING_METHOD_DESCRIPTION = Screen order\r\nSORTING_METHOD_DESCRIPTION1 = Alphabetical\r\n"
        "SORTING_METHOD_DESCRIPTION2 = Reverse alphabetical\r\n"
        "SORTING_METHOD_DESCRIPTION3 = Marked first\r\nLIST_TYPE_EXACT = elements\r\n"
        "LIST_TYPE_EXACT_SINGULAR = element\r\nLIST_STRINGS1 = %d links\r\n"
        "LIST_CONTAINER = in %s\r\nAREA_TYPE1 = Graphic\r\nIDCANCEL = Cancel\r\nnull = \r\n"));
    reader_settings = new ReaderSettings;
    set_elements_list_neighbours(&recording_neighbours);
    reader_calls.clear();
    during_wait = nullptr;
    host::take_pointer_log();
  }
  void TearDown() override {
    close_elements_list(0);
    delete situation_;
    situation_ = nullptr;
    current_situation = nullptr;
    destroy_all_test_situations();
    set_elements_list_neighbours(nullptr);
    delete reader_settings;
    reader_settings = nullptr;
    resources_.release();
  }

  // The situation becomes current with the area of `focus_row` as the focus area in the window
  // area of row 0.
  BuiltSituation install(const TestSituationSpec& spec, int focus_row) {
    BuiltSituation built = build_test_situation(spec);
    situation_ = new ReaderSituation(built.situation, 1);
    situation_->current_info.window_area = built.area(0);
    situation_->current_info.focus_area = built.area(focus_row);
    copy_loc(&situation_->current_info.loc, &built.area(focus_row)->loc.rectangle);
    current_situation = situation_;
    return built;
  }

  static std::u16string item_text(int id) {
    WCHAR text[256] = {};
    GetDlgItemTextW(elements_list.dialog, id, text, 256);
    return text;
  }
  static std::vector<std::u16string> entries() {
    std::vector<std::u16string> result;
    HWND list = GetDlgItem(elements_list.dialog, ELEMENTS_LIST);
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      WCHAR text[256] = {};
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      result.push_back(text);
    }
    return result;
  }
  static void choose_sort_order(int order) {
    HWND dialog = elements_list.dialog;
    SendDlgItemMessageW(dialog, ELEMENTS_SORT_ORDER, CB_SETCURSEL, order, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(ELEMENTS_SORT_ORDER, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, ELEMENTS_SORT_ORDER)));
  }
  static void press(int id) {
    SendMessageW(elements_list.dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(elements_list.dialog, id)));
  }
  static void select_entry(int row) { SendDlgItemMessageW(elements_list.dialog, ELEMENTS_LIST, LB_SETCURSEL, row, 0); }
  static bool visible(int id) { return IsWindowVisible(GetDlgItem(elements_list.dialog, id)) != FALSE; }
  static bool enabled(int id) { return IsWindowEnabled(GetDlgItem(elements_list.dialog, id)) != FALSE; }
  static int default_button() { return LOWORD(SendMessageW(elements_list.dialog, DM_GETDEFID, 0, 0)); }

  // A focus list of the rows from a focus of the situation's list that becomes current.
  ListFocus* list_focus(const BuiltSituation& built, DWORD compare_type, std::vector<ListRow> rows) {
    auto* focus = new ListFocus(&built.situation->foci, compare_type);
    focus->area = built.area(0);
    focus->rows = std::move(rows);
    situation_->chosen_focus = focus;
    return focus;
  }

  host::testing::TemporaryDeviceRoot root_{"elements_list"};
  ReaderDialogResources resources_;
  ReaderSituation* situation_ = nullptr;
};

// ---- Collecting and the title line ----

TEST_F(ElementsList, CollectingAKindTwiceAddsItsAreasTwiceAndNamesTheAreaOnce) {
  install(settings_page(), 0);
  ASSERT_EQ(start_elements_list(COLLECTED_LIST), 1);
  EXPECT_EQ(collect_elements(4, 1), 1) << "check boxes, the whole subtree";
  EXPECT_EQ(collect_elements(4, 1), 1);
  EXPECT_EQ(text_of(elements_list.title), u"Display");
  ASSERT_EQ(show_elements_list(), 1);
  ASSERT_NE(elements_list.dialog, nullptr);
  EXPECT_EQ(item_text(ELEMENTS_TITLE), u"6 elements in Display");
  EXPECT_EQ(entries(), (std::vector<std::u16string>{u"Wi-Fi", u"Bluetooth", u"Sync", u"Wi-Fi", u"Bluetooth", u"Sync"}))
      << "the check box without text is left out";
  EXPECT_EQ(show_elements_list(), 0) << "shown once";
}

TEST_F(ElementsList, AFocusedControlListsTheElementsOfItsWindowAndAddingTheFocusAddsTheControl) {
  install(settings_page(), 2);  // "Bluetooth" has the focus
  start_elements_list(COLLECTED_LIST);
  ASSERT_EQ(collect_elements(5, 1), 1);
  ASSERT_EQ(elements_list_add_focus(), 1);
  EXPECT_EQ(text_of(elements_list.title), u"Display");
  ASSERT_EQ(show_elements_list(), 1);
  EXPECT_EQ(entries(), (std::vector<std::u16string>{u"Done", u"Bluetooth"}));
  EXPECT_EQ(elements_list_add_focus(), 0) << "shown: no more elements";
}

TEST_F(ElementsList, ObjectOrderTakesTheWindowsOwnObjectsAndTheSubtreeEveryLevel) {
  BuiltSituation built = install(settings_page(), 0);
  build_line_orders(built.situation, built.situation->root);
  start_elements_list(COLLECTED_LIST);
  ASSERT_EQ(collect_elements(4, 0), 1);
  ASSERT_EQ(show_elements_list(), 1);
  EXPECT_EQ(entries(), (std::vector<std::u16string>{u"Wi-Fi", u"Bluetooth"})) << "not the group's check box";
}

// Detection turns a check control holding a drawn check box into a container by its type
// number alone; by the type record it kept it is still listed among the check controls, and the
// check box inside it is no check control.
TEST_F(ElementsList, ACheckControlTurnedIntoAContainerAroundItsDrawnBoxIsStillACheckControl) {
  TestSituationSpec page = settings_page();
  page.areas.push_back({CHECKBOX, 2, {12, 52, 24, 64}});
  BuiltSituation built = install(page, 0);
  built.area(2)->type = CONTAINER;
  built.area(2)->flags |= 0x20;
  start_elements_list(COLLECTED_LIST);
  ASSERT_EQ(collect_elements(4, 1), 1);
  ASSERT_EQ(show_elements_list(), 1);
  EXPECT_EQ(entries(), (std::vector<std::u16string>{u"Wi-Fi", u"Bluetooth", u"Sync"}));
}

TEST_F(ElementsList, AListOfOneElementUsesTheSingularTypeWord) {
  install(settings_page(), 0);
  start_elements_list(COLLECTED_LIST);
  ASSERT_EQ(collect_elements(5, 1), 1) << "buttons";
  ASSERT_EQ(show_elements_list(), 1);
  EXPECT_EQ(item_text(ELEMENTS_TITLE), u"1 element in Display");
}

// An empty list is shown, saying so, so that the key that leaves it reaches no program.
TEST_F(ElementsList, AKindWithoutAreasCollectsNothingAndAnEmptyListIsShownSayingSo) {
  install(settings_page(), 0);
  EXPECT_EQ(collect_elements(4, 1), 0) << "nothing started";
  EXPECT_EQ(show_elements_list(), 0) << "nothing started";
  EXPECT_EQ(elements_list.dialog, nullptr);
  start_elements_list(COLLECTED_LIST);
  EXPECT_EQ(collect_elements(9, 1), 0) << "no tabs";
  EXPECT_EQ(collect_elements(11, 1), 0) << "no such kind";
  ASSERT_EQ(show_elements_list(), 1);
  ASSERT_NE(elements_list.dialog, nullptr);
  EXPECT_EQ(item_text(ELEMENTS_TITLE), u"No elements found");
  EXPECT_TRUE(entries().empty());
  EXPECT_FALSE(enabled(ELEMENTS_LEFT_CLICK));
  EXPECT_FALSE(visible(ELEMENTS_LIST)) << "no list box without elements";
  EXPECT_EQ(GetFocus(), elements_list.dialog) << "no control to choose: the dialog keeps the focus";
  EXPECT_EQ(show_elements_list(), 0) << "shown once";
  discard_unshown_elements_list();
  EXPECT_NE(elements_list.dialog, nullptr) << "a shown empty list stays until it is closed";
}

TEST_F(ElementsList, AnAreaWithoutTextIsNamedByItsLabelsTheOwnLabelFirst) {
  BuiltSituation built = install(settings_page(), 0);
  Area* nameless = built.area(3);
  nameless->labels_before = built.area(2);  // "Bluetooth"
  nameless->labels_after = built.area(6);   // "Done"
  WCHAR* text = element_area_text(nameless);
  EXPECT_EQ(text_of(text), u"Bluetooth Done");
  DeleteString(&text);
  nameless->labels_before = nameless->labels_after = nullptr;
  EXPECT_EQ(element_area_text(nameless), nullptr);

  // A group container as the label: its first text segment's line.
  Area* group = built.area(4);
  Area* caption = built.area(7);
  group->flags |= AREA_FLAG_VGROUP;
  group->links[2].first_child = caption;
  nameless->labels_before = group;
  text = element_area_text(nameless);
  EXPECT_EQ(text_of(text), u"Mobile data");
  DeleteString(&text);
  group->links[2].first_child = nullptr;
  nameless->labels_before = nullptr;
}

TEST_F(ElementsList, StartingAListWhileTheDialogIsOpenChangesNothingInIt) {
  install(settings_page(), 0);
  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  ASSERT_EQ(show_elements_list(), 1);
  std::vector<std::u16string> before = entries();
  EXPECT_EQ(start_elements_list(COLLECTED_LIST), 0);
  EXPECT_EQ(start_elements_list(2), 0);
  EXPECT_EQ(collect_elements(5, 1), 0);
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(item_text(ELEMENTS_TITLE), u"3 elements in Display");
  EXPECT_EQ(elements_list.count, 3);
}

// The open list behind another window: asking for a list again brings the open one back to
// the front, unchanged, and starts none.
TEST_F(ElementsList, AListAskedWhileOneIsOpenBehindAnotherWindowBringsTheOpenOneBack) {
  install(settings_page(), 0);
  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  ASSERT_EQ(show_elements_list(), 1);
  ASSERT_NE(elements_list.dialog, nullptr);
  std::vector<std::u16string> before = entries();
  HWND other = CreateWindowW(u"STATIC", u"another program", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  ASSERT_EQ(GetForegroundWindow(), other);
  for (DWORD kind : {DWORD{COLLECTED_LIST}, DWORD{2}}) {
    SCOPED_TRACE(kind);
    SetForegroundWindow(other);
    EXPECT_EQ(start_elements_list(kind), 0) << "no second list";
    EXPECT_EQ(GetForegroundWindow(), elements_list.dialog) << "the open list in front again";
    EXPECT_EQ(entries(), before);
  }
  DestroyWindow(other);
}

TEST_F(ElementsList, ATitleFormatWithOtherConversionsLeavesTheTitleLineEmpty) {
  install(settings_page(), 0);
  qvlpro_DeletePrompts();
  root_.write_file("Lang/PRO00044.INI", "IDC_QVLLIST_TEXT = %s in %d\r\nLIST_TYPE_EXACT = elements\r\nnull = \r\n");
  ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Lang", 0, 0), 0);
  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  ASSERT_EQ(show_elements_list(), 1);
  EXPECT_EQ(item_text(ELEMENTS_TITLE), u"");
  EXPECT_EQ(entries().size(), 3u);
}

TEST_F(ElementsList, AListWhoseDialogCannotBeMadeIsFreed) {
  install(settings_page(), 0);
  set_reader_dialog_instance(nullptr);
  long before = host::live_automation_strings();
  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  EXPECT_EQ(show_elements_list(), 0);
  EXPECT_EQ(elements_list.head, nullptr);
  EXPECT_EQ(host::live_automation_strings(), before);
  set_reader_dialog_instance(resources_.module);
}

// ---- The dialog ----

TEST_F(ElementsList, TheSortOrderChosenInTheDialogIsInTheSettingsAfterAnyButtonClosesIt) {
  const int buttons[] = {IDCANCEL, ELEMENTS_LEFT_CLICK, ELEMENTS_RIGHT_CLICK, ELEMENTS_ROUTE};
  install(settings_page(), 0);
  for (int button : buttons) {
    SCOPED_TRACE(button);
    reader_settings->global.quorvel_list_sort_method = SORT_BY_INDEX;
    start_elements_list(COLLECTED_LIST);
    collect_elements(4, 1);
    ASSERT_EQ(show_elements_list(), 1);
    choose_sort_order(SORT_BY_TEXT_DESCENDING);
    EXPECT_EQ(entries(), (std::vector<std::u16string>{u"Wi-Fi", u"Sync", u"Bluetooth"}));
    press(button);
    EXPECT_EQ(elements_list.dialog, nullptr);
    EXPECT_EQ(reader_settings->global.quorvel_list_sort_method, static_cast<DWORD>(SORT_BY_TEXT_DESCENDING));
  }
  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  ASSERT_EQ(show_elements_list(), 1);
  EXPECT_EQ(entries(), (std::vector<std::u16string>{u"Wi-Fi", u"Sync", u"Bluetooth"}))
      << "the setting sorts the next list";
  EXPECT_EQ(SendDlgItemMessageW(elements_list.dialog, ELEMENTS_SORT_ORDER, CB_GETCOUNT, 0, 0), 3)
      << "the fourth order only with its capability";
}

TEST_F(ElementsList, TheButtonsFollowTheCapabilitiesAndTheFirstShownIsTheDefault) {
  BuiltSituation built = install(settings_page(), 0);
  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  ASSERT_EQ(show_elements_list(), 1);
  EXPECT_TRUE(visible(ELEMENTS_LEFT_CLICK) && visible(ELEMENTS_RIGHT_CLICK) && visible(ELEMENTS_ROUTE));
  EXPECT_EQ(default_button(), ELEMENTS_LEFT_CLICK);
  EXPECT_EQ(item_text(ELEMENTS_LEFT_CLICK), u"Left Click");
  close_elements_list(0);

  ListFocus* focus = list_focus(built, 120, {{u"Inbox", {0, 0, 10, 10}}, {u"Drafts", {0, 20, 10, 30}}});
  focus->capabilities = LIST_CAN_RIGHT_CLICK | LIST_CAN_ROUTE | LIST_CAN_SORT_BY_GROUP;
  ASSERT_EQ(start_elements_list(2), 1);
  EXPECT_EQ(focus->asked_kind, 2u);
  EXPECT_FALSE(visible(ELEMENTS_LEFT_CLICK));
  EXPECT_TRUE(visible(ELEMENTS_RIGHT_CLICK));
  EXPECT_EQ(default_button(), ELEMENTS_RIGHT_CLICK);
  EXPECT_EQ(SendDlgItemMessageW(elements_list.dialog, ELEMENTS_SORT_ORDER, CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(item_text(ELEMENTS_TITLE), u"2 links") << "a focus without a list title";
  EXPECT_EQ(reader_calls, (std::vector<std::string>{"prompt 4081"})) << "LIST_START";
  close_elements_list(0);
  focus->container = u"Mail";
  ASSERT_EQ(start_elements_list(2), 1);
  EXPECT_EQ(item_text(ELEMENTS_TITLE), u"2 links in Mail");
}

TEST_F(ElementsList, AnEmptyListShowsOnlyItsTitleLineAndItsCancelCommandClosesIt) {
  install(settings_page(), 0);
  elements_list.capabilities = COLLECTED_LIST_CAPABILITIES;
  ASSERT_EQ(open_elements_list_dialog(), 1);
  EXPECT_EQ(item_text(ELEMENTS_TITLE), u"No elements found");
  for (int id : {ELEMENTS_LIST, ELEMENTS_SORT_TITLE, ELEMENTS_SORT_ORDER, ELEMENTS_LEFT_CLICK, ELEMENTS_RIGHT_CLICK,
                 ELEMENTS_ROUTE, IDCANCEL, ELEMENTS_HELP}) {
    EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(visible(id)) << id << ": only the title line is shown";
  }
  EXPECT_TRUE(visible(ELEMENTS_TITLE));
  press(IDCANCEL);  // what Back gives the dialog
  EXPECT_EQ(elements_list.dialog, nullptr) << "Back closes the empty list";
}

// The dialog covers the phone's display, and its controls stay on it, the buttons at the right
// whole: the template's font makes wider dialog units than the display's.
TEST_F(ElementsList, EveryControlOfTheDialogLiesOnTheDisplay) {
  install(settings_page(), 0);
  RECT display_before = displayRect;
  displayRect = {0, 0, 240, 320};
  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  ASSERT_EQ(show_elements_list(), 1);
  RECT window = {};
  GetWindowRect(elements_list.dialog, &window);
  EXPECT_EQ(window.right - window.left, 240);
  LONG rightmost = 0;
  // The list box keeps the template's width, so that its rows are drawn (and read) whole.
  for (int id : {ELEMENTS_TITLE, ELEMENTS_SORT_TITLE, ELEMENTS_SORT_ORDER, ELEMENTS_LEFT_CLICK,
                 ELEMENTS_RIGHT_CLICK, ELEMENTS_ROUTE, IDCANCEL}) {
    RECT place = {};
    GetWindowRect(GetDlgItem(elements_list.dialog, id), &place);
    EXPECT_GE(place.left, 0) << id;
    EXPECT_LE(place.right, 240) << id;
    EXPECT_LT(place.left, place.right) << id;
    rightmost = std::max(rightmost, place.right);
  }
  EXPECT_GT(rightmost, 200) << "the controls still reach across the display";
  RECT left = {}, right = {}, route = {};
  GetWindowRect(GetDlgItem(elements_list.dialog, ELEMENTS_LEFT_CLICK), &left);
  GetWindowRect(GetDlgItem(elements_list.dialog, ELEMENTS_RIGHT_CLICK), &right);
  GetWindowRect(GetDlgItem(elements_list.dialog, ELEMENTS_ROUTE), &route);
  EXPECT_LE(left.right, right.left) << "the buttons side by side, apart";
  EXPECT_LE(right.right, route.left);
  displayRect = display_before;
}

// ---- Lifetimes ----

TEST_F(ElementsList, ACollectedListThatIsNeverShownIsFreedAtTheEndOfTheRun) {
  install(settings_page(), 0);
  long before = host::live_automation_strings();
  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  EXPECT_GT(host::live_automation_strings(), before);
  discard_unshown_elements_list();
  EXPECT_EQ(host::live_automation_strings(), before);
  EXPECT_EQ(elements_list.head, nullptr);
  EXPECT_EQ(collect_elements(4, 1), 0) << "no longer collecting";

  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  ASSERT_EQ(show_elements_list(), 1);
  discard_unshown_elements_list();
  EXPECT_NE(elements_list.dialog, nullptr) << "a shown list stays";
  close_elements_list(0);
  EXPECT_EQ(host::live_automation_strings(), before);
}

// The empty list is shown as a collected one is: its title line says that it is empty.
TEST_F(ElementsList, AFocusThatBuildsNothingSpeaksTheStartThenShowsTheEmptyList) {
  BuiltSituation built = install(settings_page(), 0);
  list_focus(built, 120, {});
  EXPECT_EQ(start_elements_list(3), 1);
  ASSERT_NE(elements_list.dialog, nullptr);
  EXPECT_EQ(item_text(ELEMENTS_TITLE), u"No elements found");
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(reader_calls, (std::vector<std::string>{"prompt 4081"})) << "LIST_START";
  EXPECT_EQ(start_elements_list(COLLECTED_LIST), 0) << "the open list refuses another";
  close_elements_list(0);
  EXPECT_EQ(start_elements_list(18), 0) << "no such kind";
}

// ---- Acting ----

TEST_F(ElementsList, RouteOnAFocusListUsesTheMatchingFocusAndSpeaksTheFocus) {
  BuiltSituation built = install(settings_page(), 0);
  ListFocus* focus = list_focus(built, 120, {{u"Inbox", {0, 0, 10, 10}}, {u"Drafts", {0, 20, 10, 30}}});
  focus->state |= 0x40;  // may move the reading cursor
  ASSERT_EQ(start_elements_list(2), 1);
  select_entry(1);
  press(ELEMENTS_ROUTE);
  EXPECT_EQ(focus->selections, (std::vector<std::u16string>{u"Drafts 3 2"}));
  EXPECT_EQ(reader_calls, (std::vector<std::string>{"prompt 4081", "wait 0-2000", "update 3", "operation 90"}));
  EXPECT_TRUE(host::take_pointer_log().empty());

  struct Mismatch {
    const char* name;
    DWORD state;
    HWND window;
  };
  const Mismatch mismatches[] = {
      {"no route flag", FOCUS_SHOWN, settings_window.handle},
      {"a window outside the chain", FOCUS_SHOWN | 0x40, reinterpret_cast<HWND>(0x7777)},
  };
  for (const Mismatch& m : mismatches) {
    SCOPED_TRACE(m.name);
    focus->state = m.state;
    ASSERT_EQ(start_elements_list(2), 1);
    focus->area->window = m.window;
    reader_calls.clear();
    press(ELEMENTS_ROUTE);
    focus->area->window = settings_window.handle;
    EXPECT_EQ(focus->selections.size(), 1u) << "no focus fits: nothing is selected";
    EXPECT_EQ(reader_calls, (std::vector<std::string>{"wait 0-2000", "operation 90"}));
  }
}

// Left Click on a focus list: the focus acts on the element, the reading cursor is taken there
// and what the click reached is said (the focus spoken), unless the focus answers that its acting
// says itself (a link followed to a new page, which that page says). No pointer is used where the
// focus acted.
TEST_F(ElementsList, LeftClickOnAFocusListSaysWhatTheClickReachedUnlessItSaysItself) {
  struct Case {
    const char* name;
    int answer;
    std::vector<std::string> calls;
  } cases[] = {
      {"acted on: the place reached is said", 1, {"wait 0-2000", "update 3", "follow 1 forced", "operation 90"}},
      {"acted on, saying itself: nothing more", LIST_ITEM_SAYS_ITSELF, {"wait 0-2000", "update 3"}},
  };
  BuiltSituation built = install(settings_page(), 0);
  ListFocus* focus = list_focus(built, 120, {{u"Inbox", {0, 0, 10, 10}}, {u"Drafts", {0, 20, 10, 30}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    focus->answer = c.answer;
    focus->selections.clear();
    ASSERT_EQ(start_elements_list(2), 1);
    select_entry(1);
    reader_calls.clear();
    host::take_pointer_log();
    press(ELEMENTS_LEFT_CLICK);
    EXPECT_EQ(focus->selections, (std::vector<std::u16string>{u"Drafts 1 2"}));
    EXPECT_EQ(reader_calls, c.calls);
    EXPECT_TRUE(host::take_pointer_log().empty());
  }
}

TEST_F(ElementsList, ACollectedListFindsADocumentCursorOverTheElementByPosition) {
  BuiltSituation built = install(settings_page(), 0);
  auto* document = new ListFocus(&built.situation->foci, 6);
  document->area = built.area(0);  // the window, over every element
  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  ASSERT_EQ(show_elements_list(), 1);
  select_entry(1);
  press(ELEMENTS_LEFT_CLICK);
  EXPECT_EQ(document->selections, (std::vector<std::u16string>{u"Bluetooth 1 0"}));
  EXPECT_EQ(reader_calls, (std::vector<std::string>{"wait 0-2000", "update 3"}));

  document->choice |= FOCUS_NEW;  // a new focus is no document cursor to use
  start_elements_list(COLLECTED_LIST);
  collect_elements(4, 1);
  show_elements_list();
  press(ELEMENTS_LEFT_CLICK);
  EXPECT_EQ(document->selections.size(), 1u) << "nothing fits: nothing happens";
}

TEST_F(ElementsList, AFocusThatCannotSelectLeavesThePointerToClickTheElementsCentre) {
  BuiltSituation built = install(settings_page(), 0);
  ListFocus* focus = list_focus(built, 120, {{u"Inbox", {0, 0, 10, 10}}, {u"Drafts", {20, 40, 60, 80}}});
  focus->answer = 0;
  ASSERT_EQ(start_elements_list(2), 1);
  select_entry(1);
  host::take_pointer_log();
  press(ELEMENTS_RIGHT_CLICK);
  std::vector<host::PointerLogEntry> log = host::take_pointer_log();
  ASSERT_EQ(log.size(), 3u);
  const DWORD expected[] = {MOUSEEVENTF_MOVE, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP};
  for (size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(log[i].flags & expected[i], 0u);
    EXPECT_EQ(log[i].point.x, 40);
    EXPECT_EQ(log[i].point.y, 60);
    EXPECT_EQ(log[i].extra_information, static_cast<ULONG_PTR>(READER_POINTER_MARKER));
  }
}

TEST_F(ElementsList, ClosingTheListWhileActingLeavesTheChosenCopyWholeAndEveryReferenceIsGivenBack) {
  BuiltSituation built = install(settings_page(), 0);
  CountingObject object;
  ListFocus* focus = list_focus(built, 120, {{u"Inbox", {0, 0, 10, 10}}, {u"Drafts", {0, 20, 10, 30}}});
  focus->object = &object;
  ASSERT_EQ(start_elements_list(2), 1);
  EXPECT_EQ(object.taken, 4u) << "two elements and their two copies";
  select_entry(1);
  during_wait = [] {
    close_elements_list(0);
    // A new list reuses what the old one freed.
    start_elements_list(COLLECTED_LIST);
    collect_elements(4, 1);
    discard_unshown_elements_list();
  };
  press(ELEMENTS_LEFT_CLICK);
  EXPECT_EQ(focus->selections, (std::vector<std::u16string>{u"Drafts 1 2"}));
  EXPECT_EQ(object.taken, 5u) << "the chosen copy took one more";
  EXPECT_EQ(object.released, object.taken);
}

}  // namespace
