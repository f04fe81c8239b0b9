// The reader's end on a phone installed as the user's would be: a second start with "-q" finds
// the running reader by its instance mapping and window classes and tells it to quit; the
// reader's platform calls follow its shutdown order, the phone line closed last; afterwards the
// marker key is gone, the system tweaks are back, no thread of the reader runs and no handle it
// opened is left.
#include "call_order.h"
#include "full_installation.h"
#include "user_registry_values.h"

#include <host/call_trace.h>
#include <host/handle_table.h>
#include <tlhelp32.h>

#include <optional>

namespace {

using phone_test::user_value;

using phone_test::CallThread;
using phone_test::ExpectedCall;
using phone_test::FullInstallation;
using phone_test::TracedProcess;

constexpr DWORD process_end_limit_ms = 20000;
constexpr UINT get_screen_reader_flag = 70;  // the platform's SPI_GETSCREENREADER

// What the system tweaks change while the reader runs: the screen-reader flag and the values
// it sets for the text input of the phone's programs.
struct TweakedState {
  DWORD screen_reader_flag;
  std::vector<std::optional<std::vector<BYTE>>> values;
  bool operator==(const TweakedState&) const = default;
};

TweakedState tweaked_state() {
  TweakedState state{0xDEAD, {}};
  SystemParametersInfoW(get_screen_reader_flag, 0, &state.screen_reader_flag, 0);
  state.values = {user_value(u"ControlPanel\\Sip", u"SUGGWORDS"),
                  user_value(u"Software\\Microsoft\\Office\\9.0\\Common\\General", u"AcbControl"),
                  user_value(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoComplete",
                           u"Append Completion"),
                  user_value(u"Software\\Quorvel\\Sayro\\SystemTweaks", u"Row1")};
  return state;
}

TracedProcess reader_process() {
  HWND reader = FindWindowW(u"Quorvel_wex95_reader", nullptr);
  TracedProcess process{};
  process.main_thread_id = GetWindowThreadProcessId(reader, &process.process_id);
  return process;
}

// The reservations the reader made at start-up, in their order: its block pools, its heap and
// the situation library's class pools.
constexpr ExpectedCall startup_reservations[] = {
    {"the first component check", "GetProcAddressW", "VersionCheck", CallThread::main},
    {"the block pools", "VirtualAlloc", " 0x2000 0x", CallThread::main},
    {"the heap", "VirtualAlloc", " 0x2000 0x", CallThread::main},
    {"the single-instance check", "CreateFileMappingW", "WexStartupInstanceCheck 32", CallThread::main},
    {"the start of qvl_sit: its class pools", "VirtualAlloc", " 0x2000 0x", CallThread::main},
};

std::string reserved_address(const host::CallTraceEntry& entry) {
  return entry.arguments.substr(entry.arguments.rfind(' ') + 1);
}

constexpr const char* second_start_steps = "the second start";

bool is_second_start_step(const ExpectedCall& step) {
  return std::string(step.step).rfind(second_start_steps, 0) == 0;
}

// The shutdown's steps; the releases name the addresses of the start-up's reservations.
std::vector<ExpectedCall> shutdown_order(const std::string& pools, const std::string& heap,
                                         const std::string& class_pools, const std::string& reader_end,
                                         const std::string& second_end) {
  return {
      {"the second start: the instance mapping exists", "CreateFileMappingW", "WexStartupInstanceCheck"},
      {"the second start: the mapping given back", "CloseHandle", "WexStartupInstanceCheck"},
      {"the second start: the running main window", "FindWindowW", "WEX95_SCTRLWINDOW"},
      {"the second start: the running reader window", "FindWindowW", "Quorvel_wex95_reader"},
      {"the second start: the quit message", "PostMessageW", "WEX95_SCTRLWINDOW 18 "},
      {"the reader stop: the processes' hook threads closed", "PostThreadMessageW", " 1205 ", CallThread::main},
      {"the reader stop: the hook thread told to stop", "PostThreadMessageW", " 1024 ", CallThread::main},
      {"the reader stop: the keyboard hook removed", "UnhookWindowsHookEx", "", CallThread::other},
      {"the reader stop: the hook thread ended", "ExitThread", "0", CallThread::other},
      {"the reader stop: the reader thread at normal priority", "SetThreadPriority", "3", CallThread::main},
      {"the reader stop: the window scan stopped", "SendMessageTimeoutW", " 0 0x0 0x0", CallThread::main},
      {"the reader stop: the changed settings saved", "CreateFileW", "controls.ucp.tmp", CallThread::main},
      {"the reader stop: the screen-reader flag restored", "SystemParametersInfoW", "71", CallThread::main},
      {"the reader stop: the kept originals dropped", "RegDeleteKeyW", "SystemTweaks", CallThread::main},
      {"the reader stop: the system tweaks announced", "PostMessageW", "broadcast 26 ", CallThread::main},
      {"the reader stop: the external settings interface closed", "CloseHandle", "Quorvel_API32_SHARE_V101",
       CallThread::main},
      {"the reader stop: speech detached", "SendMessageW", "ZYMSERVER 1526 ", CallThread::main},
      {"the reader window destroyed", "DestroyWindow", "Quorvel_wex95_reader", CallThread::main},
      {"the reader window's class", "UnregisterClassW", "Quorvel_wex95_reader", CallThread::main},
      {"detection stopped", "PostMessageW", "Quorvel_osm_message_window 18 ", CallThread::main},
      {"the detection window destroyed", "DestroyWindow", "Quorvel_osm_message_window", CallThread::other},
      {"the detection thread ended", "ExitThread", "0", CallThread::other},
      {"the model's shared block closed", "CloseHandle", "Quorvel_Wex95_FM02", CallThread::main},
      {"the main window destroyed", "DestroyWindow", "WEX95_SCTRLWINDOW", CallThread::main},
      {"the main window's class", "UnregisterClassW", "WEX95_SCTRLWINDOW", CallThread::main},
      {"the instance mapping closed", "CloseHandle", "WexStartupInstanceCheck", CallThread::main},
      {"the block pools released", "VirtualFree", pools.c_str(), CallThread::main},
      {"qvl_sit closed: its class pools", "VirtualFree", class_pools.c_str(), CallThread::main},
      {"the heap closed", "VirtualFree", heap.c_str(), CallThread::main},
      {"the phone line closed last", "lineShutdown", "", CallThread::main},
      {"the reader's end", "ExitProcess", reader_end.c_str(), CallThread::main},
      {"the second start's end", "ExitProcess", second_end.c_str()},
  };
}

std::vector<DWORD> running_threads_of(DWORD process_id) {
  std::vector<DWORD> threads;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return {0xFFFFFFFF};
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == process_id) threads.push_back(entry.th32ThreadID);
  CloseToolhelp32Snapshot(snapshot);
  return threads;
}

TEST_F(FullInstallation, ASecondStartWithQEndsTheReaderInTheOrderOfItsShutdownAndLeavesNothingBehind) {
  const TweakedState before = tweaked_state();
  host::set_call_trace(true);
  install_and_wait_for_the_reader();
  spoken_lines();
  const TracedProcess reader = reader_process();
  ASSERT_NE(0u, reader.process_id);
  ASSERT_NE(before, tweaked_state()) << "the reader's tweaks hold while it runs";
  HANDLE running_reader = OpenProcess(0, FALSE, reader.process_id);

  PROCESS_INFORMATION second{};
  WCHAR command_line[] = u"Sayro.exe -q";
  ASSERT_TRUE(CreateProcessW(phone::reader_program_path, command_line, nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, nullptr, &second));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(second.hProcess, process_end_limit_ms));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(running_reader, process_end_limit_ms));
  DWORD second_code = 0, reader_code = 0;
  GetExitCodeProcess(second.hProcess, &second_code);
  GetExitCodeProcess(running_reader, &reader_code);
  CloseHandle(second.hThread);
  CloseHandle(second.hProcess);
  CloseHandle(running_reader);
  std::vector<host::CallTraceEntry> trace = host::take_call_trace();
  host::set_call_trace(false);
  EXPECT_EQ(510u, second_code) << "the command line asked to end";
  EXPECT_EQ(0u, reader_code) << "a normal run";

  std::vector<size_t> reserved;
  ASSERT_EQ("", phone_test::check_call_order(trace, startup_reservations, reader, &reserved));
  const TracedProcess second_start{second.dwProcessId, second.dwThreadId};
  // The texts the expected steps point at.
  const std::string pools = reserved_address(trace[reserved[1]]);
  const std::string heap = reserved_address(trace[reserved[2]]);
  const std::string class_pools = reserved_address(trace[reserved[4]]);
  const std::string reader_end = std::to_string(reader.process_id) + " 0";
  const std::string second_end = std::to_string(second.dwProcessId) + " 510";
  const std::vector<ExpectedCall> expected = shutdown_order(pools, heap, class_pools, reader_end, second_end);
  EXPECT_EQ("", phone_test::check_call_order(trace, expected, [&](const ExpectedCall& step) {
              return is_second_start_step(step) || std::string(step.step) == "the second start's end"
                         ? second_start
                         : reader;
            }));

  EXPECT_FALSE(has_key(HKEY_CURRENT_USER, phone_test::autostart_key)) << "AutoStart is gone";
  EXPECT_TRUE(before == tweaked_state()) << "the system tweaks are back";
  EXPECT_EQ(std::vector<DWORD>{}, running_threads_of(reader.process_id)) << "no thread of the reader runs";
  for (const host::OpenHandle& handle : host::open_handles_of(reader.process_id))
    ADD_FAILURE() << "the reader left open: " << host::describe(handle);
}

}  // namespace
