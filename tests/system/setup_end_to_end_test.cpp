// The full installation on a fresh simulated phone: the device's installer installs the
// system's package around its setup library SetupJoint.dll, which registers the launcher, the
// agent and the interceptor's table and restarts the phone; at the restart the start-up list
// starts the launcher StartupSayro.exe, which starts the reader; the reader deletes the marker
// and speaks the home screen. Removing the package ends the reader and the speech server and takes away what
// the installation added, except what is left behind on purpose (the interceptor's table).
#include "full_installation.h"

#include <host/start_signals.h>
#include <shellapi.h>

namespace {

constexpr char16_t launcher[] = u"\\Windows\\StartupSayro.EXE";
constexpr const char16_t* shortcuts[] = {
    u"\\Windows\\Start Menu\\Sayro.lnk", u"\\Windows\\Start Menu\\Pellor\\Configure Zym.lnk",
    u"\\Windows\\Start Menu\\Pellor\\Quit Zym.lnk", u"\\Program Files\\Pellor\\Sayro\\Train.lnk",
    u"\\Program Files\\Pellor\\Sayro\\Quit.lnk"};

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string inject_list() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\Kernel", 0, 0, &key) != ERROR_SUCCESS) return "missing";
  char16_t data[512] = {};
  DWORD size = sizeof data - 4;
  std::string text = "missing";
  if (RegQueryValueExW(key, u"InjectDll", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS) {
    text.clear();
    for (DWORD i = 0; i < size / 2; ++i) text += data[i] == 0 ? '|' : static_cast<char>(data[i]);
  }
  RegCloseKey(key);
  return text;
}

bool launcher_registered() {
  for (const phone::LaunchEntry& entry : phone::read_startup_list())
    if (entry.number == 99 && entry.program == launcher && entry.depends == std::vector<DWORD>{30, 50}) return true;
  return false;
}

using phone_test::FullInstallation;

TEST_F(FullInstallation, InstallsRestartsStartsTheReaderThroughTheLauncherAndRemovesItAgain) {
  ASSERT_EQ("SetupJoint.dll", package_.setup_library);
  ASSERT_EQ("", phone::install_package(package_, phone::default_install_folder, log()));
  ASSERT_TRUE(phone::wait_for_requested_restarts(60000)) << "the setup library restarts the phone";
  EXPECT_EQ(1u, phone::restarts_done());
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000)) << "the reader's window after the restart";

  // The start-up list started the launcher with its number; it signalled and started the reader.
  EXPECT_TRUE(launcher_registered());
  EXPECT_TRUE(logged("started \\Windows\\StartupSayro.EXE (Launch99)"));
  EXPECT_TRUE(host::wait_for_start_signal(99, 0));
  EXPECT_NE(std::string::npos, phone_test::source_file("data/package/package.txt").find("StartupSayro.exe = \\Windows"));
  // The reader's first situation is the screen in front, the home screen. The speech server that
  // the reader's client starts is started silent: it does not announce itself.
  std::vector<std::string> spoken = spoken_lines();
  EXPECT_EQ((std::vector<std::string>{"Home", "Running applications:", "none"}), spoken);
  // The reader deletes the marker once its start is complete.
  EXPECT_TRUE(autostart_deleted()) << "the reader deleted the marker";

  // What the setup library registered and made.
  EXPECT_EQ("\\Windows\\qvl_thrd.dll||", inject_list());
  EXPECT_TRUE(has_key(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Quorvel\\GDI\\Table")) << "recorded by Qvlwminst";
  for (const char16_t* shortcut : shortcuts) {
    SCOPED_TRACE(narrow(shortcut));
    EXPECT_TRUE(exists(shortcut));
  }
  char16_t target[MAX_PATH] = {};
  ASSERT_TRUE(SHGetShortcutTarget(u"\\Windows\\Start Menu\\Sayro.lnk", target, MAX_PATH));
  EXPECT_EQ("\"\\Program Files\\Pellor\\Sayro\\Sayro.exe\" /c", narrow(target));

  // The removal ends the reader and the speech server and undoes the installation.
  ASSERT_EQ("", phone::remove_package(package_, log()));
  EXPECT_FALSE(phone::reader_window_shown());
  EXPECT_EQ(nullptr, FindWindowW(u"ZYMSERVER", nullptr)) << "the speech server quit";
  EXPECT_FALSE(launcher_registered());
  EXPECT_EQ("|", inject_list());
  EXPECT_FALSE(exists(u"\\Windows\\StartupSayro.ini"));
  EXPECT_FALSE(exists(launcher));
  EXPECT_FALSE(exists(phone::reader_program_path));
  for (const char16_t* shortcut : shortcuts) {
    SCOPED_TRACE(narrow(shortcut));
    EXPECT_FALSE(exists(shortcut));
  }
  EXPECT_FALSE(exists(u"\\Windows\\Start Menu\\Pellor"));
  EXPECT_TRUE(has_key(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Quorvel\\GDI\\Table")) << "left behind on purpose";
}

}  // namespace
