// Arbitration between clients: who may speak, who becomes active, and what a change of the
// active client does to the others.
#include "zym32_fixture.h"

#include "kernel/internal/clock.h"

#include <host/debug_sink.h>


namespace {

// The task-switch window's class on the phone.
#define ZYM_TASK_SWITCH_CLASS_NAME u"#32771"

enum class Owner { own, peer };

class Arbitration : public Zym32Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    Zym32Test::SetUp();
    peer_log_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(PeerLog), PEER_LOG);
    peer_log = static_cast<PeerLog*>(MapViewOfFile(peer_log_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    memset(peer_log, 0, sizeof(PeerLog));
    peer_ready = CreateEventW(nullptr, TRUE, FALSE, PEER_READY_EVENT);
    // The task-switch window exists before the client attaches, hidden.
    WNDCLASSW task_class{};
    task_class.lpfnWndProc = DefWindowProcW;
    task_class.lpszClassName = ZYM_TASK_SWITCH_CLASS_NAME;
    RegisterClassW(&task_class);
    task_switch = CreateWindowExW(0, ZYM_TASK_SWITCH_CLASS_NAME, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    stop_peer();
    DestroyWindow(task_switch);
    CloseHandle(peer_ready);
    UnmapViewOfFile(peer_log);
    CloseHandle(peer_log_mapping);
    Zym32Test::TearDown();
    host::clock::use_virtual(false);
  }

  void start_client(DWORD kind, bool hold) {
    ASSERT_EQ(ZYM_OK, attach(kind));
    ASSERT_EQ(ZYM_OK, zym.open_synth(1, &synth));
    if (hold) zym.control(ZYM_CONTROL_HOLD, 0);
  }
  void start_peer(DWORD kind, bool answers, bool speaks) {
    std::u16string line = std::u16string(1, static_cast<char16_t>(u'0' + kind)) + (answers ? u" 1" : u" 0") +
                          (speaks ? u" 1" : u" 0");
    ResetEvent(peer_ready);
    ASSERT_TRUE(CreateProcessW(u"\\Windows\\zym_peer.exe", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, &peer));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(peer_ready, bounded_wait_ms));
    ASSERT_EQ(ZYM_OK, static_cast<DWORD>(peer_log->attach_result));
  }
  void stop_peer() {
    if (peer.hProcess == nullptr) return;
    PostMessageW(FindWindowW(PEER_CLASS, nullptr), WM_CLOSE, 0, 0);
    WaitForSingleObject(peer.hProcess, bounded_wait_ms);
    CloseHandle(peer.hProcess);
    CloseHandle(peer.hThread);
    peer = PROCESS_INFORMATION{};
  }
  DWORD peer_offset() const {
    return zym_offset_of(view.block, zym_first_client_of_process(view.block, peer.dwProcessId));
  }

  DWORD synth = 0;
  PROCESS_INFORMATION peer{};
  HANDLE peer_ready = nullptr;
  HANDLE peer_log_mapping = nullptr;
  PeerLog* peer_log = nullptr;
  HWND task_switch = nullptr;
};

struct Row {
  const char* what;
  DWORD kind;
  bool hold;
  Owner foreground;
  DWORD peer_kind;
  bool peer_answers;
  bool peer_speaks;
  bool task_switch_visible;
  DWORD result;
  Owner active;  // when the call passed or made another client active
  bool changes_active;
};

const Row rows[] = {
    {"reader in front", 1, false, Owner::own, 3, true, false, false, ZYM_OK, Owner::own, true},
    {"reader behind a foreground client", 1, false, Owner::peer, 2, true, false, false, ZYM_ERR_NOT_NOW, Owner::peer, true},
    {"reader with hold behind a foreground client", 1, true, Owner::peer, 2, true, false, false, ZYM_OK, Owner::own, true},
    {"reader while the task switcher shows", 1, false, Owner::peer, 2, true, false, true, ZYM_OK, Owner::own, true},
    {"reader behind a client that does not answer", 1, false, Owner::peer, 3, false, false, false, ZYM_OK, Owner::own, true},
    {"reader behind a client that answers and speaks", 1, false, Owner::peer, 3, true, true, false, ZYM_ERR_NOT_NOW, Owner::peer, true},
    {"reader behind a client that answers silently", 1, false, Owner::peer, 3, true, false, false, ZYM_OK, Owner::own, true},
    {"ordinary client in front", 3, false, Owner::own, 3, true, false, false, ZYM_OK, Owner::own, true},
    {"ordinary client in front of the task switcher", 3, false, Owner::own, 3, true, false, true, ZYM_ERR_NOT_NOW, Owner::own, false},
    {"ordinary client behind", 3, false, Owner::peer, 3, true, false, false, ZYM_ERR_NOT_NOW, Owner::own, false},
    {"foreground kind behind", 2, false, Owner::peer, 3, true, false, false, ZYM_ERR_NOT_NOW, Owner::own, false},
    {"unrestricted client behind", 4, false, Owner::peer, 3, true, false, false, ZYM_OK, Owner::own, false},
};

class ArbitrationTable : public Arbitration, public testing::WithParamInterface<Row> {};

TEST_P(ArbitrationTable, DecidesWhetherTheClientMaySpeakAndWhoIsActive) {
  const Row& row = GetParam();
  start_client(row.kind, row.hold);
  start_peer(row.peer_kind, row.peer_answers, row.peer_speaks);
  if (row.foreground == Owner::own) SetForegroundWindow(window);
  ShowWindow(task_switch, row.task_switch_visible ? SW_SHOW : SW_HIDE);
  view.block->active_client = ZYM_NO_OFFSET;

  EXPECT_EQ(row.result, zym.speak(synth, 0, 0));
  DWORD expected_active = !row.changes_active ? ZYM_NO_OFFSET
                          : row.active == Owner::own ? own_offset() : peer_offset();
  EXPECT_EQ(expected_active, view.block->active_client);
}

INSTANTIATE_TEST_SUITE_P(Rows, ArbitrationTable, testing::ValuesIn(rows));

TEST_F(Arbitration, AChangeOfActiveClientMakesTheOldOneStaleTellsItAndMutesEveryUnitFromTheTop) {
  start_client(ZYM_KIND_PRIMARY, false);
  start_peer(ZYM_KIND_FOREGROUND, true, false);
  SetForegroundWindow(window);
  ASSERT_EQ(DWORD{ZYM_OK}, zym.speak(synth, 0, 0));
  ASSERT_EQ(own_offset(), view.block->active_client);
  MSG message;
  while (PeekMessageW(&message, window, client_message, client_message, PM_REMOVE)) {
  }

  SetForegroundWindow(FindWindowW(PEER_CLASS, nullptr));
  clear_requests();
  host::debug_sink::clear();
  EXPECT_EQ(DWORD{ZYM_ERR_NOT_NOW}, zym.speak(synth, 0, 0));
  EXPECT_EQ(peer_offset(), view.block->active_client);
  std::u16string switched = host::debug_sink::take();
  EXPECT_EQ(0u, switched.find(u"ZYM32: switch from client ")) << std::string(switched.begin(), switched.end());
  ZYM_CLIENT* own = record_of_thread(GetCurrentThreadId());
  for (DWORD stale : own->stale) EXPECT_EQ(1u, stale);
  ASSERT_TRUE(PeekMessageW(&message, window, client_message, client_message, PM_REMOVE));
  EXPECT_EQ(WPARAM{ZYM_NOTIFY_NOT_ACTIVE}, message.wParam);
  std::vector<FakeRequest> sent = requests();
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ(DWORD{ZYM_REQ_MUTE}, sent[0].code);
  EXPECT_EQ(2u, sent[0].unit);
  EXPECT_EQ(1u, sent[1].unit);
  EXPECT_EQ(own_offset(), sent[1].client);
}

TEST_F(Arbitration, TheReaderAsksAForegroundClientAndWaitsAtMostASecond) {
  start_client(ZYM_KIND_PRIMARY, false);
  start_peer(3, false, false);
  DWORD start = GetTickCount();
  EXPECT_EQ(DWORD{ZYM_OK}, zym.speak(synth, 0, 0));
  DWORD waited = GetTickCount() - start;
  EXPECT_GE(waited, 1000u);
  EXPECT_LT(waited, 1000u + 50);
  EXPECT_EQ(1, peer_log->count);
  EXPECT_EQ(DWORD{ZYM_NOTIFY_ARE_YOU_THERE}, peer_log->codes[0]);
}

struct SemaphoreHolder {
  HANDLE held;
  HANDLE release;
};

DWORD WINAPI hold_common_semaphore(LPVOID parameter) {
  auto* holder = static_cast<SemaphoreHolder*>(parameter);
  HANDLE semaphore = zym_open_semaphore();
  WaitForSingleObject(semaphore, INFINITE);
  SetEvent(holder->held);
  WaitForSingleObject(holder->release, bounded_wait_ms);
  ReleaseSemaphore(semaphore, 1, nullptr);
  CloseHandle(semaphore);
  return 0;
}

TEST_F(Arbitration, AClientThatKeepsTheCommonSemaphoreMakesOthersGiveUpWith10NotHang) {
  start_client(3, false);
  SetForegroundWindow(window);
  SemaphoreHolder holder{CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, hold_common_semaphore, &holder, 0, nullptr);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(holder.held, bounded_wait_ms));
  host::debug_sink::clear();
  DWORD start = GetTickCount();
  EXPECT_EQ(DWORD{ZYM_ERR_NOT_RUNNING}, zym.speak(synth, 0, 0));
  EXPECT_EQ(ZYM_SEMAPHORE_WAIT_MS, GetTickCount() - start);
  EXPECT_EQ(u"ZYM: common semaphore not free after 5000 ms\n", host::debug_sink::take());
  SetEvent(holder.release);
  WaitForSingleObject(thread, bounded_wait_ms);
  EXPECT_EQ(DWORD{ZYM_OK}, zym.speak(synth, 0, 0));
  CloseHandle(thread);
  CloseHandle(holder.held);
  CloseHandle(holder.release);
}

}  // namespace
