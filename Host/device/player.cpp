#include "player.h"

#include <algorithm>
#include <cctype>
#include <cwctype>

#include <host/phone_model.h>

#include "installer.h"
#include "kernel/internal/unicode_text.h"
#include "platform_events.h"
#include "reader_program.h"
#include "program_closing.h"
#include "restart.h"

#include <host/browser_switches.h>
#include <host/speech_transcript.h>
#include <host/screenshot.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <string_view>

namespace phone {
namespace {

// How long the phone is left alone after a program starts or a key is pressed, so that the
// application has handled it and painted before the next step. Under the virtual clock this
// passes only once every simulated thread is blocked.
constexpr DWORD settle_ms = 300;
// The longest a started program may take to show its first window.
constexpr DWORD window_limit_ms = 10000;
// The longest a restart may take to boot the phone again.
constexpr DWORD restart_limit_ms = 60000;
// How long no new line must come, once the last audio was heard, for the speech to have ended:
// longer than the reader's longest wait for the screen to settle (400 ms) between the parts of
// one announcement.
constexpr DWORD speech_quiet_ms = 1000;
// How often a wait for a state looks again.
constexpr DWORD poll_ms = 10;

// A scenario's text is UTF-8.
std::u16string widened(std::string_view text) { return host::text::utf16_from_utf8(text); }

struct WindowSearch {
  DWORD process_id;
  bool visible_only;
  bool found;
};

BOOL CALLBACK find_window(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process_id || (search->visible_only && !IsWindowVisible(window))) return TRUE;
  search->found = true;
  return FALSE;
}

bool has_window(DWORD process_id, bool visible_only) {
  WindowSearch search{process_id, visible_only, false};
  EnumWindows(find_window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

Player::Player(std::string out_folder, std::function<void(const std::string&)> log)
    : out_folder_(std::move(out_folder)), log_(std::move(log)), boots_seen_(restarts_done()) {}

Player::~Player() {
  for (auto started = processes_.rbegin(); started != processes_.rend(); ++started)
    close_program(started->hProcess, started->dwProcessId);
}

bool Player::play(const Scenario& scenario) {
  for (const Step& step : scenario.steps) {
    if (step.kind == StepKind::end) break;
    if (before_step_) before_step_(step);
    if (!play_step(step)) return false;
    if (after_step_) after_step_(step);
    if (!log_platform_events()) continue;
    if (!restarts_allowed()) {
      log_("restart requested: the phone would restart here, so the scenario ends");
      return true;
    }
    if (!wait_for_requested_restarts(restart_limit_ms)) {
      log_("line " + std::to_string(step.line) + ": restart requested: the phone did not restart within " +
           std::to_string(restart_limit_ms) + " ms");
      return false;
    }
    log_("restart requested: the phone restarted, the scenario goes on");
  }
  log_("end of scenario");
  return true;
}

bool Player::log_platform_events() {
  PlatformEvents events = take_platform_events();
  for (const std::string& line : events.lines) log_(line);
  return events.restart_requested;
}

bool Player::play_step(const Step& step) {
  if (step.kind != StepKind::said && !steps_since_said_) {
    lines_before_steps_ = host::transcript_lines_spoken();
    steps_since_said_ = true;
  }
  switch (step.kind) {
    case StepKind::wait:
      Sleep(step.milliseconds);
      log_("wait " + std::to_string(step.milliseconds) + " ms");
      return true;
    case StepKind::said: return wait_for_speech(step);
    case StepKind::start: return start(step);
    case StepKind::key: return press(step);
    case StepKind::hold:
    case StepKind::release: return hold_or_release(step);
    case StepKind::type: return type(step);
    case StepKind::screenshot: return screenshot(step);
    case StepKind::scheme: return scheme(step);
    case StepKind::call:
    case StepKind::answer:
    case StepKind::hangup:
    case StepKind::signal: return phone_event(step);
    case StepKind::page: return wait_for_page(step);
    case StepKind::install:
    case StepKind::uninstall: return install_or_remove(step);
    case StepKind::boot: return wait_for_boot(step);
    case StepKind::end: return true;
  }
  return false;
}

namespace {

// Whether the window in front belongs to a running process of the program at this device path
// (compared by file name, as the process list gives it).
bool front_window_is_programs(const std::u16string& program) {
  HWND front = GetForegroundWindow();
  DWORD process_id = 0;
  if (front == nullptr || !IsWindowVisible(front) || GetWindowThreadProcessId(front, &process_id) == 0) return false;
  std::u16string name = program.substr(program.find_last_of(u'\\') + 1);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  bool same = false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more && !same; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID != process_id) continue;
    std::u16string exe = entry.szExeFile;
    exe = exe.substr(exe.find_last_of(u'\\') + 1);
    same = exe.size() == name.size() &&
           std::equal(exe.begin(), exe.end(), name.begin(), [](char16_t a, char16_t b) {
             return std::towlower(a) == std::towlower(b);
           });
  }
  CloseToolhelp32Snapshot(snapshot);
  return same;
}

}  // namespace

bool Player::start(const Step& step) {
  // The program's path ends with ".exe"; words after it are its command line.
  std::string path = step.argument;
  std::string arguments;
  std::string lowered = path;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t end = lowered.find(".exe ");
  if (end != std::string::npos) {
    arguments = path.substr(end + 5);
    path = path.substr(0, end + 4);
  }
  std::u16string program = widened(path);
  std::u16string command_line = widened(arguments);
  // Through the shell, as the user opens a program, so that it is first in "Start MRU".
  SHELLEXECUTEINFO open{};
  open.cbSize = sizeof(open);
  open.fMask = SEE_MASK_NOCLOSEPROCESS;
  open.lpVerb = u"Open";
  open.lpFile = program.c_str();
  open.lpParameters = arguments.empty() ? nullptr : command_line.c_str();
  open.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&open)) {
    log_("line " + std::to_string(step.line) + ": cannot start " + step.argument + " (error " +
         std::to_string(GetLastError()) + ")");
    return false;
  }
  PROCESS_INFORMATION info{};
  info.hProcess = open.hProcess;
  info.dwProcessId = GetProcessId(open.hProcess);
  processes_.push_back(info);
  for (DWORD waited = 0; !has_window(info.dwProcessId, true); waited += 10) {
    // A program that works behind the others (the screen reader) shows no window of its own:
    // once the limit has passed, a hidden window of a program still running will do.
    bool running = WaitForSingleObject(info.hProcess, 10) != WAIT_OBJECT_0;
    if (waited >= window_limit_ms && running && has_window(info.dwProcessId, false)) break;
    if (waited >= window_limit_ms || !running) {
      DWORD code = STILL_ACTIVE;
      GetExitCodeProcess(info.hProcess, &code);
      // Started while its window is open, a program brings that window to the front and ends.
      if (code == 0 && front_window_is_programs(program)) {
        settle();
        log_("brought back " + step.argument);
        return true;
      }
      std::string how = code == STILL_ACTIVE ? "still running" : "ended with code " + std::to_string(code);
      log_("line " + std::to_string(step.line) + ": " + step.argument + " shows no window (" + how + ")");
      return false;
    }
  }
  settle();
  log_("started " + step.argument + " (process " + std::to_string(info.dwProcessId) + ")");
  return true;
}

bool Player::press(const Step& step) {
  keybd_event(step.virtual_key, 0, 0, 0);
  keybd_event(step.virtual_key, 0, KEYEVENTF_KEYUP, 0);
  settle();
  log_("key " + step.argument);
  return true;
}

// A key kept down (hold) until a later step lets it go (release): the keys that are held while
// others are pressed, as Alt for Alt+Tab.
bool Player::hold_or_release(const Step& step) {
  bool release = step.kind == StepKind::release;
  keybd_event(step.virtual_key, 0, release ? KEYEVENTF_KEYUP : 0, 0);
  settle();
  log_((release ? "release " : "hold ") + step.argument);
  return true;
}

// The multi-tap input hands each finished character to the focus window of the foreground
// application as a character without a key (WM_CHAR).
bool Player::type(const Step& step) {
  for (char c : step.argument) {
    UINT character = static_cast<unsigned char>(c);
    KEY_STATE_FLAGS state = KeyStateDownFlag;
    if (!PostKeybdMessage(reinterpret_cast<HWND>(-1), 0, state, 1, &state, &character)) {
      log_("line " + std::to_string(step.line) + ": no window takes the typed text");
      return false;
    }
  }
  settle();
  log_("typed " + step.argument);
  return true;
}

bool Player::screenshot(const Step& step) {
  std::string file = out_folder_ + "/" + step.argument + ".png";
  if (!host::save_screenshot(file)) {
    log_("line " + std::to_string(step.line) + ": cannot write the screenshot " + file);
    return false;
  }
  log_("screenshot " + file);
  return true;
}

// The home screen's scheme: the registry names the file and the home window hears of it.
bool Player::scheme(const Step& step) {
  std::u16string path = widened(step.argument);
  HKEY key = nullptr;
  bool written = RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Home", 0, nullptr, 0, 0, nullptr, &key, nullptr) ==
                     ERROR_SUCCESS &&
                 RegSetValueExW(key, u"Scheme", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                static_cast<DWORD>((path.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
  if (key != nullptr) RegCloseKey(key);
  if (!written) {
    log_("line " + std::to_string(step.line) + ": cannot set the scheme " + step.argument);
    return false;
  }
  if (HWND home = FindWindowW(u"DesktopExplorerWindow", nullptr)) SendMessageW(home, WM_SETTINGCHANGE, 0, 0);
  settle();
  log_("scheme " + step.argument);
  return true;
}

// Calls and the radio's signal, played on the phone model.
bool Player::phone_event(const Step& step) {
  switch (step.kind) {
    case StepKind::call:
      last_call_ = host::phone::incoming_call(widened(step.argument), widened(step.name));
      host::phone::ring(last_call_);
      log_("call from " + step.argument + (step.name.empty() ? "" : " (" + step.name + ")"));
      break;
    case StepKind::answer:
    case StepKind::hangup:
      if (last_call_ == 0) {
        log_("line " + std::to_string(step.line) + ": no call to " +
             (step.kind == StepKind::answer ? "answer" : "hang up"));
        return false;
      }
      if (step.kind == StepKind::answer) host::phone::answer(last_call_);
      else host::phone::hang_up(last_call_);
      log_(step.kind == StepKind::answer ? "answered" : "hung up");
      break;
    default:
      host::phone::set_signal_level(step.percent * 65535 / 100);
      log_("signal " + std::to_string(step.percent) + "%");
      break;
  }
  settle();
  return true;
}

// The browser reports its page's ready state; the page is there once it reaches 4.
bool Player::wait_for_page(const Step& step) {
  if (!host::wait_for_browser_page(step.milliseconds)) {
    log_("line " + std::to_string(step.line) + ": the browser's page did not complete within " +
         std::to_string(step.milliseconds) + " ms");
    return false;
  }
  settle();
  log_("page complete");
  return true;
}

// The device's installer, as the user installs or removes the package; its lines go to the log.
bool Player::install_or_remove(const Step& step) {
  bool install = step.kind == StepKind::install;
  std::string verb = install ? "install" : "uninstall";
  if (!has_package_) {
    log_("line " + std::to_string(step.line) + ": no package to " + verb);
    return false;
  }
  std::string problem =
      install ? install_package(package_, default_install_folder, log_) : remove_package(package_, log_);
  if (!problem.empty()) {
    log_("line " + std::to_string(step.line) + ": cannot " + verb + " " + package_.name + ": " + problem);
    return false;
  }
  settle();
  // The installer has said "removed" already; an installation is noted again once it settled
  // (its own line came before its setup library's end, which may restart the phone).
  if (install) log_("installed " + package_.name);
  return true;
}

// The next boot: a restart done since the player began or since the last boot step. The
// restart counts only once its boot has run the start-up list.
bool Player::wait_for_boot(const Step& step) {
  if (!restarts_allowed()) {
    log_("line " + std::to_string(step.line) + ": this phone does not restart, so it boots no more");
    return false;
  }
  DWORD began = GetTickCount();
  while (restarts_done() <= boots_seen_) {
    if (GetTickCount() - began >= step.milliseconds) {
      log_("line " + std::to_string(step.line) + ": the phone did not boot again within " +
           std::to_string(step.milliseconds) + " ms");
      return false;
    }
    Sleep(10);
  }
  boots_seen_ = restarts_done();
  settle();
  log_("phone booted again");
  return true;
}

// What the steps since the last "said" made the reader say, said in full: a line spoken since
// the first of them began, then no new line for a moment once the last audio queued was played
// and heard. A phone
// without its reader has nothing to say.
bool Player::wait_for_speech(const Step& step) {
  if (!reader_window_shown()) {
    log_("said: no reader runs, nothing to wait for");
    return true;
  }
  // Straight after another "said" only the end of the speech is waited for.
  bool line_needed = steps_since_said_ || !said_before_;
  DWORD began = GetTickCount();
  uint64_t lines = host::transcript_lines_spoken();
  DWORD last_line_at = began;
  for (;;) {
    uint64_t now_lines = host::transcript_lines_spoken();
    DWORD now = GetTickCount();
    if (now_lines != lines) {
      lines = now_lines;
      last_line_at = now;
    }
    bool heard_out =
        static_cast<LONG>(now - host::speech_audible_until()) >= 0 && host::transcript_lines_queued() == 0;
    bool said = lines > lines_before_steps_ || !line_needed;
    if (said && heard_out && now - last_line_at >= speech_quiet_ms) break;
    if (now - began >= step.milliseconds) {
      log_("line " + std::to_string(step.line) + ": " +
           (said ? "the reader's speech did not end" : "the reader said nothing") + " within " +
           std::to_string(step.milliseconds) + " ms");
      return false;
    }
    Sleep(poll_ms);
  }
  log_("said " + std::to_string(lines - lines_before_steps_) + " lines");
  steps_since_said_ = false;
  said_before_ = true;
  lines_before_steps_ = lines;
  return true;
}

void Player::settle() { Sleep(settle_ms); }

}  // namespace phone
