// The files that the reader, the speech server and the launcher read at start-up, each damaged
// in turn on the phone as the installation leaves it (cut to half, overwritten with random
// bytes, emptied, removed, made unreadable), the phone then booted and Down pressed in the
// contacts list. Each row says what the user gets: the reader speaking (the next contact heard),
// or a message that names the damaged file; and that a file no fallback could replace is kept
// as it was, for repair. A phone that says nothing and shows nothing fails its row.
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
#include <host/message_box_script.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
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
  named,       // a message names the file, which is kept as it was
  written,     // the reader speaks and writes the file anew (the user's own settings file)
  named_and_logged,  // a message names the file, the platform's debug output too; the file is kept
};

struct StartupFile {
  const char* test_name;
  const char* name;    // as a message names it
  const char* path;    // in the device root
  Expected half, random_bytes, empty, absent, unreadable;
};

constexpr Expected S = Expected::speaks, N = Expected::named, W = Expected::written, L = Expected::named_and_logged;

const StartupFile files[] = {
    // The user's settings: a file cut inside its section stops the start; one that holds no
    // settings leaves the built-in defaults, and the reader writes it anew.
    // An unreadable one cannot be written either: it stays as it is.
    {"ControlsUcp", "controls.ucp", "Program Files/Pellor/Sayro/Settings/controls.ucp", N, W, W, W, S},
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
    // Without its description the driver's folder names the one missing: the speech server's
    // box and its debug output name the file, damaged or gone.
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
    boot_and_listen();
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

  void boot_and_listen() {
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
    // The boxes the reader shows as it starts are read from the record, answered unseen.
    phone::keep_message_boxes_unseen();
    phone::BootResult booted = phone::boot(log);
    if (!booted.ok()) {
      ADD_FAILURE() << "the phone did not boot: " << booted.problem;
      host::debug_sink::redirect({});
      return;
    }
    reader_started_ = phone::wait_for_reader_started_at_boot(40000);
    if (reader_started_) {
      readers_lines();  // what the reader says as it starts
      phone::Player player(root_.path().string(), log);
      player.play(phone::parse_scenario("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n"));
      readers_lines();
      player.play(phone::parse_scenario("key down\nsaid 10000\n"));
      heard_ = readers_lines();
    } else {
      // The launcher tries for 30 s to start what it was given.
      for (int step = 0; step < 400 && boxes_.empty(); ++step) {
        Sleep(100);
        collect_boxes();
      }
    }
    collect_boxes();
    phone::stop_reader();
    phone::shut_down();
    collect_boxes();
    host::speech_engine::reset_test_mode();
    host::clock::use_virtual(false);
    host::debug_sink::redirect({});
  }

  // The reader's lines since the last call (the speech server's own line left out): waits on the
  // virtual clock for the first line (at most 4 s), then until the reader rests.
  static std::vector<std::string> readers_lines() {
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
    bool exists = fs::exists(file);
    bool kept = row.damage == Damage::absent ? !exists : exists && read_bytes(file) == damaged_bytes;
    std::string user_gets = speaks ? "speaks (Down: \"Ben Carter\")" : heard_.empty() ? "silent" : "says other things";
    std::string message;
    for (const std::string& box : boxes_) message += (message.empty() ? "" : " / ") + box;
    if (message.empty() && logged(row)) message = "debug output: \"..." + std::string(naming(row)) + "\"";
    else if (logged(row)) message += " (debug output names it too)";
    for (char& c : message)
      if (c == '\n') c = ' ';
    std::printf("| %-24s | %-12s | %-30s | %-7s | %s |\n", row.file->name, damage_name(row.damage), user_gets.c_str(),
                kept ? "kept" : exists ? "changed" : "removed", message.empty() ? "no message" : message.c_str());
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
        EXPECT_TRUE(kept) << "the damaged file stays as it was, for repair";
        break;
      case Expected::named_and_logged:
        EXPECT_TRUE(named(row)) << "a message names " << naming(row) << "; shown: " << message
                                << "; debug output: " << debug_output_;
        EXPECT_TRUE(logged(row)) << "the debug output says \"" << naming(row) << "\"";
        EXPECT_TRUE(kept) << "the damaged file stays as it was, for repair";
        break;
      case Expected::written:
        EXPECT_TRUE(speaks) << "Down in the contacts list is heard; the reader said: " << joined(heard_);
        EXPECT_TRUE(exists && read_bytes(file) != damaged_bytes) << "the reader writes its settings anew";
        break;
    }
  }

  static std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\"" + line + "\" ";
    return all;
  }

  host::testing::TemporaryDeviceRoot root_{"phone_damaged_file"};
  std::vector<std::string> log_;
  std::vector<std::string> boxes_;
  std::vector<std::string> heard_;
  std::mutex debug_lock_;
  std::string debug_output_;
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

class DamagedStartupFiles : public testing::TestWithParam<Row> {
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

}  // namespace
