// The hot-key lists on the simulated phone: the reader builds them in the message monitor's
// shared memory and the keyboard hook, on the reader's hook thread, matches keys against them.
#include "booted_phone.h"

#include "../reader_program.h"

#include <host/input_log.h>

namespace {

// Enter held with Alt: in hot-key mode 0 it is bound (the window in front closed); without the
// reader it reaches the program. (The home key, the reader key, is a hot key of the shell too,
// so its swallowing shows less.)
constexpr UINT VIRTUAL_KEY_ENTER = 0x0D;

class KeyboardRoad : public phone_test::BootedPhone {
 protected:
  KeyboardRoad() : BootedPhone(true) {}
  void SetUp() override {
    BootedPhone::SetUp();
    phone::BootResult speech = phone::start_speech_server([this](const std::string& line) { log_.push_back(line); });
    ASSERT_TRUE(speech.ok()) << speech.problem;
  }
  // Whether the last press of Enter was swallowed; -1 when it was not seen.
  int enter_press_swallowed() {
    int swallowed = -1;
    for (const host::InputLogEntry& entry : host::take_input_log())
      if (entry.virtual_key == VIRTUAL_KEY_ENTER && !entry.key_up) swallowed = entry.swallowed ? 1 : 0;
    return swallowed;
  }
};

TEST_F(KeyboardRoad, ABoundKeyIsSwallowedByTheHookOnlyWhileTheReaderRuns) {
  phone::Player player = make_player();
  host::take_input_log();
  play(player, "hold alt\nkey enter\nrelease alt\n");
  EXPECT_EQ(enter_press_swallowed(), 0);

  ASSERT_EQ(phone::start_reader([this](const std::string& line) { log_.push_back(line); }), "");
  host::take_input_log();
  play(player, "hold alt\nkey enter\nrelease alt\n");
  EXPECT_EQ(enter_press_swallowed(), 1);
  // An unbound key still reaches the shell.
  play(player, "key down\n");
  for (const host::InputLogEntry& entry : host::take_input_log())
    if (entry.virtual_key == VK_DOWN && !entry.key_up) EXPECT_FALSE(entry.swallowed);

  phone::stop_reader();
  host::take_input_log();
  play(player, "hold alt\nkey enter\nrelease alt\n");
  EXPECT_EQ(enter_press_swallowed(), 0);
}

}  // namespace
