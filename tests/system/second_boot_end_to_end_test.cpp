// Typing on the phone as the echo setting says, and a second boot on the same device root that
// reads back the settings the first one saved when the reader stopped. The reader's library
// starts once in a program, so each boot runs in a child process of its own, forked from a
// test that has booted nothing; the child's failures are printed as it finds them and its exit
// code tells the test whether there were any.
#include "reader_on_the_phone.h"
#include "settings_client_on_the_phone.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

namespace fs = std::filesystem;

// One boot of the phone with its reader, run inside a child process. It starts on a copy of the
// kept folder (when there is one) and leaves its device root there when it shut down.
class OneBoot : public phone_test::ReaderOnThePhone {
 public:
  explicit OneBoot(fs::path kept) : kept_(std::move(kept)) {}
  void TestBody() override {}

  // Boots, plays `steps` and shuts down; the child's exit code: 0 when nothing failed (a
  // fault that ends the child, as at the shell's end with its plug-in, gives the signal's).
  int run(const std::function<void(OneBoot&)>& steps) {
    if (fs::exists(kept_)) fs::copy(kept_, root_.path(), fs::copy_options::recursive |
                                                         fs::copy_options::overwrite_existing);
    // The home screen as the run command installs it: its scheme hosts the plug-in of recently
    // used programs, which the shell lets go as it ends at the shut-down.
    install_home_screen_scheme();
    SetUp();
    if (!HasFatalFailure()) {
      EXPECT_TRUE(phone_test::install_settings_client(root_));
      EXPECT_TRUE(phone_test::wait_for_external_settings(5000)) << "the reader's external settings";
      spoken();  // what the reader says of the home screen as it starts, when it is quick enough
      steps(*this);
    }
    TearDown();
    fs::remove_all(kept_);
    fs::copy(root_.path(), kept_, fs::copy_options::recursive);
    return testing::Test::HasFailure() ? 1 : 0;
  }

  using ReaderOnThePhone::after;
  using ReaderOnThePhone::after_opening;
  std::string ask(const std::string& request) { return phone_test::ask_reader(root_, request); }

 private:
  fs::path kept_;
};

// Runs one boot in a forked child and gives its exit code.
int boot_in_child(const fs::path& kept, const std::function<void(OneBoot&)>& steps) {
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int code = OneBoot(kept).run(steps);
    fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

const std::vector<std::string> nothing;

// What typing "ab," into the message editor lets the user hear, a character at a time.
std::vector<std::vector<std::string>> typed_ab_comma(OneBoot& phone) {
  std::vector<std::vector<std::string>> heard;
  for (const char* step : {"type a", "type b", "type ,"}) heard.push_back(phone.after(step));
  return heard;
}

using phone_test::FIELD_ECHO_TYPE;
const std::vector<std::vector<std::string>> characters = {{"a"}, {"b"}, {","}};
const std::vector<std::vector<std::string>> words = {nothing, nothing, {"ab,"}};

// The first boot echoes each typed character, as the shipped setting says; another program
// switches the echo to words, and the comma then ends the word "ab," which is said whole.
void first_boot(OneBoot& phone) {
  phone.after_opening("start \\Program Files\\Messages\\messages.exe");
  std::vector<std::vector<std::string>> heard = typed_ab_comma(phone);
  EXPECT_EQ(heard, characters) << testing::PrintToString(heard);
  EXPECT_EQ(phone.ask(phone_test::get_byte_setting(FIELD_ECHO_TYPE)), "0 1\n00\n");
  EXPECT_EQ(phone.ask(phone_test::set_byte_setting(FIELD_ECHO_TYPE, 1)), "0 1\n01\n");
  heard = typed_ab_comma(phone);
  EXPECT_EQ(heard, words) << testing::PrintToString(heard);
}

// The reader opens its external settings interface late in its start, after its window has
// appeared: the request is asked again, a tenth of a second later, while the client finds no
// interface (status 1001), for at most five seconds.
std::string ask_once_open(OneBoot& phone, const std::string& request) {
  std::string answer = phone.ask(request);
  for (int step = 0; step < 50 && answer.rfind("1001 ", 0) == 0; ++step) {
    Sleep(100);
    answer = phone.ask(request);
  }
  return answer;
}

// The second boot reads the settings files: the echo setting reads back as words and the same
// typing is said as a word again.
void second_boot(OneBoot& phone) {
  EXPECT_EQ(ask_once_open(phone, phone_test::get_byte_setting(FIELD_ECHO_TYPE)), "0 1\n01\n");
  phone.after_opening("start \\Program Files\\Messages\\messages.exe");
  std::vector<std::vector<std::string>> heard = typed_ab_comma(phone);
  EXPECT_EQ(heard, words) << testing::PrintToString(heard);
}

// The reader's stop writes its settings files into its settings folder, where the next boot
// finds them.
TEST(SecondBoot, ReadsBackTheSettingsTheFirstBootSavedWhenTheReaderStopped) {
  fs::path kept = fs::temp_directory_path() / ("second_boot_" + std::to_string(getpid()));
  fs::remove_all(kept);
  EXPECT_EQ(0, boot_in_child(kept, first_boot)) << "first boot";
  const fs::path settings = kept / "Program Files/Pellor/Sayro/Settings";
  EXPECT_TRUE(fs::exists(settings / "controls.ucp"));
  EXPECT_TRUE(fs::exists(settings / "Default Application.dtp"));
  EXPECT_EQ(0, boot_in_child(kept, second_boot)) << "second boot";
  fs::remove_all(kept);
}

}  // namespace
