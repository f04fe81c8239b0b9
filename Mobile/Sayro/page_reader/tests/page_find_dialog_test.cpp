// The find dialog over the scripted page: what OK and Cancel leave in the search text, and what
// the next find then asks of the server.
#include <aygshell.h>

#include "testing/device_root_fixture.h"
#include "information_dialog.h"
#include "page_find_dialog.h"
#include "page_reader_fixture.h"

namespace page_reader_test {
namespace {

// What the dialog's driver does once the dialog shows: type into the field, then press a soft
// key (or the Back key first).
struct DialogScript {
  std::u16string typed;
  UINT soft_key = VK_TSOFT1;
  bool back_first = false;
  std::u16string label_seen;
  bool field_had_focus = false;
};
DialogScript dialog_script;

void press(UINT key) {
  keybd_event(static_cast<BYTE>(key), 0, 0, 0);
  keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_KEYUP, 0);
}

void CALLBACK drive_dialog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND dialog = GetForegroundWindow();
  // Without its menu bar no soft key could end the dialog: end it so that the test fails.
  if (page_reader_state.find_menu_bar == nullptr) {
    ADD_FAILURE() << "the find dialog has no menu bar";
    EndDialog(dialog, IDABORT);
    return;
  }
  WCHAR label[64] = {};
  GetDlgItemTextW(dialog, PAGE_FIND_LABEL, label, 64);
  dialog_script.label_seen = label;
  HWND field = GetDlgItem(dialog, PAGE_FIND_FIELD);
  dialog_script.field_had_focus = GetFocus() == field;
  SetWindowTextW(field, dialog_script.typed.c_str());
  SendMessageW(field, EM_SETSEL, dialog_script.typed.size(), dialog_script.typed.size());
  // Keys are queued: the Back key reaches the field before the soft key's command.
  if (dialog_script.back_first) press(VK_TBACK);
  press(dialog_script.soft_key);
}

class PageFindDialog : public PageReaderTest {
 protected:
  void SetUp() override {
    PageReaderTest::SetUp();
    ASSERT_TRUE(root.install("reader_resources.dll"));
    ASSERT_TRUE(root.install("aygshell.dll"));  // the menu bar is made through the shell library
    resources = LoadLibraryW(u"reader_resources.dll");
    ASSERT_NE(nullptr, resources);
    set_reader_dialog_instance(resources);
    scripted.page[PAGE_CMD_TITLE] = text(u"Page");
    scripted.page[PAGE_CMD_MARK] = {};
    scripted.page[PAGE_CMD_RETURN_TO_MARK] = {};
    scripted.page[PAGE_CMD_FIND_TEXT] = word(1);
    scripted.elements = {element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(u"Start")}})};
    dialog_script = DialogScript{};
  }
  void TearDown() override {
    set_reader_dialog_instance(nullptr);
    if (resources != nullptr) FreeLibrary(resources);
    PageReaderTest::TearDown();
  }
  // Movement code 6 with the driver armed.
  int open_find(PageReader* reader) {
    SetTimer(nullptr, 0, 10, drive_dialog);
    return reader->navigate(nullptr, 6);
  }

  host::testing::TemporaryDeviceRoot root{"page_find_dialog"};
  HMODULE resources = nullptr;
};

TEST_F(PageFindDialog, OkTakesTheFieldAndCancelEmptiesTheSearchText) {
  PageReader* reader = make_reader();
  struct Case {
    const char* name;
    std::u16string typed;
    UINT soft_key;
    std::u16string search_text;  // afterwards
    int find_result;
    Bytes sought;  // the find request's data; empty: no find request
  } cases[] = {
      {"OK with a word", u"needle", VK_TSOFT1, u"needle", 1, text(u"needle")},
      {"OK with an empty field keeps the emptied text", u"", VK_TSOFT1, u"", 1, {}},
      {"Cancel empties the search text", u"ignored", VK_TSOFT2, u"", 1, {}},
      {"a 60-character field searches with its first 49",
       u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", VK_TSOFT1,
       u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVW", 1,
       text(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVW")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wcscpy(page_reader_state.search_text, u"before");
    dialog_script = DialogScript{};
    dialog_script.typed = c.typed;
    dialog_script.soft_key = c.soft_key;
    EXPECT_EQ(11, open_find(reader));
    EXPECT_EQ(c.search_text, std::u16string(page_reader_state.search_text));
    EXPECT_TRUE(dialog_script.field_had_focus);
    EXPECT_NE(nullptr, page_search_dialog());  // the dialog that ended
    EXPECT_EQ(1, page_search_dialog_open());
    scripted.commands.clear();
    scripted.find_data.clear();
    EXPECT_EQ(c.find_result, reader->find_text());
    EXPECT_EQ(PAGE_CMD_RETURN_TO_MARK, scripted.commands.front());
    EXPECT_EQ(c.sought, scripted.find_data);
  }
  forget_page_search_dialog();
  EXPECT_EQ(0, page_search_dialog_open());
  delete reader;
}

TEST_F(PageFindDialog, TheBackKeyDeletesInTheFieldAndAFailedMarkShowsNothing) {
  PageReader* reader = make_reader();
  dialog_script.typed = u"abc";
  dialog_script.back_first = true;
  EXPECT_EQ(11, open_find(reader));
  // The Back key deleted the last character instead of closing the dialog.
  EXPECT_EQ(u"ab", std::u16string(page_reader_state.search_text));
  scripted.page.erase(PAGE_CMD_MARK);
  wcscpy(page_reader_state.search_text, u"kept");
  EXPECT_EQ(0, reader->navigate(nullptr, 6));
  EXPECT_EQ(u"", std::u16string(page_reader_state.search_text));
  delete reader;
}

}  // namespace
}  // namespace page_reader_test
