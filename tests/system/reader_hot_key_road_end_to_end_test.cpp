// The road of a hot key on the booted phone, with the reader started with "-kstats": the reader
// key and then 1 in the key mode are swallowed by the keyboard hook (the contacts list never sees
// them), each reaches the reader as one RSIT_KEY_ACTION with its command row, the operations
// engine runs the bound operation ("Smart keys mode.", then the focus again), and at the
// reader's stop the key statistics file counts each command once.
#include <gtest/gtest.h>

#include <host/call_trace.h>
#include <host/input_log.h>
#include <reader_contract.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "call_trace_reading.h"
#include "reader_on_the_phone.h"

namespace {

using namespace phone_test;

constexpr char16_t reader_window_class[] = u"Quorvel_wex95_reader";

class ReaderCountingKeys : public ReaderOnThePhone {
 protected:
  std::u16string reader_arguments() const override { return u"-kstats"; }

  std::string statistics_file() const {
    std::ifstream file(root_.path() / "Windows/Language/STATS_syv.INI");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

std::string hop(const char* key, const char* name, const std::string& expected, const std::string& actual) {
  return std::string("key ") + key + ", hop \"" + name + "\": expected " + expected + "; actual " + actual;
}

std::string describe(const std::vector<host::InputLogEntry>& keys) {
  std::string text;
  for (const host::InputLogEntry& entry : keys)
    text += "[key " + std::to_string(entry.virtual_key) + (entry.key_up ? " up" : " down") +
            (entry.swallowed ? " swallowed" : " passed") + "] ";
  return text;
}

TEST_F(ReaderCountingKeys, TheReaderKeyAndOneInTheKeyModeAreSwallowedRunTheirOperationsAndAreCounted) {
  ASSERT_TRUE(holds(after("start \\Program Files\\Contacts\\contacts.exe"), "Anna Berger"));
  const DWORD reader_process = [] {
    DWORD process = 0;
    GetWindowThreadProcessId(FindWindowW(reader_window_class, nullptr), &process);
    return process;
  }();
  struct Step {
    const char* key;
    std::vector<std::string> said;
  };
  const Step steps[] = {{"home", {"Smart keys mode."}}, {"1", {"Anna Berger"}}};
  for (const Step& step : steps) {
    host::take_input_log();
    host::set_call_trace(true);
    std::vector<std::string> said = after(std::string("key ") + step.key);
    TraceEntries trace = host::take_call_trace();
    host::set_call_trace(false);
    const std::string listing = "\ncall trace:\n" + trace_listing(trace);

    // The hook swallows the key's down and up: no window's queue gets them.
    std::vector<host::InputLogEntry> keys = host::take_input_log();
    EXPECT_EQ(keys.size(), 2u) << hop(step.key, "the hook", "the key's down and up", describe(keys));
    for (const host::InputLogEntry& entry : keys)
      EXPECT_TRUE(entry.swallowed && entry.window == nullptr)
          << hop(step.key, "the hook", "swallowed, in no window's queue", describe(keys));

    // It posts the reader one RSIT_KEY_ACTION with the command's row, from the reader's process.
    auto key_action = window_message("PostMessageW", reader_window_class, WM_READER_EVENT, RSIT_KEY_ACTION);
    size_t posted = find_in_trace(trace, 0, key_action);
    ASSERT_NE(posted, not_in_trace) << hop(step.key, "the key action", "RSIT_KEY_ACTION to the reader window", listing);
    EXPECT_EQ(count_in_trace(trace, 0, trace.size(), key_action), 1u)
        << hop(step.key, "the key action", "one RSIT_KEY_ACTION", listing);
    EXPECT_EQ(trace[posted].process_id, reader_process)
        << hop(step.key, "the key action", "posted by the reader's hook thread", host::describe(trace[posted]));
    const std::string& arguments = trace[posted].arguments;
    EXPECT_NE(arguments.substr(arguments.rfind(' ') + 1), "0x0")
        << hop(step.key, "the key action", "the command's row in lParam", arguments);

    // The operations engine runs the bound operation: the reader says its result, once.
    size_t spoken = find_in_trace(trace, posted, call_named("eciAddText"));
    EXPECT_NE(spoken, not_in_trace) << hop(step.key, "the operation", "speech after the key action", listing);
    EXPECT_EQ(said, step.said) << hop(step.key, "the transcript", testing::PrintToString(step.said),
                                      testing::PrintToString(said));
  }
  // "-kstats": the reader's stop adds each command's use to the statistics file under the
  // command's spoken name.
  phone::stop_reader();
  EXPECT_EQ(statistics_file(), "[KEY_STATS]\nreader menu=1\nphone 1=1\n")
      << "the key statistics: expected the reader key's and 1's commands counted once each";
}

}  // namespace
