// The external settings interface: opening the named block, the answers to gets, sets and
// commands with their limits, a client that changes the block while it is served, the
// synthesiser switch, and a client in a second simulated process.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "link_records.h"
#include "api32.h"
#include "api32_client.h"
#include "external_settings_links.h"
#include "reader_links.h"
#include "heap_strings.h"
#include "host/file_hooks.h"
#include "kernel/internal/clock.h"
#include "reader_windows.h"
#include "settings_change_links.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "testing/device_root_fixture.h"
#include "verbosity.h"

namespace {

constexpr WORD ANNOUNCE_BRAILLE_CHANGE = 1701;  // one byte, limits 0 and 1
constexpr WORD KEY_ECHO = 1235;                 // four bytes, masked with 0x1FFF
constexpr WORD VOICE_ON = 1906;                 // one byte of the map's record
constexpr WORD COLOUR_SCHEME = 1753;            // four bytes, limits 23 and 0
constexpr WORD CURRENT_SYNTH = 1273;            // wide text
constexpr WORD SYNTH_IDENTIFIER = 1192;         // 16 bytes, read-only
constexpr LPARAM TAG = 77;

struct Marks {
  int settings = 0;
  int map = 0;
  std::vector<std::string> synth_calls;
  volatile API32_SHARE* scribble_on = nullptr;  // a client writing while a set is served
};
Marks marks;

void count_settings_mark() {
  ++marks.settings;
  if (marks.scribble_on != nullptr) {
    marks.scribble_on->id = 9999;
    marks.scribble_on->length = 1;
    marks.scribble_on->data[0] = 0x55;
  }
}
void count_map_mark() { ++marks.map; }
void no_refresh(int) {}
const SETTINGS_CHANGE_LINKS counting_links = {count_settings_mark, count_map_mark, no_refresh};

OutputSettings output_record;
GUID map_identifier_record;
GUID* map_identifier(ReaderSettings*) { return &map_identifier_record; }
OutputSettings* output_settings(ReaderSettings*) { return &output_record; }
OutputSettings* no_twin() { return nullptr; }
const CURRENT_MAP_LINKS map_links = {map_identifier, output_settings, no_twin};

void record_reset() { marks.synth_calls.push_back("reset tables"); }
void record_close() { marks.synth_calls.push_back("close"); }
void record_save() { marks.synth_calls.push_back("save now"); }
int record_open(int keep_name) {
  marks.synth_calls.push_back("open " + std::to_string(keep_name) + " unit " +
                              std::to_string(speech_link.current_unit));
  return 0;
}

// The reader's side opened in this process, and a client's view of the block by name.
class Api32 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setup_settings_tables();
    build_default_verbosity();
  }
  static void TearDownTestSuite() { free_default_state_lists(); }

  void SetUp() override {
    marks = {};
    settings = new ReaderSettings;
    reader_settings = settings;
    output_record = {};
    set_current_map_links(&map_links);
    set_settings_change_links(&counting_links);
    api32_synth_calls = {record_reset, record_close, record_save, record_open};
    ASSERT_EQ(API32_OPENED, api32_open(fake_window));
    mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, API32_SHARE_NAME);
    ASSERT_NE(nullptr, mapping);
    block = static_cast<API32_SHARE*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(API32_SHARE)));
    event = OpenEventW(EVENT_ALL_ACCESS, FALSE, API32_EVENT_NAME);
    ASSERT_NE(nullptr, block);
    ASSERT_NE(nullptr, event);
  }
  void TearDown() override {
    api32_close();
    UnmapViewOfFile(block);
    CloseHandle(mapping);
    CloseHandle(event);
    reset_api32_synth_calls();
    set_settings_change_links(nullptr);
    set_current_map_links(nullptr);
    active_dialog = nullptr;
    DeleteString(&settings->CurrentSynth);
    reader_settings = nullptr;
    delete settings;
  }

  // Writes the request as a client does, serves it and tells whether the event was set.
  bool request(WPARAM kind, DWORD id, DWORD length, const void* data = nullptr,
               size_t data_bytes = 0) {
    ResetEvent(event);
    block->tag = TAG;
    block->id = id;
    block->length = length;
    if (data != nullptr) memcpy(block->data, data, data_bytes);
    api32_serve(kind, TAG);
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
  }
  DWORD data_word() const {
    DWORD value = 0;
    memcpy(&value, block->data, 4);
    return value;
  }

  HWND fake_window = reinterpret_cast<HWND>(0x1234);
  ReaderSettings* settings = nullptr;
  HANDLE mapping = nullptr;
  HANDLE event = nullptr;
  API32_SHARE* block = nullptr;
};

TEST_F(Api32, OpeningWritesTheWindowOnAClearedBlockAndClosingClearsIt) {
  EXPECT_EQ(0x1234u, block->reader_window);
  EXPECT_EQ(1u, block->opened);
  EXPECT_EQ(API32_DATA_SIZE, block->data_size);
  EXPECT_EQ(0u, block->tag + block->status + block->id + block->length);
  block->tag = 5;
  api32_close();
  EXPECT_EQ(0u, block->reader_window);
  EXPECT_EQ(1u, block->opened);
  // The block lives on while the client holds it; a new opening keeps its content.
  ASSERT_EQ(API32_OPENED, api32_open(reinterpret_cast<HWND>(0x99)));
  EXPECT_EQ(0x99u, block->reader_window);
  EXPECT_EQ(5u, block->tag);
}

TEST_F(Api32, OpeningFailuresGiveFourAndFive) {
  api32_close();
  host::fail_next_file_mapping(ERROR_OUTOFMEMORY);
  EXPECT_EQ(API32_NO_MAPPING, api32_open(fake_window));
  api32_close();
  host::fail_next_map_view(ERROR_OUTOFMEMORY);
  EXPECT_EQ(API32_NO_VIEW, api32_open(fake_window));
  api32_close();
  host::clear_file_hooks();
  EXPECT_EQ(API32_OPENED, api32_open(fake_window));
}

struct StatusCase {
  const char* name;
  WPARAM kind;
  DWORD id;
  DWORD length;
  DWORD value;
  DWORD status;         // expected
  DWORD answer_length;  // expected
  DWORD answer_value;   // expected first word of data
};

TEST_F(Api32, StatusesAndLimitsAsOneTable) {
  const StatusCase cases[] = {
      {"limited to 0..1", API32_SET, ANNOUNCE_BRAILLE_CHANGE, 1, 5, 0, 1, 1},
      {"masked with 0x1FFF", API32_SET, KEY_ECHO, 4, 0xFFFF, 0, 4, 0x1FFF},
      {"pair given high first", API32_SET, COLOUR_SCHEME, 4, 12, 0, 4, 12},
      {"pair given high first, above", API32_SET, COLOUR_SCHEME, 4, 40, 0, 4, 23},
      {"get with a short length", API32_GET, KEY_ECHO, 2, 0, 3, 4, 0},
      {"get", API32_GET, COLOUR_SCHEME, 4, 0, 0, 4, 23},
      {"set with a wrong length", API32_SET, KEY_ECHO, 2, 0, 3, 4, 0},
      {"read-only identifier", API32_SET, SYNTH_IDENTIFIER, 16, 0, 8, 16, 0},
      {"unknown id", API32_GET, 4321, 4, 0, 2, 4, 0},
      {"unknown id beyond 16 bits", API32_SET, 0x10000 + KEY_ECHO, 4, 0, 2, 4, 0},
      {"probe leaves the status", API32_GET, 0x80001234, 4, 0, 0x4242, 4, 0},
      {"length beyond the data", API32_GET, KEY_ECHO, 4000, 0, 3, 4000, 0},
  };
  List2* users_head = nullptr;
  List2* users_tail = nullptr;
  auto* user = new SynthUserSettings(&users_head, &users_tail);
  settings->current_synth_user = user;
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    block->status = 0x4242;
    memset(block->data, 0, sizeof(block->data));
    EXPECT_TRUE(request(c.kind, c.id, c.length, &c.value, 4));
    EXPECT_EQ(c.status, block->status);
    EXPECT_EQ(c.answer_length, block->length);
    EXPECT_EQ(c.answer_value, data_word());
  }
  EXPECT_EQ(1, settings->global.announce_braille_change);
  EXPECT_EQ(0x1FFFu, output_record.key_echo);
  EXPECT_EQ(23u, output_record.colour_scheme);
  settings->current_synth_user = nullptr;
  delete user;
}

TEST_F(Api32, AChangeAppliesAndMarksOnceTheSameValueNothing) {
  output_record.voice_on = 1;
  DWORD off = 0;
  EXPECT_TRUE(request(API32_SET, VOICE_ON, 1, &off, 1));
  EXPECT_EQ(0u, block->status);
  EXPECT_EQ(0, output_record.voice_on);
  EXPECT_EQ(1, marks.settings);
  EXPECT_EQ(1, marks.map);
  EXPECT_TRUE(request(API32_SET, VOICE_ON, 1, &off, 1));
  EXPECT_EQ(0u, block->status);
  EXPECT_EQ(1, marks.settings);
  EXPECT_EQ(1, marks.map);
}

TEST_F(Api32, WideTextsAreCutInsideTheLengthAndMustEndInsideTheData) {
  std::u16string long_name(100, u'v');
  long_name[62] = u'e';
  long_name[63] = u'X';
  SetString(&settings->CurrentSynth, long_name.c_str());
  EXPECT_TRUE(request(API32_GET, CURRENT_SYNTH, 128));
  EXPECT_EQ(0u, block->status);
  EXPECT_EQ(128u, block->length);
  EXPECT_EQ(long_name.substr(0, 63), std::u16string(reinterpret_cast<char16_t*>(block->data)));
  EXPECT_EQ(0, block->data[126] | block->data[127]);
  // A length of 7 holds two characters and the end.
  memset(block->data, 0xEE, sizeof(block->data));
  EXPECT_TRUE(request(API32_GET, CURRENT_SYNTH, 7));
  EXPECT_EQ(u"vv", std::u16string(reinterpret_cast<char16_t*>(block->data)));
  EXPECT_EQ(0xEE, block->data[7]);
  // A set text without its end within the data changes nothing.
  std::vector<char16_t> unended(64, u'z');
  EXPECT_TRUE(request(API32_SET, CURRENT_SYNTH, 128, unended.data(), 128));
  EXPECT_EQ(3u, block->status);
  EXPECT_EQ(long_name, std::u16string(settings->CurrentSynth));
  EXPECT_TRUE(marks.synth_calls.empty());
}

TEST_F(Api32, SettingTheSynthesiserSwitchesToIt) {
  speech_link.current_unit = 3;
  const char16_t name[] = u"Fluvane";
  EXPECT_TRUE(request(API32_SET, CURRENT_SYNTH, 16, name, sizeof(name)));
  EXPECT_EQ(0u, block->status);
  EXPECT_EQ(16u, block->length);
  EXPECT_EQ(std::u16string(u"Fluvane"), std::u16string(settings->CurrentSynth));
  EXPECT_EQ((std::vector<std::string>{"reset tables", "close", "save now", "open 0 unit -1"}),
            marks.synth_calls);
  EXPECT_EQ(0, marks.settings);  // texts are not marked changed
}

TEST_F(Api32, TheRequestIsServedAsCopiedWhileTheClientChangesTheBlock) {
  marks.scribble_on = block;
  DWORD echo = 0xFFFF;
  EXPECT_TRUE(request(API32_SET, KEY_ECHO, 4, &echo, 4));
  EXPECT_EQ(0x1FFFu, output_record.key_echo);
  // The answer is the one of the request copied out; the scribbled id is not served.
  EXPECT_EQ(0u, block->status);
  EXPECT_EQ(4u, block->length);
  EXPECT_EQ(0x1FFFu, data_word());
  EXPECT_EQ(9999u, block->id);
}

TEST_F(Api32, StaleTagsDialogsAndCommands) {
  block->tag = TAG + 1;
  block->status = 0x4242;
  ResetEvent(event);
  api32_serve(API32_GET, TAG);
  EXPECT_NE(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
  EXPECT_EQ(0x4242u, block->status);

  active_dialog = fake_window;
  DWORD value = 1;
  EXPECT_TRUE(request(API32_SET, KEY_ECHO, 4, &value, 4));
  EXPECT_EQ(API32_BUSY, block->status);
  EXPECT_EQ(0u, output_record.key_echo & 0xFFFF0000);
  EXPECT_NE(1u, output_record.key_echo);
  active_dialog = nullptr;

  // No command is known until the reader's command table answers them; then its answer is
  // the request's status.
  EXPECT_TRUE(request(API32_COMMAND, 832, 0));
  EXPECT_EQ(API32_UNKNOWN, block->status);
  static DWORD asked = 0;
  int (*saved_runner)(DWORD) = api32_run_command;
  api32_run_command = [](DWORD id) {
    asked = id;
    return 4;
  };
  EXPECT_TRUE(request(API32_COMMAND, 832, 0));
  EXPECT_EQ(API32_NOT_IN_MODE, block->status);
  EXPECT_EQ(832u, asked);
  api32_run_command = saved_runner;
  // Another kind answers nothing but still signals.
  block->status = 0x4242;
  EXPECT_TRUE(request(3, KEY_ECHO, 4));
  EXPECT_EQ(0x4242u, block->status);
}

TEST_F(Api32, TheProductKeySwitchClosesSetsAndCommands) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, API32_SWITCH_KEY, 0, nullptr, 0, 0,
                                           nullptr, &key, nullptr));
  DWORD closed = 0;
  RegSetValueExW(key, API32_SWITCH_VALUE, 0, REG_DWORD, reinterpret_cast<BYTE*>(&closed), 4);
  api32_close();
  ASSERT_EQ(API32_OPENED, api32_open(fake_window));
  DWORD before = output_record.key_echo;
  DWORD value = 7;
  EXPECT_TRUE(request(API32_SET, KEY_ECHO, 4, &value, 4));
  EXPECT_EQ(API32_READ_ONLY, block->status);
  EXPECT_EQ(before, output_record.key_echo);
  EXPECT_TRUE(request(API32_COMMAND, 832, 0));
  EXPECT_EQ(API32_NOT_IN_MODE, block->status);
  EXPECT_TRUE(request(API32_GET, KEY_ECHO, 4));
  EXPECT_EQ(0u, block->status);
  EXPECT_EQ(before, data_word());
  RegDeleteValueW(key, API32_SWITCH_VALUE);
  RegCloseKey(key);
}

// ---- A client in a second simulated process ----

struct ClientAnswer {
  DWORD answer = 0xFFFFFFFF;
  DWORD length = 0;
  bool done = false;
};
ClientAnswer client_answer;

LRESULT CALLBACK reader_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_READER_API_REQUEST) {
    api32_serve(wparam, lparam);
    return 0;
  }
  if (message == api32_client_done || message == WM_TIMER) {
    if (message == api32_client_done) client_answer = {static_cast<DWORD>(wparam),
                                                       static_cast<DWORD>(lparam), true};
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

class Api32Client : public Api32 {
 protected:
  static void SetUpTestSuite() {
    Api32::SetUpTestSuite();
    root = new host::testing::TemporaryDeviceRoot("api32_client");
    ASSERT_TRUE(root->install("api32_client.exe"));
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = reader_procedure;
    window_class.lpszClassName = u"api32_test_reader";
    RegisterClassW(&window_class);
  }
  static void TearDownTestSuite() {
    delete root;
    root = nullptr;
    Api32::TearDownTestSuite();
  }
  void SetUp() override {
    Api32::SetUp();
    host::clock::use_virtual(true);
    reader_window = CreateWindowW(u"api32_test_reader", u"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(nullptr, reader_window);
    ASSERT_EQ(API32_OPENED, api32_open(reader_window));
  }
  void TearDown() override {
    DestroyWindow(reader_window);
    host::clock::use_virtual(false);
    Api32::TearDown();
  }

  // Runs the client with that command line and serves until it reports; a guard timer of the
  // virtual clock bounds the wait.
  ClientAnswer run_client(const char16_t* line) {
    client_answer = {};
    std::u16string arguments = line;
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessW(u"api32_client.exe", arguments.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, nullptr, &process));
    SetTimer(reader_window, 1, 4 * api32_client_wait_ms, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    KillTimer(reader_window, 1);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 4 * api32_client_wait_ms));
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return client_answer;
  }

  static host::testing::TemporaryDeviceRoot* root;
  HWND reader_window = nullptr;
};
host::testing::TemporaryDeviceRoot* Api32Client::root = nullptr;

TEST_F(Api32Client, SetsAndGetsThroughTheNamedObjects) {
  settings->global.announce_braille_change = 0;
  // kind id length value tag message-tag
  ClientAnswer set = run_client(u"8 1701 1 5 31 31");
  ASSERT_TRUE(set.done);
  EXPECT_EQ(0u, set.answer);
  EXPECT_EQ(1, settings->global.announce_braille_change);
  EXPECT_EQ(1, marks.settings);
  ClientAnswer get = run_client(u"7 1235 2 0 31 31");
  ASSERT_TRUE(get.done);
  EXPECT_EQ(3u, get.answer);
  EXPECT_EQ(4u, get.length);
}

TEST_F(Api32Client, AStaleTagIsNotAnsweredAndTheClientTimesOut) {
  ClientAnswer stale = run_client(u"8 1701 1 1 31 32");
  ASSERT_TRUE(stale.done);
  EXPECT_EQ(api32_client_timed_out, stale.answer);
  EXPECT_EQ(0, marks.settings);
}

TEST_F(Api32Client, AClosedInterfaceTurnsTheClientAway) {
  api32_close();
  // The test still holds the block, so the client finds it with no reader window in it.
  DWORD code = 0;
  PROCESS_INFORMATION process{};
  std::u16string arguments = u"7 1701 1 0 1 1";
  ASSERT_TRUE(CreateProcessW(u"api32_client.exe", arguments.data(), nullptr, nullptr, FALSE, 0,
                             nullptr, nullptr, nullptr, &process));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 4 * api32_client_wait_ms));
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  EXPECT_EQ(api32_client_no_reader, code);
}

}  // namespace

namespace {

// The reader window's links reach the interface and the import once installed.
TEST_F(Api32, TheReaderWindowsLinksOpenTheBlockForTheReaderWindow) {
  api32_close();
  HWND saved = reader_windows.reader_window;
  reader_windows.reader_window = reinterpret_cast<HWND>(0x4321);
  set_filled_links(reader_settings_links, set_reader_settings_links, {fill_external_settings_links});
  EXPECT_EQ(API32_OPENED, reader_settings_links.api32_open());
  EXPECT_EQ(0x4321u, block->reader_window);
  block->status = 0x4242;
  block->tag = TAG;
  block->id = 4321;
  block->length = 4;
  reader_settings_links.api32_serve(API32_GET, TAG);
  EXPECT_EQ(API32_UNKNOWN, block->status);
  reader_settings_links.api32_close();
  EXPECT_EQ(0u, block->reader_window);
  set_reader_settings_links(nullptr);
  reader_windows.reader_window = saved;
}

}  // namespace
