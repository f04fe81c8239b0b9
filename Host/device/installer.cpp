#include "installer.h"

#include "registry_entries.h"
#include "restart.h"

#include <ce_setup.h>
#include <windows.h>

#include <host/com_servers.h>
#include <host/device_root.h>
#include <host/registry_store.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace phone {
namespace {

namespace fs = std::filesystem;

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
std::u16string widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string hex(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

// Makes every missing folder of a device folder path; false when one cannot be made.
bool make_device_folders(const std::u16string& folder) {
  std::u16string so_far;
  for (size_t at = 0; at <= folder.size(); ++at) {
    if (at == folder.size() || (folder[at] == u'\\' && at > 0)) {
      if (GetFileAttributesW(so_far.c_str()) == 0xFFFFFFFF && !CreateDirectoryW(so_far.c_str(), nullptr)) return false;
    }
    if (at < folder.size()) so_far += folder[at];
  }
  return true;
}

std::u16string folder_of(const std::u16string& path) { return path.substr(0, path.find_last_of(u'\\')); }

std::u16string setup_library_path(const Package& package) {
  return u"\\Windows\\AppMgr\\" + widened(package.name) + u".dll";
}

std::u16string record_key(const Package& package) {
  return std::u16string(installed_packages_key) + u"\\" + widened(package.name);
}

// The text of the file at a device path; "" when there is none.
std::string device_file_text(const std::u16string& device_path) {
  std::string linux_path;
  if (!host::resolve_device_path(device_path, linux_path)) return {};
  std::ifstream file(linux_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Writes the whole text to a new file renamed over the old one: a cut leaves one of them whole.
bool write_device_file(const std::u16string& device_path, const std::string& text) {
  std::string target;
  if (!host::resolve_device_path(device_path, target)) return false;
  {
    std::ofstream file(target + ".new", std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) {
      std::error_code ignored;
      fs::remove(target + ".new", ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(target + ".new", target, error);
  return !error;
}

// Keeps what the installation wrote into the registry (what changed since `before`, with what
// an earlier installation of the package kept), so that the boot can write it again when the
// phone's registry has to start from the installation's registry.
void keep_installation_entries(const Package& package, const std::string& before, const InstallLog& log) {
  std::string changes;
  if (!host::registry_changes_since(before, changes).ok()) {
    log("cannot tell what the installation of " + package.name + " wrote into the registry");
    return;
  }
  std::u16string record = installation_entries_path(package.name);
  std::string kept = device_file_text(record);
  if (!write_device_file(record, kept.empty() ? changes : kept + "\n" + changes))
    log("cannot keep the registry entries of " + package.name + " as " + narrow(record));
}

bool is_installed(const Package& package) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, record_key(package).c_str(), 0, 0, &key) != ERROR_SUCCESS) return false;
  DWORD installed = 0;
  DWORD size = sizeof installed;
  LONG result = RegQueryValueExW(key, u"Instl", nullptr, nullptr, reinterpret_cast<BYTE*>(&installed), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && installed != 0;
}

void record_installed(const Package& package, const std::u16string& install_folder) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, record_key(package).c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  DWORD installed = 1;
  RegSetValueExW(key, u"Instl", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&installed), sizeof installed);
  RegSetValueExW(key, u"InstlDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(install_folder.c_str()),
                 static_cast<DWORD>((install_folder.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

std::u16string recorded_install_folder(const Package& package) {
  HKEY key = nullptr;
  char16_t folder[MAX_PATH] = {};
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, record_key(package).c_str(), 0, 0, &key) == ERROR_SUCCESS) {
    DWORD size = sizeof folder - sizeof(char16_t);
    RegQueryValueExW(key, u"InstlDir", nullptr, nullptr, reinterpret_cast<BYTE*>(folder), &size);
    RegCloseKey(key);
  }
  return folder[0] != 0 ? std::u16string(folder) : std::u16string(default_install_folder);
}

void flush_registry() {
  RegFlushKey(HKEY_CURRENT_USER);
  RegFlushKey(HKEY_LOCAL_MACHINE);
  RegFlushKey(HKEY_CLASSES_ROOT);
}

// The setup library's four exports, loaded from its kept copy.
struct SetupLibrary {
  HMODULE module = nullptr;
  pfnINSTALL_INIT install_init = nullptr;
  pfnINSTALL_EXIT install_exit = nullptr;
  pfnUNINSTALL_INIT uninstall_init = nullptr;
  pfnUNINSTALL_EXIT uninstall_exit = nullptr;

  ~SetupLibrary() { release(); }
  void release() {
    if (module != nullptr) FreeLibrary(module);
    module = nullptr;
  }
  template <class Function>
  bool find(const char16_t* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
  }
  // Empty, or what is missing.
  std::string load(const std::u16string& path) {
    module = LoadLibraryW(path.c_str());
    if (module == nullptr) return "the setup library " + narrow(path) + " does not load (error " + std::to_string(GetLastError()) + ")";
    if (!find(u"Install_Init", install_init) || !find(u"Install_Exit", install_exit) ||
        !find(u"Uninstall_Init", uninstall_init) || !find(u"Uninstall_Exit", uninstall_exit))
      return "the setup library " + narrow(path) + " lacks one of Install_Init, Install_Exit, Uninstall_Init, Uninstall_Exit";
    return {};
  }
};

// What could not be made during an install, as the setup library's Install_Exit is told.
struct Failures {
  WORD folders = 0;
  WORD files = 0;
  WORD keys = 0;
  WORD values = 0;
};

void copy_files(const Package& package, const std::u16string& install_folder, Failures& failures, const InstallLog& log) {
  for (const PackageFile& file : package.files) {
    std::u16string folder = device_folder_of(file, install_folder);
    if (!make_device_folders(folder)) {
      ++failures.folders;
      log("cannot make the folder " + narrow(folder));
      continue;
    }
    std::u16string path = device_path_of(file, install_folder);
    if (!copy_to_device((fs::path(package.built_folder) / file.source).string(), path)) {
      ++failures.files;
      log("cannot install " + file.source + " as " + narrow(path));
    }
  }
}

void register_servers(const Package& package, const std::u16string& install_folder, bool do_register,
                      const InstallLog& log) {
  for (const PackageFile& file : package.files) {
    if (!file.self_registering) continue;
    std::u16string path = device_path_of(file, install_folder);
    HRESULT result = do_register ? host::register_server_module(path) : host::unregister_server_module(path);
    if (FAILED(result))
      log(std::string(do_register ? "cannot register " : "cannot unregister ") + narrow(path) + " (" + hex(result) + ")");
  }
}

// Removes the files, then each of their folders that is left empty (deepest first). A file in
// use (a library some program still has loaded) is given back in `in_use`: the setup library's
// Uninstall_Exit frees such names, and remove_left_files tries them again after it.
void remove_files(const Package& package, const std::u16string& install_folder, std::vector<std::u16string>& in_use,
                  const InstallLog& log) {
  std::vector<std::u16string> folders;
  for (const PackageFile& file : package.files) {
    std::u16string path = device_path_of(file, install_folder);
    if (!DeleteFileW(path.c_str())) {
      DWORD error = GetLastError();
      if (error == ERROR_SHARING_VIOLATION) in_use.push_back(path);
      else if (error != ERROR_FILE_NOT_FOUND)
        log("cannot remove " + narrow(path) + " (error " + std::to_string(error) + ")");
    }
    // Never a top folder of the device (\Windows, \Program Files) nor the installation folder.
    for (std::u16string folder = folder_of(path); folder.find(u'\\', 1) != std::u16string::npos && folder != install_folder;
         folder = folder_of(folder))
      folders.push_back(folder);
  }
  std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const std::u16string& folder : folders) RemoveDirectoryW(folder.c_str());  // fails while not empty
}

// The files that were in use at the removal, once more: gone by now (the setup library parked
// them) or removed now; what is still there is reported.
void remove_left_files(const std::vector<std::u16string>& in_use, const InstallLog& log) {
  for (const std::u16string& path : in_use)
    if (!DeleteFileW(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
      log("cannot remove " + narrow(path) + " (error " + std::to_string(GetLastError()) + ")");
}

}  // namespace

bool copy_to_device(const std::string& linux_source, const std::u16string& device_path) {
  std::string target;
  if (!make_device_folders(folder_of(device_path)) || !host::resolve_device_path(device_path, target)) return false;
  std::error_code error;
  fs::copy_file(linux_source, target + ".new", fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(target + ".new", target, error);
  if (error) fs::remove(target + ".new");
  return !error;
}

std::string copy_package_files(const Package& package, const std::u16string& install_folder) {
  Failures failures;
  std::string first;
  copy_files(package, install_folder, failures, [&first](const std::string& line) {
    if (first.empty()) first = line;
  });
  return first;
}

std::string write_quick_install_registry(const Package& package) {
  for (const std::string* text : {&package.registry, &package.setup_registry}) {
    host::RegistryStoreResult written = host::registry_seed(*text);
    if (!written.ok()) return "the package's registry values are damaged: " + written.message;
  }
  return {};
}

std::string install_package(const Package& package, const std::u16string& install_folder, const InstallLog& log) {
  if (package.setup_library.empty()) return "the package " + package.name + " has no setup library";
  // The registry before the setup library's first step, so that everything the installation
  // writes is told from what was there.
  const std::string before = host::registry_text();
  std::u16string kept = setup_library_path(package);
  if (!copy_to_device((fs::path(package.built_folder) / package.setup_library).string(), kept))
    return "the package's setup library " + package.setup_library + " is missing";
  SetupLibrary setup;
  std::string problem = setup.load(kept);
  if (problem.empty() && setup.install_init(nullptr, TRUE, is_installed(package), install_folder.c_str()) != codeINSTALL_INIT_CONTINUE)
    problem = "the setup library cancelled the installation";
  if (!problem.empty()) {
    setup.release();
    DeleteFileW(kept.c_str());
    return problem;
  }
  Failures failures;
  copy_files(package, install_folder, failures, log);
  std::vector<RegistryEntry> entries;
  if (!host::registry_seed(package.registry).ok() || !read_registry_entries(package.registry, entries)) {
    log("the package's registry values are damaged");
    ++failures.values;
  }
  register_servers(package, install_folder, true, log);
  record_installed(package, install_folder);
  // Kept before Install_Exit, which may restart the phone.
  flush_registry();
  log("installed " + package.name + " in " + narrow(install_folder));
  {
    // The restart Install_Exit asks for waits until its entries are kept.
    RestartHold hold;
    setup.install_exit(nullptr, install_folder.c_str(), failures.folders, failures.files, failures.keys, failures.values, 0);
    keep_installation_entries(package, before, log);
  }
  return {};
}

std::string remove_package(const Package& package, const InstallLog& log) {
  if (!is_installed(package)) return "the package " + package.name + " is not installed";
  std::u16string install_folder = recorded_install_folder(package);
  std::u16string kept = setup_library_path(package);
  {
    SetupLibrary setup;
    std::string problem = setup.load(kept);
    if (!problem.empty()) return problem;
    if (setup.uninstall_init(nullptr, install_folder.c_str()) != codeUNINSTALL_INIT_CONTINUE)
      return "the setup library cancelled the removal";
    register_servers(package, install_folder, false, log);
    std::vector<std::u16string> in_use;
    remove_files(package, install_folder, in_use, log);
    std::vector<RegistryEntry> entries;
    if (read_registry_entries(package.registry, entries)) remove_registry_entries(entries);
    setup.uninstall_exit(nullptr);
    remove_left_files(in_use, log);
  }
  DeleteFileW(kept.c_str());
  DeleteFileW(installation_entries_path(package.name).c_str());
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, record_key(package).c_str());
  flush_registry();
  log("removed " + package.name);
  return {};
}

}  // namespace phone
