// The phone's boot after the device root is made: the phone's own programs are installed from
// the build, with the system's package (a quick install, or the installer later), the registry
// is loaded and the start-up list starts the graphics process, the shell and whatever an
// installation registered there.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace phone {

struct BootResult {
  std::string problem;  // empty when the phone is up
  bool ok() const { return problem.empty(); }
};

// A file of the install table: where the setup puts it ("Windows", "Program Files/X"),
// whether it is a self-registering COM server that the installer registers, and its name on
// the device when that is not the built file's.
struct InstalledFile {
  const char* file;
  const char* device_folder;
  bool self_registering = false;
  const char* device_name = nullptr;
};

// Copies the phone's own programs (from `built_binaries`, a Linux folder) to where the phone
// keeps them in the device root, with `more` files (a test's own server). Returns an empty
// string, or what is missing. The self-registering servers among them are the ones the boot
// registers.
std::string install_phone_programs(const std::string& built_binaries, std::span<const InstalledFile> more = {});
// The quick install of the system's package (built_binaries/package) for the phones that do not
// test the installation: its files are copied to their folders under \Program Files, and every
// boot that follows writes the registry values that the package and its setup library would
// write, without running the library; its self-registering servers are registered as the boot's.
std::string quick_install(const std::string& built_binaries);
// Both: the phone's programs and the quick install.
std::string install_programs(const std::string& built_binaries, std::span<const InstalledFile> more = {});
// Only the package's installation data of the reader: the language files into \Windows\Language
// and the system verbosity schemes into \Windows\Defaults.
std::string install_installation_data(const std::string& built_binaries);

// Registers the self-registering servers of the last install (DllRegisterServer, as the
// device's installer does) that the registry does not record as registered yet, records them
// and flushes the registry to its file, so that a later boot on the same device root keeps
// their keys without registering again; writes the keys of the host's own COM classes too.
// `log` gets a line for each server registered or failing (a failed one is tried again at the
// next boot).
void register_installed_servers(const std::function<void(const std::string&)>& log);

// The message boxes of the next boots answer with their default button unseen, each kept in
// the record only, instead of showing themselves to the keys: for a test that reads the boxes
// the reader shows as it starts from that record.
void keep_message_boxes_unseen();

// Loads the registry, writes the registry values of a quick install, registers the installed
// servers (register_installed_servers), runs the start-up list and waits for its programs'
// start signals (the shell's window must then be up); `log` gets a line a stage.
// A damaged or missing registry file is restored from its last good copy (the damaged file is
// kept aside); without one the phone starts from `installed_registry`, the registry the
// installation wrote (as a device falls back to its built-in registry), with the registry
// entries that the installer kept for each installed package written again over it, and fails
// only when there is none to start from. HKEY_LOCAL_MACHINE\System\State\Registry "Restored"
// then says how the registry started: 0 as saved, 1 from the last good copy, 2 from the
// installation's registry.
BootResult boot(const std::function<void(const std::string&)>& log,
                const std::string& installed_registry = {});
// Starts the speech server from its installed folder and waits for its server window; `log`
// then gets the voices the speech engine found missing (speech_engine_log_lines).
BootResult start_speech_server(const std::function<void(const std::string&)>& log);
// The voices the speech engine found missing since the last call, as log lines
// ("speech engine: no voice for en-GB: <file> is missing"), each once for the run.
std::vector<std::string> speech_engine_log_lines();
// Ends the speech server (when started), the programs of the start-up list (last first), every
// other program still running, and the graphics process.
void shut_down();

}  // namespace phone
