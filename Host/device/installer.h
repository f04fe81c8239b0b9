// The device's installer: installs a package by running its setup library around the copying
// of its files, and removes it again; and the boot's quick install, which copies the files and
// writes what the package and its setup library would write without running the library.
// Everything runs on the calling thread.
#pragma once

#include "package.h"

#include <functional>
#include <string>

namespace phone {

using InstallLog = std::function<void(const std::string&)>;

// The installation folder the phone's installer gives a package.
inline constexpr char16_t default_install_folder[] = u"\\Program Files";
// Where the installer records an installed package ("Instl", "InstlDir").
inline constexpr char16_t installed_packages_key[] = u"Software\\Apps";

// Where the installer keeps what a package's installation wrote into the registry, in the
// registry file's format: \Windows\AppMgr\<name>.registry.txt, beside its setup library.
inline std::u16string installation_entries_path(const std::string& package_name) {
  return u"\\Windows\\AppMgr\\" + std::u16string(package_name.begin(), package_name.end()) + u".registry.txt";
}

// Installs: keeps the setup library as \Windows\AppMgr\<name>.dll and loads it, calls
// Install_Init, copies the files, adds the package's registry values, registers its
// self-registering servers (DllRegisterServer), records the package and flushes the registry,
// then calls Install_Exit with the counts of what failed (it may restart the phone; the restart
// waits) and keeps every registry value the installation wrote, from Install_Init on, as
// installation_entries_path names (added to what an earlier installation kept). Empty, or what
// stopped it (a setup library that is missing, lacks an export or cancels).
std::string install_package(const Package& package, const std::u16string& install_folder, const InstallLog& log);
// Removes: calls Uninstall_Init, unregisters the servers (DllUnregisterServer), removes the
// files, the folders they leave empty and the registry values the package added, calls
// Uninstall_Exit, forgets the package, its setup library and its kept registry entries and
// flushes the registry.
std::string remove_package(const Package& package, const InstallLog& log);

// The quick install's halves: the files (to their folders under `install_folder`), and the
// registry values of the package and of its setup library.
std::string copy_package_files(const Package& package, const std::u16string& install_folder);
std::string write_quick_install_registry(const Package& package);

// Copies a Linux file to a device path, making the folders on the way. A file already there is
// replaced by a new one rather than rewritten, so a program that has it loaded keeps its code.
bool copy_to_device(const std::string& linux_source, const std::u16string& device_path);

}  // namespace phone
