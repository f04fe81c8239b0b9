// The installer's tests run on a fresh device root holding the host's display driver, the probe
// driver, the installer and the display interceptor, with the graphics process started on the
// host's driver.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace installer_test {

// A value no call under test sets, so that a test sees whether the last error was touched.
constexpr DWORD sentinel_error = 0xDEADBEEF;

std::filesystem::path device_root_folder();
// Empties the registry and names the display driver under `value_name` ("Display" or
// "MainDisplay"); no value is named when `value_name` is null.
void name_display_driver(const char* value_name, const std::string& file);
// Starts the graphics process on the host's driver (after a test stopped it).
void restart_graphics_process();

// A log file in the device root ("qvlwminst.txt", "Storage Card/qvlwminst.txt"); empty when
// it does not exist.
std::string read_device_file(const std::string& relative_path);
// Removes the log files a test may have left, and the storage card folder.
void remove_logs();

// A DWORD value of HKEY_LOCAL_MACHINE; `missing` when it cannot be read.
constexpr DWORD missing = 0xFFFFFFFF;
DWORD read_dword(LPCWSTR key, LPCWSTR value);
// Runs \Windows\Qvlwminst.exe to its end; its exit code, or `missing` when it cannot start.
DWORD run_installer();
// A key of HKEY_LOCAL_MACHINE exists.
bool key_exists(LPCWSTR key);

}  // namespace installer_test
