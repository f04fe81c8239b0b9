#include "boot.h"

#include "installer.h"
#include "program_closing.h"
#include "startup_list.h"

#include <windows.h>

#include <host/device_root.h>
#include <host/graphics_process.h>
#include <host/phone_model.h>
#include <host/message_box_script.h>
#include <host/popup_menu_script.h>
#include <host/file_version_descriptions.h>
#include <host/com_servers.h>
#include <host/registry_store.h>
#include <host/shortcuts.h>
#include <host/speech_engine_voices.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <system_error>

namespace phone {
namespace {

namespace fs = std::filesystem;

using Installed = InstalledFile;

// The phone's own programs, which the boot installs: the display driver, the host's radio and
// shell modules, the shell and the sample applications. The system's files come from its
// package (data/package).
constexpr Installed programs[] = {
    {"host_display.dll", "Windows"},
    {"ril.dll", "Windows"},
    {"aygshell.dll", "Windows"},
    {"commctrl.dll", "Windows"},
    {"comctl32.dll", "Windows"},
    // The shell is the phone's home screen program, under the name the start-up list gives it.
    {"shell.exe", "Windows", false, "home.exe"},
    {"contacts.exe", "Program Files/Contacts"},
    {"messages.exe", "Program Files/Messages"},
    {"settings.exe", "Windows"},
    {"agenda.exe", "Program Files/Agenda"},
    {"viewer.exe", "Program Files/Viewer"},
    {"browser.exe", "Windows"},
};

constexpr char16_t speech_server_path[] = u"\\Program Files\\Quorvel\\Zym\\Zym.exe";

constexpr DWORD speech_server_quit_ms = 15000;

PROCESS_INFORMATION& speech_server_information() {
  static PROCESS_INFORMATION information{};
  return information;
}

// The programs the start-up list started at the last boot.
bool& message_boxes_shown() {
  static bool shown = true;
  return shown;
}

std::vector<StartedProgram>& startup_programs() {
  static auto* started = new std::vector<StartedProgram>;
  return *started;
}

// The package of the last quick install, whose registry values each boot writes.
std::optional<Package>& quick_installed_package() {
  static auto* package = new std::optional<Package>;
  return *package;
}

// Starts a program of the phone and waits until its window of `window_class` (and `title`,
// when given) is up; empty, or what went wrong, named after `what`.
std::string start_and_wait(const char16_t* path, WCHAR* command_line, PROCESS_INFORMATION& started,
                           const char16_t* window_class, const char16_t* title, const std::string& what) {
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(path, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
    return what + " did not start (error " + std::to_string(GetLastError()) + ")";
  CloseHandle(info.hThread);
  started = info;
  for (int tries = 0; tries < 3000; ++tries) {
    if (FindWindowW(window_class, title) != nullptr) return {};
    if (WaitForSingleObject(info.hProcess, 10) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(info.hProcess, &code);
      return what + " ended at its start with code " + std::to_string(code);
    }
  }
  return what + " shows no window";
}

// The self-registering servers of the last install, as device paths.
std::vector<std::u16string>& installed_servers() {
  static auto* servers = new std::vector<std::u16string>;
  return *servers;
}

std::u16string device_path_of(const Installed& item) {
  std::string name = item.device_name != nullptr ? item.device_name : fs::path(item.file).filename().string();
  std::string path = std::string("\\") + item.device_folder + "\\" + name;
  std::replace(path.begin(), path.end(), '/', '\\');
  return std::u16string(path.begin(), path.end());
}

void remember_servers(std::span<const Installed> table) {
  for (const Installed& item : table)
    if (item.self_registering) installed_servers().push_back(device_path_of(item));
}

void remember_servers(const Package& package) {
  for (const PackageFile& file : package.files)
    if (file.self_registering) installed_servers().push_back(phone::device_path_of(file, default_install_folder));
}

std::string read_built_package(const std::string& built_binaries, Package& package) {
  return read_package((fs::path(built_binaries) / "package").string(), built_binaries, package);
}

// Where the phone records the servers it registered: one value per server's device path.
constexpr char16_t registered_servers_key[] = u"Software\\Host\\Registered servers";

bool is_recorded(HKEY record, const std::u16string& path) {
  return record != nullptr && RegQueryValueExW(record, path.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string hex(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

// Copies each file of the table from the build to its device folder, under its device name.
std::string install_table(std::span<const Installed> table, const std::string& built_binaries) {
  for (const Installed& item : table) {
    fs::path source = fs::path(built_binaries) / item.file;
    if (!copy_to_device(source.string(), device_path_of(item))) return "cannot install " + source.string();
  }
  return {};
}

// Starts the shortcuts of the Startup folder through the shell, after the start-up list; their
// programs are ended at shut-down with the list's.
void start_startup_folder(const std::function<void(const std::string&)>& log) {
  char16_t folder[MAX_PATH];
  if (!SHGetSpecialFolderPath(nullptr, folder, CSIDL_STARTUP, FALSE)) return;
  WIN32_FIND_DATAW found{};
  std::u16string pattern = std::u16string(folder) + u"\\*.lnk";
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::u16string shortcut = std::u16string(folder) + u"\\" + found.cFileName;
    PROCESS_INFORMATION started{};
    if (!host::start_shortcut(shortcut, &started)) {
      log("cannot start the Startup shortcut " + narrow(shortcut) + " (error " + std::to_string(GetLastError()) + ")");
      continue;
    }
    CloseHandle(started.hThread);
    started.hThread = nullptr;
    startup_programs().push_back({0, shortcut, started});
    log("started the Startup shortcut " + narrow(shortcut));
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// The programs the start-up list started, the shell among them, are up: each has signalled.
std::string check_started(const std::function<void(const std::string&)>& log) {
  if (host::graphics_process_id() == 0) return "the graphics process did not start";
  wait_for_started_programs(startup_programs(), log);
  if (FindWindowW(u"DesktopExplorerWindow", nullptr) == nullptr) return "the shell shows no window";
  return {};
}

}  // namespace

std::string install_phone_programs(const std::string& built_binaries, std::span<const InstalledFile> more) {
  installed_servers().clear();
  quick_installed_package().reset();
  std::string problem = install_table(programs, built_binaries);
  if (problem.empty()) problem = install_table(more, built_binaries);
  if (!problem.empty()) return problem;
  remember_servers(programs);
  remember_servers(more);
  return {};
}

std::string quick_install(const std::string& built_binaries) {
  Package package;
  std::string problem = read_built_package(built_binaries, package);
  if (problem.empty()) problem = copy_package_files(package, default_install_folder);
  if (!problem.empty()) return problem;
  remember_servers(package);
  quick_installed_package() = std::move(package);
  return {};
}

std::string install_programs(const std::string& built_binaries, std::span<const InstalledFile> more) {
  std::string problem = install_phone_programs(built_binaries, more);
  return problem.empty() ? quick_install(built_binaries) : problem;
}

void register_installed_servers(const std::function<void(const std::string&)>& log) {
  HRESULT classes = host::register_host_classes();
  if (FAILED(classes)) log("cannot register the host's COM classes (" + hex(classes) + ")");
  if (installed_servers().empty()) return;
  HKEY record = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, registered_servers_key, 0, nullptr, 0, 0, nullptr, &record, nullptr);
  bool registered_any = false;
  for (const std::u16string& path : installed_servers()) {
    if (is_recorded(record, path)) continue;
    HRESULT result = host::register_server_module(path);
    if (FAILED(result)) {
      log("cannot register " + narrow(path) + " (" + hex(result) + ")");
      continue;
    }
    DWORD done = 1;
    if (record != nullptr)
      RegSetValueExW(record, path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&done), sizeof done);
    registered_any = true;
    log("registered " + narrow(path));
  }
  if (record != nullptr) RegCloseKey(record);
  if (registered_any) RegFlushKey(HKEY_CLASSES_ROOT);
}

std::string install_installation_data(const std::string& built_binaries) {
  Package package;
  std::string problem = read_built_package(built_binaries, package);
  if (!problem.empty()) return problem;
  std::erase_if(package.files, [](const PackageFile& file) { return !file.source.starts_with("install_data/"); });
  return copy_package_files(package, default_install_folder);
}

void keep_message_boxes_unseen() { message_boxes_shown() = false; }

namespace {

// How the registry started at this boot, under HKEY_LOCAL_MACHINE\System\State\Registry,
// "Restored": 0 as it was saved, 1 from its last good copy, 2 from the installation's registry.
// A program of the start-up list tells the user when it is not 0.
enum RegistryStart : DWORD { registry_as_saved = 0, registry_from_last_good_copy = 1, registry_from_installation = 2 };

void note_registry_start(RegistryStart start) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\Registry", 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  DWORD value = start;
  RegSetValueExW(key, u"Restored", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// A registry without a machine key cannot boot the phone: its file was gone with no copy.
bool registry_has_no_machine_keys() {
  WCHAR name[256];
  DWORD length = 256;
  return RegEnumKeyExW(HKEY_LOCAL_MACHINE, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_NO_MORE_ITEMS;
}

// The registry entries that the installations of the installed packages wrote, as the
// installer kept them (installation_entries_path), written again in the order of their names.
void write_installation_entries_again(const std::function<void(const std::string&)>& log) {
  std::string folder;
  std::error_code error;
  if (!host::resolve_device_path(u"\\Windows\\AppMgr", folder) || !fs::is_directory(folder, error)) return;
  std::vector<fs::path> records;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error) && entry.path().filename().string().ends_with(".registry.txt"))
      records.push_back(entry.path());
  std::sort(records.begin(), records.end());
  for (const fs::path& record : records) {
    std::ifstream file(record, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    host::RegistryStoreResult written = host::registry_seed(text);
    log(written.ok() ? "registry entries of the installation written again: " + record.filename().string()
                     : "the kept registry entries " + record.filename().string() + " are damaged: " + written.message);
  }
}

// Loads the registry of the device root: as saved, else from its last good copy, else from the
// installation's registry, which is then written as the phone's own with the entries that the
// installations of the installed packages wrote.
BootResult start_registry(const std::function<void(const std::string&)>& log, const std::string& installed_registry) {
  host::RegistryStoreResult loaded = host::registry_load();
  if (loaded.restored) {
    log("registry restored: " + loaded.message);
    note_registry_start(registry_from_last_good_copy);
    RegFlushKey(HKEY_LOCAL_MACHINE);
    return {};
  }
  if (loaded.ok() && !registry_has_no_machine_keys()) {
    log("registry loaded");
    note_registry_start(registry_as_saved);
    return {};
  }
  // Damaged without a copy, or gone without one.
  if (!loaded.ok()) log("registry damaged: " + loaded.message);
  if (installed_registry.empty() || !host::registry_seed(installed_registry).ok()) {
    if (!loaded.ok()) return {"registry damaged and no installed registry to start from: " + loaded.message};
    log("registry loaded");  // empty, as on a phone never booted
    return {};
  }
  log("registry started again from the installation's registry");
  write_installation_entries_again(log);
  note_registry_start(registry_from_installation);
  RegFlushKey(HKEY_LOCAL_MACHINE);
  return {};
}

}  // namespace

BootResult boot(const std::function<void(const std::string&)>& log,
                const std::string& installed_registry) {
  BootResult started = start_registry(log, installed_registry);
  if (!started.ok()) return started;
  if (quick_installed_package()) {
    std::string problem = write_quick_install_registry(*quick_installed_package());
    if (!problem.empty()) return {problem};
  }
  register_installed_servers(log);
  std::string versions = host::load_file_versions();
  if (!versions.empty()) return {"version descriptions damaged: " + versions};
  host::phone::reset();  // the telephone as it boots, with its state values
  host::show_popup_menus(true);  // the phone's user chooses from pop-ups with the keys
  host::show_message_boxes(message_boxes_shown());  // and answers message boxes with them
  startup_programs() = run_startup_list(log);
  std::string problem = check_started(log);
  if (!problem.empty()) return {problem};
  log("shell started");
  start_startup_folder(log);
  return {};
}

BootResult start_speech_server(const std::function<void(const std::string&)>& log) {
  std::string problem = start_and_wait(speech_server_path, nullptr, speech_server_information(),
                                       u"ZYMSERVER", u"Zym Hub", "the speech server");
  if (!problem.empty()) return {problem};
  log("speech server started");
  for (const std::string& line : speech_engine_log_lines()) log(line);
  return {};
}

std::vector<std::string> speech_engine_log_lines() {
  std::vector<std::string> lines;
  for (const std::string& problem : host::speech_engine::take_missing_voices())
    lines.push_back("speech engine: " + problem);
  return lines;
}

// The speech server's own way to end: a second instance with "/q /s" tells it to quit
// without asking. A server that does not end then is closed like any program.
static void stop_speech_server() {
  WCHAR command_line[] = u"Zym.exe /q /s";
  end_through_second_start(speech_server_path, command_line, speech_server_information(), speech_server_quit_ms);
}

void shut_down() {
  stop_speech_server();
  std::vector<StartedProgram>& started = startup_programs();
  for (auto program = started.rbegin(); program != started.rend(); ++program)
    if (program->process.hProcess != nullptr) close_program(program->process.hProcess, program->process.dwProcessId);
  started.clear();
  close_remaining_programs();
  host::stop_graphics_process();
}

}  // namespace phone
