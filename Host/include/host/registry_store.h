// Keeping the phone's registry between boots: a readable UTF-8 text file in the device root,
// loaded at boot, written on RegFlushKey and at shutdown. Tests reset and seed it directly.
//
// The file, one key a section, values below it in creation order:
//   ; comment
//   [HKEY_LOCAL_MACHINE\Software\Quorvel\GDI\Table]
//   "TL"=dword:00000074
//   @="the default value"
//   "Path"="\\Windows\\a \"quoted\" name\n"     escapes: \\ \" \n \r \t \uXXXX
//   "Search"=expand_sz:"%windir%"
//   "Lines"=multi_sz:"one","two"
//   "Blob"=hex:01,02,ff
//   "Other"=hex(5):12,34,56,78                 any type as raw bytes (type number in hex)
// A key name that needs escapes is written quoted inside the section header.
#pragma once

#include "platform/types.h"
#include "winerror.h"

#include <string>
#include <string_view>

namespace host {

// The registry file's device path.
inline constexpr std::u16string_view registry_device_file = u"\\registry.txt";

struct RegistryStoreResult {
  DWORD error = ERROR_SUCCESS;  // ERROR_REGISTRY_CORRUPT, ERROR_CANTREAD, ERROR_CANTWRITE, ...
  std::string message;          // what went wrong, with the file and line; empty on success
  bool restored = false;        // the file was damaged or gone: loaded from its last good copy
  bool ok() const { return error == ERROR_SUCCESS; }
};

// Boot: loads the registry file of the device root into an empty registry and keeps that file
// as the one RegFlushKey and registry_save write. A missing file gives an empty registry, unless
// its last good copy is there (see registry_load_file).
RegistryStoreResult registry_load();
// Shutdown: writes the registry to its file (the device root's when none was loaded).
RegistryStoreResult registry_save();

// The same on a Linux path. Saving writes "<path>.tmp", flushes it and renames it over the old
// file, so that a cut leaves the old file or the new one whole; then the same text as the last
// good copy "<path>.last", which a sound load also refreshes. A damaged file (cut, not the
// registry's text, empty, unreadable, a folder) is renamed to "<path>.damaged" (".damaged.2",
// ... when that is taken) so that it is not overwritten. A damaged or missing file is restored
// from the last good copy: the result is then ok, `restored` is set and the message says what
// was wrong. A damaged last good copy is kept aside the same way ("<path>.last.damaged").
// Without a sound copy a damaged file (or a missing one whose copy is damaged) leaves the
// registry empty with its error, a missing one without a copy empty without error. Problems
// and restorations also go to the debug output.
RegistryStoreResult registry_load_file(const std::string& linux_path);
RegistryStoreResult registry_save_file(const std::string& linux_path);

// Empties the registry (the root keys stay) and forgets its file. Open key handles into the
// removed keys report ERROR_KEY_DELETED.
void registry_reset();
// Adds the keys and values written in `text` (the file's format) to the registry, replacing
// values of the same name. Damaged text changes nothing.
RegistryStoreResult registry_seed(std::string_view text);
// The registry in the file's format.
std::string registry_text();
// What was written since `earlier` (registry_text() of that time) was taken, in the file's
// format: each value that it lacks or holds with another type or data, under its key, and each
// key made since, even without values. Values and keys deleted since are not in it. Damaged
// `earlier` text gives its error and no changes.
RegistryStoreResult registry_changes_since(std::string_view earlier, std::string& changes);

}  // namespace host
