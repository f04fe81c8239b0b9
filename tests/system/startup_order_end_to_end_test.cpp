// The reader's start on a phone installed as the user's would be: after the installation's
// restart the start-up list starts the launcher, the launcher the reader, and the reader's
// platform calls follow its start-up order, the interceptor being loaded into the graphics
// process on the way; the marker key is gone and the first words are the home screen's.
#include "call_order.h"
#include "full_installation.h"

#include <host/call_trace.h>
#include <host/graphics_process.h>
#include <host/sound_log.h>

namespace {

using phone_test::CallThread;
using phone_test::ExpectedCall;
using phone_test::FullInstallation;
using phone_test::TracedProcess;

// The sound the reader plays once at start-up, named in its product key.
constexpr char16_t start_sound[] = u"\\Windows\\Startup Sound.wav";

constexpr const char* in_graphics_process = "the interceptor loaded into the graphics process";

constexpr ExpectedCall startup_order[] = {
    {"the system snapshot: memory", "GlobalMemoryStatus", ""},
    {"the system snapshot: processor", "KernelIoControl", "0x1010064"},
    {"the system snapshot: OEM text", "SystemParametersInfoW", "258"},
    {"the phone line", "lineInitializeEx", ""},
    {"the power state", "GetSystemPowerStatusEx2", ""},
    {"the platform version", "GetVersionExW", ""},
    {"the application keys", "_wfopen", "\\defaults\\app_keys.ini"},
    {"the first component check", "GetProcAddressW", "VersionCheck"},
    {"the block pools", "VirtualAlloc", " 0x2000 0x"},
    {"the heap", "VirtualAlloc", " 0x2000 0x"},
    {"the single-instance check", "CreateFileMappingW", "WexStartupInstanceCheck 32"},
    {"the folders", "RegOpenKeyExW", "Software\\Quorvel\\Sayro"},
    {"the start of qvl_sit: its class pools", "VirtualAlloc", " 0x2000 0x"},
    {"the settings folder", "CreateDirectoryW", "\\Settings"},
    {"the hidden main window: class", "RegisterClassW", "WEX95_SCTRLWINDOW"},
    {"the hidden main window", "CreateWindowExW", "WEX95_SCTRLWINDOW"},
    {"the settings files: controls", "CreateFileW", "controls.ucp"},
    {"the settings files: system", "CreateFileW", "system.ucp"},
    {"the settings files: menu", "CreateFileW", "menu.ucp"},
    {"the prompts", "CreateFileW", "PRO00044.INI"},
    {"the maps", "CreateFileW", "Default Application.dtp"},
    {"the start-up sound", "PlaySoundW", "Startup Sound.wav"},
    {"the second component check", "GetProcAddressW", "VersionCheck"},
    {"the character tables", "CreateFileW", "Chr00044.udt"},
    {"the system tweaks", "RegOpenKeyExW", "Software\\Quorvel\\Sayro\\SystemTweaks"},
    {"the system tweaks announced", "PostMessageW", "broadcast 26 "},
    {"the start of detection: the shared model block", "CreateFileMappingW", "Quorvel_Wex95_FM02"},
    {"the start of detection: the detection window", "CreateWindowExW", "Quorvel_osm_message_window",
     CallThread::other},
    {in_graphics_process, "LoadLibraryW", "QvlwmvidV2.dll"},
    // The model's escape (OSM_ESCAPE) to the interceptor, once it is in place.
    {"the model link to the interceptor", "ExtEscape", "0xf42a721b", CallThread::main},
    {"the reader start: COM", "CoInitializeEx", "", CallThread::main},
    {"the reader window: class", "RegisterClassW", "Quorvel_wex95_reader"},
    {"the reader window", "CreateWindowExW", "Quorvel_wex95_reader"},
    {"the common controls", "InitCommonControls", ""},
    {"the common controls 32", "InitCommonControlsEx", "0x2000"},
    {"the speech server started through Zym32", "CreateProcessW", "zym.exe"},
    {"Zym32 attached to the speech server", "SendMessageW", "ZYMSERVER "},
    {"the model handed to the message monitor", "GetProcAddressW", "Set_Osm"},
    {"the hook thread", "CreateThread", "", CallThread::main},
    {"the keyboard hook", "SetWindowsHookExW", "20", CallThread::other},
    {"the window scan", "SendMessageTimeoutW", " 0 0x0 0x0", CallThread::main},
    {"the external settings interface", "CreateFileMappingW", "Quorvel_API32_SHARE_V101"},
    // The magnifier's handshake escape (MAGNIFIER_ESCAPE) with the display driver.
    {"the magnifier", "ExtEscape", "0x842a95fb", CallThread::main},
    {"WM_READER_READY", "PostMessageW", "Quorvel_wex95_reader 1035 "},
    {"AutoStart deleted", "RegDeleteKeyW", "Software\\Quorvel\\AutoStart", CallThread::main},
};

TracedProcess reader_process() {
  HWND reader = FindWindowW(u"Quorvel_wex95_reader", nullptr);
  TracedProcess process{};
  process.main_thread_id = GetWindowThreadProcessId(reader, &process.process_id);
  return process;
}

void name_the_start_sound() {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quorvel\\Sayro", 0, nullptr, 0, 0,
                                           nullptr, &key, nullptr));
  const std::u16string sound = start_sound;
  RegSetValueExW(key, u"SoundPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(sound.c_str()),
                 static_cast<DWORD>((sound.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

TEST_F(FullInstallation, TheReaderStartsInTheOrderOfItsStartUpAndSpeaksTheHomeScreenFirst) {
  name_the_start_sound();
  host::set_call_trace(true);
  install_and_wait_for_the_reader();
  std::vector<std::string> spoken = spoken_lines();
  std::vector<host::CallTraceEntry> trace = host::take_call_trace();
  host::set_call_trace(false);

  const TracedProcess reader = reader_process();
  const TracedProcess graphics{host::graphics_process_id(), 0};
  ASSERT_NE(0u, reader.process_id);
  EXPECT_EQ("", phone_test::check_call_order(trace, startup_order, [&](const ExpectedCall& step) {
              return std::string(step.step) == in_graphics_process ? graphics : reader;
            }));
  EXPECT_TRUE(autostart_deleted()) << "the reader deleted the marker";
  // The reader has no ready announcement: the first words are the first situation's.
  EXPECT_EQ((std::vector<std::string>{"Home", "Running applications:", "none"}), spoken);
}

}  // namespace
