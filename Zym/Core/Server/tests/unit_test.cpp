// Units: start-up, opening and closing for clients, the idle close, configuration, the
// dispatch of requests and the default voice.
#include <cstring>

#include "host/debug_sink.h"
#include "kernel/internal/clock.h"
#include "kernel/internal/unicode_text.h"
#include "server_fixture.h"

namespace server_test {
namespace {

class Units : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    server.switches.silent = true;
  }
  // A synthesiser unit of a driver with the given close time, and the driver's record.
  Unit* synth_unit(const char* library = "test_synth.dll", DWORD close_seconds = 0) {
    driver* owner = make_driver("Synth", library, close_seconds);
    EXPECT_NE(nullptr, owner);
    state = state_of("Synth", library);
    return owner != nullptr ? make_unit(owner, UNIT_SERVES_SYNTH) : nullptr;
  }
  Unit* braille_unit(const char* library) {
    driver* owner = make_driver("Braille", library);
    EXPECT_NE(nullptr, owner);
    state = state_of("Braille", library);
    return owner != nullptr ? make_unit(owner, UNIT_SERVES_BRAILLE) : nullptr;
  }
  void write_text(const char16_t* text) {
    memcpy(channel->data, text, (std::char_traits<char16_t>::length(text) + 1) * 2);
  }
  TestDriverState* state = nullptr;
};

TEST_F(Units, ARequestOfTheOtherKindIsRefusedWithTheHeaderUntouched) {
  Unit* speech = synth_unit();
  Unit* display = braille_unit("test_single_braille.dll");
  ASSERT_NE(nullptr, speech);
  ASSERT_NE(nullptr, display);
  header().result = 0xAAAA;
  EXPECT_EQ(21, request(speech, ZYM_REQ_OPEN_BRAILLE, WM_ZYM_BRAILLE_REQUEST));
  EXPECT_EQ(0xAAAAu, header().result);
  EXPECT_EQ(20, request(display, ZYM_REQ_OPEN_SYNTH, WM_ZYM_SYNTH_REQUEST));
  EXPECT_EQ(0xAAAAu, header().result);
}

TEST_F(Units, UnusedAndOutOfRangeCodesAnswer19InTheHeader) {
  Unit* speech = synth_unit();
  Unit* display = braille_unit("test_strip_braille.dll");
  ASSERT_NE(nullptr, display);
  struct Case {
    Unit* unit;
    DWORD code;
    UINT message;
  } cases[] = {
      {speech, 6, WM_ZYM_SYNTH_REQUEST},    {speech, 0, WM_ZYM_SYNTH_REQUEST},
      {speech, 17, WM_ZYM_SYNTH_REQUEST},   {display, 27, WM_ZYM_BRAILLE_REQUEST},
      {display, 16, WM_ZYM_BRAILLE_REQUEST}, {display, 37, WM_ZYM_BRAILLE_REQUEST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    header().result = 0;
    EXPECT_EQ(19, request(c.unit, c.code, c.message));
    EXPECT_EQ(19u, header().result);
  }
}

TEST_F(Units, ARecordOffsetThatNamesNoAttachedClientIsRefused) {
  Unit* speech = synth_unit();
  ASSERT_NE(nullptr, speech);
  int calls = state->call_count;
  // A record left behind in a slot that is no longer in use still names a channel.
  ZYM_CLIENT* records = server.block->clients;
  DWORD slot = client_offset / sizeof(ZYM_CLIENT);
  records[slot + 1].server_channel = records[slot].server_channel;
  const LPARAM forged[] = {5, static_cast<LPARAM>(client_offset + sizeof(ZYM_CLIENT)),
                           static_cast<LPARAM>(ZYM_MAX_CLIENTS * sizeof(ZYM_CLIENT)), -1};
  for (LPARAM offset : forged) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(19, request_at(speech, ZYM_REQ_MUTE, offset));
  }
  EXPECT_EQ(calls, state->call_count);
}

TEST_F(Units, AppendPassesTheTextAndDropsWhatTheUnitCannotHonour) {
  Unit* speech = synth_unit();
  ASSERT_NE(nullptr, speech);
  write_text(u"Hello");
  header().length = 0;
  header().mark = 9;
  header().flags = 16;  // the unit has no capability 0x40
  EXPECT_EQ(0, request(speech, ZYM_REQ_APPEND));
  EXPECT_EQ(0, count_calls(state, "SyndAppend"));

  header().flags = 1;
  header().first_flag = 1;
  channel->voice[0] = 77;
  EXPECT_EQ(0, request(speech, ZYM_REQ_APPEND));
  ASSERT_EQ(1, count_calls(state, "SyndAppend"));
  EXPECT_EQ(std::u16string(u"Hello"), state->appended);
  EXPECT_EQ(6u, state->appended_length);  // a zero-terminated text counts its terminator
  EXPECT_TRUE(state->appended_with_values);
  EXPECT_EQ(77, state->appended_values[0]);

  header().length = 3;
  header().first_flag = 0;
  EXPECT_EQ(0, request(speech, ZYM_REQ_APPEND));
  EXPECT_EQ(3u, state->appended_length);
  EXPECT_FALSE(state->appended_with_values);
}

TEST_F(Units, AUnitThatHonoursOutputFlag16PassesSuchText) {
  driver* owner = make_driver("Synth", "test_synth.dll");
  ASSERT_NE(nullptr, owner);
  state = state_of("Synth", "test_synth.dll");
  state->synth.capabilities = 0x40;
  Unit* speech = make_unit(owner, UNIT_SERVES_SYNTH);
  ASSERT_NE(nullptr, speech);
  write_text(u"Hi");
  header().length = 0;
  header().flags = 16;
  EXPECT_EQ(0, request(speech, ZYM_REQ_APPEND));
  ASSERT_EQ(1, count_calls(state, "SyndAppend"));
  EXPECT_EQ(16u, state->calls[state->call_count - 1].argument);
}

TEST_F(Units, ABrailleUnitWithACloseTimeIsQueriedOpenedAndCleared) {
  server.switches.silent = false;
  driver* owner = make_driver("Braille", "test_strip_braille.dll", 5);
  ASSERT_NE(nullptr, owner);
  state = state_of("Braille", "test_strip_braille.dll");
  Unit* display = make_unit(owner, UNIT_SERVES_BRAILLE);
  ASSERT_NE(nullptr, display);
  EXPECT_EQ((std::vector<std::string>{"BrldInitialise", "BrldQueryBrailleEx", "BrldOpenBraille",
                                      "BrldClearDisplayStrip"}),
            call_names(state));
  EXPECT_EQ(ZYM_ALL_STRIPS, state->calls[3].argument);
  EXPECT_EQ(static_cast<DWORD>(UNIT_BRAILLE_OPEN_IN_DRIVER), display->driver_open());
  delete display;
  EXPECT_EQ(1, count_calls(state, "BrldCloseBraille"));
}

TEST_F(Units, AnOpenRefusedAtStartUpLeavesTheUnitClosedButServing) {
  driver* owner = make_driver("Braille", "test_single_braille.dll", 5);
  ASSERT_NE(nullptr, owner);
  state = state_of("Braille", "test_single_braille.dll");
  state->open_answer = 13;
  Unit* display = make_unit(owner, UNIT_SERVES_BRAILLE);
  ASSERT_NE(nullptr, display);
  EXPECT_EQ(0u, display->driver_open());
  EXPECT_EQ(13, request(display, ZYM_REQ_OPEN_BRAILLE, WM_ZYM_BRAILLE_REQUEST));
  EXPECT_EQ(0u, display->braille_opens());
}

TEST_F(Units, AppendRefusesTextsThatDoNotFitTheChannel) {
  Unit* speech = synth_unit();
  ASSERT_NE(nullptr, speech);
  header().length = ZYM_TEXT_CHUNK + 1;
  EXPECT_EQ(19, request(speech, ZYM_REQ_APPEND));
  for (DWORD i = 0; i < ZYM_TEXT_CHUNK; ++i) reinterpret_cast<WCHAR*>(channel->data)[i] = u'x';
  header().length = 0;
  EXPECT_EQ(19, request(speech, ZYM_REQ_APPEND));
  header().length = ZYM_TEXT_CHUNK;
  EXPECT_EQ(0, request(speech, ZYM_REQ_APPEND));
  EXPECT_EQ(1, count_calls(state, "SyndAppend"));
}

TEST_F(Units, RequestsCarryTheirOutputsInTheHeaderAndChannel) {
  Unit* speech = synth_unit();
  ASSERT_NE(nullptr, speech);
  EXPECT_EQ(0, request(speech, ZYM_REQ_INDEX));  // the driver's 17 is not passed on
  EXPECT_EQ(7u, header().mark);
  EXPECT_EQ(1u, header().flags);

  EXPECT_EQ(0, request(speech, ZYM_REQ_QUERY_SYNTH));
  EXPECT_EQ(std::u16string(u"Test Synth"),
            reinterpret_cast<SYNTH_DESCRIPTION*>(channel->data)->name);

  header().value = 1;
  EXPECT_EQ(0, request(speech, ZYM_REQ_GET_LANG_ID));
  EXPECT_EQ(49u, header().value);

  header().item = 2;
  header().data_flag = 0;
  EXPECT_EQ(0, request(speech, ZYM_REQ_QUERY_PARAM_DESC));
  EXPECT_EQ(6u, header().length);
  header().data_flag = 1;
  EXPECT_EQ(0, request(speech, ZYM_REQ_QUERY_PARAM_DESC));
  EXPECT_EQ(std::u16string(u"Pitch"), reinterpret_cast<WCHAR*>(channel->data));

  header().value = 1;
  EXPECT_EQ(0, request(speech, ZYM_REQ_GET_VOICE));
  EXPECT_EQ(49, channel->voice[3]);
}

TEST_F(Units, TheFirstCloseOfTwoOpenersOnlyMutesTheSecondClosesAtOnce) {
  Unit* speech = synth_unit();
  ASSERT_NE(nullptr, speech);
  EXPECT_EQ(0, request(speech, ZYM_REQ_OPEN_SYNTH));
  EXPECT_EQ(0, request(speech, ZYM_REQ_OPEN_SYNTH));
  EXPECT_EQ(1, count_calls(state, "SyndOpenSynth"));
  EXPECT_EQ(2u, speech->synth_opens());

  EXPECT_EQ(0, request(speech, ZYM_REQ_CLOSE_SYNTH));
  EXPECT_EQ(1, count_calls(state, "SyndMute"));
  EXPECT_EQ(0, count_calls(state, "SyndCloseSynth"));
  EXPECT_EQ(0, request(speech, ZYM_REQ_CLOSE_SYNTH));
  EXPECT_EQ(1, count_calls(state, "SyndCloseSynth"));
  EXPECT_EQ(0u, speech->driver_open());
}

TEST_F(Units, AnOpenTheDriverRefusesGives13AndCountsNothing) {
  Unit* speech = synth_unit();
  ASSERT_NE(nullptr, speech);
  state->open_answer = 4;
  EXPECT_EQ(13, request(speech, ZYM_REQ_OPEN_SYNTH));
  EXPECT_EQ(0u, speech->synth_opens());
  EXPECT_EQ(0u, speech->driver_open());
}

TEST_F(Units, CloseTimeZeroOpensNothingAnnouncesNothingAndRunsNoTimer) {
  server.switches.silent = false;
  host::clock::use_virtual(true);
  Unit* speech = synth_unit("test_synth.dll", 0);
  ASSERT_NE(nullptr, speech);
  EXPECT_EQ(0, count_calls(state, "SyndOpenSynth"));
  EXPECT_EQ(0, count_calls(state, "SyndAppend"));
  host::clock::advance(60000);
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, speech->window(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(Units, WithACloseTimeTheUnitAnnouncesItselfAndClosesAtTheFirstTickAfterIt) {
  server.switches.silent = false;
  server.language = 49;
  host::clock::use_virtual(true);
  host::debug_sink::clear();
  Unit* speech = synth_unit("test_synth.dll", 5);
  ASSERT_NE(nullptr, speech);
  EXPECT_EQ(std::u16string::npos, host::debug_sink::contents().find(u"UnitThread no voice"));
  EXPECT_EQ(1, count_calls(state, "SyndOpenSynth"));
  EXPECT_EQ(std::u16string(u"Zym Installed"), state->appended);
  EXPECT_EQ(14u, state->appended_length);
  // Voice 0, spoken in the server's language when the language parameter offers it.
  const LONG voice_zero_in_language_49[] = {10, 20, 30, 49};
  EXPECT_EQ(0, memcmp(voice_zero_in_language_49, state->appended_values, sizeof(LONG) * 4));
  EXPECT_EQ(1, count_calls(state, "SyndSpeak"));

  host::clock::advance(4999);
  pump();
  EXPECT_EQ(0, count_calls(state, "SyndCloseSynth"));
  host::clock::advance(1);
  pump();
  EXPECT_EQ(1, count_calls(state, "SyndCloseSynth"));
  EXPECT_EQ(0u, speech->driver_open());
}

TEST_F(Units, TheAnnouncementKeepsVoiceZeroWhenNoChoiceIsTheServersLanguage) {
  server.switches.silent = false;
  server.language = 33;
  Unit* speech = synth_unit("test_synth.dll", 5);
  ASSERT_NE(nullptr, speech);
  EXPECT_EQ(44, state->appended_values[TEST_DRIVER_LANGUAGE_PARAM]);
}

TEST_F(Units, TheUnitSaysWhenItHasNoVoiceForTheServersLanguage) {
  server.switches.silent = false;
  server.language = 33;
  host::debug_sink::clear();
  ASSERT_NE(nullptr, synth_unit("test_synth.dll", 5));
  std::u16string output = host::debug_sink::take();
  EXPECT_NE(std::u16string::npos,
            output.find(u"UnitThread no voice for language 33 (test_synth, 1): voice 0 speaks language 44\n"))
      << host::text::utf8_from_utf16(output);
}

TEST_F(Units, ASilentServerOpensTheUnitButAnnouncesNothing) {
  Unit* speech = synth_unit("test_synth.dll", 5);
  ASSERT_NE(nullptr, speech);
  EXPECT_EQ(1, count_calls(state, "SyndOpenSynth"));
  EXPECT_EQ(0, count_calls(state, "SyndAppend"));
  EXPECT_EQ(0, count_calls(state, "SyndSpeak"));
}

TEST_F(Units, AClientThatTookTheUnitOverKeepsItOpenPastTheCloseTime) {
  host::clock::use_virtual(true);
  Unit* speech = synth_unit("test_synth.dll", 5);
  ASSERT_NE(nullptr, speech);
  EXPECT_EQ(0, count_calls(state, "SyndAppend"));  // silent: no announcement
  EXPECT_EQ(0, request(speech, ZYM_REQ_OPEN_SYNTH));
  host::clock::advance(10000);
  pump();
  EXPECT_EQ(0, count_calls(state, "SyndCloseSynth"));
  EXPECT_EQ(0, request(speech, ZYM_REQ_CLOSE_SYNTH));
  EXPECT_EQ(1, count_calls(state, "SyndCloseSynth"));
}

TEST_F(Units, DeletingAUnitClosesWhatItHasOpenAndDestroysItsWindow) {
  Unit* speech = synth_unit("test_synth.dll", 5);
  ASSERT_NE(nullptr, speech);
  HWND window = speech->window();
  EXPECT_EQ(1, zym_units_of_driver(speech->owner()));
  delete speech;
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(1, count_calls(state, "SyndCloseSynth"));
  EXPECT_EQ(nullptr, server.units);
}

TEST_F(Units, DefaultVoiceIsEmulatedFromTheVoicesLanguages) {
  Unit* speech = synth_unit("test_plain_synth.dll");
  ASSERT_NE(nullptr, speech);
  struct Case {
    DWORD language;
    LONG first_value;
  } cases[] = {{49, 11}, {44, 10}, {33, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    header().value = c.language;
    EXPECT_EQ(0, request(speech, ZYM_REQ_GET_DEFAULT_VOICE));
    EXPECT_EQ(c.first_value, channel->voice[0]);
  }
}

TEST_F(Units, DefaultVoiceGoesToTheDriverWhenItHasTheEntryPoint) {
  Unit* speech = synth_unit("test_synth.dll");
  ASSERT_NE(nullptr, speech);
  header().value = 33;
  EXPECT_EQ(0, request(speech, ZYM_REQ_GET_DEFAULT_VOICE));
  EXPECT_EQ(1, count_calls(state, "SyndGetDefaultVoice"));
  EXPECT_EQ(0, count_calls(state, "SyndGetVoice"));
}

Unit* configured_unit = nullptr;

TEST_F(Units, ConfigureAsksTheDriverOnceAndPassesItsAnswerToTheServer) {
  Unit* speech = synth_unit();
  ASSERT_NE(nullptr, speech);
  configured_unit = speech;
  state->configure_answer = 1;
  state->on_configure = [](void*) {
    SendMessageW(configured_unit->window(), WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_DRIVER,
                 UNIT_CONFIGURE_LPARAM);
  };
  SendMessageW(speech->window(), WM_ZYM_CONFIG, ZYM_CONFIG_BRAILLE_DRIVER, UNIT_CONFIGURE_LPARAM);
  SendMessageW(speech->window(), WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_DRIVER, 2);
  EXPECT_EQ(0, count_calls(state, "SyndControl"));

  SendMessageW(speech->window(), WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_DRIVER, UNIT_CONFIGURE_LPARAM);
  std::vector<DWORD> codes;
  for (int i = 0; i < state->call_count; ++i)
    if (strcmp(state->calls[i].name, "SyndControl") == 0) codes.push_back(state->calls[i].argument);
  EXPECT_EQ((std::vector<DWORD>{(44u << 16) | 12u, 3u}), codes);  // the nested request is ignored
  EXPECT_FALSE(speech->owner()->configuring());
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, server_window, WM_ZYM_DRIVER_EVENT, WM_ZYM_DRIVER_EVENT,
                           PM_REMOVE));
  EXPECT_EQ(1u, message.wParam);
  EXPECT_EQ(reinterpret_cast<LPARAM>(speech->owner()), message.lParam);
}

TEST_F(Units, BrailleRequestsOfTheSingleDisplaySet) {
  Unit* display = braille_unit("test_single_braille.dll");
  ASSERT_NE(nullptr, display);
  EXPECT_EQ(0, request(display, ZYM_REQ_QUERY_BRAILLE, WM_ZYM_BRAILLE_REQUEST));
  EXPECT_EQ(std::u16string(u"Test Display"),
            reinterpret_cast<BRAILLE_DESCRIPTION*>(channel->data)->name);

  header().first_flag = 1;
  header().data_flag = 1;
  EXPECT_EQ(0, request(display, ZYM_REQ_SET_DISPLAY, WM_ZYM_BRAILLE_REQUEST));
  // Two status cells on one line come first; the display cells follow them.
  EXPECT_EQ(reinterpret_cast<WORD*>(channel->data), state->shown_status);
  EXPECT_EQ(reinterpret_cast<WORD*>(channel->data + 4), state->shown_display);

  EXPECT_EQ(0, request(display, ZYM_REQ_OPEN_BRAILLE, WM_ZYM_BRAILLE_REQUEST));
  EXPECT_EQ(0, request(display, ZYM_REQ_CLOSE_BRAILLE, WM_ZYM_BRAILLE_REQUEST));
  EXPECT_EQ(1, count_calls(state, "BrldCloseBraille"));
  EXPECT_EQ(1, count_calls(state, "BrldClearDisplay"));

  // Requests of the strip set are emulated; those without any entry point still answer 19.
  EXPECT_EQ(0, request(display, ZYM_REQ_QUERY_BRAILLE_EX, WM_ZYM_BRAILLE_REQUEST));
  EXPECT_EQ(19, request(display, 27, WM_ZYM_BRAILLE_REQUEST));
}

TEST_F(Units, BrailleRequestsOfTheStripSetCheckTheStrip) {
  Unit* display = braille_unit("test_strip_braille.dll");
  ASSERT_NE(nullptr, display);
  for (DWORD code : {ZYM_REQ_QUERY_STRIP, ZYM_REQ_SET_DISPLAY_STRIP, ZYM_REQ_SET_CURSOR_STRIP,
                     ZYM_REQ_IS_KEY_VALID_STRIP, ZYM_REQ_CLEAR_DISPLAY_STRIP}) {
    SCOPED_TRACE(code);
    header().strip = ZYM_MAX_STRIPS;
    EXPECT_EQ(23, request(display, code, WM_ZYM_BRAILLE_REQUEST));
  }
  header().strip = ZYM_ALL_STRIPS;
  EXPECT_EQ(0, request(display, ZYM_REQ_CLEAR_DISPLAY_STRIP, WM_ZYM_BRAILLE_REQUEST));

  header().strip = 1;
  EXPECT_EQ(0, request(display, ZYM_REQ_QUERY_STRIP, WM_ZYM_BRAILLE_REQUEST));
  EXPECT_EQ(10u, reinterpret_cast<STRIP_DESCRIPTION*>(channel->data)->width);
  EXPECT_EQ(0, request(display, ZYM_REQ_GET_BUTTON_COMBINATION_STRIP, WM_ZYM_BRAILLE_REQUEST));
  EXPECT_EQ(1u, header().strip);
  EXPECT_EQ(2u, header().length);  // a key strip of ten keys: two bytes of mask
  EXPECT_EQ(0x03, channel->data[0]);

  // Closing clears every strip when the driver has no single display.
  EXPECT_EQ(0, request(display, ZYM_REQ_OPEN_BRAILLE, WM_ZYM_BRAILLE_REQUEST));
  EXPECT_EQ(0, request(display, ZYM_REQ_CLOSE_BRAILLE, WM_ZYM_BRAILLE_REQUEST));
  EXPECT_EQ(2, count_calls(state, "BrldClearDisplayStrip"));
  EXPECT_EQ(0, request(display, ZYM_REQ_QUERY_BRAILLE, WM_ZYM_BRAILLE_REQUEST));
}

TEST_F(Units, AUnitWhoseDriverWentAwayFailsWithoutCallingIt) {
  Unit* speech = synth_unit();
  ASSERT_NE(nullptr, speech);
  speech->owner()->Unload();
  int calls = state->call_count;
  EXPECT_EQ(13, request(speech, ZYM_REQ_OPEN_SYNTH));
  EXPECT_EQ(13, request(speech, ZYM_REQ_SPEAK));
  EXPECT_EQ(calls, state->call_count);
}

}  // namespace
}  // namespace server_test
