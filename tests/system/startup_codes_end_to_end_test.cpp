// The reader's start on the booted phone with one fault in each row: the code its start ends
// with, the message box the user sees, and nothing of the reader left afterwards (its process
// ended, no window of it, AutoStart deleted, no handle it opened still open). The reader's
// libraries start once in a program, so each row boots its phone in a child process of its own,
// forked from a test that has booted nothing; the child's failures are printed as it finds them
// and its exit code tells the test whether there were any. The codes shown elsewhere on the
// phone stay there: 502 and "-q" and 506 in the reader's road test, 300 in the component test.
#include "booted_phone.h"
#include "model_view.h"
#include "reader_program.h"

#include <host/file_hooks.h>
#include <host/handle_table.h>
#include <host/message_box_script.h>
#include <host/speech_engine_test_mode.h>
#include <host/window_switches.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

namespace fs = std::filesystem;

constexpr DWORD READER_END_LIMIT_MS = 60000;
constexpr const char16_t* AUTOSTART_KEY = u"Software\\Quorvel\\AutoStart";

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The settings menu's file (section 59) cut inside its section: the reader cannot load it. (The
// user's own file cut so is replaced by the defaults: the reader starts.)
std::string broken_menu_file() { return std::string("UCP!\x3B\x00\x05\x05\x04\x01\x00", 11); }

struct StartupFault {
  const char* name;
  bool interceptor_installed;          // the setup ran the interceptor's installer
  void (*inject)(const fs::path& root);  // the fault, just before the reader starts
  const char16_t* arguments;
  DWORD code;
  const char* box_title;  // null: no message box
  const char* box_text;
};

void no_fault(const fs::path&) {}
void broken_menu(const fs::path& root) {
  std::ofstream(root / "Windows/Defaults/menu.ucp", std::ios::binary | std::ios::trunc) << broken_menu_file();
}
void unmappable_char_table(const fs::path&) { host::fail_next_file_mapping(ERROR_NOT_ENOUGH_MEMORY, u"Chr00044.udt"); }
void unviewable_char_table(const fs::path&) { host::fail_next_map_view(ERROR_NOT_ENOUGH_MEMORY, u"Chr00044.udt"); }
void no_settings_block(const fs::path&) {
  host::fail_next_file_mapping(ERROR_NOT_ENOUGH_MEMORY, u"Quorvel_API32_SHARE_V101");
}
void no_settings_view(const fs::path&) { host::fail_next_map_view(ERROR_NOT_ENOUGH_MEMORY, u"Quorvel_API32_SHARE_V101"); }
void hook_refused(const fs::path&) { host::fail_next_hook_installations(1); }

constexpr const char* START_ERROR = "Screen reader start-up error";

const StartupFault faults[] = {
    {"QuestionMark", true, no_fault, u"?", 510, nullptr, nullptr},
    // The settings are loaded before the prompts: the built-in title, the same words.
    {"MenuFileCannotBeLoaded", true, broken_menu, nullptr, 513, START_ERROR,
     "Failed to load \\Windows\\Defaults\\menu.ucp: the file is damaged."},
    {"CharacterTableCannotBeMapped", true, unmappable_char_table, nullptr, 602, START_ERROR,
     "The screen reader cannot start: the character table cannot be read.\n\\Windows\\Language\\Chr00044.udt"},
    {"CharacterTableCannotBeViewed", true, unviewable_char_table, nullptr, 603, START_ERROR,
     "The screen reader cannot start: the character table cannot be read.\n\\Windows\\Language\\Chr00044.udt"},
    // Without the interceptor's installer the graphics engine's table was never recorded: the
    // probe record does not match and detection is kept off.
    {"DetectionCannotStart", false, no_fault, nullptr, 211, START_ERROR,
     "The screen reader cannot start: screen detection cannot start."},
    {"ExternalSettingsBlockCannotBeMade", true, no_settings_block, nullptr, 744, nullptr, nullptr},
    {"ExternalSettingsViewCannotBeMade", true, no_settings_view, nullptr, 745, nullptr, nullptr},
    {"KeyboardHookRefused", true, hook_refused, nullptr, 733, START_ERROR,
     "The screen reader cannot start: the keyboard hook cannot be installed."},
};

bool key_exists(const char16_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

BOOL CALLBACK note_window_of_process(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == found->first) found->second.push_back(window);
  return TRUE;
}

std::vector<HWND> windows_of(DWORD process) {
  std::pair<DWORD, std::vector<HWND>> found{process, {}};
  EnumWindows(note_window_of_process, reinterpret_cast<LPARAM>(&found));
  return found.second;
}

// One row on a phone of its own, inside a child process.
class OneRow : public phone_test::BootedPhone {
 public:
  void TestBody() override {}

  // Boots, starts the reader with the row's fault and checks how it ends; the child's exit
  // code: 0 when nothing failed.
  int run(const StartupFault& fault) {
    // The box of the fault is read from the record, answered unseen.
    phone::keep_message_boxes_unseen();
    SetUp();
    if (!HasFatalFailure()) {
      // The speech server the reader starts finds its driver, as on the installed phone.
      install_speech_driver_description();
      host::speech_engine::set_timed_silence(1);
      check(fault);
    }
    TearDown();
    host::speech_engine::reset_test_mode();
    return testing::Test::HasFailure() ? 1 : 0;
  }

 private:
  void check(const StartupFault& fault) {
    if (fault.interceptor_installed) {
      ASSERT_TRUE(phone::run_interceptor_installer());
    }
    HKEY marker = nullptr;  // as the launcher leaves it
    RegCreateKeyExW(HKEY_CURRENT_USER, AUTOSTART_KEY, 0, nullptr, 0, 0, nullptr, &marker, nullptr);
    RegCloseKey(marker);
    host::take_message_box_calls();
    fault.inject(root_.path());
    std::u16string arguments = fault.arguments != nullptr ? fault.arguments : u"";
    PROCESS_INFORMATION reader{};
    ASSERT_TRUE(CreateProcessW(phone::reader_program_path, arguments.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, nullptr, &reader));
    CloseHandle(reader.hThread);
    ASSERT_EQ(WaitForSingleObject(reader.hProcess, READER_END_LIMIT_MS), static_cast<DWORD>(WAIT_OBJECT_0))
        << "the reader did not end";
    DWORD code = 0;
    GetExitCodeProcess(reader.hProcess, &code);
    CloseHandle(reader.hProcess);
    EXPECT_EQ(code, fault.code);
    check_box(fault);
    check_nothing_left(reader.dwProcessId);
  }

  static void check_box(const StartupFault& fault) {
    std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
    if (fault.box_title == nullptr) {
      EXPECT_TRUE(boxes.empty()) << narrow(boxes[0].caption) << ": " << narrow(boxes[0].text);
      return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(narrow(boxes[0].caption), fault.box_title);
    EXPECT_EQ(narrow(boxes[0].text), fault.box_text);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONHAND | MB_SETFOREGROUND));
  }

  static void check_nothing_left(DWORD reader) {
    EXPECT_FALSE(key_exists(AUTOSTART_KEY)) << "AutoStart is deleted whatever the code";
    EXPECT_TRUE(windows_of(reader).empty()) << windows_of(reader).size() << " windows of the reader left";
    EXPECT_EQ(FindWindowW(u"WEX95_SCTRLWINDOW", nullptr), nullptr);
    EXPECT_EQ(FindWindowW(u"Quorvel_wex95_reader", nullptr), nullptr);
    std::string left;
    for (const host::OpenHandle& handle : host::open_handles_of(reader)) left += host::describe(handle) + "\n";
    EXPECT_EQ(left, "") << "handles the reader opened and left open";
  }
};

// Runs one row in a forked child and gives its exit code.
int row_in_child(const StartupFault& fault) {
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int code = OneRow().run(fault);
    fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class StartupCodes : public testing::TestWithParam<StartupFault> {};

TEST_P(StartupCodes, EndTheStartWithTheirCodeAndMessageAndLeaveNothingOfTheReader) {
  EXPECT_EQ(row_in_child(GetParam()), 0) << "the child's failures are printed above";
}

INSTANTIATE_TEST_SUITE_P(OnThePhone, StartupCodes, testing::ValuesIn(faults),
                         [](const testing::TestParamInfo<StartupFault>& info) { return info.param.name; });

}  // namespace
