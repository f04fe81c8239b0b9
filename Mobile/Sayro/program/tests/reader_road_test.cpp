// The reader on the simulated phone: it starts after the boot, its threads (among them the
// hook thread that owns the keyboard hook) run in its process, an ordinary key still reaches
// the contacts list, and its own "-q" ends it with every one of its threads.
#include "booted_phone.h"

#include "../reader_program.h"

#include <host/input_log.h>

#include <tlhelp32.h>

namespace {

int threads_of(DWORD process_id) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == process_id) ++count;
  CloseToolhelp32Snapshot(snapshot);
  return count;
}

class ReaderRoad : public phone_test::BootedPhone {
 protected:
  ReaderRoad() : BootedPhone(true) {}
  void SetUp() override {
    BootedPhone::SetUp();
    phone::BootResult speech = phone::start_speech_server([this](const std::string& line) { log_.push_back(line); });
    ASSERT_TRUE(speech.ok()) << speech.problem;
  }
};

TEST_F(ReaderRoad, TheReaderStartsWithItsHookThreadLetsOrdinaryKeysThroughAndEndsWithQ) {
  ASSERT_EQ(phone::start_reader([this](const std::string& line) { log_.push_back(line); }), "");
  HWND reader = FindWindowW(u"Quorvel_wex95_reader", nullptr);
  ASSERT_NE(reader, nullptr);
  DWORD reader_process = 0;
  GetWindowThreadProcessId(reader, &reader_process);
  // The main thread, the detection thread and the hook thread at least.
  EXPECT_GE(threads_of(reader_process), 3);

  phone::Player player = make_player();
  play(player, "start \\Program Files\\Contacts\\contacts.exe\nkey down\n");
  bool reached = false;
  for (const host::InputLogEntry& entry : host::take_input_log())
    if (entry.virtual_key == VK_DOWN && !entry.key_up) {
      EXPECT_FALSE(entry.swallowed);
      reached = entry.window != nullptr;
    }
  EXPECT_TRUE(reached);

  phone::stop_reader();
  EXPECT_EQ(FindWindowW(u"Quorvel_wex95_reader", nullptr), nullptr);
  EXPECT_EQ(threads_of(reader_process), 0);
}

}  // namespace
