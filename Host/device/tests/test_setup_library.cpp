// A setup library for the installer's tests: records each call with its arguments, and whether
// the package's data file is in place at that moment. It is also a self-registering server of
// the package, recording its registration and its removal. Asked to, its Install_Exit registers
// the start-up probe in the start-up list and restarts the phone, as a system's setup does.
#include "test_record.h"

#include <ce_setup.h>

#include <string>

namespace {

HMODULE own_module = nullptr;

constexpr char16_t package_data_file[] = u"\\Program Files\\Test Maker\\Tool\\tool_data.txt";

std::string data_file_state() {
  return GetFileAttributesW(package_data_file) == 0xFFFFFFFF ? "data file absent" : "data file present";
}

std::string own_path() {
  char16_t path[MAX_PATH] = {};
  GetModuleFileNameW(own_module, path, MAX_PATH);
  return phone_test::narrow(path);
}

// What the test asks of it: HKEY_LOCAL_MACHINE\Software\Test setup "Cancel" (Install_Init
// cancels), "Register and restart", "Park" (Uninstall_Exit parks its loaded copy).
bool asked_to(const char16_t* what) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Test setup", 0, 0, &key) != ERROR_SUCCESS) return false;
  bool asked = RegQueryValueExW(key, what, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key);
  return asked;
}

// Launch70 = the probe, after the graphics process (30) and the shell (50); then the restart.
void register_and_restart() {
  HKEY init = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Init", 0, nullptr, 0, 0, nullptr, &init, nullptr) != ERROR_SUCCESS) return;
  const char16_t probe[] = u"\\Windows\\startup_probe.exe";
  const BYTE depends[] = {30, 0, 50, 0};
  RegSetValueExW(init, u"Launch70", 0, REG_SZ, reinterpret_cast<const BYTE*>(probe), sizeof probe);
  RegSetValueExW(init, u"Depend70", 0, REG_BINARY, depends, sizeof depends);
  RegCloseKey(init);
  RegFlushKey(HKEY_LOCAL_MACHINE);
  HMODULE shell = LoadLibraryW(u"\\Windows\\aygshell.dll");
  auto restart = reinterpret_cast<BOOL(WINAPI*)(UINT, DWORD)>(reinterpret_cast<void*>(GetProcAddress(shell, MAKEINTRESOURCEW(2011))));
  if (restart != nullptr) restart(EWX_REBOOT, 0xFFFFFFFF);
  if (shell != nullptr) FreeLibrary(shell);
}

}  // namespace

extern "C" BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) own_module = static_cast<HMODULE>(module);
  return TRUE;
}

extern "C" codeINSTALL_INIT WINAPI Install_Init(HWND parent, BOOL first_call, BOOL previously_installed,
                                                LPCWSTR install_folder) {
  phone_test::record_line("Install_Init parent " + std::to_string(reinterpret_cast<DWORD>(parent)) + " first " +
                          std::to_string(first_call) + " previously " + std::to_string(previously_installed) +
                          " folder " + phone_test::narrow(install_folder) + ", " + data_file_state());
  return asked_to(u"Cancel") ? codeINSTALL_INIT_CANCEL : codeINSTALL_INIT_CONTINUE;
}

extern "C" codeINSTALL_EXIT WINAPI Install_Exit(HWND, LPCWSTR install_folder, WORD failed_folders, WORD failed_files,
                                                WORD failed_keys, WORD failed_values, WORD failed_shortcuts) {
  phone_test::record_line("Install_Exit folder " + phone_test::narrow(install_folder) + " failed " +
                          std::to_string(failed_folders) + " " + std::to_string(failed_files) + " " +
                          std::to_string(failed_keys) + " " + std::to_string(failed_values) + " " +
                          std::to_string(failed_shortcuts) + ", " + data_file_state());
  if (asked_to(u"Register and restart")) register_and_restart();
  return codeINSTALL_EXIT_DONE;
}

extern "C" codeUNINSTALL_INIT WINAPI Uninstall_Init(HWND, LPCWSTR install_folder) {
  phone_test::record_line("Uninstall_Init folder " + phone_test::narrow(install_folder) + ", " + data_file_state());
  return codeUNINSTALL_INIT_CONTINUE;
}

extern "C" codeUNINSTALL_EXIT WINAPI Uninstall_Exit(HWND) {
  phone_test::record_line("Uninstall_Exit, " + data_file_state());
  // Asked to, it parks the package's copy of itself that a program still has loaded, as a
  // system's setup frees the names of its libraries in use.
  if (asked_to(u"Park") && !DeleteFileW(u"\\Windows\\test_setup.dll"))
    MoveFileW(u"\\Windows\\test_setup.dll", u"\\Windows\\test_setup.dl~");
  return codeUNINSTALL_EXIT_DONE;
}

extern "C" HRESULT WINAPI DllRegisterServer() {
  phone_test::record_line("DllRegisterServer " + own_path() + ", " + data_file_state());
  return S_OK;
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
  phone_test::record_line("DllUnregisterServer " + own_path() + ", " + data_file_state());
  return S_OK;
}
