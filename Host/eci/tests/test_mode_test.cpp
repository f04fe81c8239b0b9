// The engine's test mode: calls recorded in order, chosen calls failing, timed silence; and
// the engine build that lacks an export cannot be bound.
#include "engine_binding.h"

#include "kernel/internal/clock.h"

#include <host/call_trace.h>
#include <host/speech_engine_settings.h>
#include <host/speech_engine_test_mode.h>

#include <filesystem>

namespace eci_test {
namespace {

namespace test_mode = host::speech_engine;

class TestMode : public EngineTest {};

TEST_F(TestMode, RecordsEveryCallWithItsArgumentsInOrder) {
  test_mode::record_calls(true);
  EciHandle instance = make_instance();
  std::vector<std::string> calls = test_mode::take_calls();
  ASSERT_EQ(calls.size(), 2u);
  std::string me = calls[1].substr(std::string("eciRegisterCallback(").size(),
                                   calls[1].find(',') - std::string("eciRegisterCallback(").size());
  EXPECT_EQ(calls[0], "eciNew()");
  EXPECT_EQ(calls[1], "eciRegisterCallback(" + me + ", callback, context)");

  engine_.eciSetParam(instance, eci_param_sample_rate, 1);
  EciDictHandle dictionary = engine_.eciNewDict(instance);
  engine_.eciUpdateDict(instance, dictionary, 0, "key", nullptr);
  engine_.eciAddText(instance, "Hi");
  engine_.eciInsertIndex(instance, 7);
  engine_.eciStop(instance);
  int codes[2];
  engine_.eciGetAvailableLanguages(codes, 2);
  engine_.eciGetAvailableLanguages(nullptr, 0);
  test_mode::record_calls(false);
  engine_.eciSpeaking(instance);

  EXPECT_EQ(test_mode::take_calls(), (std::vector<std::string>{
                                         "eciSetParam(" + me + ", 5, 1)",
                                         "eciNewDict(" + me + ")",
                                         "eciUpdateDict(" + me + ", dict#1, 0, \"key\", null)",
                                         "eciAddText(" + me + ", \"Hi\")",
                                         "eciInsertIndex(" + me + ", 7)",
                                         "eciStop(" + me + ")",
                                         "eciGetAvailableLanguages(array, 2)",
                                         "eciGetAvailableLanguages(null, 0)",
                                     }));
  EXPECT_TRUE(test_mode::take_calls().empty()) << "taking empties the record";
}

// The call trace holds the two calls that mark speaking (the text handed over, its synthesis
// started), whether or not the test mode records calls; the other calls stay out of it.
TEST_F(TestMode, TheCallTraceHoldsTheTextAndTheSynthesisStart) {
  EciHandle instance = make_instance();
  host::set_call_trace(true);
  engine_.eciSpeaking(instance);
  engine_.eciAddText(instance, "Hi");
  engine_.eciInsertIndex(instance, 7);
  engine_.eciSynthesize(instance);
  std::vector<host::CallTraceEntry> trace = host::take_call_trace();
  host::set_call_trace(false);
  std::vector<std::string> calls;
  for (const host::CallTraceEntry& entry : trace) calls.push_back(entry.call + " " + entry.arguments);
  ASSERT_EQ(calls.size(), 2u) << testing::PrintToString(calls);
  EXPECT_EQ(calls[0].substr(0, calls[0].find(' ')), "eciAddText");
  EXPECT_NE(calls[0].find("\"Hi\""), std::string::npos) << calls[0];
  EXPECT_EQ(calls[1].substr(0, calls[1].find(' ')), "eciSynthesize");
  engine_.eciStop(instance);
}

TEST_F(TestMode, ChosenCallsFailAsTheirCallerSeesIt) {
  EciHandle instance = make_instance();

  test_mode::fail_call("eciNew");
  EXPECT_EQ(engine_.eciNew(), nullptr);

  test_mode::fail_call("eciAddText");
  EXPECT_EQ(engine_.eciAddText(instance, "first"), 0);
  EXPECT_EQ(engine_.eciProgStatus(instance), eci_status_forced);
  char message[eci_error_message_size];
  engine_.eciErrorMessage(instance, message);
  EXPECT_STREQ(message, "eciAddText: failure forced by the test mode");
  EXPECT_NE(engine_.eciAddText(instance, "second"), 0) << "only once";

  test_mode::fail_call("eciSetParam", 2);
  EXPECT_GE(engine_.eciSetParam(instance, eci_param_text_mode, 0), 0);
  EXPECT_LT(engine_.eciSetParam(instance, eci_param_text_mode, 0), 0) << "the second call";
  EXPECT_GE(engine_.eciSetParam(instance, eci_param_text_mode, 0), 0);

  test_mode::fail_call("eciGetAvailableLanguages", 0);
  int codes[16];
  EXPECT_EQ(engine_.eciGetAvailableLanguages(codes, 16), 0) << "no languages";
  EXPECT_EQ(engine_.eciGetAvailableLanguages(codes, 16), 0) << "every call";

  test_mode::fail_call("eciSynthesize");
  EXPECT_EQ(engine_.eciSynthesize(instance), 0);
  EXPECT_NE(engine_.eciSynthesize(instance), 0) << "the queue is still there to synthesise";
  play_to_end(instance);
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].text, "second");
}

TEST_F(TestMode, TimedSilenceGivesEachCharacterItsDuration) {
  test_mode::set_timed_silence(20);
  EciHandle instance = make_instance();
  engine_.eciAddText(instance, "abcde");  // 100 ms
  engine_.eciInsertIndex(instance, 1);
  engine_.eciAddText(instance, "fghijklmno");  // 200 ms
  engine_.eciInsertIndex(instance, 2);
  ASSERT_NE(engine_.eciSynthesize(instance), 0);

  host::clock::advance(99);
  EXPECT_NE(engine_.eciSpeaking(instance), 0);
  EXPECT_EQ(recorder_.marks(), std::vector<long>{});
  host::clock::advance(1);
  EXPECT_NE(engine_.eciSpeaking(instance), 0);
  EXPECT_EQ(recorder_.marks(), std::vector<long>{1});
  host::clock::advance(199);
  EXPECT_NE(engine_.eciSpeaking(instance), 0);
  EXPECT_EQ(recorder_.marks(), std::vector<long>{1});
  host::clock::advance(1);
  EXPECT_EQ(engine_.eciSpeaking(instance), 0);
  EXPECT_EQ(recorder_.marks(), (std::vector<long>{1, 2}));

  PlayedAudio played = take_played();
  EXPECT_EQ(played.samples.size(), 1102u + 2205u);
  EXPECT_EQ(played.rms(), 0.0);
  EXPECT_EQ(host::take_transcript().size(), 2u);
}

// Outside the engine fixtures: a library of the same file name must not be loaded already.
TEST(IncompleteEngine, LacksOneExportAndCannotBeBound) {
  host::testing::TemporaryDeviceRoot root("incomplete_engine");
  std::filesystem::create_directories(root.path() / "Fluvane");
  std::filesystem::copy_file(host::testing::built_binaries() / "eci_incomplete.dll",
                             root.path() / "Fluvane" / "eci.dll");
  HMODULE incomplete = LoadLibraryW(u"\\Fluvane\\eci.dll");
  ASSERT_NE(incomplete, nullptr);
  Engine bound;
  EXPECT_EQ(bound.bind(incomplete), std::vector<std::string>{"eciDictFindNext"});
  FreeLibrary(incomplete);
}

}  // namespace
}  // namespace eci_test
