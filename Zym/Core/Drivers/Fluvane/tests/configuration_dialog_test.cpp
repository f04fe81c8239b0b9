// The kit's configuration dialog, driven by a script that runs once the dialog is set up, and
// the information box.
#include "kit_fixture.h"

#include <aygshell.h>
#include <host/message_box_script.h>

#include "synth_entry_points.h"

#include <filesystem>

namespace kit_test {
namespace {

struct Seen {
  std::u16string list_items;
  LRESULT selected = -2;
  BOOL list_enabled = -1;
  BOOL list_enabled_after_manual = -1;
  LRESULT automatic = -1;
  LRESULT status_on = -1;
  DWORD configure_while_open = 99;
};

class ConfigurationDialog : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    host::take_message_box_calls();
  }
  void TearDown() override {
    if (library_ != nullptr) FreeLibrary(library_);
    KitTest::TearDown();
  }
  // A device initialised from the test key, showing dialog 900 of `library`.
  TestDevice& initialised_device(const char* library, int capacity = 1, int ports = 1) {
    TestDevice& device = make_device(capacity, ports);
    use_dialog_of(library);
    SyndInitialise(test_key_path, 0);
    return device;
  }
  // The driver library whose dialog 900 the device shows.
  void use_dialog_of(const char* library) {
    if (library_ != nullptr) FreeLibrary(library_);
    if (!std::filesystem::exists(root_->path() / "Program Files/Quorvel/Zym/Fluvane" / library)) {
      ASSERT_TRUE(root_->install(library, "Program Files/Quorvel/Zym/Fluvane"));
    }
    std::u16string path = u"\\Program Files\\Quorvel\\Zym\\Fluvane\\";
    for (const char* c = library; *c; ++c) path += static_cast<char16_t>(*c);
    library_ = LoadLibraryW(path.c_str());
    ASSERT_NE(library_, nullptr);
    driver_module = library_;
  }
  // Reads the dialog, then sets the buttons and posts the command a user would choose (none
  // for 0).
  static std::function<void(HWND)> script(Seen* seen, BOOL manual, BOOL status, WORD command) {
    return [=](HWND window) {
      HWND list = GetDlgItem(window, IDC_CONNECTION_LIST);
      if (list != nullptr) {
        WCHAR text[32] = {};
        for (LRESULT i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
          SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
          seen->list_items += text;
          seen->list_items += u";";
        }
        seen->selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
        seen->list_enabled = IsWindowEnabled(list);
      }
      seen->automatic = SendDlgItemMessageW(window, IDC_DETECT_AUTOMATIC, BM_GETCHECK, 0, 0);
      seen->status_on = SendDlgItemMessageW(window, IDC_STATUS_ON, BM_GETCHECK, 0, 0);
      seen->configure_while_open = driver_device->Control(3, 0);
      SendDlgItemMessageW(window, IDC_DETECT_MANUAL, BM_SETCHECK, manual ? BST_CHECKED : BST_UNCHECKED, 0);
      SendDlgItemMessageW(window, IDC_DETECT_AUTOMATIC, BM_SETCHECK, manual ? BST_UNCHECKED : BST_CHECKED, 0);
      SendMessageW(window, WM_COMMAND, IDC_DETECT_MANUAL, 0);
      if (list != nullptr) seen->list_enabled_after_manual = IsWindowEnabled(list);
      SendDlgItemMessageW(window, IDC_STATUS_ON, BM_SETCHECK, status ? BST_CHECKED : BST_UNCHECKED, 0);
      SendDlgItemMessageW(window, IDC_STATUS_OFF, BM_SETCHECK, status ? BST_UNCHECKED : BST_CHECKED, 0);
      if (command != 0) PostMessageW(window, WM_COMMAND, command, 0);
    };
  }

  HMODULE library_ = nullptr;
};

TEST_F(ConfigurationDialog, OkAnswersWhatTheServerMustDoAndStoresTheThreeValues) {
  struct Case {
    const char* name;
    DWORD manual_before, status_before;
    BOOL manual, status;
    DWORD answer;
  };
  const Case cases[] = {
      {"nothing changed", 0, 0, FALSE, FALSE, 0},
      {"manual mode changed", 0, 0, TRUE, FALSE, 1},
      {"automatic mode chosen again", 1, 0, FALSE, FALSE, 1},
      {"status changed", 0, 0, FALSE, TRUE, 2},
      {"status and mode changed", 0, 1, TRUE, FALSE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, test_key_path);
    set_registry_value(u"manual", c.manual_before);
    set_registry_value(u"status", c.status_before);
    TestDevice& device = initialised_device("kit_dialog.dll");
    Seen seen;
    device.dialog_script = script(&seen, c.manual, c.status, IDOK);
    EXPECT_EQ(SyndControl(3), c.answer);
    EXPECT_EQ(seen.automatic, c.manual_before ? BST_UNCHECKED : BST_CHECKED);
    EXPECT_EQ(seen.status_on, c.status_before ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(registry_value(u"manual"), c.manual ? 1 : 0);
    EXPECT_EQ(registry_value(u"status"), c.status ? 1 : 0);
    EXPECT_EQ(registry_value(u"connection"), -1);
    EXPECT_EQ(device.configuration_window(), nullptr);
  }
}

TEST_F(ConfigurationDialog, TheConnectionListOffersNoDisplayEnabledOnlyInManualMode) {
  TestDevice& device = initialised_device("kit_dialog.dll");
  Seen seen;
  device.dialog_script = script(&seen, TRUE, FALSE, IDOK);
  SyndControl(3);
  EXPECT_EQ(seen.list_items, u"No Display;");
  EXPECT_EQ(seen.selected, 0);
  EXPECT_FALSE(seen.list_enabled);
  EXPECT_TRUE(seen.list_enabled_after_manual);
}

TEST_F(ConfigurationDialog, TheMenuBarsSoftKeysAreOkAndCancel) {
  struct Case {
    BYTE key;
    DWORD answer;
  };
  for (const Case& c : {Case{VK_TSOFT1, 1}, Case{VK_TSOFT2, 0}}) {
    SCOPED_TRACE(c.key);
    TestDevice& device = initialised_device("kit_dialog.dll");
    Seen seen;
    auto set_manual = script(&seen, TRUE, FALSE, 0);
    device.dialog_script = [&](HWND window) {
      set_manual(window);
      keybd_event(c.key, 0, 0, 0);
      keybd_event(c.key, 0, KEYEVENTF_KEYUP, 0);
    };
    EXPECT_EQ(SyndControl(3), c.answer);
  }
}

TEST_F(ConfigurationDialog, ConfigureWhileTheDialogIsOpenAnswersZero) {
  TestDevice& device = initialised_device("kit_dialog.dll");
  Seen seen;
  device.dialog_script = script(&seen, FALSE, FALSE, IDOK);
  SyndControl(3);
  EXPECT_EQ(seen.configure_while_open, 0u);
}

TEST_F(ConfigurationDialog, CancelAnswersZeroAndWritesNothing) {
  TestDevice& device = initialised_device("kit_dialog.dll");
  Seen seen;
  device.dialog_script = script(&seen, TRUE, TRUE, IDCANCEL);
  EXPECT_EQ(SyndControl(3), 0u);
  EXPECT_EQ(registry_value(u"manual"), -2);
  EXPECT_EQ(registry_value(u"status"), -2);
  EXPECT_EQ(registry_value(u"connection"), -2);
  EXPECT_EQ(device.manual(), 0u);
}

TEST_F(ConfigurationDialog, ADialogWithoutTheKitsControlsEndsWithItsOwnResultAndKeepsTheConnection) {
  set_registry_value(u"connection", 1);
  TestDevice& device = initialised_device("Fluvane.dll", 1, 2);
  Seen seen;
  device.dialog_script = script(&seen, TRUE, TRUE, IDOK);
  EXPECT_EQ(SyndControl(3), 0u);
  EXPECT_EQ(seen.list_items, u"");
  EXPECT_EQ(registry_value(u"connection"), 1);
  EXPECT_EQ(registry_value(u"manual"), 0);
  EXPECT_EQ(registry_value(u"status"), 0);
}

TEST_F(ConfigurationDialog, InfoShowsALineOfEveryUnitOrSaysThatThereIsNone) {
  TestDevice& device = initialised_device("kit_dialog.dll", 2, 2);
  device.dialog_script = [](HWND window) {
    SendMessageW(window, WM_COMMAND, IDC_DRIVER_INFORMATION, 0);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  };
  SyndControl(3);
  SyndControl(1);
  device.ShowInformation();
  std::vector<host::MessageBoxCall> calls = host::take_message_box_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, u"No devices detected or configured");
  EXPECT_EQ(calls[0].caption, u"Information");
  EXPECT_EQ(calls[0].type, UINT(MB_OK | MB_ICONINFORMATION));
  EXPECT_NE(calls[0].owner, nullptr);
  EXPECT_EQ(calls[1].text, u"Unit on port 0\r\nUnit on port 1\r\n");
}

}  // namespace
}  // namespace kit_test
