// The speech link and the spoken history against a recording stand-in of the client library,
// where a server with several named units or a failing call is needed: unit choice, cycling,
// notifications, stopping, and the history's recording, browsing and replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heap_strings.h"
#include "reader_settings.h"
#include "speech_server_link.h"
#include "spoken_history.h"

namespace {

// The stand-in server: its units by wide name and short name, and every call made.
struct StandIn {
  std::vector<std::u16string> names;
  std::vector<std::string> short_names;
  DWORD open_result = 0;
  DWORD query_fails_for = 0;  // 0: none
  DWORD init_result = 0;
  DWORD close_result = 0;
  DWORD next_handle = 100;
  std::vector<std::string> calls;
  std::vector<std::u16string> appended;
  // Runs inside ZymOpenSynth, as a message sent to the reader window would.
  void (*during_open)() = nullptr;
};
StandIn server;

DWORD fake_init(DWORD kind, HWND, UINT message) {
  server.calls.push_back("init " + std::to_string(kind) + " " + std::to_string(message));
  return server.init_result;
}
DWORD fake_end() {
  server.calls.push_back("end");
  return 0;
}
LONG fake_control(DWORD code, DWORD) {
  if (code != ZYM_CONTROL_SYNTH_COUNT) server.calls.push_back("control " + std::to_string(code));
  return code == ZYM_CONTROL_SYNTH_COUNT ? static_cast<LONG>(server.names.size()) : 0;
}
DWORD fake_query(DWORD unit, SYNTH_DESCRIPTION* description, DWORD) {
  if (unit < 1 || unit > server.names.size() || unit == server.query_fails_for) return 2;
  memset(description, 0, sizeof *description);
  std::u16string name = server.names[unit - 1];
  memcpy(description->name, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  // The server fills all 16 bytes: the reader must terminate the short name itself.
  memset(description->short_name, 'X', 16);
  memcpy(description->short_name, server.short_names[unit - 1].c_str(),
         server.short_names[unit - 1].size());
  if (server.short_names[unit - 1].size() < 16)
    description->short_name[server.short_names[unit - 1].size()] = 0;
  description->capabilities = 0xFF;
  return 0;
}
DWORD fake_open(DWORD unit, DWORD* handle) {
  server.calls.push_back("open " + std::to_string(unit));
  if (server.during_open != nullptr) server.during_open();
  if (server.open_result != 0) return server.open_result;
  *handle = server.next_handle++;
  return 0;
}
DWORD fake_close(DWORD handle) {
  server.calls.push_back("close " + std::to_string(handle));
  return server.close_result;
}
DWORD fake_mute(DWORD handle) {
  server.calls.push_back("mute " + std::to_string(handle));
  return 0;
}
DWORD fake_respond() {
  server.calls.push_back("respond");
  return 0;
}
DWORD fake_append(DWORD handle, const WCHAR* text, DWORD length, DWORD mark, const LONG*, DWORD) {
  server.calls.push_back("append " + std::to_string(handle) + " " + std::to_string(mark));
  server.appended.emplace_back(text, length);
  return 0;
}
DWORD fake_speak(DWORD handle, DWORD mark, DWORD) {
  server.calls.push_back("speak " + std::to_string(handle) + " " + std::to_string(mark));
  return 0;
}

class SpeechLink : public ::testing::Test {
 protected:
  void SetUp() override {
    server = StandIn{};
    zym_calls = {fake_init,  fake_end,  fake_control, fake_query,  fake_open,
                 fake_close, fake_mute, fake_respond, fake_append, fake_speak, nullptr};
    reset_synth_open_links();
    speech_link = SpeechLinkState{};
    spoken_history = SpokenHistory{};
    reader_settings = new ReaderSettings;
    reader_settings->default_synth_user = new SynthUserSettings(nullptr, nullptr);
    reader_settings->default_synth_system = new SynthSystemSettings(nullptr, nullptr);
    memcpy(reader_settings->default_synth_user->record.identifier, "NOSPEECH", 9);
  }
  void TearDown() override {
    clear_history();
    delete[] speech_link.live_values;
    speech_link.live_values = nullptr;
    delete reader_settings;
    reader_settings = nullptr;
    reset_zym_calls();
  }

  static void three_units() {
    server.names = {u"Alpha voice", u"Beta voice", u"Gamma voice"};
    server.short_names = {"ALPHA", "BETA", "GAMMA"};
  }
  static void set_current_synth(const WCHAR* name) {
    DeleteString(&reader_settings->CurrentSynth);
    if (name != nullptr) NewString(&reader_settings->CurrentSynth, name);
  }
  static std::u16string current_synth() {
    return reader_settings->CurrentSynth == nullptr ? u"(none)" : reader_settings->CurrentSynth;
  }
  static int user_records() {
    int count = 0;
    for (List2* item = reader_settings->synth_users_head; item != nullptr; item = item->next)
      ++count;
    return count;
  }
  static void speak_text(const WCHAR* text, DWORD mark) {
    record_and_append(speech_link.handle, text, static_cast<DWORD>(std::u16string(text).size()),
                      mark, nullptr, 0);
    record_and_speak(speech_link.handle, 0, 0);
  }
};

TEST_F(SpeechLink, StartReadsTheSilenceFileAndTakesAnEarlierAttachAsSuccess) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quorvel\\Sayro", 0,
                                           nullptr, 0, 0, nullptr, &key, nullptr));
  const WCHAR path[] = u"\\Windows\\silence.wav";
  RegSetValueExW(key, u"SilenceFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
  RegCloseKey(key);
  struct Case {
    DWORD init_result;
    int expected;
  } cases[] = {{0, 0}, {ZYM_ERR_ALREADY_ATTACHED, 0}, {7, 7}};
  for (const Case& c : cases) {
    server.init_result = c.init_result;
    EXPECT_EQ(c.expected, start_speech(nullptr)) << c.init_result;
  }
  EXPECT_EQ("init 1 " + std::to_string(WM_USER + 3), server.calls[0]);
  EXPECT_TRUE(speech_link.silence_file_set);
  EXPECT_EQ(std::u16string(path), speech_link.silence_file);
  RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Quorvel\\Sayro");
}

TEST_F(SpeechLink, WithoutUnitsEveryOpenLeavesNoSpeechAndStopOnlyRaisesIdle) {
  reader_settings->default_synth_user->record.prompt_language = 9;
  ReaderSettings dialog;
  SynthUserSettings dialog_user(nullptr, nullptr);
  memcpy(dialog_user.record.identifier, "ALPHA", 6);
  dialog.current_synth_user = &dialog_user;
  dialog_settings = &dialog;
  open_synth(1);
  dialog.current_synth_user = nullptr;
  dialog_settings = nullptr;
  // The dialogs' record takes the default record's identity and languages.
  EXPECT_STREQ("NOSPEECH", reinterpret_cast<const char*>(dialog_user.record.identifier));
  EXPECT_EQ(9u, dialog_user.record.prompt_language);
  EXPECT_EQ(0, speech_link.current_unit);
  EXPECT_EQ(0u, speech_link.handle);
  EXPECT_EQ(std::u16string(u"No Speech"), speech_link.description.name);
  EXPECT_STREQ("NOSPEECH", speech_link.description.short_name);
  EXPECT_EQ(std::u16string(u"No Speech"), current_synth());
  EXPECT_EQ(reader_settings->default_synth_user, reader_settings->current_synth_user);
  EXPECT_EQ(0u, synth_capability_flags());
  speech_link.idle = false;
  stop_speech();
  EXPECT_TRUE(speech_link.idle);
  EXPECT_TRUE(server.calls.empty());
}

TEST_F(SpeechLink, UnitChoice) {
  struct Case {
    const char* what;
    const WCHAR* current_synth;
    DWORD query_fails_for;
    DWORD open_result;
    int keep_name;
    LONG unit;
    DWORD handle;
    const WCHAR* short_or_name_after;
    const WCHAR* current_synth_after;
  } cases[] = {
      {"empty name opens unit 1", nullptr, 0, 0, 0, 1, 100, u"Alpha voice", u"Alpha voice"},
      {"name of unit 2", u"Beta voice", 0, 0, 0, 2, 100, u"Beta voice", u"Beta voice"},
      {"No Speech without such unit", u"No Speech", 0, 0, 1, 0, 0, u"No Speech", u"No Speech"},
      {"unreadable, keep name", u"Beta voice", 2, 0, 1, 0, 0, u"No Speech", u"No Speech"},
      {"unreadable, no keep name", u"Beta voice", 2, 0, 0, 0, 0, u"No Speech", u"Beta voice"},
      {"open fails", u"Beta voice", 0, 9, 1, 0, 0, u"No Speech", u"Beta voice"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    three_units();
    set_current_synth(c.current_synth);
    server.query_fails_for = c.query_fails_for;
    server.open_result = c.open_result;
    // The unit search skips an unreadable unit; the open then finds it unreadable.
    if (c.query_fails_for != 0) speech_link.current_unit = static_cast<LONG>(c.query_fails_for);
    EXPECT_EQ(0, open_synth(c.keep_name)) << c.what;
    EXPECT_EQ(c.unit, speech_link.current_unit) << c.what;
    EXPECT_EQ(c.handle, speech_link.handle) << c.what;
    EXPECT_EQ(std::u16string(c.short_or_name_after), speech_link.description.name) << c.what;
    EXPECT_EQ(std::u16string(c.current_synth_after), current_synth()) << c.what;
    EXPECT_FALSE(speech_link.opening) << c.what;
  }
}

TEST_F(SpeechLink, AnOpenTerminatesTheShortNameAndMakesOrFindsTheUserRecord) {
  server.names = {u"Long"};
  server.short_names = {"ABCDEFGHIJKLMNOP"};  // 16 bytes, no terminator
  open_synth(0);
  EXPECT_STREQ("ABCDEFGHIJKLMNO", speech_link.description.short_name);
  ASSERT_EQ(1, user_records());
  EXPECT_EQ(0, memcmp(reader_settings->current_synth_user->record.identifier,
                      "ABCDEFGHIJKLMNO", 16));
  EXPECT_NE(reader_settings->default_synth_system, reader_settings->current_synth_system);
  EXPECT_EQ(28u, synth_capability_flags());
  speech_link.current_unit = -1;
  open_synth(0);
  EXPECT_EQ(1, user_records());
  // The second open closed the first handle before opening again.
  EXPECT_EQ((std::vector<std::string>{"open 1", "close 100", "open 1"}), server.calls);
}

TEST_F(SpeechLink, Cycling) {
  struct Case {
    const char* what;
    int units;
    LONG open_unit;
    bool forward;
    const char* short_name;
    int result;
    LONG unit_after;
  } cases[] = {
      {"one unit", 1, 1, true, nullptr, 0, 1},
      {"back from 1 of 3", 3, 1, false, nullptr, 1, 3},
      {"forward from 3", 3, 3, true, nullptr, 1, 1},
      {"forward from 1", 3, 1, true, nullptr, 1, 2},
      {"short name differs", 3, 1, true, "GAMMA", 0, 2},
      {"short name matches", 3, 1, true, "BETA", 1, 2},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    three_units();
    server.names.resize(c.units);
    speech_link.current_unit = c.open_unit;
    open_synth(0);
    server.calls.clear();
    EXPECT_EQ(c.result, cycle_synth(c.forward, nullptr, c.short_name)) << c.what;
    EXPECT_EQ(c.unit_after, speech_link.current_unit) << c.what;
    if (c.units == 1) {
      EXPECT_TRUE(server.calls.empty()) << c.what;
    }
  }
}

TEST_F(SpeechLink, Notifications) {
  three_units();
  set_current_synth(u"Beta voice");
  open_synth(0);
  ASSERT_EQ(100u, speech_link.handle);
  server.calls.clear();
  handle_server_notification(0x101, 0);  // type 1 in the low byte
  EXPECT_EQ((std::vector<std::string>{"respond"}), server.calls);
  EXPECT_EQ(100u, speech_link.handle);

  // The server restarted: the unit named by CurrentSynth is found again and reopened.
  speak_text(u"kept", 1);
  history_commit();
  server.calls.clear();
  handle_server_notification(7, 0);
  EXPECT_EQ((std::vector<std::string>{"close 100", "open 2"}), server.calls);
  EXPECT_EQ(2, speech_link.current_unit);
  EXPECT_EQ(101u, speech_link.handle);
  EXPECT_EQ(1, spoken_history.count);

  int saves = 0;
  static int* save_count = &saves;
  synth_open_links.save_settings_now = [] { ++*save_count; };
  server.calls.clear();
  speech_link.idle = false;
  handle_server_notification(4, 0);
  EXPECT_EQ((std::vector<std::string>{"mute 101", "close 101"}), server.calls);
  EXPECT_EQ(0u, speech_link.handle);
  EXPECT_EQ(0, spoken_history.count);
  EXPECT_TRUE(speech_link.idle);
  EXPECT_EQ(1, saves);

  handle_server_notification(5, 0);
  EXPECT_EQ(2, speech_link.current_unit);
  handle_server_notification(6, 0);
  EXPECT_EQ(0u, speech_link.handle);
  EXPECT_EQ(2, saves);
  speech_link.idle = false;
  handle_server_notification(3, 0);
  EXPECT_TRUE(speech_link.idle);
}

// A server that quits takes no close; restarted, it still holds the unit open for the reader.
TEST_F(SpeechLink, AHandleTheServerDidNotCloseIsClosedBeforeTheNextOpen) {
  three_units();
  open_synth(0);
  server.close_result = ZYM_ERR_NOT_RUNNING;
  handle_server_notification(6, 0);
  EXPECT_EQ(0u, speech_link.handle);
  server.close_result = 0;
  server.calls.clear();
  handle_server_notification(7, 0);
  EXPECT_EQ((std::vector<std::string>{"close 100", "open 1"}), server.calls);
  EXPECT_EQ(101u, speech_link.handle);
  server.calls.clear();
  close_synth();
  speech_link.current_unit = -1;
  open_synth(0);
  EXPECT_EQ((std::vector<std::string>{"mute 101", "close 101", "open 1"}), server.calls);
}

TEST_F(SpeechLink, ANotificationDuringAnOpenReturnsAtOnce) {
  three_units();
  set_current_synth(u"Gamma voice");
  server.during_open = [] { handle_server_notification(7, 0); };
  open_synth(0);
  EXPECT_EQ((std::vector<std::string>{"open 3"}), server.calls);
  EXPECT_EQ(3, speech_link.current_unit);
  EXPECT_EQ(100u, speech_link.handle);
}

TEST_F(SpeechLink, StopCommitsAndMutes) {
  server.names = {u"Alpha voice"};
  server.short_names = {"ALPHA"};
  open_synth(0);
  speak_text(u"Hello", 3);
  speech_link.halted = false;
  stop_speech();
  EXPECT_EQ("mute 100", server.calls.back());
  EXPECT_TRUE(speech_link.halted);
  EXPECT_FALSE(speech_link.idle);
  EXPECT_EQ(1, spoken_history.count);
  speech_link.speech_on = false;
  stop_speech();
  EXPECT_TRUE(speech_link.idle);
}

class SpokenHistoryTest : public SpeechLink {
 protected:
  void SetUp() override {
    SpeechLink::SetUp();
    server.names = {u"Alpha voice"};
    server.short_names = {"ALPHA"};
    open_synth(0);
  }
  void commit_texts(int count) {
    for (int index = 0; index < count; ++index) {
      std::u16string text = u"entry " + std::u16string(1, u'a' + index % 26);
      speak_text(text.c_str(), index);
      history_commit();
    }
  }
  std::u16string replayed() {
    server.appended.clear();
    history_replay();
    std::u16string all;
    for (const std::u16string& text : server.appended) all += text + u"|";
    return all;
  }
};

TEST_F(SpokenHistoryTest, KeepsTheLastTwentyAndClearsACursorOnTheDroppedEntry) {
  commit_texts(20);
  ASSERT_EQ(1, history_go_oldest());
  commit_texts(1);
  EXPECT_EQ(20, spoken_history.count);
  EXPECT_EQ(nullptr, spoken_history.cursor);
  history_go_oldest();
  EXPECT_EQ(u"entry b|", replayed());
}

TEST_F(SpokenHistoryTest, CloseAndReopenStartsAnEmptyHistory) {
  commit_texts(25);
  close_synth();
  EXPECT_EQ(0, spoken_history.count);
  speech_link.current_unit = -1;
  open_synth(0);
  commit_texts(3);
  EXPECT_EQ(3, spoken_history.count);
}

TEST_F(SpokenHistoryTest, AnEmptyCommitChangesNothing) {
  commit_texts(1);
  SpokenEntry* under_way = spoken_history.under_way;
  history_commit();
  EXPECT_EQ(1, spoken_history.count);
  EXPECT_EQ(under_way, spoken_history.under_way);
}

TEST_F(SpokenHistoryTest, CursorMoves) {
  EXPECT_EQ(0, history_go_newest());
  EXPECT_EQ(0, history_go_older());
  EXPECT_EQ(0, history_go_last_spoken());
  EXPECT_EQ(0, history_replay());
  commit_texts(1);
  EXPECT_EQ(0, history_go_older());
  EXPECT_EQ(spoken_history.tail, spoken_history.cursor);
  commit_texts(3);  // a b c d... entries "entry a", then a, b, c
  spoken_history.cursor = nullptr;
  EXPECT_EQ(1, history_go_older());  // lands on the second newest
  EXPECT_EQ(u"entry b|", replayed());
  EXPECT_EQ(1, history_go_newer());
  EXPECT_EQ(0, history_go_newer());
  EXPECT_EQ(1, history_go_oldest());
  EXPECT_EQ(0, history_go_older());
  EXPECT_EQ(u"entry a|", replayed());
  EXPECT_EQ(1, history_go_newest());
  EXPECT_EQ(1, history_go_last_spoken());
  EXPECT_EQ(spoken_history.head, spoken_history.cursor);
}

// Older and newer step one entry at a time and stay at either end; a replay records nothing,
// and what is said next starts the browsing again from the newest.
TEST_F(SpokenHistoryTest, BrowsingStepsInOrderAndNewSpeechStartsItAgainFromTheNewest) {
  commit_texts(3);  // entries a, b, c
  const struct {
    int (*move)();
    const char16_t* heard;
  } steps[] = {
      {history_go_older, u"entry b|"}, {history_go_older, u"entry a|"}, {history_go_older, u"entry a|"},
      {history_go_newer, u"entry b|"}, {history_go_newer, u"entry c|"}, {history_go_newer, u"entry c|"},
  };
  for (const auto& step : steps) {
    history_commit();
    step.move();
    EXPECT_EQ(step.heard, replayed());
  }
  history_go_oldest();
  speak_text(u"entry d", 9);
  history_commit();
  EXPECT_EQ(4, spoken_history.count) << "the replays were not recorded";
  EXPECT_EQ(nullptr, spoken_history.cursor);
  history_go_older();
  EXPECT_EQ(u"entry c|", replayed()) << "one before the newest, not one before the entry browsed to";
}

TEST_F(SpokenHistoryTest, ReplayWithoutCursorReplaysTheNewestAsOneJoinedAppend) {
  record_and_append(speech_link.handle, u"Good ", 5, 4, nullptr, 0);
  record_and_append(speech_link.handle, u"morning", 7, 4, nullptr, 0);
  record_and_speak(speech_link.handle, 0, 0);
  record_and_speak(speech_link.handle, 0, 0);
  history_commit();
  server.calls.clear();
  EXPECT_EQ(u"Good morning|", replayed());
  EXPECT_EQ((std::vector<std::string>{"append 100 4", "speak 100 0"}), server.calls);
  EXPECT_EQ(spoken_history.tail, spoken_history.cursor);
  EXPECT_EQ(spoken_history.tail, spoken_history.last_spoken);
}

TEST_F(SpokenHistoryTest, NothingIsRecordedWhileReplayingOrInKeyModeAndReplayNeedsSpeech) {
  spoken_history.replaying = true;
  speak_text(u"one", 1);
  spoken_history.replaying = false;
  spoken_history.recording = false;
  speak_text(u"two", 2);
  spoken_history.recording = true;
  history_commit();
  EXPECT_EQ(0, spoken_history.count);
  // The calls still reached the library.
  EXPECT_EQ(2u, server.appended.size());

  speak_text(u"three", 3);
  history_commit();
  speech_link.speech_on = false;
  speech_link.idle = false;
  server.calls.clear();
  EXPECT_EQ(1, history_replay());
  EXPECT_TRUE(server.calls.empty());
  EXPECT_TRUE(speech_link.idle);
}

}  // namespace
