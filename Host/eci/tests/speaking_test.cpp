// Speaking: texts become audible buffers at the chosen rate, the transcript holds what was
// said, and index marks arrive as the audio passes them, never after a stop.
#include "engine_binding.h"

#include "kernel/internal/clock.h"

#include <algorithm>
#include <string>
#include <vector>

#include <host/speech_engine_test_mode.h>

namespace eci_test {
namespace {

constexpr char sentence[] = "The quick brown fox jumps over the lazy dog.";

class Speaking : public EngineTest {};

TEST_F(Speaking, SentenceGivesAudibleSpeechAtTheChosenRateAndIsInTheTranscript) {
  struct Case {
    int rate_setting;
    DWORD sample_rate;
  };
  for (Case c : {Case{1, 11025}, Case{0, 8000}}) {
    SCOPED_TRACE(c.sample_rate);
    EciHandle instance = make_instance();
    ASSERT_NE(instance, nullptr);
    ASSERT_GE(engine_.eciSetParam(instance, eci_param_sample_rate, c.rate_setting), 0);
    recorder_.events.clear();

    PlayedAudio played = speak(instance, sentence);
    EXPECT_EQ(played.sample_rate, c.sample_rate);
    EXPECT_GT(played.seconds(), 1.5);
    EXPECT_LT(played.seconds(), 5.0);
    EXPECT_GT(played.rms(), 300.0) << "speech, not silence";
    EXPECT_EQ(recorder_.waveform_samples(), played.samples.size())
        << "every buffer went to the callback too";

    auto transcript = host::take_transcript();
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].text, sentence);
    EXPECT_EQ(transcript[0].language, "en-US");
  }
}

TEST_F(Speaking, MarksArriveInOrderOnlyOnceTheAudioBeforeThemHasPlayed) {
  EciHandle instance = make_instance();
  for (auto [word, mark] : {std::pair{"one", 1}, {"two", 2}, {"three", 3}}) {
    ASSERT_NE(engine_.eciAddText(instance, word), 0);
    ASSERT_NE(engine_.eciInsertIndex(instance, mark), 0);
  }
  uint64_t start = host::clock::now_ms();
  ASSERT_NE(engine_.eciSynthesize(instance), 0);
  uint64_t took = play_to_end(instance);

  EXPECT_EQ(recorder_.marks(), (std::vector<long>{1, 2, 3}));
  size_t samples_before = 0;
  for (const CallbackEvent& event : recorder_.events) {
    if (event.message == eci_message_waveform) {
      samples_before += static_cast<size_t>(event.sample_count);
      continue;
    }
    SCOPED_TRACE("mark " + std::to_string(event.value));
    EXPECT_GT(samples_before, 0u) << "a word is heard before each mark";
    uint64_t audio_ms = (samples_before * 1000 + 11024) / 11025;
    EXPECT_GE(event.at_ms - start, audio_ms - 1) << "not before the audio before it has played";
    EXPECT_LE(event.at_ms - start, audio_ms + 10) << "reported at the next poll";
  }
  uint64_t all_audio_ms = recorder_.waveform_samples() * 1000 / 11025;
  EXPECT_GE(took, all_audio_ms) << "speaking until the last buffer has played";
  EXPECT_LE(took, all_audio_ms + 10);
  EXPECT_EQ(engine_.eciSpeaking(instance), 0);
}

TEST_F(Speaking, StopDropsWhatIsQueuedAndNoMarkArrivesAfterIt) {
  EciHandle instance = make_instance();
  engine_.eciAddText(instance, "one");
  engine_.eciInsertIndex(instance, 1);
  engine_.eciAddText(instance, "two");
  engine_.eciInsertIndex(instance, 2);
  ASSERT_NE(engine_.eciSynthesize(instance), 0);
  host::clock::advance(50);
  ASSERT_NE(engine_.eciSpeaking(instance), 0);
  engine_.eciAddText(instance, "never synthesised");

  ASSERT_NE(engine_.eciStop(instance), 0);
  EXPECT_EQ(engine_.eciSpeaking(instance), 0) << "silent at once";
  host::clock::advance(5000);
  EXPECT_EQ(engine_.eciSpeaking(instance), 0);
  ASSERT_NE(engine_.eciSynthesize(instance), 0) << "nothing left to synthesise";
  host::clock::advance(5000);
  engine_.eciSpeaking(instance);

  EXPECT_TRUE(recorder_.marks().empty());
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 1u) << "only the word whose speech had begun";
  EXPECT_EQ(transcript[0].text, "one");
}

// The texts an instance has queued and not yet played are counted, so that a step waiting for
// the speech to end sees a text still to come; a stop, a deletion or the playing clears them.
TEST_F(Speaking, TextsQueuedAndNotYetPlayedAreCountedUntilPlayedStoppedOrDeleted) {
  enum class End { played, stopped, deleted };
  for (End end : {End::played, End::stopped, End::deleted}) {
    SCOPED_TRACE(static_cast<int>(end));
    host::take_transcript();
    EciHandle instance = make_instance();
    engine_.eciAddText(instance, "one");
    engine_.eciInsertIndex(instance, 1);
    engine_.eciAddText(instance, "two");
    ASSERT_NE(engine_.eciSynthesize(instance), 0);
    auto heard = host::take_transcript();
    ASSERT_EQ(heard.size(), 1u) << "the first text plays at once";
    EXPECT_EQ(heard[0].text, "one");
    EXPECT_EQ(host::transcript_lines_queued(), 1) << "the second waits for the instance's next poll";

    if (end == End::played) {
      play_to_end(instance);
      heard = host::take_transcript();
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0].text, "two");
    } else if (end == End::stopped) {
      ASSERT_NE(engine_.eciStop(instance), 0);
    } else {
      ASSERT_EQ(engine_.eciDelete(instance), nullptr);
      instances_.erase(std::find(instances_.begin(), instances_.end(), instance));
    }
    EXPECT_EQ(host::transcript_lines_queued(), 0);
  }
}

// A callback that stops its instance at the first mark and tries to delete it.
struct StoppingAtFirstMark {
  Engine* engine = nullptr;
  std::vector<long> marks{};
  EciHandle refused_delete = nullptr;
  static int on_report(EciHandle instance, int message, long value, void* context) {
    auto* self = static_cast<StoppingAtFirstMark*>(context);
    if (message != eci_message_index_mark) return 1;
    self->marks.push_back(value);
    self->engine->eciStop(instance);
    self->refused_delete = self->engine->eciDelete(instance);
    return 1;
  }
};

TEST_F(Speaking, CallbackMayStopItsInstanceButNotDeleteIt) {
  host::speech_engine::set_timed_silence(10);
  EciHandle instance = make_instance();
  StoppingAtFirstMark reports;
  reports.engine = &engine_;
  engine_.eciRegisterCallback(instance, &StoppingAtFirstMark::on_report, &reports);
  engine_.eciInsertIndex(instance, 1);
  engine_.eciAddText(instance, "word");
  engine_.eciInsertIndex(instance, 2);
  ASSERT_NE(engine_.eciSynthesize(instance), 0);
  host::clock::advance(1000);
  EXPECT_EQ(engine_.eciSpeaking(instance), 0);
  EXPECT_EQ(reports.marks, std::vector<long>{1});
  EXPECT_EQ(reports.refused_delete, instance) << "deleting from its own report is refused";
  EXPECT_TRUE(host::take_transcript().empty()) << "stopped before the word";
}

TEST_F(Speaking, TextQueuedInPiecesIsSpokenAsOneText) {
  EciHandle instance = make_instance();
  engine_.eciAddText(instance, "Hel");
  engine_.eciAddText(instance, "lo there");
  speak(instance, "");
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].text, "Hello there");
}

TEST_F(Speaking, SpellingSaysEachCharacterAndPausesLengthenIt) {
  EciHandle instance = make_instance();
  double seconds[3];
  int modes[3] = {0, 2, 3};
  for (int i = 0; i < 3; ++i) {
    ASSERT_GE(engine_.eciSetParam(instance, eci_param_text_mode, modes[i]), 0);
    seconds[i] = speak(instance, "cat").seconds();
  }
  EXPECT_GT(seconds[1], seconds[0] * 1.5) << "c, a, t takes longer than the word";
  EXPECT_GT(seconds[2], seconds[1]) << "pauses between the characters";
}

TEST_F(Speaking, SpeakTextSpeaksAtOnce) {
  ASSERT_NE(engine_.eciSpeakText("Good morning", 0), 0);
  PlayedAudio played = take_played();
  EXPECT_GT(played.seconds(), 0.3);
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].text, "Good morning");
  EXPECT_EQ(engine_.eciSpeakText(nullptr, 0), 0);
}

TEST_F(Speaking, TextInTheLanguagesCodePageReachesTheTranscriptAsUnicode) {
  struct Case {
    int language;
    const char* text;     // in the language's code page
    const char* spoken;   // UTF-8
    const char* tag;
  };
  const Case cases[] = {
      // "Gruesse" with u-umlaut and sharp s, code page 1252
      {0x40000, "Gr\xFC\xDF" "e", "Gr\xC3\xBC\xC3\x9F" "e", "de-DE"},
      // "konnichiwa" in hiragana, code page 932
      {0x80000, "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD",
       "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF", "ja-JP"},
  };
  EciHandle instance = make_instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    ASSERT_GE(engine_.eciSetParam(instance, eci_param_language, c.language), 0);
    EXPECT_GT(speak(instance, c.text).seconds(), 0.2);
    auto transcript = host::take_transcript();
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].text, c.spoken);
    EXPECT_EQ(transcript[0].language, c.tag);
  }
}

// Annotated text (input type 1) carries the characters its language's code page lacks: the
// transcript holds them; plain text (input type 0) keeps a backquote as it stands, and so does
// annotated text where no annotation follows the backquote.
TEST_F(Speaking, AnnotationsCarryCharactersTheCodePageLacksToTheTranscript) {
  host::speech_engine::set_timed_silence(1);
  struct Case {
    int language;
    int input_type;
    const char* text;    // in the language's code page
    const char* spoken;  // UTF-8
  };
  const Case cases[] = {
      // Czech under English, code page 1252: Z with caron has a byte of its own, e with caron not
      {0x10001, 1, "\x8e" "ena zm`u011Bnila `u0159`u016F", "\u017dena zm\u011bnila \u0159\u016f"},
      // Japanese under English
      {0x10001, 1, "`u65E5`u672C `u30C6`u30ad", "\u65e5\u672c \u30c6\u30ad"},
      // a character beyond 16 bits as its two surrogates
      {0x10001, 1, "`uD835`uDC00", "\U0001d400"},
      // an annotated backquote, and backquotes that begin no annotation
      {0x10001, 1, "a`u0060b `x `u12 `u12G4", "a`b `x `u12 `u12G4"},
      {0x10001, 0, "`u011B", "`u011B"},
      // Latin letters under Japanese, code page 932, beside the code page's own letters
      {0x80000, 1, "Caf`u00E9 \x82\xB1\x82\xF1", "Caf\u00e9 \u3053\u3093"},
      // punctuation that a code page lacks: dashes, quotes, the ellipsis, a bullet and the euro sign
      {0x80000, 1, "\x82\xB1`u2013`u2014 `u201Ea`u201C `u2026 `u2022 5`u00A0`u20AC",
       "\u3053\u2013\u2014 \u201ea\u201c \u2026 \u2022 5\u00a0\u20ac"},
      {0x10001, 1, "Zpr\xe1vy \x96 `u017Dena \x97 `u202F", "Zpr\u00e1vy \u2013 \u017dena \u2014 \u202f"},
  };
  EciHandle instance = make_instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_GE(engine_.eciSetParam(instance, eci_param_language, c.language), 0);
    ASSERT_GE(engine_.eciSetParam(instance, eci_param_input_type, c.input_type), 0);
    speak(instance, c.text);
    auto transcript = host::take_transcript();
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].text, c.spoken);
  }
  ASSERT_NE(engine_.eciSpeakText("`u017Dena", 1), 0);
  ASSERT_NE(engine_.eciSpeakText("`u017Dena", 0), 0);
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 2u);
  EXPECT_EQ(transcript[0].text, "\u017dena");
  EXPECT_EQ(transcript[1].text, "`u017Dena");
}

// The English voice cannot read Japanese, but it does not pass over the letters in silence:
// each is heard (espeak-ng names what its language lacks), as are Czech letters.
TEST_F(Speaking, LettersTheEnglishVoiceLacksAreHeardNotPassedOver) {
  EciHandle instance = make_instance();
  ASSERT_GE(engine_.eciSetParam(instance, eci_param_language, 0x10001), 0);
  ASSERT_GE(engine_.eciSetParam(instance, eci_param_input_type, 1), 0);
  for (const char* text : {"`u65E5`u672C", "`u30C6`u30AD", "`u0159`u016F"}) {
    SCOPED_TRACE(text);
    PlayedAudio played = speak(instance, text);
    EXPECT_GT(played.seconds(), 0.3);
    EXPECT_GT(played.rms(), 1000.0);
  }
}

constexpr char long_text[] =
    "The first buffer of a long text is heard while the rest of it is still being made, "
    "sentence by sentence, to the end.";

// A callback that acts at the first waveform report: it asks for another synthesis of its
// instance (refused while one runs) or stops the instance.
struct ActingAtFirstBuffer {
  enum class Act { synthesize, stop } act;
  Engine* engine = nullptr;
  int buffers = 0;
  std::vector<long> marks{};
  int synthesis_answer = -1;
  std::string error{};
  static int on_report(EciHandle instance, int message, long value, void* context) {
    auto* self = static_cast<ActingAtFirstBuffer*>(context);
    if (message == eci_message_index_mark) self->marks.push_back(value);
    if (message != eci_message_waveform || self->buffers++ > 0) return 1;
    if (self->act == Act::stop) {
      self->engine->eciStop(instance);
      return 1;
    }
    self->engine->eciAddText(instance, "more");
    self->synthesis_answer = self->engine->eciSynthesize(instance);
    char message_text[eci_error_message_size] = {};
    self->engine->eciErrorMessage(instance, message_text);
    self->error = message_text;
    self->engine->eciClearErrors(instance);
    return 1;
  }
};

TEST_F(Speaking, TheFirstBufferIsReportedWhileTheTextIsStillBeingSynthesised) {
  EciHandle instance = make_instance();
  ActingAtFirstBuffer reports{ActingAtFirstBuffer::Act::synthesize, &engine_};
  engine_.eciRegisterCallback(instance, &ActingAtFirstBuffer::on_report, &reports);
  engine_.eciInsertIndex(instance, 1);
  engine_.eciAddText(instance, long_text);
  engine_.eciInsertIndex(instance, 2);
  ASSERT_NE(engine_.eciSynthesize(instance), 0);
  EXPECT_EQ(reports.synthesis_answer, 0) << "the report came while the synthesiser ran";
  EXPECT_NE(reports.error.find("while a synthesis runs"), std::string::npos) << reports.error;
  play_to_end(instance);
  EXPECT_EQ(reports.marks, (std::vector<long>{1, 2}));
  EXPECT_GT(reports.buffers, 20) << "the whole text was spoken";

  ASSERT_NE(engine_.eciSynthesize(instance), 0) << "the refused text stayed queued";
  play_to_end(instance);
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 2u);
  EXPECT_EQ(transcript[0].text, long_text);
  EXPECT_EQ(transcript[1].text, "more");
}

TEST_F(Speaking, AStopFromTheFirstBuffersReportEndsTheSynthesis) {
  EciHandle instance = make_instance();
  ActingAtFirstBuffer reports{ActingAtFirstBuffer::Act::stop, &engine_};
  engine_.eciRegisterCallback(instance, &ActingAtFirstBuffer::on_report, &reports);
  engine_.eciAddText(instance, long_text);
  engine_.eciInsertIndex(instance, 1);
  engine_.eciAddText(instance, "never said");
  ASSERT_NE(engine_.eciSynthesize(instance), 0);
  EXPECT_EQ(engine_.eciSpeaking(instance), 0) << "silent at once";
  host::clock::advance(10000);
  engine_.eciSpeaking(instance);
  EXPECT_EQ(reports.buffers, 1);
  EXPECT_TRUE(reports.marks.empty());
  EXPECT_EQ(take_played().samples.size(), 1102u) << "one tenth of a second at 11025 Hz";
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].text, long_text);

  EXPECT_GT(speak(instance, "again").seconds(), 0.2) << "the instance speaks on";
}

TEST_F(Speaking, BuffersAreATenthOfASecondExceptEachTextsLast) {
  EciHandle instance = make_instance();
  engine_.eciAddText(instance, long_text);
  engine_.eciInsertIndex(instance, 1);
  engine_.eciAddText(instance, "and a short one");
  ASSERT_NE(engine_.eciSynthesize(instance), 0);
  play_to_end(instance);
  std::vector<int> sizes;
  for (const CallbackEvent& event : recorder_.events)
    sizes.push_back(event.message == eci_message_waveform ? event.sample_count : -1);
  auto mark = std::find(sizes.begin(), sizes.end(), -1);
  ASSERT_NE(mark, sizes.end());
  ASSERT_GT(mark - sizes.begin(), 2);
  for (auto size = sizes.begin(); size != sizes.end(); ++size) {
    bool last_of_text = size + 1 == sizes.end() || size[1] == -1;
    if (*size == -1) continue;
    if (last_of_text)
      EXPECT_LE(*size, 1102);
    else
      EXPECT_EQ(*size, 1102) << "buffer " << size - sizes.begin();
  }
}

}  // namespace
}  // namespace eci_test
