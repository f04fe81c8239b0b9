// The hot-key lists on the simulated phone: the reader builds them in the message monitor's
// shared memory and the keyboard hook, on the reader's hook thread, matches keys against them.
#include "booted_phone.h"

#include "../reader_program.h"

#include <host/input_log.h>

namespace {

// The digit 1: after the reader key it is bound (say focus); without the reader it reaches the
// program. (The home key, the reader key, is a hot key of the shell too, so its swallowing shows
// less.)
constexpr UINT VIRTUAL_KEY_ONE = 0x31;

class KeyboardRoad : public phone_test::BootedPhone {
 protected:
  KeyboardRoad() : BootedPhone(true) {}
  void SetUp() override {
    BootedPhone::SetUp();
    phone::BootResult speech = phone::start_speech_server([this](const std::string& line) { log_.push_back(line); });
    ASSERT_TRUE(speech.ok()) << speech.problem;
  }
  // Whether the last press of the digit was swallowed; -1 when it was not seen.
  int digit_press_swallowed() {
    int swallowed = -1;
    for (const host::InputLogEntry& entry : host::take_input_log())
      if (entry.virtual_key == VIRTUAL_KEY_ONE && !entry.key_up) swallowed = entry.swallowed ? 1 : 0;
    return swallowed;
  }
};

TEST_F(KeyboardRoad, ABoundKeyIsSwallowedByTheHookOnlyWhileTheReaderRuns) {
  phone::Player player = make_player();
  host::take_input_log();
  play(player, "key home\nwait 500\nkey 1\nwait 500\n");
  EXPECT_EQ(digit_press_swallowed(), 0);

  ASSERT_EQ(phone::start_reader([this](const std::string& line) { log_.push_back(line); }), "");
  host::take_input_log();
  play(player, "key home\nwait 500\nkey 1\nwait 500\n");
  EXPECT_EQ(digit_press_swallowed(), 1);
  // An unbound key still reaches the shell.
  play(player, "key down\n");
  for (const host::InputLogEntry& entry : host::take_input_log())
    if (entry.virtual_key == VK_DOWN && !entry.key_up) EXPECT_FALSE(entry.swallowed);

  phone::stop_reader();
  host::take_input_log();
  play(player, "key home\nwait 500\nkey 1\nwait 500\n");
  EXPECT_EQ(digit_press_swallowed(), 0);
}

}  // namespace
