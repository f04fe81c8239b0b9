// The restart path on a phone installed as the user's would be: at the reader's first start the
// display interceptor cannot be loaded into the graphics process, so it gives no version; the
// reader asks whether the display driver may be installed and the user accepts. The reader then
// ends, has the interceptor's installation corrected (the probe driver), deletes AutoStart and
// restarts the phone, which boots again and starts the reader through its start-up list; this
// time the interceptor loads and no question is asked.
#include "full_installation.h"

#include <host/loader_switches.h>
#include <host/message_box_script.h>
#include <host/restart_log.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using phone_test::FullInstallation;

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string describe(const std::vector<host::RestartRequest>& requests) {
  std::string text;
  for (const host::RestartRequest& request : requests)
    text += std::string(request.kind == host::RestartKind::shell_restart ? "shell" : "reboot") + "(" +
            std::to_string(request.flags) + ") ";
  return text;
}

// Waits, on the virtual clock, until `count` restarts are done.
bool wait_for_restarts(DWORD count, DWORD limit_ms) {
  for (DWORD waited = 0; phone::restarts_done() < count; waited += 100) {
    if (waited >= limit_ms) return false;
    Sleep(100);
  }
  return phone::wait_for_requested_restarts(limit_ms);
}

TEST_F(FullInstallation, AcceptingTheDisplayDriverQuestionEndsTheReaderAndRestartsThePhoneWhichStartsItAgain) {
  host::take_restart_requests();
  host::take_message_box_calls();
  host::fail_next_library_load(u"QvlwmvidV2.dll", ERROR_BAD_EXE_FORMAT);
  host::script_message_box_answers({IDOK});
  ASSERT_EQ("", phone::install_package(package_, phone::default_install_folder, log()));
  ASSERT_TRUE(wait_for_restarts(1, 60000)) << "the setup library restarts the phone";
  std::vector<host::RestartRequest> by_setup = host::take_restart_requests();
  ASSERT_FALSE(by_setup.empty());

  // The reader that the launcher started asks, and on OK ends and restarts the phone.
  ASSERT_TRUE(wait_for_restarts(2, 60000)) << "the reader restarts the phone; restarts asked: "
                                           << describe(host::take_restart_requests());
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(narrow(boxes[0].caption), "Display driver");
  EXPECT_EQ(narrow(boxes[0].text), "The display driver must be installed. The phone restarts when the reader closes.");
  EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(boxes[0].answer, IDOK);
  // The shell's restart request with the reboot flag, then the reboot control.
  std::vector<host::RestartRequest> by_reader = host::take_restart_requests();
  ASSERT_EQ(by_reader.size(), 2u) << describe(by_reader);
  EXPECT_EQ(by_reader[0].kind, host::RestartKind::shell_restart);
  EXPECT_EQ(by_reader[0].flags, 2u);
  EXPECT_EQ(by_reader[1].kind, host::RestartKind::kernel_reboot);
  EXPECT_EQ(by_reader[0].process_id, by_reader[1].process_id);
  // Before the restart the probe driver corrected the interceptor's installation.
  std::ifstream check_log(root_.path() / "qvl_sit.txt");
  std::ostringstream check_text;
  check_text << check_log.rdbuf();
  EXPECT_NE(check_text.str().find("Qvlwmvid.dll\n"), std::string::npos) << check_text.str();
  EXPECT_EQ(check_text.str().find("Qvlwmvid.dll failed"), std::string::npos) << check_text.str();

  // The second boot runs the start-up list again: the launcher starts the reader, since the
  // reader deleted AutoStart; the interceptor loads now, so there is no question.
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000)) << "the reader's window after the second restart";
  EXPECT_EQ(2u, phone::restarts_done());
  EXPECT_EQ(2, launcher_starts()) << "once a boot after the installation";
  EXPECT_TRUE(autostart_deleted());
  spoken_lines();
  EXPECT_TRUE(host::take_message_box_calls().empty()) << "the interceptor works now: no question";
}

// The restart gives every library fresh data: the reader started after it detects the home
// screen and says it, as at a first start. The reader before the restart, which could not load
// the interceptor and so cannot read the screen's contents, asks its question first and ends on
// OK: nothing of the screen it could not read ("Home", "no focus") is heard.
TEST_F(FullInstallation, TheReaderStartedAfterTheRestartSaysTheHomeScreen) {
  host::fail_next_library_load(u"QvlwmvidV2.dll", ERROR_BAD_EXE_FORMAT);
  host::script_message_box_answers({IDOK});
  ASSERT_EQ("", phone::install_package(package_, phone::default_install_folder, log()));
  ASSERT_TRUE(wait_for_restarts(2, 120000));
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000));
  // The announcement's lines, to its last, however they come apart in time.
  std::vector<std::string> heard = spoken_lines();
  for (int round = 0; round < 5 && std::find(heard.begin(), heard.end(), "none") == heard.end(); ++round) {
    std::vector<std::string> more = spoken_lines();
    heard.insert(heard.end(), more.begin(), more.end());
  }
  EXPECT_EQ((std::vector<std::string>{"Home", "Running applications:", "none"}), heard);
}

}  // namespace
