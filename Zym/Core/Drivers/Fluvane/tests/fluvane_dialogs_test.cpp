// The driver's configuration dialog and the dictionary editor, driven by steps that run inside
// the dialogs' modal loops as a user's actions would.
#include "fluvane_fixture.h"

#include "dictionary_editor.h"

#include <aygshell.h>
#include <commctrl.h>
#include <host/message_box_script.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fluvane_test {
namespace {

constexpr UINT WM_TEST_STEP = WM_APP + 1;

// The driver's device with steps that run, in order, once its configuration dialog is set up;
// each is posted, so it runs inside whichever modal loop is running then.
class ScriptedDevice : public FluvaneDevice {
 public:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_TEST_STEP) {
      if (wparam < steps.size()) steps[wparam](window);
      return TRUE;
    }
    INT_PTR answer = FluvaneDevice::DialogProc(window, message, wparam, lparam);
    if (message == WM_INITDIALOG)
      for (size_t i = 0; i < steps.size(); ++i) PostMessageW(window, WM_TEST_STEP, i, 0);
    return answer;
  }
  std::vector<std::function<void(HWND)>> steps;
};

HWND editor_window() { return FindWindowW(nullptr, u"Dictionary Editor"); }

void command(HWND window, WORD id, WORD code = 0) {
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

void set_field(HWND editor, int id, const char16_t* text) { SetWindowTextW(GetDlgItem(editor, id), text); }

std::u16string field(HWND editor, int id) {
  WCHAR text[300] = {};
  GetWindowTextW(GetDlgItem(editor, id), text, 300);
  return text;
}

// The entry list's rows as "key=entry".
std::vector<std::u16string> rows(HWND editor) {
  HWND list = GetDlgItem(editor, IDC_DICTIONARY_ENTRIES);
  std::vector<std::u16string> shown;
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    WCHAR key[300] = {}, entry[300] = {};
    LVITEMW item{};
    item.pszText = key;
    item.cchTextMax = 300;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = entry;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    shown.push_back(std::u16string(key) + u"=" + entry);
  }
  return shown;
}

std::u16string selected_language(HWND editor) {
  HWND list = GetDlgItem(editor, IDC_DICTIONARY_LANGUAGE);
  LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  WCHAR text[64] = {};
  if (selected >= 0) SendMessageW(list, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(text));
  return text;
}

void choose_language(HWND editor, int index) {
  SendDlgItemMessageW(editor, IDC_DICTIONARY_LANGUAGE, LB_SETCURSEL, index, 0);
  command(editor, IDC_DICTIONARY_LANGUAGE, LBN_SELCHANGE);
}

void add_entry(HWND editor, const char16_t* key, const char16_t* entry) {
  set_field(editor, IDC_DICTIONARY_KEY, key);
  set_field(editor, IDC_DICTIONARY_ENTRY, entry);
  command(editor, IDC_DICTIONARY_ADD);
}

class FluvaneDialogs : public FluvaneTest {
 protected:
  void SetUp() override {
    FluvaneTest::SetUp();
    host::take_message_box_calls();
    test_mode::offer_languages({0x10001, 0x30000});
    write_driver_file("Fvn00044.ini", "[Language]\r\n44=English\r\n33=French\r\n");
    write_driver_file("Fvn00033.ini", "[Language]\r\n44=Anglais\r\n33=Fran\\00e7ais\r\n");
  }
  // Runs the configuration dialog with the steps; the editor is opened by the first step.
  DWORD configure(std::vector<std::function<void(HWND)>> steps) {
    auto device = std::make_unique<ScriptedDevice>();
    device->steps = std::move(steps);
    start_device(std::move(device));
    return device_->Configure();
  }
  // The editor opened from the configuration dialog, the steps run in it, then the
  // configuration dialog cancelled.
  DWORD edit(std::vector<std::function<void(HWND)>> steps) {
    std::vector<std::function<void(HWND)>> all = {[](HWND configuration) {
      command(configuration, IDC_DICTIONARY_EDITOR);
    }};
    // The editor's modal loop runs inside the first step; the others are dispatched by it.
    for (auto& step : steps) all.push_back([step](HWND) { step(editor_window()); });
    all.push_back([](HWND configuration) { command(configuration, IDCANCEL); });
    return configure(std::move(all));
  }
  std::string dictionary_file(int language) {
    std::ifstream file(root_->path() / driver_folder / ("dict000" + std::to_string(language) + ".txt"), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }
  // The engine dictionary of a language as "key=entry" rows.
  std::vector<std::string> engine_entries(int code) {
    const EciFunctions& eci = device_->engine()->functions();
    EciHandle instance = device_->engine()->instance();
    int before = eci.eciGetParam(instance, 9);
    eci.eciSetParam(instance, 9, code);
    EciDictHandle dictionary = eci.eciGetDict(instance);
    eci.eciSetParam(instance, 9, before);
    std::vector<std::string> entries;
    const char* key = nullptr;
    const char* entry = nullptr;
    for (int found = eci.eciDictFindFirst(instance, dictionary, 0, &key, &entry); dictionary && found == 0;
         found = eci.eciDictFindNext(instance, dictionary, 0, &key, &entry))
      entries.push_back(std::string(key) + "=" + entry);
    return entries;
  }
};

TEST_F(FluvaneDialogs, TheConfigurationDialogWritesTheSampleRateAndAnswers2) {
  LRESULT shown = -1;
  BOOL editor_enabled = FALSE;
  DWORD result = configure({[&](HWND configuration) {
    HWND list = GetDlgItem(configuration, IDC_SAMPLE_RATE);
    shown = SendMessageW(list, LB_GETCURSEL, 0, 0);
    editor_enabled = IsWindowEnabled(GetDlgItem(configuration, IDC_DICTIONARY_EDITOR));
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    command(configuration, IDOK);
  }});
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(editor_enabled);
  EXPECT_EQ(result, 2u);
  EXPECT_EQ(registry_value(u"Sample Rate"), 0);
  EXPECT_EQ(device_->sample_rate(), 0u);
}

TEST_F(FluvaneDialogs, TheEditorListsTheDictionaryAndAddReplacesAnExistingKey) {
  write_driver_file("dict00044.txt", "cat\tkat\n");
  std::vector<std::u16string> first, after_replace, after_add, after_remove;
  std::u16string language;
  edit({[&](HWND editor) {
          language = selected_language(editor);
          first = rows(editor);
          add_entry(editor, u"cat", u"feline");
          after_replace = rows(editor);
          add_entry(editor, u"ant", u"insect");
          add_entry(editor, u"dog", u"hound");
          after_add = rows(editor);
          set_field(editor, IDC_DICTIONARY_KEY, u"dog");
          command(editor, IDC_DICTIONARY_REMOVE);
          after_remove = rows(editor);
          EXPECT_EQ(field(editor, IDC_DICTIONARY_KEY), u"");
          command(editor, IDC_DICTIONARY_ADD);
          EXPECT_EQ(rows(editor), after_remove);
        },
        [](HWND editor) { command(editor, IDOK); }});
  EXPECT_EQ(language, u"English");
  EXPECT_EQ(first, std::vector<std::u16string>{u"cat=kat"});
  EXPECT_EQ(after_replace, std::vector<std::u16string>{u"cat=feline"});
  EXPECT_EQ(after_add, (std::vector<std::u16string>{u"ant=insect", u"cat=feline", u"dog=hound"}));
  EXPECT_EQ(after_remove, (std::vector<std::u16string>{u"ant=insect", u"cat=feline"}));
  EXPECT_NE(dictionary_file(44).find("ant\tinsect"), std::string::npos);
  EXPECT_NE(dictionary_file(44).find("cat\tfeline"), std::string::npos);
  EXPECT_EQ(dictionary_file(44).find("dog"), std::string::npos);
}

TEST_F(FluvaneDialogs, SelectingARowFillsTheFieldsAndNewEmptiesThem) {
  write_driver_file("dict00044.txt", "cat\tkat\nbee\tbuzz\n");
  edit({[&](HWND editor) {
          HWND list = GetDlgItem(editor, IDC_DICTIONARY_ENTRIES);
          SetFocus(list);
          SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
          EXPECT_EQ(field(editor, IDC_DICTIONARY_KEY), u"bee");
          EXPECT_EQ(field(editor, IDC_DICTIONARY_ENTRY), u"buzz");
          SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
          EXPECT_EQ(field(editor, IDC_DICTIONARY_KEY), u"cat");
          command(editor, IDC_DICTIONARY_NEW);
          EXPECT_EQ(field(editor, IDC_DICTIONARY_KEY), u"");
          EXPECT_EQ(field(editor, IDC_DICTIONARY_ENTRY), u"");
        },
        [](HWND editor) { command(editor, IDCANCEL); }});
}

TEST_F(FluvaneDialogs, TheBackKeyDeletesInTheFocusedField) {
  std::u16string after;
  edit({[&](HWND editor) {
          set_field(editor, IDC_DICTIONARY_KEY, u"abc");
          HWND key = GetDlgItem(editor, IDC_DICTIONARY_KEY);
          SetFocus(key);
          SendMessageW(key, EM_SETSEL, 3, 3);
          keybd_event(VK_TBACK, 0, 0, 0);
          keybd_event(VK_TBACK, 0, KEYEVENTF_KEYUP, 0);
          // The key comes as a posted hot key, after the steps already queued: take it now.
          MSG message;
          for (int i = 0; i < 10 && PeekMessageW(&message, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE); ++i)
            DispatchMessageW(&message);
          after = field(editor, IDC_DICTIONARY_KEY);
          EXPECT_NE(editor_window(), nullptr);
          command(editor, IDCANCEL);
        }});
  EXPECT_EQ(after, u"ab");
}

TEST_F(FluvaneDialogs, CancelWithoutChangesLoadsTheFileAgain) {
  write_driver_file("dict00044.txt", "cat\tkat\n");
  start_device();
  const EciFunctions& eci = device_->engine()->functions();
  eci.eciUpdateDict(device_->engine()->instance(), eci.eciGetDict(device_->engine()->instance()), 0, "dog", "hound");
  EXPECT_EQ(engine_entries(0x10001), (std::vector<std::string>{"cat=kat", "dog=hound"}));
  device_.reset();
  FreeLibrary(driver_module);
  driver_module = nullptr;
  edit({[&](HWND editor) {
    const EciFunctions& engine = device_->engine()->functions();
    EciHandle instance = device_->engine()->instance();
    engine.eciUpdateDict(instance, engine.eciGetDict(instance), 0, "dog", "hound");
    command(editor, IDCANCEL);
  }});
  EXPECT_EQ(host::take_message_box_calls().size(), 0u);
  EXPECT_EQ(engine_entries(0x10001), std::vector<std::string>{"cat=kat"});
}

TEST_F(FluvaneDialogs, RevertingStopsAtAnEntryThatCannotBeRemoved) {
  write_driver_file("dict00044.txt", "cat\tkat\n");
  Calls calls;
  edit({[&](HWND editor) {
          test_mode::fail_call("eciUpdateDict", 0);
          test_mode::record_calls(true);
          command(editor, IDCANCEL);
          calls = take_calls();
          test_mode::reset_test_mode();
          test_mode::offer_languages({0x10001, 0x30000});
        }});
  // One attempt to remove the first entry, then the file is loaded again.
  const char* expected[] = {"eciDictFindFirst(", "eciUpdateDict(", "eciDictFindFirst(", "eciLoadDict("};
  ASSERT_EQ(calls.size(), 4u);
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].rfind(expected[i], 0), 0u) << calls[i];
  EXPECT_EQ(engine_entries(0x10001), std::vector<std::string>{"cat=kat"});
}

TEST_F(FluvaneDialogs, CancelWithChangesAsksAndNoKeepsTheEditorOpen) {
  write_driver_file("dict00044.txt", "cat\tkat\n");
  host::script_message_box_answers({IDNO, IDYES});
  bool open_after_no = false;
  edit({[&](HWND editor) {
          add_entry(editor, u"dog", u"hound");
          command(editor, IDCANCEL);
          open_after_no = editor_window() != nullptr;
          command(editor, IDCANCEL);
        }});
  EXPECT_TRUE(open_after_no);
  std::vector<host::MessageBoxCall> asked = host::take_message_box_calls();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, u"Lose changes?");
  EXPECT_EQ(asked[0].caption, u"Fluvane Dictionary Editor");
  EXPECT_EQ(asked[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(engine_entries(0x10001), std::vector<std::string>{"cat=kat"});
  EXPECT_EQ(dictionary_file(44), "cat\tkat\n");
}

TEST_F(FluvaneDialogs, ALanguageChangeWithChangesFollowsTheAnswer) {
  struct Case {
    int answer;
    std::u16string language_after;
    std::vector<std::u16string> rows_after;
    std::vector<std::string> english_after;
    bool saved;
  };
  const Case cases[] = {
      {IDYES, u"Fran\u00e7ais", {}, {"cat=kat", "dog=hound"}, true},
      {IDNO, u"Fran\u00e7ais", {}, {"cat=kat"}, false},
      {IDCANCEL, u"English", {u"cat=kat", u"dog=hound"}, {"cat=kat", "dog=hound"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    write_driver_file("dict00044.txt", "cat\tkat\n");
    host::script_message_box_answers({c.answer});
    std::u16string language_after;
    std::vector<std::u16string> rows_after;
    std::vector<std::string> english_after;
    edit({[&](HWND editor) {
      add_entry(editor, u"dog", u"hound");
      choose_language(editor, 1);
      language_after = selected_language(editor);
      rows_after = rows(editor);
      english_after = engine_entries(0x10001);
      // OK saves what the edited language holds then.
      command(editor, IDOK);
    }});
    std::vector<host::MessageBoxCall> asked = host::take_message_box_calls();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, u"Save changes?");
    EXPECT_EQ(asked[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(language_after, c.language_after);
    EXPECT_EQ(rows_after, c.rows_after);
    EXPECT_EQ(english_after, c.english_after);
    bool saved = dictionary_file(44).find("dog\thound") != std::string::npos;
    // After Cancel the edited language and its changes stay, so OK saves them.
    EXPECT_EQ(saved, c.saved || c.answer == IDCANCEL);
    device_.reset();
    FreeLibrary(driver_module);
    driver_module = nullptr;
  }
}

TEST_F(FluvaneDialogs, TestSpeaksInTheEditedLanguageAndTheUnitsLanguageIsBackAfterwards) {
  Calls calls;
  int language_after = 0;
  edit({[&](HWND editor) {
    choose_language(editor, 1);
    set_field(editor, IDC_DICTIONARY_KEY, u"bonjour");
    test_mode::record_calls(true);
    take_calls();
    command(editor, IDC_DICTIONARY_TEST);
    calls = take_calls();
    language_after = device_->engine()->functions().eciGetParam(device_->engine()->instance(), 9);
    test_mode::record_calls(false);
    command(editor, IDOK);
  }});
  EXPECT_EQ(calls, (Calls{"eciGetParam(#I, 9)", "eciSetParam(#I, 9, 196608)", "eciAddText(#I, \"bonjour\")",
                          "eciSynthesize(#I)", "eciSetParam(#I, 9, 65537)"}));
  EXPECT_EQ(language_after, 0x10001);
}

TEST_F(FluvaneDialogs, RequestsAreServedWhileTheEditorRuns) {
  DWORD appended = 99, indexed = 99;
  Calls calls;
  edit({[&](HWND editor) {
    SynthContext* speaking_unit = unit();
    ASSERT_EQ(speaking_unit->OpenSynth(device_.get(), 0), DRIVER_OK);
    DWORD mark = 0, speaking = 0;
    speaking_unit->Index(&mark, &speaking);
    test_mode::record_calls(true);
    take_calls();
    appended = speaking_unit->Append(u"served", 0, 4, nullptr, 0);
    indexed = speaking_unit->Index(&mark, &speaking);
    calls = take_calls();
    test_mode::record_calls(false);
    command(editor, IDOK);
  }});
  EXPECT_EQ(appended, DRIVER_OK);
  EXPECT_EQ(indexed, DRIVER_OK);
  EXPECT_EQ(calls, (Calls{"eciInsertIndex(#I, 4)", "eciAddText(#I, \"served\")"}));
}

}  // namespace
}  // namespace fluvane_test
