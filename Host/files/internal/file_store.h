// What the device keeps about files beyond their bytes: the attributes Linux has no place
// for, creation times that were set, and which files are open with which sharing.
// READONLY lives in the Linux permissions (no write bit), so it survives a restart;
// HIDDEN, SYSTEM and ARCHIVE and set creation times are kept here while the device root is
// in use, keyed by the file's identity so that a rename keeps them.
#pragma once

#include <sys/stat.h>

#include <compare>
#include <mutex>
#include <optional>
#include <string>

#include "files/internal/platform.h"

namespace host::files {

struct FileKey {
  dev_t device = 0;
  ino64_t inode = 0;
  auto operator<=>(const FileKey&) const = default;
};
FileKey key_of(const struct stat64& info);

class File;

// Serialises the checks and changes of file calls (sharing, attributes, create, delete).
// Never held while a File is destroyed.
std::mutex& file_system_lock();

// Lock held for all below.
DWORD attributes_of(const struct stat64& info);
// False for a file whose permissions let nobody read it: the host's way to keep a file from
// being read (a damaged store), which holds also where the host itself runs with every right.
bool readable(const struct stat64& info);
// Applies READONLY to the permissions and keeps HIDDEN, SYSTEM and ARCHIVE.
bool apply_attributes(const std::string& linux_path, DWORD attributes);
void forget_file(const FileKey& key);
// Drops every record (a new device root is in use).
void forget_all_files();
void copy_file_record(const FileKey& from, const FileKey& to);
std::optional<FILETIME> stored_creation_time(const FileKey& key);
void set_creation_time(const FileKey& key, const FILETIME& time);

// Open files and their sharing. Lock held.
bool sharing_allows(const FileKey& key, DWORD access, DWORD share);
// Open through a handle, or the file of a module some process has loaded.
bool is_open(const FileKey& key);
// Open through a handle only.
bool is_open_by_handle(const FileKey& key);
// The file of a module that some process has loaded.
bool is_loaded_module(const FileKey& key);
// The file of a module the host maps, loaded or not: writing into it fails with a sharing
// violation (see is_mapped_module_file).
bool is_mapped_module(const FileKey& key);
void register_open(File* file);
void unregister_open(File* file);

}  // namespace host::files
