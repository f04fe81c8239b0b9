// The files that the reader, the speech server and the launcher read at start-up, each damaged
// in turn on the phone as the installation leaves it (cut to half, overwritten with random
// bytes, emptied, removed, made unreadable), the phone then booted as the run command boots it
// and Down pressed in the contacts list. Each row says what the user gets: the reader speaking
// (the next contact heard), or a message that names the damaged file, said through the speech
// server at once (not after the launcher's 30 s of tries) and shown (the error sound where
// nothing can speak); and that a file no fallback could replace is kept as it was, for repair.
// The user's own settings file, damaged, is written anew from the defaults, and the user hears
// that the settings were reset. A phone that says nothing fails its row.
//
// The registry the same way (and a folder in its place, and a save cut by a power cut): the
// phone boots from the registry's last good copy, the user hears that it was restored, the
// reader speaks, the damaged file is kept aside and no file of the device root is lost. With
// its last good copy damaged too, or gone, the phone starts from the installation's registry
// with the entries the system's installation wrote, and the same holds. And a power cut while
// the reader runs, then two boots: the reader speaks at both.
//
// The system is installed once per test program, through the device's installer, in a child
// process, and the installed device root kept; each row boots a copy of it in a child of its
// own (the reader's libraries start once in a program). A child's failures are printed as it
// finds them, with its row of the table, and its exit code tells the test whether there were
// any.
#include "full_installation.h"
#include "player.h"
#include "reader_rest.h"
#include "scenario.h"

#include <host/debug_sink.h>
#include <host/device_root.h>
#include <host/registry_store.h>
#include <host/message_box_script.h>
#include <host/sound_log.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

enum class Damage { half, random_bytes, empty, absent, unreadable };

const char* damage_name(Damage damage) {
  switch (damage) {
    case Damage::half: return "half";
    case Damage::random_bytes: return "random bytes";
    case Damage::empty: return "empty";
    case Damage::absent: return "absent";
    case Damage::unreadable: return "unreadable";
  }
  return "";
}

// What the user must get with the file damaged so.
enum class Expected {
  speaks,      // Down in the contacts list is heard
  named,       // a message names the file, said and shown; the file is kept as it was
  written,     // the reader speaks and writes the file anew (the user's own settings file)
  reset,       // as written, and the user hears that the settings were reset
  // nothing can speak: the error sound, a message naming the file, the platform's debug output
  // too; the file is kept
  named_and_logged,
};

struct StartupFile {
  const char* test_name;
  const char* name;    // as a message names it
  const char* path;    // in the device root
  Expected half, random_bytes, empty, absent, unreadable;
};

constexpr Expected S = Expected::speaks, N = Expected::named, W = Expected::written, R = Expected::reset,
                   L = Expected::named_and_logged;

const StartupFile files[] = {
    // The user's settings: a file that holds no settings that can be read whole (cut inside its
    // section, not a settings file, empty) leaves the built-in defaults, the user is told, and
    // the reader writes it anew; a missing one is a first start. An unreadable one cannot be
    // written either: it stays as it is.
    {"ControlsUcp", "controls.ucp", "Program Files/Pellor/Sayro/Settings/controls.ucp", R, R, R, W, S},
    {"SystemUcp", "system.ucp", "Windows/Defaults/system.ucp", N, N, N, N, N},
    {"MenuUcp", "menu.ucp", "Windows/Defaults/menu.ucp", N, S, S, S, S},
    {"VoicesIni", "voices.ini", "Windows/Defaults/voices.ini", S, S, S, S, S},
    // Half the prompts still make a language to speak in.
    {"PromptFile", "PRO00044.INI", "Windows/Language/PRO00044.INI", S, N, N, N, N},
    {"CharacterTable", "Chr00044.udt", "Windows/Language/Chr00044.udt", N, N, N, N, N},
    {"CharacterSeparators", "Chr00044.INI", "Windows/Language/Chr00044.INI", S, S, S, S, S},
    {"VerbosityScheme", "SYS00044.VS001", "Windows/Defaults/SYS00044.VS001", S, S, S, S, S},
    {"KeyboardHotKeys", "kbd00044.hkA", "Windows/Defaults/kbd00044.hkA", S, S, S, S, S},
    {"DefaultMap", "Default Application.dtp", "Windows/Defaults/Default Application.dtp", S, S, S, S, S},
    // Without its description the driver's folder names the one missing: the phone plays its
    // error sound, the speech server's box and its debug output name the file, damaged or gone.
    {"DriverDescription", "Fluvane.sdi", "Program Files/Quorvel/Zym/Fluvane/Fluvane.sdi", L, L, L, L, L},
    {"DriverSettings", "Fvn00044.ini", "Program Files/Quorvel/Zym/Fluvane/Fvn00044.ini", S, S, S, S, S},
    {"LauncherSettings", "StartupSayro.ini", "Windows/StartupSayro.ini", N, N, N, N, N},
};

constexpr Damage damages[] = {Damage::half, Damage::random_bytes, Damage::empty, Damage::absent, Damage::unreadable};

Expected expected(const StartupFile& file, Damage damage) {
  switch (damage) {
    case Damage::half: return file.half;
    case Damage::random_bytes: return file.random_bytes;
    case Damage::empty: return file.empty;
    case Damage::absent: return file.absent;
    case Damage::unreadable: return file.unreadable;
  }
  return Expected::speaks;
}

struct Row {
  const StartupFile* file;
  Damage damage;
};

std::vector<Row> all_rows() {
  std::vector<Row> rows;
  for (const StartupFile& file : files)
    for (Damage damage : damages) rows.push_back({&file, damage});
  return rows;
}

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void damage_file(const fs::path& path, Damage damage) {
  std::string bytes = read_bytes(path);
  switch (damage) {
    case Damage::half:
      write_bytes(path, bytes.substr(0, bytes.size() / 2));
      return;
    case Damage::random_bytes: {
      std::mt19937 generator(146);
      for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
      write_bytes(path, bytes);
      return;
    }
    case Damage::empty:
      write_bytes(path, "");
      return;
    case Damage::absent:
      fs::remove(path);
      return;
    case Damage::unreadable:
      chmod(path.c_str(), 0);
      return;
  }
}

std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

fs::path installed_root() {
  return fs::temp_directory_path() / ("damaged_files_installed_" + std::to_string(getpid()));
}

// The system installed through the device's installer on a fresh phone, the reader started by
// the launcher at the restart and ended again; the device root is copied to `kept`.
class Installation : public phone_test::FullInstallation {
 public:
  void TestBody() override {}
  int run(const fs::path& kept) {
    SetUp();
    if (!HasFatalFailure()) {
      install_and_wait_for_the_reader();
      spoken_lines();
    }
    TearDown();
    if (!testing::Test::HasFailure()) fs::copy(root_.path(), kept, fs::copy_options::recursive);
    return testing::Test::HasFailure() ? 1 : 0;
  }
};

// The reader's lines since the last call (the speech server's own line left out): waits on the
// virtual clock for the first line (at most 4 s), then until the reader rests.
std::vector<std::string> readers_lines() {
  std::vector<std::string> lines;
  DWORD quiet_ms = 0;
  bool any = false;
  for (DWORD waited = 0; waited < 14000; waited += phone_test::rest_step_ms) {
    Sleep(phone_test::rest_step_ms);
    std::vector<host::TranscriptLine> more = host::take_transcript();
    for (const host::TranscriptLine& line : more) {
      any = true;
      size_t first = line.text.find_first_not_of(' ');
      if (first != std::string::npos && line.text != "Zym Installed") lines.push_back(line.text.substr(first));
    }
    quiet_ms = more.empty() ? quiet_ms + phone_test::rest_step_ms : 0;
    if (!any ? waited >= 4000 : quiet_ms >= 100 && phone_test::reader_at_rest()) break;
  }
  return lines;
}

// One row: a copy of the installed phone with the file damaged, booted; what the user gets.
class OneRow : public testing::Test {
 public:
  void TestBody() override {}

  int run(const Row& row, const fs::path& installed) {
    fs::copy(installed, root_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path file = root_.path() / row.file->path;
    if (!fs::exists(file)) {
      ADD_FAILURE() << row.file->path << " is installed";
      return 1;
    }
    damage_file(file, row.damage);
    std::string damaged_bytes = row.damage == Damage::absent ? "" : read_bytes(file);
    if (row.damage == Damage::unreadable && !unreadable_on_the_host(file)) {
      chmod(file.c_str(), 0644);
      std::printf("| %-24s | %-12s | (the host cannot make a file unreadable) |\n", row.file->name,
                  damage_name(row.damage));
      return 0;
    }
    boot_and_listen(row);
    chmod(file.c_str(), 0644);
    check(row, file, damaged_bytes);
    return testing::Test::HasFailure() ? 1 : 0;
  }

 private:
  // A file whose permissions deny reading is unreadable to the host's file calls.
  static bool unreadable_on_the_host(const fs::path& file) {
    struct stat info {};
    return stat(file.c_str(), &info) == 0 && (info.st_mode & 0444) == 0;
  }

  void boot_and_listen(const Row& row) {
    host::clock::use_virtual(true);
    host::speech_engine::set_timed_silence(1);
    host::take_message_box_calls();
    auto log = [this](const std::string& line) { log_.push_back(line); };
    // The debug output's lines that tell of a problem, kept for the whole boot (the buffer
    // keeps only the latest text).
    host::debug_sink::redirect([this](std::u16string_view text) {
      std::string line = narrow(std::u16string(text));
      if (line.find("No speech") == std::string::npos && line.find("skipped") == std::string::npos) return;
      std::lock_guard hold(debug_lock_);
      debug_output_ += line;
    });
    host::take_sound_log();
    host::take_transcript();
    // The boxes the reader shows as it starts are read from the record, answered unseen.
    phone::keep_message_boxes_unseen();
    boot_ms_ = GetTickCount();
    phone::BootResult booted = phone::boot(log, phone_test::source_file("data/registry.txt"));
    if (!booted.ok()) {
      ADD_FAILURE() << "the phone did not boot: " << booted.problem;
      host::debug_sink::redirect({});
      return;
    }
    reader_started_ = phone::wait_for_reader_started_at_boot(40000);
    if (reader_started_) {
      at_start_ = readers_lines();  // what the reader says as it starts
      phone::Player player(root_.path().string(), log);
      player.play(phone::parse_scenario("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n"));
      readers_lines();
      player.play(phone::parse_scenario("key down\nsaid 10000\n"));
      heard_ = readers_lines();
    } else {
      // The launcher tries for 30 s to start what it was given; the message is said, then shown.
      for (int step = 0; step < 400 && boxes_.empty(); ++step) {
        Sleep(100);
        collect_boxes();
        collect_speech(row);
      }
    }
    collect_boxes();
    collect_speech(row);
    phone::stop_reader();
    phone::shut_down();
    collect_boxes();
    collect_speech(row);
    collect_error_sounds();
    host::speech_engine::reset_test_mode();
    host::clock::use_virtual(false);
    host::debug_sink::redirect({});
  }

  // The message boxes shown: those the player took into its log as it played, and the rest.
  void collect_boxes() {
    for (std::string& line : log_) {
      if (line.rfind("message box \"", 0) != 0) continue;
      boxes_.push_back(line.substr(12));
      line.clear();
    }
    for (const host::MessageBoxCall& box : host::take_message_box_calls())
      boxes_.push_back(narrow(box.caption) + ": " + narrow(box.text));
  }

  // The error sound: in the player's log where it played, or still in the platform's record.
  void collect_error_sounds() {
    const std::string error_beep = "beep type " + std::to_string(MB_ICONHAND) + " ";
    for (const std::string& line : log_)
      if (line.rfind(error_beep, 0) == 0) error_sound_ = true;
    for (const host::SoundLogEntry& sound : host::take_sound_log())
      if (sound.source == host::SoundSource::message_beep && sound.flags == MB_ICONHAND) error_sound_ = true;
  }

  // Everything said while no reader ran (the messages of start-up errors), and when the first
  // line that names the row's file was said.
  void collect_speech(const Row& row) {
    for (const host::TranscriptLine& line : host::take_transcript()) {
      said_ += line.text + " / ";
      if (said_ms_ == 0 && lower(line.text).find(lower(naming(row))) != std::string::npos) said_ms_ = line.time_ms;
    }
  }
  bool said(const Row& row) const { return lower(said_).find(lower(naming(row))) != std::string::npos; }

  static const char* naming(const Row& row) { return row.file->name; }
  bool named(const Row& row) const {
    for (const std::string& box : boxes_)
      if (lower(box).find(lower(naming(row))) != std::string::npos) return true;
    return false;
  }
  bool logged(const Row& row) {
    std::lock_guard hold(debug_lock_);
    return lower(debug_output_).find(lower(naming(row))) != std::string::npos;
  }

  void check(const Row& row, const fs::path& file, const std::string& damaged_bytes) {
    bool speaks = std::find(heard_.begin(), heard_.end(), "Ben Carter") != heard_.end();
    bool told_reset = any_of_has(at_start_, "settings were reset");
    // On the virtual clock: the launcher tries a program that does not start for 30 s before it
    // gives up and says why; a message said at once comes well before.
    bool at_once = said_ms_ != 0 && said_ms_ - boot_ms_ < launcher_tries_ms;
    bool exists = fs::exists(file);
    bool kept = row.damage == Damage::absent ? !exists : exists && read_bytes(file) == damaged_bytes;
    std::string user_gets = speaks && told_reset  ? "hears \"...settings were reset...\", speaks"
                            : speaks              ? "speaks (Down: \"Ben Carter\")"
                            : said(row)           ? "hears the message " + std::to_string((said_ms_ - boot_ms_) / 1000) +
                                                        " s after the boot"
                            : error_sound_        ? "error sound"
                            : heard_.empty()      ? "silent"
                                                  : "says other things";
    std::string message;
    for (const std::string& box : boxes_) message += (message.empty() ? "" : " / ") + box;
    if (message.empty() && logged(row)) message = "debug output: \"..." + std::string(naming(row)) + "\"";
    else if (logged(row)) message += " (debug output names it too)";
    for (char& c : message)
      if (c == '\n') c = ' ';
    std::printf("| %-24s | %-12s | %-36s | %-7s | %s |\n", row.file->name, damage_name(row.damage), user_gets.c_str(),
                kept ? "kept" : exists ? "changed" : "removed", message.empty() ? "no message" : message.c_str());
    for (const std::string& line : at_start_)
      if (lower(line).find("reset") != std::string::npos) std::printf("|   heard at the start: \"%s\"\n", line.c_str());
    std::fflush(stdout);
    switch (expected(*row.file, row.damage)) {
      case Expected::speaks:
        EXPECT_TRUE(speaks) << "Down in the contacts list is heard; the reader said: " << joined(heard_);
        if (row.damage != Damage::absent) {
          EXPECT_TRUE(kept) << "the damaged file stays as it was";
        }
        break;
      case Expected::named:
        EXPECT_TRUE(named(row)) << "a message names " << naming(row) << "; shown: " << message
                                << "; debug output: " << debug_output_;
        EXPECT_TRUE(said(row)) << "the message naming " << naming(row) << " is said; said: " << said_;
        EXPECT_TRUE(at_once) << "the message is said at once, not after the launcher's 30 s of tries; said "
                             << (said_ms_ - boot_ms_) << " ms after the boot: " << said_;
        EXPECT_TRUE(kept) << "the damaged file stays as it was, for repair";
        break;
      case Expected::named_and_logged:
        EXPECT_TRUE(error_sound_) << "the phone plays its error sound";
        EXPECT_TRUE(named(row)) << "a message names " << naming(row) << "; shown: " << message
                                << "; debug output: " << debug_output_;
        EXPECT_TRUE(logged(row)) << "the debug output says \"" << naming(row) << "\"";
        EXPECT_TRUE(kept) << "the damaged file stays as it was, for repair";
        break;
      case Expected::written:
      case Expected::reset:
        EXPECT_TRUE(speaks) << "Down in the contacts list is heard; the reader said: " << joined(heard_);
        EXPECT_TRUE(exists && read_bytes(file) != damaged_bytes) << "the reader writes its settings anew";
        EXPECT_EQ(told_reset, expected(*row.file, row.damage) == Expected::reset)
            << "the user hears that the settings were reset when they were lost; at the start: " << joined(at_start_);
        break;
    }
  }

  static bool any_of_has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return lower(line).find(part) != std::string::npos; });
  }

  static std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\"" + line + "\" ";
    return all;
  }

  host::testing::TemporaryDeviceRoot root_{"phone_damaged_file"};
  static constexpr DWORD launcher_tries_ms = 30000;

  std::vector<std::string> log_;
  std::vector<std::string> boxes_;
  std::vector<std::string> at_start_;
  std::vector<std::string> heard_;
  DWORD boot_ms_ = 0;
  DWORD said_ms_ = 0;
  std::mutex debug_lock_;
  std::string debug_output_;
  std::string said_;
  bool error_sound_ = false;
  bool reader_started_ = false;
};

template <class Work>
int in_child(Work work) {
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int code = work();
    fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Rows played each in a child process on a copy of one root, installed once per suite as the
// run command installs it.
template <class RowType>
class OnTheInstalledRoot : public testing::TestWithParam<RowType> {
 protected:
  static void SetUpTestSuite() {
    installed_ = installed_root();
    fs::remove_all(installed_);
    installation_code_ = in_child([] { return Installation().run(installed_); });
  }
  static void TearDownTestSuite() { fs::remove_all(installed_); }

  static inline fs::path installed_;
  static inline int installation_code_ = -1;
};

class DamagedStartupFiles : public OnTheInstalledRoot<Row> {};

TEST_P(DamagedStartupFiles, LeaveTheReaderSpeakingOrAMessageNamingTheFile) {
  ASSERT_EQ(installation_code_, 0) << "the installation's failures are printed above";
  const Row row = GetParam();
  EXPECT_EQ(in_child([&row] { return OneRow().run(row, installed_); }), 0) << "the child's failures are printed above";
}

std::string row_name(const testing::TestParamInfo<Row>& info) {
  static const char* const names[] = {"Half", "RandomBytes", "Empty", "Absent", "Unreadable"};
  return std::string(info.param.file->test_name) + "_" + names[static_cast<int>(info.param.damage)];
}

INSTANTIATE_TEST_SUITE_P(OnThePhone, DamagedStartupFiles, testing::ValuesIn(all_rows()), row_name);

// ---- The registry ----

enum class RegistryDamage { half, random_bytes, empty, absent, folder, cut_while_saving, copy_random_too, no_copy };

struct RegistryRow {
  const char* test_name;
  const char* name;
  RegistryDamage damage;
  bool restored;  // the phone starts from the last good copy and says so
};

const RegistryRow registry_rows[] = {
    {"Half", "cut to half", RegistryDamage::half, true},
    {"RandomBytes", "random bytes", RegistryDamage::random_bytes, true},
    {"Empty", "emptied", RegistryDamage::empty, true},
    {"Absent", "removed", RegistryDamage::absent, true},
    {"Folder", "a folder in its place", RegistryDamage::folder, true},
    // A power cut while the registry was saved leaves the new text cut in the temporary file and
    // the old file whole: the phone starts from the old one, with nothing to restore.
    {"CutWhileSaving", "its save cut by a power cut", RegistryDamage::cut_while_saving, false},
    // No sound copy to start from: the installation's registry, with what the system's
    // installation wrote (as on a phone saved before the last good copy was kept).
    {"RandomBytesAndItsLastGoodCopyToo", "random bytes, last good copy too", RegistryDamage::copy_random_too, true},
    {"RandomBytesAndNoLastGoodCopy", "random bytes, no last good copy", RegistryDamage::no_copy, true},
};

void damage_registry(const fs::path& file, RegistryDamage damage) {
  switch (damage) {
    case RegistryDamage::half: return damage_file(file, Damage::half);
    case RegistryDamage::random_bytes: return damage_file(file, Damage::random_bytes);
    case RegistryDamage::empty: return damage_file(file, Damage::empty);
    case RegistryDamage::absent: return damage_file(file, Damage::absent);
    case RegistryDamage::folder:
      fs::remove(file);
      fs::create_directory(file);
      return;
    case RegistryDamage::cut_while_saving: {
      std::string text = read_bytes(file);
      write_bytes(file.string() + ".tmp", text.substr(0, text.size() / 2));
      return;
    }
    case RegistryDamage::copy_random_too:
      damage_file(file, Damage::random_bytes);
      damage_file(file.string() + ".last", Damage::random_bytes);
      return;
    case RegistryDamage::no_copy:
      damage_file(file, Damage::random_bytes);
      fs::remove(file.string() + ".last");
      return;
  }
}

// The device root's files, relative paths; the registry's own files left out (they change).
std::set<std::string> files_of(const fs::path& root) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    std::string relative = fs::relative(entry.path(), root).string();
    if (entry.is_regular_file() && relative.rfind("registry.txt", 0) != 0) files.insert(relative);
  }
  return files;
}

bool any_line_has(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return lower(line).find(part) != std::string::npos; });
}

// A boot of the device root as the run command boots it (with the installation's registry to
// fall back on), the contacts list opened and Down pressed; what the user heard.
class ListeningBoot : public testing::Test {
 public:
  void TestBody() override {}

 protected:
  // Boots and listens; false (with the failure added) when the phone did not boot.
  bool boot_and_listen() {
    host::clock::use_virtual(true);
    host::speech_engine::set_timed_silence(1);
    host::take_transcript();
    auto log = [this](const std::string& line) { log_.push_back(line); };
    phone::BootResult booted = phone::boot(log, phone_test::source_file("data/registry.txt"));
    if (!booted.ok()) {
      ADD_FAILURE() << "the phone did not boot: " << booted.problem;
      return false;
    }
    if (phone::wait_for_reader_started_at_boot(40000)) {
      at_start_ = readers_lines();  // the launcher's words, then the reader's as it starts
      phone::Player player(fs::temp_directory_path().string(), log);
      player.play(phone::parse_scenario("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n"));
      readers_lines();
      player.play(phone::parse_scenario("key down\nsaid 10000\n"));
      heard_ = readers_lines();
    }
    return true;
  }
  // The end of a run: the reader closed, the phone shut down, the registry saved.
  void shut_down() {
    phone::stop_reader();
    phone::shut_down();
    host::registry_save();
    host::speech_engine::reset_test_mode();
    host::clock::use_virtual(false);
  }
  bool speaks() const { return std::find(heard_.begin(), heard_.end(), "Ben Carter") != heard_.end(); }

  std::vector<std::string> log_;
  std::vector<std::string> at_start_;
  std::vector<std::string> heard_;
};

// One row: a copy of the installed phone with its registry damaged, booted.
class RegistryRowBoot : public ListeningBoot {
 public:
  int run(const RegistryRow& row, const fs::path& installed) {
    fs::copy(installed, root_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path file = root_.path() / "registry.txt";
    if (!fs::exists(file.string() + ".last")) ADD_FAILURE() << "the installed phone keeps a last good copy";
    const std::set<std::string> before = files_of(root_.path());
    damage_registry(file, row.damage);
    const bool folder = fs::is_directory(file);
    const std::string damaged = fs::is_regular_file(file) ? read_bytes(file) : "";
    const fs::path copy = file.string() + ".last";
    const std::string damaged_copy = row.damage == RegistryDamage::copy_random_too ? read_bytes(copy) : "";
    bool booted = boot_and_listen();
    shut_down();
    check(row, file, before, folder, damaged, booted);
    if (row.damage == RegistryDamage::copy_random_too) {
      const fs::path copy_kept = copy.string() + ".damaged";
      EXPECT_TRUE(fs::is_regular_file(copy_kept) && read_bytes(copy_kept) == damaged_copy)
          << "the damaged last good copy is kept aside as it was";
    }
    return testing::Test::HasFailure() ? 1 : 0;
  }

 private:
  void check(const RegistryRow& row, const fs::path& file, const std::set<std::string>& before, bool folder,
             const std::string& damaged, bool booted) {
    const fs::path kept = file.string() + ".damaged";
    bool kept_as_it_was = folder ? fs::is_directory(kept) : fs::is_regular_file(kept) && read_bytes(kept) == damaged;
    bool told = any_line_has(at_start_, "restored");
    std::set<std::string> after = files_of(root_.path());
    std::vector<std::string> lost;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    const bool from_copy = any_line_has(at_start_, "restored from its last good copy");
    std::printf("| %-32s | %-6s | %-44s | %-26s | %-22s | %zu of %zu files lost |\n", row.name,
                booted ? "boots" : "no boot",
                !told       ? "not told of a restoration"
                : from_copy ? "hears \"...restored from its last good copy\""
                            : "hears \"...restored from the installation...\"",
                speaks() ? "speaks (Down: \"Ben Carter\")" : heard_.empty() ? "silent" : "says other things",
                fs::exists(kept) ? "kept as registry.txt.damaged" : "nothing kept aside", lost.size(), before.size());
    for (const std::string& line : at_start_)
      if (lower(line).find("restored") != std::string::npos) std::printf("|   heard at the start: \"%s\"\n", line.c_str());
    std::fflush(stdout);
    EXPECT_TRUE(booted);
    EXPECT_TRUE(speaks()) << "Down in the contacts list is heard; the reader said: " << joined(heard_);
    EXPECT_TRUE(lost.empty()) << "no file of the device root is lost; the first: " << (lost.empty() ? "" : lost[0]);
    EXPECT_TRUE(fs::is_regular_file(file)) << "the registry is written again";
    if (row.restored) {
      EXPECT_TRUE(told) << "the user hears that the registry was restored; at the start: " << joined(at_start_);
    } else {
      EXPECT_FALSE(told) << "nothing was restored: " << joined(at_start_);
    }
    bool keeps = row.damage != RegistryDamage::absent && row.damage != RegistryDamage::cut_while_saving;
    if (keeps) {
      EXPECT_TRUE(kept_as_it_was) << "the damaged registry is kept aside as it was";
    } else {
      EXPECT_FALSE(fs::exists(kept));
    }
  }

  static std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\"" + line + "\" ";
    return all;
  }

  host::testing::TemporaryDeviceRoot root_{"phone_damaged_registry"};
};

class DamagedRegistry : public OnTheInstalledRoot<RegistryRow> {};

TEST_P(DamagedRegistry, IsRestoredTheUserIsToldAndTheReaderSpeaks) {
  ASSERT_EQ(installation_code_, 0) << "the installation's failures are printed above";
  const RegistryRow row = GetParam();
  EXPECT_EQ(in_child([&row] { return RegistryRowBoot().run(row, installed_); }), 0)
      << "the child's failures are printed above";
}

INSTANTIATE_TEST_SUITE_P(OnThePhone, DamagedRegistry, testing::ValuesIn(registry_rows),
                         [](const testing::TestParamInfo<RegistryRow>& info) { return std::string(info.param.test_name); });

// ---- A power cut while the reader runs ----

struct PowerCutRow {
  const char* test_name;
  const char* name;
  // The registry as saved at the cut holds the launcher's start marker: the phone lost its power
  // after a save and before the reader deleted the marker.
  bool marker_saved;
};

const PowerCutRow power_cut_rows[] = {
    {"WhileTheReaderRuns", "a power cut while the reader runs", false},
    {"BeforeTheMarkerWasDeleted", "a power cut, the start marker saved", true},
};

// A boot of the device root at `root` in a child: `cut` ends it as a power cut does, once the
// reader runs (nothing is closed, nothing saved); otherwise the reader must speak.
class RootBoot : public ListeningBoot {
 public:
  int power_cut(const fs::path& root) {
    host::set_device_root(root.string());
    host::clock::use_virtual(true);
    phone::BootResult booted = phone::boot([](const std::string&) {}, phone_test::source_file("data/registry.txt"));
    if (!booted.ok()) ADD_FAILURE() << "the phone did not boot: " << booted.problem;
    else if (!phone::wait_for_reader_started_at_boot(40000)) ADD_FAILURE() << "the reader did not start";
    else readers_lines();  // the reader runs and has spoken
    return testing::Test::HasFailure() ? 1 : 0;  // the child ends here: the power is gone
  }
  int boot(const fs::path& root, const char* which) {
    host::set_device_root(root.string());
    bool booted = boot_and_listen();
    shut_down();
    std::printf("| %-36s | %-11s | %-30s |\n", which, booted ? "boots" : "no boot",
                speaks() ? "speaks (Down: \"Ben Carter\")" : heard_.empty() ? "silent" : "says other things");
    std::fflush(stdout);
    EXPECT_TRUE(booted);
    EXPECT_TRUE(speaks()) << "the reader starts and speaks at every boot after the cut";
    return testing::Test::HasFailure() ? 1 : 0;
  }
};

class PowerCut : public OnTheInstalledRoot<PowerCutRow> {};

TEST_P(PowerCut, ThenTwoBootsAndTheReaderSpeaksAtBoth) {
  ASSERT_EQ(installation_code_, 0) << "the installation's failures are printed above";
  const PowerCutRow row = GetParam();
  const fs::path root = installed_.string() + "_" + row.test_name;
  fs::remove_all(root);
  fs::copy(installed_, root, fs::copy_options::recursive);
  const std::set<std::string> before = files_of(root);
  ASSERT_EQ(in_child([&root] { return RootBoot().power_cut(root); }), 0) << "the child's failures are printed above";
  if (row.marker_saved) {
    std::ofstream(root / "registry.txt", std::ios::binary | std::ios::app)
        << "\n[HKEY_CURRENT_USER\\Software\\Quorvel\\AutoStart]\n";
  }
  std::printf("| %-36s | after the cut                                  |\n", row.name);
  EXPECT_EQ(in_child([&root] { return RootBoot().boot(root, "first boot after the cut"); }), 0);
  EXPECT_EQ(in_child([&root] { return RootBoot().boot(root, "second boot after the cut"); }), 0);
  std::set<std::string> after = files_of(root);
  std::vector<std::string> lost;
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
  std::printf("| %-36s | %zu of %zu files lost                           |\n", row.name, lost.size(), before.size());
  EXPECT_TRUE(lost.empty()) << "no file of the device root is lost; the first: " << (lost.empty() ? "" : lost[0]);
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(OnThePhone, PowerCut, testing::ValuesIn(power_cut_rows),
                         [](const testing::TestParamInfo<PowerCutRow>& info) { return std::string(info.param.test_name); });

}  // namespace
