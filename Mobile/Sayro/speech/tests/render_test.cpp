// Rendering against a recording stand-in of the client library: admission by speech level and
// mode, sentence ends, pauses and pause codes, word breaks inside words, quotation, spelled and
// hexadecimal items, the early start of a flag-1 block, speech off, the silence file, and where
// speech has got to.
#include <gtest/gtest.h>

#include <host/sound_log.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "char_table_writer.h"
#include "char_tables.h"
#include "language_prompts.h"
#include "qvl_pro_s.h"
#include "reader_tables_fixture.h"
#include "render.h"
#include "speech_links.h"
#include "speech_server_link.h"
#include "synth_params.h"
#include "spoken_history.h"
#include "utterance.h"

namespace {

// One call the stand-in received: an append (its text, kind and mark), a speak or a mute.
struct Call {
  std::string what;
  std::u16string text;
  DWORD kind;
  DWORD mark;
  bool operator==(const Call& other) const {
    return what == other.what && text == other.text && kind == other.kind && mark == other.mark;
  }
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
  out << call.what << " \"";
  for (char16_t unit : call.text) {
    if (unit >= 0x20 && unit < 0x7F)
      out << static_cast<char>(unit);
    else
      out << "\\x" << std::hex << static_cast<int>(unit) << std::dec;
  }
  return out << "\" kind " << call.kind << " mark " << call.mark;
}

Call append(const std::u16string& text, DWORD kind = 0, DWORD mark = 0) {
  return {"append", text, kind, mark};
}
Call speak(DWORD mark = 0) { return {"speak", u"", 0, mark}; }
Call mute() { return {"mute", u"", 0, 0}; }

struct StandIn {
  std::vector<Call> calls;
  std::vector<std::vector<LONG>> values;
  DWORD speaking = 0;
  DWORD last_index = 0;
  DWORD index_result = 0;
  DWORD append_result = 0;
};
StandIn server;
constexpr DWORD PARAMS = 6;

DWORD fake_append(DWORD, const WCHAR* text, DWORD length, DWORD mark, const LONG* values,
                  DWORD flags) {
  server.calls.push_back({"append", std::u16string(text, length), flags, mark});
  server.values.emplace_back(values, values + PARAMS);
  return server.append_result;
}
DWORD fake_speak(DWORD, DWORD mark, DWORD) {
  server.calls.push_back(speak(mark));
  return 0;
}
DWORD fake_mute(DWORD) {
  server.calls.push_back(mute());
  return 0;
}
DWORD fake_index(DWORD, DWORD* last, DWORD* speaking) {
  *last = server.last_index;
  *speaking = server.speaking;
  return server.index_result;
}

const SynthSpecialCode* no_codes(DWORD* count) {
  *count = 0;
  return nullptr;
}
const SynthSpecialCode twenty_and_hundred[] = {{0x10, 20}, {0x11, 100}, {0x12, 0x20000}};
const SynthSpecialCode* pause_codes(DWORD* count) {
  *count = 3;
  return twenty_and_hundred;
}
const SynthSpecialCode hundred[] = {{0x11, 100}};
const SynthSpecialCode* hundred_code(DWORD* count) {
  *count = 1;
  return hundred;
}
const SynthSpecialCode fifty[] = {{0x10, 50}};
const SynthSpecialCode* fifty_code(DWORD* count) {
  *count = 1;
  return fifty;
}

class Rendering : public ::testing::Test {
 protected:
  void SetUp() override {
    server = StandIn{};
    zym_calls.append = fake_append;
    zym_calls.speak = fake_speak;
    zym_calls.mute = fake_mute;
    zym_calls.index = fake_index;
    speech_link = SpeechLinkState{};
    speech_link.handle = 9;
    speech_link.halted = false;
    speech_link.live_values = live;
    spoken_history = SpokenHistory{};
    render_state = RenderState{};
    reset_render_links();
    host::take_sound_log();
  }
  void TearDown() override {
    clear_history();
    speech_link = SpeechLinkState{};
    reset_zym_calls();
    reset_render_links();
  }

  // One block of the codes, read with no forced kind.
  static ItemBlock* block_of(UString& utterance, std::vector<DWORD> codes) {
    codes.push_back(0);
    utterance.add_codes(codes.data(), 0);
    utterance.flush();
    return utterance.block(utterance.block_count - 1);
  }

  LONG live[PARAMS] = {11, 12, 13, 14, 15, 16};
  InstalledReaderTables installed;
};

std::vector<DWORD> codes_of(const std::u16string& text) {
  return std::vector<DWORD>(text.begin(), text.end());
}

struct AdmissionCase {
  const char* what;
  DWORD last_level;
  DWORD speaking;
  DWORD level;  // 0: an empty utterance
  int mode;
  bool spoken;
  bool stopped;
  DWORD last_level_after;
};

TEST_F(Rendering, AdmissionBySpeechLevelAndMode) {
  const AdmissionCase cases[] = {
      {"lower level while speaking is dropped", 5, 1, 3, 0, false, false, 5},
      {"lower level with nothing speaking is spoken", 5, 0, 3, 0, true, false, 3},
      {"level 2 after 3 has the same priority", 3, 1, 2, 0, true, false, 2},
      {"level 2 with mode 1 after 3 does not stop", 3, 1, 2, 1, true, false, 2},
      {"level 3 with mode 1 after 3 stops", 3, 1, 3, 1, true, true, 3},
      {"mode 2 while speaking drops", 3, 1, 3, 2, false, false, 3},
      {"mode 2 with nothing speaking stops and speaks", 3, 0, 3, 2, true, true, 3},
      {"empty utterance is level 3: stops, then starts on nothing", 3, 1, 0, 1, false, true, 3},
  };
  for (const AdmissionCase& test : cases) {
    SCOPED_TRACE(test.what);
    server = StandIn{};
    server.speaking = test.speaking;
    render_state = RenderState{};
    render_state.last_level = test.last_level;
    speech_link.halted = false;
    UString utterance;
    if (test.level != 0) {
      utterance.set_level(test.level);
      block_of(utterance, codes_of(u"a"));
    }
    utterance.render(test.mode);
    bool appended = false, stopped = false, started = false;
    for (const Call& call : server.calls) {
      appended |= call.what == "append";
      stopped |= call.what == "mute";
      started |= call.what == "speak";
    }
    EXPECT_EQ(appended, test.spoken);
    EXPECT_EQ(stopped, test.stopped);
    EXPECT_EQ(started, test.spoken || test.level == 0);
    EXPECT_EQ(render_state.last_level, test.last_level_after);
  }
}

TEST_F(Rendering, ASentenceEndStartsSpeechBeforeTheRestIsAppended) {
  UString utterance;
  block_of(utterance, {u'O', u'n', u'e', END_OF_PHRASE, u'T', u'w', u'o'});
  utterance.render(0);
  EXPECT_EQ(server.calls, (std::vector<Call>{append(u" One"), speak(), append(u"Two"), speak()}));
}

TEST_F(Rendering, PausesBecomePauseCodesOrEarlyStarts) {
  {
    SCOPED_TRACE("50 ms with codes of 20 and 100 ms: three 20 ms codes");
    render_links.special_codes = pause_codes;
    UString utterance;
    block_of(utterance, {u'a', PAUSE, u'b'});
    utterance.render(0);
    EXPECT_EQ(server.calls, (std::vector<Call>{append(u" a\x10\x10\x10" u"b"), speak()}));
  }
  {
    SCOPED_TRACE("a long pause without codes starts speech early once");
    server = StandIn{};
    render_links.special_codes = no_codes;
    UString utterance;
    block_of(utterance, {u'a', LONG_PAUSE, u'b'});
    utterance.render(0);
    EXPECT_EQ(server.calls,
              (std::vector<Call>{append(u" a"), speak(), append(u"b"), speak()}));
    EXPECT_EQ(render_state.pause, 0u);
  }
}

TEST_F(Rendering, ACapitalAfterASmallLetterInsideAWordGetsASpace) {
  UString utterance;
  ItemBlock* block = block_of(utterance, codes_of(u"camelCase"));
  for (DWORD index = 0; index < block->count; ++index)
    block->items[index]->attribute = block->items[index]->code == u'C' ? 1 : 2;
  utterance.render(0);
  EXPECT_EQ(server.calls, (std::vector<Call>{append(u" camel Case"), speak()}));
}

TEST_F(Rendering, QuotationIsOneRunOfKindOneWhenItIsClosed) {
  {
    UString utterance;
    block_of(utterance, codes_of(u"say «hi there» now"));
    utterance.render(0);
    EXPECT_EQ(server.calls, (std::vector<Call>{append(u" say ", 0), append(u"hi there", 1),
                                               append(u" now", 0), speak()}));
  }
  {
    SCOPED_TRACE("a « without its » is an ordinary character");
    server = StandIn{};
    UString utterance;
    block_of(utterance, codes_of(u"a «b"));
    utterance.render(0);
    EXPECT_EQ(server.calls, (std::vector<Call>{append(u" a «b", 0), speak()}));
  }
}

TEST_F(Rendering, HexadecimalItemsAreSpelledDigitsFollowedByAPause) {
  render_links.special_codes = fifty_code;
  const struct {
    DWORD code;
    const char16_t* digits;
  } cases[] = {{0xE9, u"00e9\x10"}, {0x1001B, u"1001b\x10"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.code);
    server = StandIn{};
    UString utterance;
    ItemBlock* block = block_of(utterance, {test.code, u'x'});
    block->items[0]->reading_kind = READ_HEXADECIMAL;
    block->items[1]->reading_kind = READ_AS_IS;
    utterance.render(0);
    EXPECT_EQ(server.calls,
              (std::vector<Call>{append(test.digits, 2), append(u"x", 0), speak()}));
  }
}

TEST_F(Rendering, AFlagOneBlockStartsWhatWasQueuedAndLeavesTheRestForTheCaller) {
  UString utterance;
  block_of(utterance, codes_of(u"first"));
  block_of(utterance, codes_of(u"second"))->flags |= BLOCK_START_EARLY;
  block_of(utterance, codes_of(u"third"));
  utterance.block(1)->index_mark = 2;
  utterance.render(0);
  // The word break before the second block still belongs to the first block's mark.
  EXPECT_EQ(server.calls, (std::vector<Call>{append(u" first"), speak(), append(u" ", 0, 0),
                                             append(u"second", 0, 2), append(u" third", 0, 2)}));
  start_speaking(2);
  EXPECT_EQ(server.calls.back(), speak(2));
}

TEST_F(Rendering, WithSpeechOffOrNoSynthesiserNothingIsSentAndTheIdleFlagIsRaised) {
  for (int off = 0; off < 2; ++off) {
    SCOPED_TRACE(off == 0 ? "speech off" : "no synthesiser");
    server = StandIn{};
    speech_link.handle = off == 0 ? 9 : 0;
    speech_link.speech_on = off != 0;
    speech_link.idle = false;
    UString utterance;
    block_of(utterance, codes_of(u"quiet"));
    utterance.render(0);
    EXPECT_TRUE(server.calls.empty());
    EXPECT_TRUE(speech_link.idle);
    EXPECT_EQ(speech_link.speech_on, off != 0) << "the switch is given back";
  }
}

// Each block keeps the speech switch as it stood when the block was added: a block added while
// speech is off is never sent, whatever the switch says at the render; a block added while speech
// was on is sent even when speech is off by the time of the render (an announcement that
// switches speech on for itself). Nothing but the utterance and the switch is set up here.
TEST_F(Rendering, EachBlockIsSpokenByTheSpeechSwitchAsItStoodWhenTheBlockWasAdded) {
  struct SwitchCase {
    const char* what;
    bool on_while_adding[3];
    bool on_at_render;
    std::vector<Call> sent;
  };
  const SwitchCase cases[] = {
      {"the block added while off is left out", {true, false, true}, true,
       {append(u" one"), append(u" three"), speak()}},
      {"blocks added while on are spoken after speech went off", {true, false, true}, false,
       {append(u" one"), append(u" three"), speak()}},
      {"one block added while on among blocks added while off", {false, true, false}, false,
       {append(u" two"), speak()}},
      {"every block added while off, speech on again at the render", {false, false, false}, true,
       {speak()}},
      {"every block added while off and speech still off", {false, false, false}, false, {}},
  };
  const char16_t* words[] = {u"one", u"two", u"three"};
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.what);
    server = StandIn{};
    render_state = RenderState{};
    UString utterance;
    for (int index = 0; index < 3; ++index) {
      speech_link.speech_on = c.on_while_adding[index];
      block_of(utterance, codes_of(words[index]));
    }
    speech_link.speech_on = c.on_at_render;
    speech_link.idle = false;
    utterance.render(0);
    EXPECT_EQ(server.calls, c.sent);
    EXPECT_EQ(speech_link.speech_on, c.on_at_render) << "the switch is given back";
    EXPECT_EQ(speech_link.idle, c.sent.empty()) << "only a render that sent nothing stays idle";
  }
}

// With speech off, a stopping render still stops what a render with speech on left speaking,
// once; after that, or once the stop flag is reset, it sends nothing at all.
TEST_F(Rendering, WithSpeechOffAStoppingRenderStopsOnlyWhatWasSpokenBeforeSpeechWentOff) {
  struct StopCase {
    const char* what;
    bool reset_stop_flag;
    std::vector<Call> first_render;
  };
  const StopCase cases[] = {
      {"speech spoken before the switch went off is stopped", false, {mute()}},
      {"after the stop flag is reset nothing is stopped", true, {}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    server = StandIn{};
    render_state = RenderState{};
    speech_link.speech_on = true;
    UString spoken;
    block_of(spoken, codes_of(u"spoken"));
    spoken.render(1);
    ASSERT_EQ(server.calls, (std::vector<Call>{mute(), append(u" spoken"), speak()}));
    server = StandIn{};
    speech_link.speech_on = false;
    if (c.reset_stop_flag) reset_render_stop_flag();
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round == 0 ? "first render while off" : "second render while off");
      UString quiet;
      block_of(quiet, codes_of(u"quiet"));
      quiet.render(1);
      EXPECT_EQ(server.calls, round == 0 ? c.first_render : std::vector<Call>{});
      EXPECT_FALSE(speech_link.speech_on) << "the switch stays off";
      server = StandIn{};
    }
  }
}

TEST_F(Rendering, TheSilenceFileIsPlayedBeforeEachStartOfSpeechOnly) {
  speech_link.silence_file_set = true;
  wcscpy(speech_link.silence_file, u"\\Windows\\silence.wav");
  UString utterance;
  block_of(utterance, {u'a', END_OF_PHRASE, u'b', END_OF_PHRASE, u'c'});
  utterance.render(0);
  std::vector<host::SoundLogEntry> played = host::take_sound_log();
  ASSERT_EQ(played.size(), 3u);
  for (const host::SoundLogEntry& entry : played) {
    EXPECT_EQ(entry.sound, u"\\Windows\\silence.wav");
    EXPECT_EQ(entry.flags, 0u);
  }
  speech_link.silence_file_set = false;
  UString second;
  block_of(second, codes_of(u"d"));
  second.render(0);
  EXPECT_TRUE(host::take_sound_log().empty());
}

TEST_F(Rendering, RunsTakeTheRoleVoiceWithTheRunsVolumeSpeedAndLanguageForTheCallOnly) {
  static LONG text_voice[PARAMS] = {1, 2, 3, 4, 5, 0x00090000};
  render_links.role_voice = [](DWORD role) -> LONG* { return role == 4 ? text_voice : nullptr; };
  speech_link.param_index[0] = 0;
  speech_link.param_index[1] = 1;
  speech_link.param_index[4] = 4;
  speech_link.param_index[5] = 5;
  voice_links.volume = [] { return DWORD{70}; };
  voice_links.speed = [] { return DWORD{30}; };
  UString utterance;
  utterance.add_chars(u"t", &default_style_levels[STYLE_TEXT], 0, 0, 0);
  utterance.flush();
  utterance.add_chars(u"m", &default_style_levels[STYLE_MENU], 0, 0, 0);
  utterance.flush();
  utterance.render(0);
  ASSERT_EQ(server.values.size(), 2u);
  EXPECT_EQ(server.values[0], (std::vector<LONG>{70, 30, 3, 4, 9, 0x00090000}));
  EXPECT_EQ(server.values[1], (std::vector<LONG>{70, 30, 13, 14, 0, 16}));
  EXPECT_EQ(std::vector<LONG>(text_voice, text_voice + PARAMS),
            (std::vector<LONG>{1, 2, 3, 4, 5, 0x00090000}));
  EXPECT_EQ(std::vector<LONG>(live, live + PARAMS), (std::vector<LONG>{11, 12, 13, 14, 15, 16}));
}

TEST_F(Rendering, AFailingAppendRaisesTheIdleFlagAndRenderingGoesOn) {
  server.append_result = 5;
  speech_link.idle = false;
  UString utterance;
  block_of(utterance, {u'a', END_OF_PHRASE, u'b'});
  utterance.render(0);
  EXPECT_EQ(server.calls, (std::vector<Call>{append(u" a"), speak(), append(u"b"), speak()}));
  EXPECT_FALSE(speech_link.idle);  // the last start of speech succeeded
  EXPECT_EQ(server.calls.size(), 4u);
}

TEST_F(Rendering, WhereSpeechHasGotTo) {
  server.last_index = 7;
  server.speaking = 1;
  int failed = -5;
  EXPECT_EQ(last_index_reached(&failed), 7);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(is_speaking(), 1);
  speech_link.halted = true;
  EXPECT_EQ(is_speaking(), 0);
  speech_link.halted = false;
  server.index_result = 3;
  EXPECT_EQ(last_index_reached(&failed), -1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(is_speaking(), 0);
  speech_link.handle = 0;
  server.index_result = 0;
  EXPECT_EQ(last_index_reached(&failed), -1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(is_speaking(), 0);
}

TEST_F(Rendering, ASpelledWordOfMoreThanTwentyFiveLettersGetsAHundredMillisecondPause) {
  render_links.special_codes = hundred_code;
  // Letters read by description make the block a spelling block.
  installed.table.style_rows[STYLE_PROMPT].set(2, READ_FIRST_DESCRIPTION);
  for (DWORD row = 0; row < installed.table.row_count; ++row)
    installed.table.rows[row]->set(2, READ_FIRST_DESCRIPTION);
  UString utterance;
  std::vector<DWORD> codes(26, u'x');
  codes.push_back(u' ');
  codes.push_back(u'y');
  ItemBlock* block = block_of(utterance, codes);
  for (DWORD index = 0; index < 26; ++index) {
    block->items[index]->reading_kind = READ_SPELLED;
    block->items[index]->char_class = 2;
  }
  block->items[27]->reading_kind = READ_AS_IS;
  utterance.render(0);
  // The 26th letter brings the count past 50: the pause comes before it.
  std::u16string spelled(25, u'x');
  spelled += u"\x11x";
  EXPECT_EQ(server.calls, (std::vector<Call>{append(spelled, 2), append(u" y", 0), speak()}));
}

TEST_F(Rendering, ARenderTextThatCannotGrowSendsWhatItHoldsAndDropsTheRestOfTheRun) {
  UString utterance;
  std::vector<DWORD> long_word(70, u'w');
  long_word.push_back(END_OF_PHRASE);
  long_word.push_back(u'z');
  block_of(utterance, long_word);
  memory_error = 0;
  fail_next_utterance_growths(1);
  utterance.render(0);
  fail_next_utterance_growths(0);
  // 64 units fit (the space and 63 letters); the rest of the word is dropped, the next
  // sentence is whole.
  EXPECT_EQ(server.calls, (std::vector<Call>{append(u" " + std::u16string(63, u'w')), speak(),
                                             append(u"z"), speak()}));
  EXPECT_EQ(memory_error, MEMORY_ERROR);
  memory_error = 0;
}

TEST_F(Rendering, BrailleCellsAreSkippedWithoutAWordBreak) {
  UString utterance;
  block_of(utterance, {u'a', 0x10600, 0x107FF, u'b', 0x10800, u'c'});
  utterance.render(0);
  // The code just past the cells is another special code: a word break.
  EXPECT_EQ(server.calls, (std::vector<Call>{append(u" ab c"), speak()}));
}

// An item's own text read by description (kinds 6 and 7) or as its own text (kind 3) keeps
// only what the synthesiser can say, classes 0 and 1; read as it is, the text goes whole.
// (A description goes in a run of its own language, so its word break may be a run apart.)
TEST_F(Rendering, DescriptionTextsKeepOnlyTheCharactersTheSynthesiserCanSay) {
  synth_links.synth_char_class = [](DWORD code) -> DWORD {
    if (code == u'!') return 2;       // punctuation
    if (code == 0x00B7) return 255;   // not listed
    return code == u'.' ? 1 : 0;      // a modifier, else alphabetic
  };
  const struct {
    DWORD kind;
    const char16_t* sent;
  } cases[] = {{READ_FIRST_DESCRIPTION, u" x.y"},
               {READ_SECOND_DESCRIPTION, u" x.y"},
               {READ_OWN_TEXT, u" x.y"},
               {READ_AS_IS, u" x.\u00B7y!"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.kind);
    server = StandIn{};
    UString utterance;
    ItemBlock* block = block_of(utterance, {u'q'});
    SetString(&block->items[0]->own_text, u"x.\u00B7y!");
    block->items[0]->reading_kind = test.kind;
    utterance.render(0);
    std::u16string sent;
    for (const Call& call : server.calls) sent += call.text;
    EXPECT_EQ(sent, test.sent);
    EXPECT_EQ(server.calls.back(), speak());
  }
  reset_speech_links();
}

// A description is spoken in the synthesiser language of the character table in use (the
// reverse substitution); other items keep the block's language. A change of language ends the
// run.
TEST_F(Rendering, DescriptionsTakeTheReverseSubstitutedLanguageOfTheCharacterTable) {
  static DWORD asked = 0xFFFF;
  render_links.reverse_substitute_language = [](DWORD table_language) -> DWORD {
    asked = table_language;
    return 31;
  };
  synth_links.synth_char_class = [](DWORD) -> DWORD { return 0; };
  speech_link.param_index[PARAM_LANGUAGE] = PARAM_LANGUAGE;
  const DWORD table_language = reader_char_tables != nullptr ? reader_char_tables->current_language : 0;
  const struct {
    DWORD kind;
    bool substituted;
  } cases[] = {{READ_FIRST_DESCRIPTION, true}, {READ_SECOND_DESCRIPTION, true}, {READ_OWN_TEXT, false}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.kind);
    server = StandIn{};
    asked = 0xFFFF;
    UString utterance;
    ItemBlock* block = block_of(utterance, {u'a', u'q', u'b'});
    SetString(&block->items[1]->own_text, u"alfa");
    block->items[1]->reading_kind = test.kind;
    utterance.render(0);
    std::vector<LONG> languages;
    for (const std::vector<LONG>& values : server.values) languages.push_back(values[PARAM_LANGUAGE]);
    if (test.substituted) {
      EXPECT_EQ(asked, table_language);
      const LONG block_language = languages.empty() ? -1 : languages.front();
      EXPECT_EQ(server.calls, (std::vector<Call>{append(u" a "), append(u"alfa "), append(u"b"), speak()}));
      EXPECT_EQ(languages, (std::vector<LONG>{block_language, 31, block_language}));
      EXPECT_NE(block_language, 31);
    } else {
      EXPECT_EQ(asked, 0xFFFFu) << "no substitution asked";
      EXPECT_EQ(server.calls, (std::vector<Call>{append(u" a alfa b"), speak()}));
    }
  }
  reset_speech_links();
}

// With a voice-language parameter, language choice 1, or choice 2 naming the prompt language
// where it is not the screen language, speaks with the prompt voice (role 1); otherwise the
// block's style decides (here the text voice, role 4).
TEST_F(Rendering, LanguageChoicesOneAndTwoTakeThePromptVoice) {
  static LONG prompt_voice[PARAMS] = {0, 0, 101, 0, 0, 0};
  static LONG text_voice[PARAMS] = {0, 0, 104, 0, 0, 0};
  render_links.role_voice = [](DWORD role) -> LONG* {
    return role == 1 ? prompt_voice : role == 4 ? text_voice : nullptr;
  };
  static DWORD screen = 7;
  voice_links.prompt_language = [] { return DWORD{9}; };
  voice_links.screen_language = [] { return screen; };
  struct RoleCase {
    const char* name;
    bool voice_language_parameter;
    DWORD choice;
    DWORD language;
    DWORD screen_language;
    LONG voice;  // 101 prompt, 104 text
  };
  const RoleCase cases[] = {
      {"no choice", true, 0, 0, 7, 104},
      {"choice 1", true, LANGUAGE_CHOICE_PROMPT, 0, 7, 101},
      {"choice 2 naming the prompt language", true, LANGUAGE_CHOICE_GIVEN, 9, 7, 101},
      {"choice 2 naming the screen language", true, LANGUAGE_CHOICE_GIVEN, 7, 7, 104},
      {"choice 2 where prompt and screen agree", true, LANGUAGE_CHOICE_GIVEN, 9, 9, 104},
      {"choice 1 without a voice-language parameter", false, LANGUAGE_CHOICE_PROMPT, 0, 7, 104},
  };
  for (const RoleCase& c : cases) {
    SCOPED_TRACE(c.name);
    server = StandIn{};
    screen = c.screen_language;
    speech_link.param_index[PARAM_VOICELANG] = c.voice_language_parameter ? PARAM_VOICELANG : -1;
    UString utterance;
    ItemBlock* block = block_of(utterance, codes_of(u"t"));
    block->record.style = STYLE_TEXT;
    block->record.language_choice = c.choice;
    block->record.language = c.language;
    utterance.render(0);
    ASSERT_EQ(server.values.size(), 1u);
    EXPECT_EQ(server.values[0][2], c.voice);
  }
  reset_speech_links();
}

// A block whose voice has speech off sends nothing; the blocks around it are spoken and the
// utterance still ends with a start of speech.
TEST_F(Rendering, ASpeechOffBlockInsideAnUtteranceIsLeftOut) {
  UString utterance;
  block_of(utterance, codes_of(u"one"));
  block_of(utterance, codes_of(u"two"))->voice.speech_on = 0;
  block_of(utterance, codes_of(u"three"));
  speech_link.speech_on = true;
  utterance.render(0);
  EXPECT_EQ(server.calls, (std::vector<Call>{append(u" one"), append(u" three"), speak()}));
  EXPECT_TRUE(speech_link.speech_on) << "the switch is given back";
  EXPECT_FALSE(speech_link.idle) << "the start of speech succeeded";
}

void say_x(UString* utterance, int) { utterance->add_text(u"X", 0); }

// ---- characters by class and level ----

// The entries of the English character table that the texts below use.
std::vector<CharTableSourceEntry> english_entries() {
  std::vector<CharTableSourceEntry> entries = {
      {u' ', 0, 10, u"space", u"space"},        {u'+', 0, 8, u"plus", u"plus sign"},
      {u'.', 0, 4, u"full stop", u"full stop or point"}, {0x00A3, 0, 8, u"pound", u"pound sign"},
      {u'L', 1, 2, u"l", u"lima"},              {u'a', 2, 2, u"a", u"alfa"},
      {u'b', 2, 2, u"b", u"bravo"},             {u'e', 2, 2, u"e", u"echo"},
      {u'i', 2, 2, u"i", u"india"},             {u'n', 2, 2, u"n", u"november"},
  };
  const char16_t* names[] = {u"zero", u"one", u"two", u"three", u"four",
                             u"five", u"six", u"seven", u"eight", u"nine"};
  for (DWORD digit = 0; digit < 10; ++digit)
    entries.push_back({u'0' + digit, 0, 3, names[digit], std::u16string(u"digit ") + names[digit]});
  return entries;
}

// The synthesiser's classes as its default character set gives them: letters and digits
// alphabetic, sentence marks modifiers, signs such as + punctuation; the pound sign unlisted.
DWORD default_synth_class(DWORD code) {
  const std::u16string modifiers = u" !',.:;?";
  const std::u16string punctuation = u"\"#$%&()*+-/<=>@[\\]^_`{|}~";
  if ((code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') ||
      (code >= u'a' && code <= u'z'))
    return 0;
  if (modifiers.find(static_cast<char16_t>(code)) != std::u16string::npos) return 1;
  if (punctuation.find(static_cast<char16_t>(code)) != std::u16string::npos) return 2;
  return 255;
}

class RenderingCharacters : public Rendering {
 protected:
  void SetUp() override {
    Rendering::SetUp();
    root.write_file("Lang/Chr00044.udt", std::string(reinterpret_cast<const char*>(table.data()),
                                                    table.size()));
    reader_char_tables = &set;
    synth_links.synth_char_class = default_synth_class;
  }

  // What the synthesiser is given: plain runs as they stand, spelled runs in braces, "|" for
  // each start of speech.
  static std::u16string heard() {
    std::u16string text;
    for (const Call& call : server.calls) {
      if (call.what != "append") text += u"|";
      else if (call.kind == RUN_SPELLED) text += u"{" + call.text + u"}";
      else text += call.text;
    }
    return text;
  }

  std::vector<BYTE> table = make_char_table(english_entries());
  host::testing::TemporaryDeviceRoot root{"render_characters"};
  CharTableSet set{u"\\Lang", choose_reading_kind};
};

struct CharactersCase {
  const char16_t* text;
  const char16_t* as_prompt;  // a plain text of the system's (style 1)
  const char16_t* as_text;    // a text of the screen in the text style (style 4)
};

// A prompt-style text reads every class as it stands, so the signs the synthesiser lists as
// punctuation are left silent and the rest is given to the synthesiser unchanged. The text style
// names the signs: a sign the synthesiser can say is spelled by it, one it cannot say is
// described; digits are read as numbers.
TEST_F(RenderingCharacters, SignsAreSilentInPromptsAndNamedInTexts) {
  const CharactersCase cases[] = {
      {u"+15550123", u" 15550123|", u"{+} 15550123|"},
      {u"Line 1.", u" Line 1.|", u" Line 1 .|"},
      {u"\u00A35", u" \u00A35|", u" pound 5|"},
      {u"a+b", u" a b|", u" a{+}b|"},
  };
  for (const CharactersCase& test : cases) {
    SCOPED_TRACE(std::string(test.text, test.text + std::char_traits<char16_t>::length(test.text)));
    server = StandIn{};
    UString prompt;
    prompt.add_text(test.text, 0);
    prompt.render(0);
    EXPECT_EQ(heard(), test.as_prompt);

    server = StandIn{};
    UString screen;
    screen.add_chars(test.text, &default_style_levels[STYLE_TEXT], 0, 0, 0);
    screen.render(0);
    EXPECT_EQ(heard(), test.as_text);
  }
}

// Under a voice whose language has no character table of its own (French here), the default
// table reads the text: its descriptions ("pound") go in the language of its file, which the
// synthesiser takes, and the rest of the text in the voice's language. (The default value
// itself is none of the synthesiser's languages: a run in it would be refused and lost.)
TEST_F(RenderingCharacters, UnderAVoiceWithoutATableDescriptionsGoInTheLanguageOfTheDefaultTable) {
  voice_links.screen_language = [] { return DWORD{33}; };
  static std::vector<DWORD> asked;
  asked.clear();
  render_links.reverse_substitute_language = [](DWORD language) -> DWORD {
    asked.push_back(language);
    return language;
  };
  speech_link.param_index[PARAM_LANGUAGE] = PARAM_LANGUAGE;
  UString screen;
  screen.add_chars(u"Prix \u00A35", &default_style_levels[STYLE_TEXT], 0, 0, 0);
  screen.render(0);
  EXPECT_EQ(set.current_language, DEFAULT_LANGUAGE) << "the default table reads the text";
  EXPECT_EQ(heard(), u" Prix pound 5|");
  EXPECT_EQ(asked, std::vector<DWORD>{44});
  std::vector<LONG> languages;
  for (const std::vector<LONG>& values : server.values) languages.push_back(values[PARAM_LANGUAGE]);
  EXPECT_EQ(languages, (std::vector<LONG>{33, 44, 33}));
  reset_speech_links();
}

class PromptRendering : public Rendering {
 protected:
  void SetUp() override {
    Rendering::SetUp();
    root.write_file("Lang/PRO00044.INI", "percent = ab[string_a]c\r\n");
    ASSERT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
    register_item_kind(12, say_x);  // string_a
  }
  void TearDown() override {
    qvlpro_DeletePrompts();
    for (ItemKindFunction& slot : item_kind_table) slot = nullptr;
    Rendering::TearDown();
  }
  host::testing::TemporaryDeviceRoot root{"render_prompts"};
};

TEST_F(PromptRendering, APromptIsRenderedWithItsFieldsSlot) {
  speak_prompt(9, 3, 0);
  std::u16string heard;
  for (const Call& call : server.calls) heard += call.what == "append" ? call.text : u"|";
  EXPECT_EQ(heard, u" ab X c|");
}

TEST_F(PromptRendering, APromptTheLanguageFileLeftEmptyRendersNothing) {
  speak_prompt(10, 3, 1);
  EXPECT_TRUE(server.calls.empty());
}

}  // namespace
