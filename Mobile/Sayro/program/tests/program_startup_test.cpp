// The program's start-up pieces in this process: the folders of the product key,
// "app_keys.ini", the command line, the main window, the fault at the entry and the
// close-down's device restart.
#include <gtest/gtest.h>

#include <host/message_box_script.h>
#include <host/platform_version.h>
#include <host/restart_log.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "atlas_files.h"
#include "device_services.h"
#include "library_startup.h"
#include "settings_files.h"
#include "settings_lifecycle.h"
#include "kernel/internal/clock.h"
#include "reader_program.h"
#include "recording_window.h"
#include "reader_windows.h"
#include "system_info.h"

namespace {

constexpr const WCHAR* PROGRAM_FOLDER = u"\\Program Files\\Pellor\\Sayro";

std::string narrow(const WCHAR* text) {
  std::string result;
  for (; text != nullptr && *text != 0; ++text) result += static_cast<char>(*text);
  return result;
}

void set_string_value(const WCHAR* name, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, PRODUCT_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr));
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
}

void set_number_value(const WCHAR* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, PRODUCT_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr));
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

bool autostart_key_exists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, AUTOSTART_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void make_autostart_key() {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, AUTOSTART_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr);
  RegCloseKey(key);
}

class StartupPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    program_state() = {};
    wcscpy(program_state().program_folder, PROGRAM_FOLDER);
    quorvel_flag = nullptr;
    special_access = nullptr;
    custom_settingspath = 0;
    host::reset_platform_version();
    set_device_services(nullptr);
    host::take_message_box_calls();
    host::take_restart_requests();
    RegDeleteKeyW(HKEY_CURRENT_USER, PRODUCT_KEY);
    program_state().os_version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    GetVersionExW(&program_state().os_version);
  }
  void TearDown() override {
    program_closedown();
    set_device_services(nullptr);
    host::reset_platform_version();
    RegDeleteKeyW(HKEY_CURRENT_USER, PRODUCT_KEY);
    RegDeleteKeyW(HKEY_CURRENT_USER, AUTOSTART_KEY);
    quorvel_flag = nullptr;
    special_access = nullptr;
    host::clock::use_virtual(false);
  }

  host::testing::TemporaryDeviceRoot root_{"startup_pieces"};
};

// ---- Folders ----

TEST_F(StartupPieces, AProductKeyWithoutValuesGivesTheFoldersUnderTheProgramFolder) {
  setup_paths_and_instance();
  EXPECT_EQ(narrow(settingspath), "\\Program Files\\Pellor\\Sayro\\Settings");
  EXPECT_EQ(narrow(defaultspath), "\\Program Files\\Pellor\\Sayro\\Defaults");
  EXPECT_EQ(narrow(quorvelpath), "\\Program Files\\Pellor\\Sayro\\quorvel_defaults");
  EXPECT_EQ(narrow(program_state().language_folder), "\\Program Files\\Pellor\\Sayro\\Language");
  EXPECT_EQ(narrow(program_state().uct_folder), "\\Program Files\\Pellor\\Sayro\\Uct");
  EXPECT_EQ(custom_settingspath, 1u);
  EXPECT_EQ(program_state().custom_defaultspath, 1);
  // No maker's folder: nothing to save changed maps into.
  EXPECT_EQ(quorvel_flag, nullptr);
  EXPECT_NE(program_state().instance_mapping, nullptr);
  EXPECT_EQ(narrow(program_state().maintenance_word), "xoratu");
}

// Until the settings are read the reader's language is UK English: the settings take it for
// the languages of their synthesiser records.
TEST_F(StartupPieces, TheStartUpLanguageHandedToTheSettingsIsUkEnglish) {
  settings_start.language = 0;
  setup_paths_and_instance();
  EXPECT_EQ(program_state().language_number, 44u);
  EXPECT_EQ(settings_start.language, 44u);
}

TEST_F(StartupPieces, FolderValuesAreUsedOnlyAsTerminatedStringsThatFitAPath) {
  set_string_value(u"Settings", u"\\Storage\\Reader settings");
  set_string_value(u"Defaults", std::u16string(300, u'd'));
  set_number_value(u"Language", 7);
  set_string_value(u"Uct", u"");
  setup_paths_and_instance();
  EXPECT_EQ(narrow(settingspath), "\\Storage\\Reader settings");
  EXPECT_EQ(narrow(defaultspath), "\\Program Files\\Pellor\\Sayro\\Defaults");
  EXPECT_EQ(narrow(program_state().language_folder), "\\Program Files\\Pellor\\Sayro\\Language");
  EXPECT_EQ(narrow(program_state().uct_folder), "");
}

TEST_F(StartupPieces, SaveChangedIsSetOnlyWhenTheMakersFolderExists) {
  CreateDirectoryW(u"\\Maker", nullptr);
  set_string_value(u"quorvel_defaults", u"\\Maker");
  setup_paths_and_instance();
  EXPECT_EQ(narrow(quorvel_flag), "=save_changed");
}

TEST_F(StartupPieces, ASecondInstanceFindsTheRunningReadersWindowsAndHoldsNoMapping) {
  HANDLE held = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32, INSTANCE_MAPPING_NAME);
  ASSERT_NE(held, nullptr);
  setup_paths_and_instance();
  EXPECT_EQ(program_state().instance_mapping, nullptr);
  EXPECT_EQ(program_state().stale_instance, 0);  // not an NT platform
  CloseHandle(held);
}

TEST_F(StartupPieces, OnNt51AMappingWithoutWindowsIsAStaleInstance) {
  host::set_platform_version({VER_PLATFORM_WIN32_NT, 5, 1, 2600});
  GetVersionExW(&program_state().os_version);
  HANDLE held =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32, u"Global\\WexStartupInstanceCheck");
  setup_paths_and_instance();
  EXPECT_EQ(program_state().instance_mapping, nullptr);
  EXPECT_EQ(program_state().stale_instance, 1);
  CloseHandle(held);
}

// ---- Application keys ----

TEST_F(StartupPieces, ApplicationKeysComeFromTheFirstMatchingSectionOrDefaultTo224) {
  WCHAR oem[100] = {};
  get_oem_info(oem);
  std::string device = narrow(oem);
  ASSERT_FALSE(device.empty());
  const struct {
    const char* name;
    std::string file;  // empty: no file
    DWORD key0, key1, key15;
  } cases[] = {
      {"no file", "", 224, 225, 239},
      {"no section matches", "[1]\r\nPDA=Other*\r\n0=5\r\n", 224, 225, 239},
      {"second section matches, missing keys keep their own code",
       "[1]\r\nPDA=Other*\r\n0=5\r\n[2]\r\nPDA=" + device.substr(0, 2) + "*\r\n0=10\r\n15=1\r\n", 234, 225, 225},
      {"an empty PDA ends the list", "[1]\r\nPDA=\r\n0=5\r\n[2]\r\nPDA=*\r\n0=9\r\n", 224, 225, 239},
      {"a missing section ends the list", "[2]\r\nPDA=*\r\n0=9\r\n", 224, 225, 239},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root_.path() / "Program Files/Pellor/Sayro/defaults/app_keys.ini");
    if (!c.file.empty()) root_.write_file("Program Files/Pellor/Sayro/defaults/app_keys.ini", c.file);
    load_application_keys();
    EXPECT_EQ(qvl_systeminfo.application_keys[0], c.key0);
    EXPECT_EQ(qvl_systeminfo.application_keys[1], c.key1);
    EXPECT_EQ(qvl_systeminfo.application_keys[15], c.key15);
  }
}

// ---- Command line ----

TEST_F(StartupPieces, CommandLineOptionsAreCaseSensitiveSubstrings) {
  const struct {
    const WCHAR* line;
    int ends;
    DWORD statistics, build, remote, lock;
    int maintenance;  // 0 none, else the offset of the word in the line
  } cases[] = {
      {u"", 0, 0, 0, 0, 0, -1},
      {u"-kstats", 0, 1, 0, 0, 0, -1},
      {u"x-kstatsy -build", 0, 1, 1, 0, 0, -1},
      {u"-KSTATS -Build", 0, 0, 0, 0, 0, -1},
      {u"-remote_train -L", 0, 0, 0, 1, 1, -1},
      {u"xoratu", 0, 0, 0, 0, 0, 0},
      {u"a -xoratu", 0, 0, 0, 0, 0, 3},
      {u"a xoratu", 0, 0, 0, 0, 0, 2},
      {u"/xoratu", 0, 0, 0, 0, 0, 1},
      {u"axoratu", 0, 0, 0, 0, 0, -1},
      {u"XORATU", 0, 0, 0, 0, 0, -1},
      {u"-q", 1, 0, 0, 0, 0, -1},
      {u"/Q", 1, 0, 0, 0, 0, -1},
      {u"-kstats what?", 1, 1, 0, 0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.line));
    program_state().key_statistics_on = program_state().build_mode = program_state().remote_train = 0;
    program_state().dialog_lock = 0;
    wcscpy(program_state().maintenance_word, DEFAULT_MAINTENANCE_WORD);
    EXPECT_EQ(parse_command_line(c.line), c.ends);
    EXPECT_EQ(program_state().key_statistics_on, c.statistics);
    EXPECT_EQ(program_state().build_mode, c.build);
    EXPECT_EQ(program_state().remote_train, c.remote);
    EXPECT_EQ(program_state().dialog_lock, c.lock);
    EXPECT_EQ(settings_folders.maintenance, c.maintenance < 0 ? 0 : 1);
    if (c.maintenance < 0) {
      EXPECT_EQ(special_access, nullptr);
    } else {
      EXPECT_EQ(special_access, c.line + c.maintenance);
      EXPECT_EQ(quorvel_flag, c.line + c.maintenance + MAINTENANCE_WORD_LENGTH);
    }
  }
}

TEST_F(StartupPieces, TheMaintenanceWordComesFromTheProductKey) {
  set_string_value(MAINTENANCE_WORD_VALUE, u"abcdef");
  setup_paths_and_instance();
  const WCHAR* line = u"-abcdef=x";
  parse_command_line(line);
  EXPECT_EQ(special_access, line + 1);
  EXPECT_EQ(narrow(quorvel_flag), "=x");
  parse_command_line(u"-xoratu");
  EXPECT_EQ(special_access, nullptr);
}

using startup_test::make_recording_window;
using startup_test::posted_messages;
using startup_test::pump_messages;
using startup_test::recording_proc;

TEST_F(StartupPieces, ASecondStartPostsTheDialogLockToTheRunningMainWindow) {
  HWND running = make_recording_window(u"running_main_stand_in");
  program_state().running_main_window = running;
  const struct {
    const WCHAR* line;
    WPARAM lock;
  } cases[] = {{u"-L", 1}, {u"", 0}};
  for (const auto& c : cases) {
    posted_messages().clear();
    parse_command_line(c.line);
    pump_messages();
    ASSERT_EQ(posted_messages().size(), 1u);
    EXPECT_EQ(posted_messages()[0].message, static_cast<UINT>(WM_MAIN_DIALOG_LOCK));
    EXPECT_EQ(posted_messages()[0].wParam, c.lock);
  }
  program_state().running_main_window = nullptr;
  DestroyWindow(running);
}

TEST_F(StartupPieces, QuitPollsForTheMainWindowClassWhenTheReadersProcessCannotBeOpened) {
  // A main window that no longer exists names no process to wait for.
  HWND gone = make_recording_window(u"gone_main_window");
  DestroyWindow(gone);
  const struct {
    bool class_window_stays;
    DWORD waited;
  } cases[] = {{false, 100}, {true, 31 * 300 + 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.class_window_stays);
    HWND stays = nullptr;
    if (c.class_window_stays) {
      WNDCLASSW window_class = {};
      window_class.lpfnWndProc = recording_proc;
      window_class.lpszClassName = MAIN_WINDOW_CLASS;
      RegisterClassW(&window_class);
      stays = CreateWindowExW(0, MAIN_WINDOW_CLASS, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    program_state().running_main_window = gone;
    DWORD before = GetTickCount();
    EXPECT_EQ(parse_command_line(u"-q"), 1);
    EXPECT_EQ(GetTickCount() - before, c.waited);
    if (stays != nullptr) DestroyWindow(stays);
    UnregisterClassW(MAIN_WINDOW_CLASS, nullptr);
  }
  program_state().running_main_window = nullptr;
}

TEST_F(StartupPieces, QuitWithoutARunningReaderEndsAtOnce) {
  DWORD before = GetTickCount();
  EXPECT_EQ(parse_command_line(u"-q"), 1);
  EXPECT_EQ(GetTickCount() - before, 0u);
}

// ---- Main window ----

int task_switcher_calls = 0;
int ok_commands = 0;
LRESULT CALLBACK ok_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && LOWORD(wparam) == IDOK) ++ok_commands;
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST_F(StartupPieces, AltTabArrivesAsHotKey134AndOpensTheTaskSwitcher) {
  DEVICE_SERVICES services = {};
  services.show_task_switcher = [](int show) { task_switcher_calls += show; };
  set_device_services(&services);
  setup_paths_and_instance();
  ASSERT_EQ(make_main_window(), 0);
  task_switcher_calls = 0;
  keybd_event(VK_MENU, 0, 0, 0);
  keybd_event(VK_TAB, 0, 0, 0);
  keybd_event(VK_TAB, 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
  pump_messages();
  EXPECT_EQ(task_switcher_calls, 1);
}

TEST_F(StartupPieces, AMainWindowClassThatCannotBeRegisteredGives505) {
  setup_paths_and_instance();
  WNDCLASSW taken = {};
  taken.lpfnWndProc = recording_proc;
  taken.lpszClassName = MAIN_WINDOW_CLASS;
  ASSERT_NE(RegisterClassW(&taken), 0);
  EXPECT_EQ(make_main_window(), START_NO_MAIN_WINDOW);
  UnregisterClassW(MAIN_WINDOW_CLASS, nullptr);
}

TEST_F(StartupPieces, CloseWarnsSavesTheSettingsAndEndsTheLoop) {
  setup_paths_and_instance();
  ASSERT_EQ(make_main_window(), 0);
  interceptor_fail = 1;
  saving_closed = 0;
  PostMessageW(program_state().main_window, WM_CLOSE, 0, 0);
  MSG message;
  int dispatched = 0;
  while (GetMessageW(&message, nullptr, 0, 0) && dispatched < 100) {
    DispatchMessageW(&message);
    ++dispatched;
  }
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(interceptor_fail, 0u);
  EXPECT_EQ(saving_closed, 1);  // the final save ran
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONASTERISK | MB_SETFOREGROUND | MB_TOPMOST));
  saving_closed = 0;
}

TEST_F(StartupPieces, TheLowMemoryWarningShowsOncePerRun) {
  setup_paths_and_instance();
  ASSERT_EQ(make_main_window(), 0);
  SendMessageW(program_state().main_window, WM_MAIN_LOW_MEMORY, 0, 0);
  SendMessageW(program_state().main_window, WM_MAIN_LOW_MEMORY, 0, 0);
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONASTERISK | MB_TOPMOST));
}

TEST_F(StartupPieces, TheDialogLockClosesTheReadersDialogsOnlyWhenItTurnsOn) {
  setup_paths_and_instance();
  ASSERT_EQ(make_main_window(), 0);
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = ok_dialog_proc;
  window_class.lpszClassName = u"ok_dialog_stand_in";
  RegisterClassW(&window_class);
  HWND dialog = CreateWindowExW(0, u"ok_dialog_stand_in", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  reader_windows.ok_dialog = dialog;
  ok_commands = 0;
  for (WPARAM lock : {1, 1, 0, 1}) SendMessageW(program_state().main_window, WM_MAIN_DIALOG_LOCK, lock, 0);
  pump_messages();
  EXPECT_EQ(ok_commands, 2);
  EXPECT_EQ(program_state().dialog_lock, 1u);
  reader_windows.ok_dialog = nullptr;
  DestroyWindow(dialog);
}

// ---- Entry and close-down ----

TEST_F(StartupPieces, AFaultInTheEntryEnds54321) {
  DEVICE_SERVICES services = {};
  services.check_core_component_versions = [](HWND) {
    *reinterpret_cast<volatile int*>(0x10) = 1;
    return 0;
  };
  set_device_services(&services);
  EXPECT_EQ(run_reader_program(nullptr, u""), START_FAULT);
}

TEST_F(StartupPieces, AComponentProblemAtTheStartIsTheExitCodeAndAutoStartGoes) {
  DEVICE_SERVICES services = {};
  services.check_core_component_versions = [](HWND) { return 301; };
  set_device_services(&services);
  make_autostart_key();
  EXPECT_EQ(run_reader_program(nullptr, u""), 301);
  EXPECT_FALSE(autostart_key_exists());
}

TEST_F(StartupPieces, AnUnknownPlatformEnds507) {
  host::set_platform_version({0, 3, 1, 0});
  make_autostart_key();
  EXPECT_EQ(run_reader_program(nullptr, u""), START_UNKNOWN_PLATFORM);
  EXPECT_FALSE(autostart_key_exists());
}

TEST_F(StartupPieces, TheRestartPathCorrectsTheInterceptorDeletesAutoStartThenRestarts) {
  ASSERT_TRUE(root_.install("aygshell.dll"));
  make_autostart_key();
  program_state().reboot_at_exit = 1;
  DWORD before = GetTickCount();
  program_closedown();
  std::vector<host::RestartRequest> requests = host::take_restart_requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, host::RestartKind::shell_restart);
  EXPECT_EQ(requests[0].flags, 2u);
  EXPECT_EQ(requests[1].kind, host::RestartKind::kernel_reboot);
  // The probe driver's correction came first: it tries nine times a second apart.
  EXPECT_GE(requests[0].time - before, 8000u);
  EXPECT_FALSE(autostart_key_exists());
  program_state().reboot_at_exit = 0;
}

}  // namespace
