// Key modes: which modes are taken, what the parameter-adjust commands set and say, and the
// key and command timeouts on the virtual clock.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "link_records.h"
#include "kernel/internal/clock.h"
#include "action_executor.h"
#include "focus_announcement.h"
#include "operations_engine.h"
#include "key_modes.h"
#include "keyboard_modes.h"
#include "reader_windows.h"
#include "options_fixture.h"
#include "reader_dispatch.h"
#include "reader_links.h"
#include "spoken_history.h"

namespace {

std::vector<DWORD> operations_run;

void record_operation(DWORD id, DWORD, DWORD, int, int) { operations_run.push_back(id); }

LRESULT CALLBACK timer_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER && wparam == READER_TIMER_KEY_TIMEOUT) key_timeout_expired();
  if (message == WM_TIMER && wparam == READER_TIMER_COMMAND_TIMEOUT) command_timeout_expired();
  return DefWindowProcW(window, message, wparam, lparam);
}

std::string joined(const std::vector<std::u16string>& pieces) {
  std::string out;
  for (const std::u16string& piece : pieces)
    for (char16_t c : piece) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

class KeyModes : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    reader_settings->current_synth_system = &system;
    for (int i = 0; i < 9; ++i) system.record.speed9[i] = 1 + 2 * i;  // 1, 3, ... 17
    for (int i = 0; i < 10; ++i) system.record.volume10[i] = 5 + i;
    open_synth_with({{{10, 5, 0, 0, ROLE_VOLUME}, {}}, {{20, 0, 0, 0, ROLE_SPEED}, {}}},
                    {6, 12});
    reset_key_modes();
    clear_reader_mode_bits(0xFFFFFFFF);
    saved_commands = reader_command_links;
    READER_COMMAND_LINKS commands = reader_command_links;
    commands.run_operation_and_speak = record_operation;
    set_reader_command_links(&commands);
    operations_run.clear();
    spoken_history.recording = true;
    // The options ask the key modes whether the option's name is left out.
    static OPTION_LINKS links;
    links = recording_option_links;
    links.announce_value_only = param_announce_value_only;
    set_option_links(&links);
  }
  void TearDown() override {
    if (reader_windows.reader_window != nullptr) {
      DestroyWindow(reader_windows.reader_window);
      reader_windows.reader_window = nullptr;
      host::clock::use_virtual(false);
    }
    set_reader_command_links(&saved_commands);
    reset_key_modes();
    clear_reader_mode_bits(0xFFFFFFFF);
    reader_settings->current_synth_system = nullptr;
    OptionsTest::TearDown();
  }
  // What was rendered since the last call.
  static std::string said() {
    std::string text = joined(appended);
    appended.clear();
    size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
  }
  void open_timer_window() {
    host::clock::use_virtual(true);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = timer_window_proc;
    window_class.lpszClassName = u"KeyModeTimers";
    RegisterClassW(&window_class);
    reader_windows.reader_window =
        CreateWindowW(u"KeyModeTimers", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, reader_windows.reader_window);
  }
  // Lets the virtual clock run and delivers the timers that came due; bounded.
  static void run_for(DWORD ms) {
    host::clock::advance(ms);
    MSG message;
    for (int i = 0; i < 100 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i)
      DispatchMessageW(&message);
  }

  SynthSystemSettings system{nullptr, nullptr};
  READER_COMMAND_LINKS saved_commands{};
};

TEST_F(KeyModes, RowsBeyondTheTableAndRefusedRowsChangeNothing) {
  EXPECT_EQ(0, select_param_mode(10, nullptr));  // magnification is never selectable
  EXPECT_EQ(1, select_param_mode(11, nullptr));
  EXPECT_EQ(0u, key_mode_state.index);
  EXPECT_EQ(0u, reader_mode_bits());

  speech_link.param_index[PARAM_VOLUME] = -1;
  EXPECT_EQ(0, select_param_mode(4, nullptr));
  speech_link.current_unit = -1;
  EXPECT_EQ(0, select_param_mode(7, nullptr));
  EXPECT_EQ(0u, key_mode_state.setting);
  EXPECT_EQ(0u, reader_mode_bits());
}

TEST_F(KeyModes, SelectingSetsTheModeBitAndLeavingSaysTheValue) {
  set_option(OPTION_PUNCTUATION, 2, 0, 0);
  ASSERT_EQ(1, select_param_mode(7, nullptr));
  EXPECT_EQ(KEY_MODE_PARAMETER_BIT, reader_mode_bits() & KEY_MODE_BITS);
  EXPECT_EQ(OPTION_PUNCTUATION, key_mode_state.setting);
  EXPECT_EQ(2, key_mode_state.start_value);

  UString u;
  ASSERT_EQ(1, select_param_mode(9, &u));  // another parameter row: the first is said
  EXPECT_EQ(announced(OPTION_PUNCTUATION), spoken(u));
  EXPECT_EQ(OPTION_CAPS, key_mode_state.setting);

  ASSERT_EQ(1, select_param_mode(1, nullptr));
  EXPECT_EQ(KEY_MODE_TIMEOUT_BIT, reader_mode_bits() & KEY_MODE_BITS);
  EXPECT_FALSE(spoken_history.recording);
  ASSERT_EQ(1, select_param_mode(0, nullptr));
  EXPECT_EQ(0u, reader_mode_bits() & KEY_MODE_BITS);
  EXPECT_TRUE(spoken_history.recording);
}

TEST_F(KeyModes, DigitsSetTheirValueOrGiveTheRefusalSound) {
  ASSERT_EQ(1, select_param_mode(9, nullptr));  // capitals: indices 0 to 2 hold its values
  EXPECT_EQ(1, param_mode_command(CMD_SMART_PARAM_0 + 5, 0));
  EXPECT_EQ("rp_bits165", said());
  EXPECT_EQ(9u, key_mode_state.index);

  ASSERT_EQ(1, select_param_mode(7, nullptr));
  EXPECT_EQ(0, param_mode_command(CMD_SMART_PARAM_0 + 3, 0));
  EXPECT_EQ(3, value_of(OPTION_PUNCTUATION));
  EXPECT_EQ(0u, key_mode_state.index);  // the digit leaves the mode, saying the new value
  EXPECT_EQ(announced(OPTION_PUNCTUATION), said());
}

// The verbosity dial says the scheme in force as it opens; its digits 0 to 3 choose the four
// system schemes (option values 1 to 4), and Up and Down step through all four.
TEST_F(KeyModes, TheVerbosityDialSaysTheSchemeAsItOpensAndReachesAllFourSchemes) {
  set_option(OPTION_VERBOSITY, 4, 0, 0);
  UString opening;
  ASSERT_EQ(1, select_param_mode(6, &opening));
  EXPECT_EQ(announced(OPTION_VERBOSITY), spoken(opening)) << "the scheme in force, with the name";
  EXPECT_NE(std::string::npos, spoken(opening).find("IDC_VERBOSITY_SCHEME3")) << spoken(opening);
  said();
  struct Digit {
    DWORD digit;
    LONG scheme;  // the option's value: the scheme's number
  } const digits[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
  for (const Digit& d : digits) {
    SCOPED_TRACE(d.digit);
    ASSERT_EQ(1, select_param_mode(6, nullptr));
    said();
    EXPECT_EQ(0, param_mode_command(CMD_SMART_PARAM_0 + d.digit, 0));
    EXPECT_EQ(d.scheme, value_of(OPTION_VERBOSITY));
    EXPECT_EQ(0u, key_mode_state.index);
    EXPECT_EQ(announced(OPTION_VERBOSITY), said()) << "left, saying the scheme chosen";
  }
  EXPECT_EQ(1, [] {
    select_param_mode(6, nullptr);
    return param_mode_command(CMD_SMART_PARAM_0 + 4, 0);
  }()) << "no fifth scheme: the refusal sound";
  EXPECT_EQ("rp_bits165", said());
  // Down from the last scheme to the first, one scheme at a time.
  for (LONG expected : {3, 2, 1}) {
    EXPECT_EQ(1, param_mode_command(CMD_SMART_PARAM_DOWN, 0));
    EXPECT_EQ(expected, value_of(OPTION_VERBOSITY));
  }
  EXPECT_EQ(0, param_mode_command(CMD_SMART_PARAM_DOWN, 0));
  EXPECT_EQ(1, value_of(OPTION_VERBOSITY)) << "text only is the first";
  select_param_mode(0, nullptr);
}

TEST_F(KeyModes, TheVolumeZeroKeySwitchesSpeechAndLeavesWithoutTheVolume) {
  ASSERT_EQ(1, select_param_mode(4, nullptr));
  ASSERT_TRUE(speech_link.speech_on);
  EXPECT_EQ(0, param_mode_command(CMD_SMART_PARAM_0, 0));
  EXPECT_FALSE(speech_link.speech_on);
  EXPECT_EQ(0u, key_mode_state.index);
  std::string text = said();
  EXPECT_NE(std::string::npos, text.find("speech_off")) << text;
  EXPECT_EQ(std::string::npos, text.find("OP_PARAM_VOLUME")) << text;
}

TEST_F(KeyModes, SteppingFollowsTheAllowedValues) {
  struct Case {
    DWORD command;
    LONG from;
    LONG expected;
    int result;
  } cases[] = {
      {CMD_SMART_PARAM_UP, 12, 15, 1},    // between 11 and 13, said as 13's step: the one after it
      {CMD_SMART_PARAM_UP, 16, 16, 0},    // between 15 and 17, said as the last: nothing set
      {CMD_SMART_PARAM_DOWN, 12, 11, 1},  // the smaller
      {CMD_SMART_PARAM_UP, 11, 13, 1},    // an exact match steps on
      {CMD_SMART_PARAM_UP, 17, 17, 0},    // the last value: nothing set
      {CMD_SMART_PARAM_DOWN, 1, 1, 0},    // the first value: nothing set
      {CMD_SMART_PARAM_UP, 19, 19, 0},    // above every value: nothing at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    set_option(OPTION_SPEED, c.from, 0, 0);
    ASSERT_EQ(1, select_param_mode(5, nullptr));
    said();
    EXPECT_EQ(c.result, param_mode_command(c.command, 0));
    EXPECT_EQ(c.expected, value_of(OPTION_SPEED));
    EXPECT_EQ(5u, key_mode_state.index);
    std::string text = said();
    if (c.from == 19) {
      EXPECT_EQ("", text);
    } else {
      // The value alone is said, without the name.
      EXPECT_EQ("OP_PARAM_SPEED " + text, announced(OPTION_SPEED));
    }
    select_param_mode(0, nullptr);
  }
}

TEST_F(KeyModes, BackRestoresTheStartValueAfterSeveralChanges) {
  set_option(OPTION_SPEED, 5, 0, 0);
  ASSERT_EQ(1, select_param_mode(5, nullptr));
  param_mode_command(CMD_SMART_PARAM_UP, 0);
  param_mode_command(CMD_SMART_PARAM_UP, 0);
  EXPECT_EQ(9, value_of(OPTION_SPEED));
  EXPECT_EQ(1, param_mode_command(CMD_SMART_PARAM_BACK, 0));
  EXPECT_EQ(5, value_of(OPTION_SPEED));
  EXPECT_EQ(0u, key_mode_state.index);
}

TEST_F(KeyModes, CommandsOutsideTheParameterModeOnlyLeaveOnBack) {
  ASSERT_EQ(1, select_param_mode(2, nullptr));
  EXPECT_EQ(0, param_mode_command(CMD_SMART_PARAM_UP, 0));
  EXPECT_EQ(2u, key_mode_state.index);
  EXPECT_EQ(0, param_mode_command(CMD_SMART_BACK, 0));
  EXPECT_EQ(0u, key_mode_state.index);
  EXPECT_EQ(0u, reader_mode_bits() & KEY_MODE_BITS);
}

TEST_F(KeyModes, EnterFromAnOperationSaysTheValueAndSelectsTheKeyTimeoutMode) {
  ASSERT_EQ(1, select_param_mode(9, nullptr));
  EXPECT_EQ(1, param_mode_command(930, 1));
  EXPECT_EQ(1u, key_mode_state.index);
  EXPECT_EQ(announced(OPTION_CAPS), said());  // once, not again when leaving
}

TEST_F(KeyModes, TheKeyTimeoutEndsTheModeAfterItsTime) {
  open_timer_window();
  reader_settings->global.sayro_key_timeout = 3;  // 2000 ms
  ASSERT_EQ(1, select_param_mode(1, nullptr));
  run_for(1999);
  EXPECT_EQ(1u, key_mode_state.index);
  EXPECT_TRUE(operations_run.empty());
  run_for(1);
  EXPECT_EQ((std::vector<DWORD>{OPERATION_KEY_TIMEOUT}), operations_run);
  EXPECT_EQ(0u, key_mode_state.index);
  EXPECT_EQ(0u, reader_mode_bits() & KEY_MODE_BITS);
}

TEST_F(KeyModes, ACommandInTheKeyTimeoutModeRunsTheCommandTimeout) {
  open_timer_window();
  reader_settings->global.sayro_key_timeout = 3;      // 2000 ms
  reader_settings->global.sayro_command_timeout = 2;  // 1000 ms, "one second"
  ASSERT_EQ(1, select_param_mode(1, nullptr));
  run_for(1500);
  restart_command_timer(500, nullptr);
  EXPECT_EQ(1, command_timer_running());
  run_for(999);
  EXPECT_TRUE(operations_run.empty());
  EXPECT_EQ(1u, key_mode_state.index);
  run_for(1);
  EXPECT_EQ((std::vector<DWORD>{OPERATION_KEY_TIMEOUT}), operations_run);
  EXPECT_EQ(0u, key_mode_state.index);
  EXPECT_EQ(0, command_timer_running());
}

// As installed (both settings 4): the mode closes five seconds after it opened when no key
// follows, and two seconds after the last command run in it, each command starting the time
// anew.
TEST_F(KeyModes, TheInstalledTimeoutsLastTheTimesTheMenuNames) {
  open_timer_window();
  reader_settings->global.sayro_key_timeout = 4;      // "five seconds"
  reader_settings->global.sayro_command_timeout = 4;  // "two seconds"
  ASSERT_EQ(1, select_param_mode(1, nullptr));
  run_for(4999);
  EXPECT_EQ(1u, key_mode_state.index);
  run_for(1);
  EXPECT_EQ(0u, key_mode_state.index) << "the key timeout";
  operations_run.clear();
  ASSERT_EQ(1, select_param_mode(1, nullptr));
  run_for(1000);
  restart_command_timer(500, nullptr);
  run_for(1500);
  restart_command_timer(500, nullptr);  // a second command: two seconds from here
  run_for(1999);
  EXPECT_EQ(1u, key_mode_state.index) << "open 1999 ms after the last command";
  EXPECT_TRUE(operations_run.empty());
  run_for(1);
  EXPECT_EQ(0u, key_mode_state.index) << "closed 2000 ms after the last command";
  EXPECT_EQ((std::vector<DWORD>{OPERATION_KEY_TIMEOUT}), operations_run);
}

TEST_F(KeyModes, TimeoutsOfZeroRunNoTimer) {
  open_timer_window();
  reader_settings->global.sayro_key_timeout = 0;
  reader_settings->global.sayro_command_timeout = 0;
  ASSERT_EQ(1, select_param_mode(1, nullptr));
  restart_command_timer(500, nullptr);
  EXPECT_EQ(0, command_timer_running());
  run_for(20000);
  EXPECT_TRUE(operations_run.empty());
  EXPECT_EQ(1u, key_mode_state.index);
}

TEST_F(KeyModes, TheBackCommandsSelectKeyModeZero) {
  for (DWORD command : {CMD_SMART_EXT_BACK, CMD_SMART_KEY_MODE3_BACK, CMD_SMART_PARAM_BACK}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(1, select_param_mode(3, nullptr));
    restart_command_timer(command, nullptr);
    EXPECT_EQ(0u, key_mode_state.index);
  }
}

TEST_F(KeyModes, ConnectingInstallsTheKeyModesInTheirCallers) {
  reset_key_modes();
  set_filled_links(reader_settings_links, set_reader_settings_links, {fill_key_mode_links});
  set_filled_links(operations_engine_links(), set_operations_engine_links, {fill_key_mode_links});
  set_filled_links(action_executor_links(), set_action_executor_links, {fill_key_mode_links});
  set_filled_links(option_links(), set_option_links, {fill_key_mode_links});
  set_filled_links(focus_change_links(), set_focus_change_links, {fill_key_mode_links});
  ASSERT_EQ(1, action_executor_links().select_param_mode(7, nullptr));
  EXPECT_EQ(7u, focus_change_links().parameter_key_mode());
  EXPECT_EQ(0, operations_engine_links().command_timer_running());
  reader_settings_links.param_mode_command(CMD_SMART_BACK, 0);
  EXPECT_EQ(0u, focus_change_links().parameter_key_mode());
  set_action_executor_links(nullptr);
  set_operations_engine_links(nullptr);
  set_focus_change_links(nullptr);
  set_reader_settings_links(nullptr);
  set_option_links(&recording_option_links);
}

}  // namespace
