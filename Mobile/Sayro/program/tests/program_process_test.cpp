// The reader program as a process on a fresh device root: its exit codes with the messages
// the user sees, the second start, the settings written in build mode, and what every end
// leaves behind (the instance mapping, the windows, the AutoStart key).
#include <gtest/gtest.h>

#include <host/handle_table.h>
#include <host/message_box_script.h>
#include <host/platform_version.h>
#include <host/sound_log.h>
#include <mmsystem.h>
#include <testing/device_root_fixture.h>
#include <testing/program_runner.h>

#include <filesystem>
#include <string>
#include <vector>

#include "char_table_writer.h"
#include "kernel/internal/clock.h"
#include "reader_process.h"
#include "recording_window.h"
#include "qvl_pro_s.h"
#include "reader_window.h"
#include "settings_files.h"

namespace {

constexpr const WCHAR* READER_PROGRAM = u"\\Program Files\\Pellor\\Sayro\\Sayro.exe";
constexpr const char* PROGRAM_FOLDER = "Program Files/Pellor/Sayro";
constexpr DWORD PROGRAM_LIMIT_MS = 60000;

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string prompt_line(int number, const std::string& text) {
  const WCHAR* label = qvlpro_GetPromptLabelW(number);
  std::string name;
  for (; label != nullptr && *label != 0; ++label) name += static_cast<char>(*label);
  return name + " = " + text + "\r\n";
}

// A settings file cut inside its main section.
std::string broken_ucp(WORD section) {
  std::string bytes = "UCP!";
  bytes += static_cast<char>(section);
  bytes += '\0';
  bytes += std::string("\x05\x05\x04\x01\x00", 5);
  return bytes;
}

// A whole system file: its main section with one field, closed.
std::string complete_system_ucp() {
  return std::string("UCP!\x2C\x00\x05\x05\x04\x01\x00\x00\x00\x00\x00", 15);
}

bool key_exists(const WCHAR* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

class ReaderProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    host::reset_platform_version();
    for (const char* library : {"qvl_mem.dll", "qvl_sit.dll", "qvl_osm.dll", "qvlwinhk.dll", "qvl_pro_s.dll",
                                "Zym32.dll", "aygshell.dll"})
      ASSERT_TRUE(root_.install(library)) << library;
    ASSERT_TRUE(root_.install("Sayro.exe", PROGRAM_FOLDER));
    host::take_message_box_calls();
    RegDeleteKeyW(HKEY_CURRENT_USER, PRODUCT_KEY);
    write("Defaults/system.ucp", complete_system_ucp());
  }
  void TearDown() override {
    host::reset_platform_version();
    RegDeleteKeyW(HKEY_CURRENT_USER, AUTOSTART_KEY);
    host::clock::use_virtual(false);
  }

  void write(const std::string& relative, const std::string& contents) {
    root_.write_file(std::string(PROGRAM_FOLDER) + "/" + relative, contents);
  }
  void write_prompts(const std::string& extra = {}) {
    write("Language/PRO00044.INI",
          prompt_line(PROMPT_STARTUP_ERROR_TITLE, "Start problem") +
              prompt_line(PROMPT_NOT_LOADED_FORMAT, "Could not load %s.") +
              prompt_line(PROMPT_UDT_OPEN, "the character table") +
              prompt_line(PROMPT_UDT_BAD, "a sound character table") +
              prompt_line(PROMPT_OSM, "the screen model") + extra);
  }
  void write_char_table() {
    std::filesystem::create_directories(root_.path() / PROGRAM_FOLDER / "Language");
    std::string path = (root_.path() / PROGRAM_FOLDER / "Language/Chr00044.udt").string();
    ASSERT_EQ(0, write_char_table_file(path.c_str(), {{u'a', 1, 2, u"a", u"alpha"}}));
  }
  void remove(const std::string& relative) { std::filesystem::remove(root_.path() / PROGRAM_FOLDER / relative); }
  bool exists(const std::string& relative) const {
    return std::filesystem::exists(root_.path() / PROGRAM_FOLDER / relative);
  }

  // Runs the reader with the AutoStart key present; its exit code.
  DWORD run(const WCHAR* arguments) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, AUTOSTART_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr);
    RegCloseKey(key);
    named_before_run_ = host::named_objects();
    return host::testing::run_program_to_end(READER_PROGRAM, arguments, PROGRAM_LIMIT_MS);
  }

  // Whatever the end: AutoStart gone, the instance free again, no window of the reader left,
  // no named object that the run made still open.
  void expect_nothing_left() {
    EXPECT_EQ(host::named_objects(), named_before_run_);
    EXPECT_FALSE(key_exists(AUTOSTART_KEY));
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32, INSTANCE_MAPPING_NAME);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(mapping);
    EXPECT_EQ(FindWindowW(MAIN_WINDOW_CLASS, nullptr), nullptr);
    EXPECT_EQ(FindWindowW(READER_WINDOW_CLASS, nullptr), nullptr);
  }

  host::testing::TemporaryDeviceRoot root_{"reader_process"};
  std::vector<std::u16string> named_before_run_;
};

struct ExitCase {
  const char* name;
  void (*prepare)(ReaderProcess&);
  const WCHAR* arguments;
  DWORD code;
  const char* box_title;  // null: no message box
  const char* box_text;
};

class ReaderExitCodes : public ReaderProcess, public ::testing::WithParamInterface<ExitCase> {
 public:
  using ReaderProcess::remove;
  using ReaderProcess::write;
  using ReaderProcess::write_char_table;
  using ReaderProcess::write_prompts;
};

TEST_P(ReaderExitCodes, EndsWithItsCodeAndShowsItsMessage) {
  const ExitCase& c = GetParam();
  c.prepare(*this);
  EXPECT_EQ(run(c.arguments), c.code);
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  if (c.box_title == nullptr) {
    EXPECT_TRUE(boxes.empty()) << narrow(boxes[0].text);
  } else {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(narrow(boxes[0].caption), c.box_title);
    EXPECT_EQ(narrow(boxes[0].text), c.box_text);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONHAND | MB_SETFOREGROUND));
  }
  expect_nothing_left();
}

void nothing(ReaderProcess&) {}
void prompts_only(ReaderProcess& test) { static_cast<ReaderExitCodes&>(test).write_prompts(); }
void prompts_and_table(ReaderProcess& test) {
  auto& t = static_cast<ReaderExitCodes&>(test);
  t.write_prompts();
  t.write_char_table();
}
void unknown_platform(ReaderProcess&) { host::set_platform_version({0, 5, 2, 0}); }
void bad_char_table(ReaderProcess& test) {
  auto& t = static_cast<ReaderExitCodes&>(test);
  t.write_prompts();
  t.write("Language/Chr00044.udt", std::string(64, 'x'));
}
void broken_controls(ReaderProcess& test) {
  auto& t = static_cast<ReaderExitCodes&>(test);
  t.write_prompts();
  t.write("Settings/controls.ucp", broken_ucp(SECTION_UCP));
}
void broken_system(ReaderProcess& test) {
  auto& t = static_cast<ReaderExitCodes&>(test);
  t.write_prompts(prompt_line(PROMPT_SETTINGS_FAIL, "No %s%s%s today"));
  t.write("Defaults/system.ucp", broken_ucp(SECTION_SYSTEM_UCP));
}
// A system file that holds no settings: without its default actions the reader could not speak.
void foreign_system(ReaderProcess& test) {
  auto& t = static_cast<ReaderExitCodes&>(test);
  t.write_prompts();
  t.write("Defaults/system.ucp", "ABCD");
}
void empty_system(ReaderProcess& test) {
  auto& t = static_cast<ReaderExitCodes&>(test);
  t.write_prompts();
  t.write("Defaults/system.ucp", "");
}
void missing_system(ReaderProcess& test) {
  auto& t = static_cast<ReaderExitCodes&>(test);
  t.write_prompts();
  t.remove("Defaults/system.ucp");
}
void broken_menu(ReaderProcess& test) {
  auto& t = static_cast<ReaderExitCodes&>(test);
  t.write_prompts();
  t.write("Defaults/menu.ucp", broken_ucp(SECTION_MENU_UCP));
}

const ExitCase exit_cases[] = {
    // Without prompts the words are the built-in English ones, naming what is wrong.
    {"NoPromptFile", nothing, nullptr, 506, "Screen reader start-up error",
     "The screen reader cannot start: the prompt file \\Program Files\\Pellor\\Sayro\\Language\\PRO00044.INI is "
     "missing."},
    {"UnknownPlatform", unknown_platform, nullptr, 507, nullptr, nullptr},
    {"QuitWithNoReader", nothing, u"-q", 510, nullptr, nullptr},
    {"QuestionMarkAnywhere", prompts_and_table, u"-kstats?x", 510, nullptr, nullptr},
    // The settings are read before the prompts: the built-in title and format serve.
    // The user's own file broken is replaced by the defaults: the start goes on, here to the
    // missing character table.
    {"ControlsBrokenIsReset", broken_controls, nullptr, 601, "Start problem",
     "Could not load the character table.\n\\Program Files\\Pellor\\Sayro\\Language\\Chr00044.udt"},
    {"SystemBroken", broken_system, nullptr, 513, "Screen reader start-up error",
     "Failed to load \\Program Files\\Pellor\\Sayro\\Defaults\\system.ucp: the file is damaged."},
    // A system file that holds no settings is found out after the prompts are loaded: their title.
    {"SystemForeign", foreign_system, nullptr, 513, "Start problem",
     "Failed to load \\Program Files\\Pellor\\Sayro\\Defaults\\system.ucp: the file is damaged."},
    {"SystemEmpty", empty_system, nullptr, 513, "Start problem",
     "Failed to load \\Program Files\\Pellor\\Sayro\\Defaults\\system.ucp: the file is damaged."},
    {"SystemMissing", missing_system, nullptr, 513, "Start problem",
     "Failed to load \\Program Files\\Pellor\\Sayro\\Defaults\\system.ucp: the file is missing."},
    {"MenuBroken", broken_menu, nullptr, 513, "Screen reader start-up error",
     "Failed to load \\Program Files\\Pellor\\Sayro\\Defaults\\menu.ucp: the file is damaged."},
    // The message names the table's file on a line of its own.
    {"NoCharacterTable", prompts_only, nullptr, 601, "Start problem",
     "Could not load the character table.\n\\Program Files\\Pellor\\Sayro\\Language\\Chr00044.udt"},
    {"BadCharacterTable", bad_char_table, nullptr, 604, "Start problem",
     "Could not load a sound character table.\n\\Program Files\\Pellor\\Sayro\\Language\\Chr00044.udt"},
    // No graphics process here: the probe record cannot match and detection does not start.
    {"DetectionCannotStart", prompts_and_table, nullptr, 211, "Start problem", "Could not load the screen model."},
};

INSTANTIATE_TEST_SUITE_P(Table, ReaderExitCodes, ::testing::ValuesIn(exit_cases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST_F(ReaderProcess, BuildModeWritesTheSettingsAndEnds502) {
  write_prompts();
  EXPECT_EQ(run(u"-build"), 502u);
  EXPECT_TRUE(exists("Settings/controls.ucp"));
  EXPECT_TRUE(host::take_message_box_calls().empty());
  expect_nothing_left();
}

TEST_F(ReaderProcess, TheStartSoundOfTheProductKeyPlaysOnceWithoutADefaultSound) {
  write_prompts();
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, PRODUCT_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr));
  const std::u16string sound = u"\\Windows\\start.wav";
  RegSetValueExW(key, u"SoundPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(sound.c_str()),
                 static_cast<DWORD>((sound.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
  host::take_sound_log();
  EXPECT_EQ(run(nullptr), 601u);  // past the sound: no character table
  RegDeleteKeyW(HKEY_CURRENT_USER, PRODUCT_KEY);
  // The start-up error that follows cannot be said here (no speech server): its error sound is
  // the beep left out.
  std::vector<host::SoundLogEntry> sounds = host::take_sound_log();
  std::erase_if(sounds, [](const host::SoundLogEntry& entry) { return entry.source == host::SoundSource::message_beep; });
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sound, sound);
  EXPECT_EQ(sounds[0].flags, static_cast<DWORD>(SND_ASYNC | SND_NODEFAULT));
}

using startup_test::make_recording_window;
using startup_test::posted_messages;
using startup_test::pump_messages;

TEST_F(ReaderProcess, ASecondStartOpensTheRunningReadersMenuAndEnds502) {
  HANDLE running = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32, INSTANCE_MAPPING_NAME);
  HWND reader = make_recording_window(READER_WINDOW_CLASS);
  posted_messages().clear();
  EXPECT_EQ(run(nullptr), 502u);
  pump_messages();
  ASSERT_EQ(posted_messages().size(), 1u);
  EXPECT_EQ(posted_messages()[0].message, static_cast<UINT>(WM_READER_SHOW_MENU));
  EXPECT_TRUE(host::take_message_box_calls().empty());
  EXPECT_FALSE(key_exists(AUTOSTART_KEY));
  DestroyWindow(reader);
  UnregisterClassW(READER_WINDOW_CLASS, nullptr);
  CloseHandle(running);
}

TEST_F(ReaderProcess, AStaleInstanceOnNt51ShowsItsMessageAndEnds503) {
  write_prompts(prompt_line(PROMPT_STALE_INSTANCE, "The reader still holds its place."));
  host::set_platform_version({VER_PLATFORM_WIN32_NT, 5, 1, 2600});
  HANDLE stale =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32, u"Global\\WexStartupInstanceCheck");
  EXPECT_EQ(run(nullptr), 503u);
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  // No prompts are loaded this early: the message's prompt has no text yet.
  EXPECT_EQ(narrow(boxes[0].caption), "Screen reader start-up error");
  EXPECT_EQ(narrow(boxes[0].text), "");
  expect_nothing_left();
  CloseHandle(stale);
}

TEST_F(ReaderProcess, QuitPostsTheQuitMessageToTheRunningReaderAndWaitsForItsProcess) {
  HANDLE running = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32, INSTANCE_MAPPING_NAME);
  HWND main_window = make_recording_window(MAIN_WINDOW_CLASS);
  DWORD before = GetTickCount();
  EXPECT_EQ(run(u"-q"), 510u);
  // This process does not end: the wait ran its full 9 s.
  EXPECT_GE(GetTickCount() - before, 9000u);
  MSG quit = {};
  EXPECT_TRUE(PeekMessageW(&quit, main_window, WM_QUIT, WM_QUIT, PM_REMOVE));
  DestroyWindow(main_window);
  UnregisterClassW(MAIN_WINDOW_CLASS, nullptr);
  CloseHandle(running);
}

}  // namespace
