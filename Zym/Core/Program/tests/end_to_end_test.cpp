// The speech server on the booted phone: a client attaches through the client library, which
// starts the installed server; the server finds Fluvane through its description, and the
// spoken text reaches the transcript and the audio output. A restarted server takes the
// attached client back.
#include "booted_phone.h"
#include "boot.h"
#include "speech_output.h"

#include "zym32.h"

#include <host/audio_output.h>
#include <host/speech_engine_settings.h>
#include <host/speech_engine_test_mode.h>
#include <host/speech_transcript.h>

#include "testing/voice_folder.h"

#include <iterator>

namespace {

namespace fs = std::filesystem;

constexpr UINT CLIENT_MESSAGE = WM_USER + 7;
constexpr int BOUNDED_ROUNDS = 2000;
constexpr DWORD ROUND_MS = 20;

template <class Function>
Function export_of(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddressA(library, name)));
}

struct Client {
  decltype(&ZymInit) init;
  decltype(&ZymEnd) end;
  decltype(&ZymOpenSynth) open_synth;
  decltype(&ZymAppend) append;
  decltype(&ZymSpeak) speak;
  decltype(&ZymIndex) index;
};

std::vector<WPARAM> notifications;

LRESULT CALLBACK client_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == CLIENT_MESSAGE) notifications.push_back(wparam & 0xFF);
  return DefWindowProcW(window, message, wparam, lparam);
}

void pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

std::string read_bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class SpeechServerOnThePhone : public phone_test::BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    fs::copy(fs::path(PHONE_SOURCE_DIR) / "data" / "Program Files", root_.path() / "Program Files",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    out_ = root_.path() / "out";
    fs::create_directories(out_);
    ASSERT_EQ("", phone::start_speech_output(out_.string()));
    host::take_transcript();
    host::keep_played_audio(true);
    host::take_audio_output();
    library_ = LoadLibraryW(u"Zym32.dll");
    ASSERT_NE(library_, nullptr);
    zym_ = Client{export_of<decltype(&ZymInit)>(library_, "ZymInit"),
                  export_of<decltype(&ZymEnd)>(library_, "ZymEnd"),
                  export_of<decltype(&ZymOpenSynth)>(library_, "ZymOpenSynth"),
                  export_of<decltype(&ZymAppend)>(library_, "ZymAppend"),
                  export_of<decltype(&ZymSpeak)>(library_, "ZymSpeak"),
                  export_of<decltype(&ZymIndex)>(library_, "ZymIndex")};
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = client_procedure;
    window_class.lpszClassName = u"SpeechServerTestClient";
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, u"SpeechServerTestClient", u"", 0, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr);
    notifications.clear();
  }

  void TearDown() override {
    if (zym_.end != nullptr) zym_.end();
    stop_server_now();
    if (window_ != nullptr) DestroyWindow(window_);
    UnregisterClassW(u"SpeechServerTestClient", nullptr);
    if (library_ != nullptr) FreeLibrary(library_);
    phone::stop_speech_output();
    BootedPhone::TearDown();
  }

  HWND server_window() { return FindWindowW(u"ZYMSERVER", u"Zym Hub"); }

  // Ends the server at once (it quits even with a client attached) and waits until it is gone.
  void stop_server_now() {
    HWND server = server_window();
    if (server == nullptr) return;
    DWORD process_id = 0;
    GetWindowThreadProcessId(server, &process_id);
    HANDLE process = OpenProcess(0, FALSE, process_id);
    PostMessageW(server, WM_ZYM_QUIT, 0, 0);
    if (process != nullptr) {
      EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 30000));
      CloseHandle(process);
    }
  }

  // Speaks a text with a mark and waits until the unit reports the mark; the last mark.
  DWORD speak_and_wait(DWORD handle, const WCHAR* text, DWORD mark) {
    EXPECT_EQ(0u, zym_.append(handle, text, static_cast<DWORD>(wcslen(text)), mark, nullptr, 0));
    EXPECT_EQ(0u, zym_.speak(handle, 0, 0));
    DWORD last = 0;
    DWORD speaking = 1;
    for (int round = 0; round < BOUNDED_ROUNDS && last != mark; ++round) {
      pump();
      Sleep(ROUND_MS);
      zym_.index(handle, &last, &speaking);
    }
    return last;
  }

  static std::string spoken() {
    std::string all;
    for (const host::TranscriptLine& line : host::take_transcript()) all += line.text + "|";
    return all;
  }

  fs::path out_;
  HMODULE library_ = nullptr;
  Client zym_{};
  HWND window_ = nullptr;
};

TEST_F(SpeechServerOnThePhone, ClientStartsTheServerAndItsTextIsSpoken) {
  ASSERT_EQ(0u, zym_.init(ZYM_KIND_PRIMARY, window_, CLIENT_MESSAGE));
  ASSERT_NE(server_window(), nullptr);
  DWORD handle = 0;
  ASSERT_EQ(0u, zym_.open_synth(1, &handle));

  EXPECT_EQ(41u, speak_and_wait(handle, u"Hello", 41));
  std::string heard = spoken();
  EXPECT_NE(heard.find("Hello"), std::string::npos);
  // The client library starts the server silent.
  EXPECT_EQ(heard.find("Zym Installed"), std::string::npos);
  EXPECT_FALSE(host::take_audio_output().empty());
  phone::stop_speech_output();
  EXPECT_NE(read_bytes(out_ / phone::transcript_file_name).find("Hello"), std::string::npos);
  EXPECT_GT(read_bytes(out_ / phone::speech_file_name).size(), 44u);
}

TEST_F(SpeechServerOnThePhone, ServerStartedByThePhoneAnnouncesItsUnits) {
  ASSERT_TRUE(phone::start_speech_server([](const std::string&) {}).ok());
  std::string heard;
  for (int round = 0; round < BOUNDED_ROUNDS && heard.find("Zym Installed") == std::string::npos;
       ++round) {
    Sleep(ROUND_MS);
    heard += spoken();
  }
  EXPECT_NE(heard.find("Zym Installed"), std::string::npos);
}

TEST_F(SpeechServerOnThePhone, RestartedServerTakesTheAttachedClientBack) {
  ASSERT_EQ(0u, zym_.init(ZYM_KIND_PRIMARY, window_, CLIENT_MESSAGE));
  DWORD handle = 0;
  ASSERT_EQ(0u, zym_.open_synth(1, &handle));
  stop_server_now();
  ASSERT_EQ(server_window(), nullptr);

  PROCESS_INFORMATION started{};
  WCHAR command_line[] = u"Zym.exe /s";
  ASSERT_TRUE(CreateProcessW(u"\\Program Files\\Quorvel\\Zym\\Zym.exe", command_line, nullptr,
                             nullptr, FALSE, 0, nullptr, nullptr, nullptr, &started));
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  notifications.clear();
  for (int round = 0; round < BOUNDED_ROUNDS; ++round) {
    pump();
    if (std::find(notifications.begin(), notifications.end(), ZYM_NOTIFY_SERVER_RESTARTED) !=
        notifications.end())
      break;
    Sleep(ROUND_MS);
  }
  EXPECT_NE(std::find(notifications.begin(), notifications.end(), ZYM_NOTIFY_SERVER_RESTARTED),
            notifications.end());
  host::take_transcript();

  EXPECT_EQ(7u, speak_and_wait(handle, u"Again", 7));
  EXPECT_NE(spoken().find("Again"), std::string::npos);
}

// Texts of French, German, Czech, Maori and Japanese, and typographic punctuation, sent through
// the client library and the server with the language among the voice values: the engine's
// synthesiser gets every letter and mark as written, under the English, French and German voices
// as under the Japanese (characters that a code page lacks go as the engine's annotations). The
// installed settings files give the driver its letters.
TEST_F(SpeechServerOnThePhone, EveryLetterOfAClientsTextReachesTheSynthesiser) {
  host::testing::TemporaryVoiceFolder voices;
  voices.write_voice("lang/gmw/en", "Test English", "en-gb");
  voices.write_voice("lang/roa/fr", "Test French", "fr");
  voices.write_voice("lang/gmw/de", "Test German", "de");
  voices.write_voice("lang/jpx/ja", "Test Japanese", "ja");
  host::speech_engine::offer_languages({0x10001, 0x30000, 0x40000, 0x80000});
  host::speech_engine::set_timed_silence(1);
  ASSERT_EQ(0u, zym_.init(ZYM_KIND_PRIMARY, window_, CLIENT_MESSAGE));
  DWORD handle = 0;
  ASSERT_EQ(0u, zym_.open_synth(1, &handle));
  struct Case {
    LONG language;
    const WCHAR* text;
    const char* heard;
  };
  const Case cases[] = {
      {44, u"T\u00e9l\u00e9rama, Soci\u00e9t\u00e9 f\u00fcr \u017dena", "T\u00e9l\u00e9rama, Soci\u00e9t\u00e9 f\u00fcr \u017dena"},
      {44, u"M\u0101ori \u010capek John\u00a0Gruber", "M\u0101ori \u010capek John\u00a0Gruber"},
      {44, u"\u017dena, kter\u00e1 zm\u011bnila \u010deskou v\u011bdu, \u0158\u00edhov\u00e1, k\u016f\u0148",
       "\u017dena, kter\u00e1 zm\u011bnila \u010deskou v\u011bdu, \u0158\u00edhov\u00e1, k\u016f\u0148"},
      {44, u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3002", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3002"},
      {81, u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"},
      {44, u"Zpr\u00e1vy \u2013 \u017dena \u2014 \u201cquoted\u201d \u2026 \u2022 5\u00a0\u20ac",
       "Zpr\u00e1vy \u2013 \u017dena \u2014 \u201cquoted\u201d \u2026 \u2022 5\u00a0\u20ac"},
      {33, u"T\u00e9l\u00e9rama \u2013 \u00ab\u00a0Soci\u00e9t\u00e9\u00a0\u00bb, \u0153uvre, M\u0101ori",
       "T\u00e9l\u00e9rama \u2013 \u00ab\u00a0Soci\u00e9t\u00e9\u00a0\u00bb, \u0153uvre, M\u0101ori"},
      {33, u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3002 Tokyo", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3002 Tokyo"},
      {49, u"Stra\u00dfe f\u00fcr \u017dena \u2014 \u201eZitat\u201c \u2026 10\u00a0\u20ac",
       "Stra\u00dfe f\u00fcr \u017dena \u2014 \u201eZitat\u201c \u2026 10\u00a0\u20ac"},
      {49, u"\u6771\u4eac\u306f\u6674\u308c \u30c6\u30ad\u30b9\u30c8", "\u6771\u4eac\u306f\u6674\u308c \u30c6\u30ad\u30b9\u30c8"},
  };
  DWORD mark = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heard);
    LONG values[9];
    for (LONG& value : values) value = -1;
    values[8] = c.language;
    ASSERT_EQ(0u, zym_.append(handle, c.text, static_cast<DWORD>(wcslen(c.text)), ++mark, values, 0));
    ASSERT_EQ(0u, zym_.speak(handle, 0, 0));
    DWORD last = 0, speaking = 1;
    std::string heard;
    for (int round = 0; round < BOUNDED_ROUNDS && (last != mark || heard.empty()); ++round) {
      pump();
      Sleep(ROUND_MS);
      zym_.index(handle, &last, &speaking);
      heard += spoken();
    }
    EXPECT_EQ(heard, std::string(c.heard) + "|");
  }
  host::speech_engine::reset_test_mode();
  host::speech_engine::offer_installed_languages();
}

}  // namespace
