// The agent client: requests here and through the agent of another process, the request block
// and its event, the waits for an agent that does not answer, letting agents go, and agents
// that come up after the client closed.
#include <host/sound_log.h>

#include <atomic>
#include <cstring>

#include "agent_client.h"
#include "control_messages.h"
#include "agent_target.h"
#include "applications_fixture.h"
#include "detection_thread.h"
#include "kernel/internal/clock.h"

namespace {

constexpr DWORD safety_limit_ms = 20000;
constexpr DWORD untouched = 0x5A5A5A5A;
constexpr UINT own_fill_message = WM_APP + 7;

WPARAM wait_for_thread_message(UINT message, LPARAM lparam) {
  for (DWORD waited = 0; waited < safety_limit_ms; waited += 10) {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == nullptr && msg.message == message && (lparam == 0 || msg.lParam == lparam)) return msg.wParam;
      if (msg.hwnd != nullptr) DispatchMessageW(&msg);
    }
    Sleep(10);
  }
  return 0;
}

LRESULT CALLBACK own_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == own_fill_message) {
    auto* words = reinterpret_cast<DWORD*>(wparam);
    words[1] = words[0] * 2;
    return 77;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND make_own_window() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = own_procedure;
  window_class.lpszClassName = u"AgentClientOwnWindow";
  RegisterClassW(&window_class);
  return CreateWindowExW(0, u"AgentClientOwnWindow", u"own", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

local_smessage message_for(HWND window, UINT message, DWORD* result, DWORD* words, DWORD kind) {
  local_smessage request{};
  request.result = result;
  request.process_window = window;
  request.target_window = window;
  request.message = message;
  request.wparam_data = words;
  request.wparam_size = 8;
  request.lparam_data = reinterpret_cast<void*>(5);
  request.kind = kind;
  return request;
}

using AgentClientUnbound = ApplicationsFixture;

TEST_F(AgentClientUnbound, ARequestInTheOwnProcessRunsHere) {
  ASSERT_EQ(0, process_init());
  HWND window = make_own_window();
  ASSERT_NE(nullptr, window);
  DWORD result = untouched;
  DWORD words[2] = {21, 0};
  local_smessage request = message_for(window, own_fill_message, &result, words, 0);
  local_SendMessage(&request, 0);
  EXPECT_EQ(1u, request.done);
  EXPECT_EQ(77u, result);
  EXPECT_EQ(42u, words[1]);
  DestroyWindow(window);
}

TEST_F(AgentClientUnbound, AControlReaderRequestGoesThroughTheAgentClient) {
  ASSERT_EQ(0, process_init());
  HWND window = make_own_window();
  ASSERT_NE(nullptr, window);
  DWORD result = untouched;
  DWORD words[2] = {21, 0};
  CONTROL_REQUEST request{};
  request.result = &result;
  request.process_window = window;
  request.target_window = window;
  request.message = own_fill_message;
  request.wparam_data = words;
  request.wparam_size = 8;
  request.lparam_data = reinterpret_cast<void*>(5);
  send_control_message_through_agent(&request, 0);
  EXPECT_EQ(1u, request.done);
  EXPECT_EQ(77u, result);
  EXPECT_EQ(42u, words[1]);
  request.target_window = nullptr;
  request.process_window = nullptr;
  send_control_message_through_agent(&request, 0);
  EXPECT_EQ(0u, request.done) << "no process: nothing carried out";
  DestroyWindow(window);
}

TEST_F(AgentClientUnbound, WithoutTheAgentLibraryAnotherProcessIsNotAsked) {
  EXPECT_EQ(1, agent_client_start());
  EXPECT_FALSE(agent_client_bound());
  DWORD target = start(u"\\Windows\\agent_target.exe", u"");
  HWND window = nullptr;
  for (int i = 0; i < 500 && window == nullptr; ++i) {
    window = FindWindowW(target_class_name, nullptr);
    if (window == nullptr) Sleep(10);
  }
  ASSERT_NE(nullptr, window);
  ASSERT_EQ(0, process_init());
  ASSERT_NE(nullptr, find_process_entry(target, 0));
  DWORD result = untouched;
  DWORD words[2] = {1, untouched};
  local_smessage request = message_for(window, target_fill_wparam, &result, words, 0);
  request.done = 9;
  local_SendMessage(&request, 0);
  EXPECT_EQ(0u, request.done);
  EXPECT_EQ(untouched, result);
  EXPECT_EQ(untouched, words[1]);
}

// The suite binds the agent library in this process and lists the agent of one target.
class AgentClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("agent_client");
    ASSERT_TRUE(root_->install("qvl_thrd.dll"));
    ASSERT_TRUE(root_->install("agent_target.exe"));
    register_injection();
    library_ = LoadLibraryW(u"qvl_thrd.dll");
    ASSERT_NE(nullptr, library_);
    ASSERT_EQ(0, agent_client_start());
    set_hook_requester(GetCurrentThreadId());
    target_ = start_target(&target_window_);
    ASSERT_EQ(0, process_init());
    agent_ = find_hook_thread(target_.dwProcessId);
  }

  static void TearDownTestSuite() {
    agent_client_shutdown();
    process_cleanup();
    end_target(&target_);
    end_target(&late_target_);
    if (library_ != nullptr) FreeLibrary(library_);
    library_ = nullptr;
    root_.reset();
  }

  static void register_injection() {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Kernel", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    const char16_t names[] = u"qvl_thrd.dll\0";
    RegSetValueExW(key, u"InjectDLL", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(names), sizeof(names));
    RegCloseKey(key);
  }

  // Starts the target and hands its agent's announcement to the client, as the detection
  // thread does.
  static PROCESS_INFORMATION start_target(HWND* target_window) {
    PROCESS_INFORMATION started{};
    EXPECT_TRUE(CreateProcessW(u"agent_target.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, &started));
    WPARAM window = wait_for_thread_message(WM_HOOK_UP, started.dwProcessId);
    EXPECT_NE(0u, window);
    agent_up(reinterpret_cast<HWND>(window), started.dwProcessId);
    *target_window = FindWindowW(target_class_name, nullptr);
    return started;
  }

  static void end_target(PROCESS_INFORMATION* started) {
    if (started->hProcess == nullptr) return;
    TerminateProcess(started->hProcess, 0);
    WaitForSingleObject(started->hProcess, safety_limit_ms);
    CloseHandle(started->hProcess);
    CloseHandle(started->hThread);
    *started = {};
  }

  DWORD ask(DWORD* words, DWORD lparam_size = 0, void* lparam_data = reinterpret_cast<void*>(5), DWORD* result = nullptr) {
    DWORD answer = untouched;
    local_smessage request = message_for(target_window_, target_fill_wparam, result != nullptr ? result : &answer, words, 0);
    request.lparam_data = lparam_data;
    request.lparam_size = lparam_size;
    local_SendMessage(&request, 0);
    return request.done;
  }

  static std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
  static HMODULE library_;
  static PROCESS_INFORMATION target_;
  static PROCESS_INFORMATION late_target_;
  static HWND target_window_;
  static HookThread* agent_;
};

std::unique_ptr<host::testing::TemporaryDeviceRoot> AgentClient::root_;
HMODULE AgentClient::library_ = nullptr;
PROCESS_INFORMATION AgentClient::target_ = {};
PROCESS_INFORMATION AgentClient::late_target_ = {};
HWND AgentClient::target_window_ = nullptr;
HookThread* AgentClient::agent_ = nullptr;

TEST_F(AgentClient, TheAgentIsListedWithItsRequestEventAndLinkedToItsProcess) {
  ASSERT_NE(nullptr, agent_);
  EXPECT_NE(nullptr, agent_->request_event());
  EXPECT_TRUE(IsWindow(agent_->agent_window()));
  ApplicProcess* entry = find_process_entry(target_.dwProcessId, 0);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(agent_, entry->agent);
  ASSERT_NE(nullptr, target_window_);
}

TEST_F(AgentClient, ARequestRunsInTheTargetsProcessAndItsDataComesBack) {
  DWORD result = untouched;
  DWORD words[2] = {41, 0};
  EXPECT_EQ(1u, ask(words, 0, reinterpret_cast<void*>(5), &result));
  EXPECT_EQ(1005u, result);
  EXPECT_EQ(42u, words[1]);
}

TEST_F(AgentClient, AGrownRequestRemapsTheBlockBeforeSending) {
  DWORD words[2] = {1, 0};
  ASSERT_EQ(1u, ask(words));
  DWORD small = agent_->size;
  std::vector<BYTE> large(600, 0x33);
  words[0] = 9;
  EXPECT_EQ(1u, ask(words, static_cast<DWORD>(large.size()), large.data()));
  EXPECT_EQ(request_block_overhead + 8 + 600, agent_->size);
  EXPECT_GT(agent_->size, small);
  EXPECT_EQ(10u, words[1]) << "the agent mapped the new block and answered from it";
  EXPECT_EQ(0x33, large[599]);
}

TEST_F(AgentClient, APendingBlockIsNeverWrittenOrReplaced) {
  DWORD words[2] = {1, 0};
  ASSERT_EQ(1u, ask(words));
  RequestBlock* view = agent_->view;
  DWORD size = agent_->size;
  view->message = 0xBEEF;
  ResetEvent(agent_->request_event());  // a request still pending
  std::vector<BYTE> large(900, 1);
  words[1] = untouched;
  EXPECT_EQ(0u, ask(words, static_cast<DWORD>(large.size()), large.data()));
  EXPECT_EQ(view, agent_->view);
  EXPECT_EQ(size, agent_->size);
  EXPECT_EQ(0xBEEFu, view->message);
  EXPECT_EQ(untouched, words[1]);
  SetEvent(agent_->request_event());
}

// A thread with a window that never takes its messages: an agent that does not answer.
struct SilentThread {
  HANDLE thread = nullptr;
  DWORD id = 0;
  HWND window = nullptr;
  HANDLE go_on = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> ready{0};
};

DWORD WINAPI run_silent(void* parameter) {
  auto* silent = static_cast<SilentThread*>(parameter);
  silent->window = CreateWindowExW(0, u"STATIC", u"silent", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  silent->ready = 1;
  WaitForSingleObject(silent->go_on, INFINITE);
  DestroyWindow(silent->window);
  return 0;
}

void start_silent(SilentThread* silent) {
  silent->thread = CreateThread(nullptr, 0, run_silent, silent, 0, &silent->id);
  for (int i = 0; i < 500 && silent->ready == 0; ++i) Sleep(1);
}

void stop_silent(SilentThread* silent) {
  SetEvent(silent->go_on);
  WaitForSingleObject(silent->thread, safety_limit_ms);
  CloseHandle(silent->thread);
  CloseHandle(silent->go_on);
}

// A record for the silent thread; with a block already mapped, so that nothing is sent to it.
HookThread* silent_agent(const SilentThread& silent, bool with_block) {
  auto* agent = new HookThread(nullptr, nullptr);
  agent->process_id = 94000;
  agent->record.thread_id = silent.id;
  agent->record.window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(silent.window));
  HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  agent->record.request_event = static_cast<DWORD>(reinterpret_cast<uintptr_t>(event));
  if (!with_block) return agent;
  agent->mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
  agent->view = static_cast<RequestBlock*>(MapViewOfFile(agent->mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  agent->size = 4096;
  return agent;
}

TEST_F(AgentClient, AnAgentThatDoesNotAnswerIsWaitedForTwentySecondsWithABeep) {
  SilentThread silent;
  start_silent(&silent);
  ASSERT_NE(nullptr, silent.window);
  HookThread* agent = silent_agent(silent, true);
  ASSERT_NE(nullptr, register_process("\\x\\silent.exe", nullptr, 94000, 0, 0));
  ApplicProcess* entry = find_process_entry(94000, 0);
  entry->agent = agent;
  host::take_sound_log();
  host::clock::use_virtual(true);
  DWORD before = GetTickCount();
  DWORD result = untouched;
  DWORD words[2] = {1, untouched};
  DWORD done = hook_request(&result, entry, silent.window, WM_USER, words, nullptr, 8, 0, 0);
  DWORD waited = GetTickCount() - before;
  host::clock::use_virtual(false);
  EXPECT_EQ(0u, done);
  EXPECT_EQ(100u + 4 * 5000u, waited);
  EXPECT_EQ(untouched, result);
  EXPECT_EQ(untouched, words[1]);
  int beeps = 0;
  for (const host::SoundLogEntry& sound : host::take_sound_log())
    if (sound.source == host::SoundSource::message_beep) ++beeps;
  EXPECT_EQ(1, beeps);
  EXPECT_EQ(0u, hook_request(&result, entry, silent.window, WM_USER, words, nullptr, 8, 0, 0))
      << "the event is still reset: the next request fails at once";
  SetEvent(agent->request_event());
  stop_silent(&silent);
  delete agent;
  EXPECT_EQ(nullptr, entry->agent);
}

std::atomic<int> other_side_took_hook_lock{0};
DWORD WINAPI take_hook_lock_once(void*) {
  hook_lock();
  other_side_took_hook_lock = 1;
  hook_unlock();
  return 0;
}

TEST_F(AgentClient, LettingGoAnswersNoAnswerAndGoneAndFreesTheHookLockWhileItWaits) {
  SilentThread silent;
  start_silent(&silent);
  HookThread* agent = silent_agent(silent, false);
  hook_lock();
  hook_lock();
  other_side_took_hook_lock = 0;
  HANDLE other = CreateThread(nullptr, 0, take_hook_lock_once, nullptr, 0, nullptr);
  host::clock::use_virtual(true);
  DWORD before = GetTickCount();
  EXPECT_EQ(AGENT_NO_ANSWER, let_agent_go(agent));
  EXPECT_EQ(500u + 10000u, GetTickCount() - before);
  host::clock::use_virtual(false);
  EXPECT_EQ(1, other_side_took_hook_lock.load()) << "the other side took the lock during the wait";
  EXPECT_EQ(2u, hook_lock_holds()) << "both holds are taken back";
  hook_unlock();
  hook_unlock();
  WaitForSingleObject(other, safety_limit_ms);
  CloseHandle(other);
  EXPECT_EQ(94000u, agent->process_id) << "an agent that did not answer keeps its record";
  stop_silent(&silent);
  EXPECT_EQ(AGENT_GONE, let_agent_go(agent));
  EXPECT_EQ(0u, agent->process_id);
  delete agent;
}

TEST_F(AgentClient, AForgedAnnouncementIsIgnored) {
  install_agent_client_links();
  HWND forged = make_own_window();
  MSG message{};
  message.message = WM_HOOK_UP;
  message.wParam = reinterpret_cast<WPARAM>(forged);
  message.lParam = static_cast<LPARAM>(GetCurrentProcessId());
  route_detection_message(message);
  EXPECT_EQ(nullptr, find_hook_thread(GetCurrentProcessId()));
  DestroyWindow(forged);
  set_detection_thread_links(nullptr);
}

// Last: closing stays in force for the rest of the suite.
TEST_F(AgentClient, ClosingLetsTheAgentGoAndAnAgentComingUpLaterIsNeverListed) {
  close_hook_threads(0);
  EXPECT_EQ(0u, agent_->process_id) << "the agent acknowledged and its record was cleared";
  HWND late_window = nullptr;
  late_target_ = start_target(&late_window);
  EXPECT_EQ(nullptr, find_hook_thread(late_target_.dwProcessId));
}

}  // namespace
