// The maintenance link's files: the folder policy every path from the client passes, the listing
// of files with or without their contents, and the deletion of files.
#include "atlas_files.h"
#include "remote_server_internal.h"

#include <cstring>

namespace {

// The length of a folder without its trailing backslashes.
size_t folder_length(const WCHAR* folder, size_t length) {
  while (length > 0 && folder[length - 1] == u'\\') --length;
  return length;
}

// The reader's import folder: the temporary folder followed by "quorvel_imports", where the
// files that the reader is asked to import are received.
void import_folder_of_reader(WCHAR* folder) {
  folder[0] = 0;
  WCHAR temporary[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, temporary);
  const WCHAR name[] = u"quorvel_imports";
  if (length == 0 || length + sizeof(name) / sizeof(WCHAR) > MAX_PATH) return;
  std::memcpy(folder, temporary, length * sizeof(WCHAR));
  std::memcpy(folder + length, name, sizeof(name));
}

bool is_program_folder(const WCHAR* path, size_t length) {
  length = folder_length(path, length);
  WCHAR imports[MAX_PATH];
  import_folder_of_reader(imports);
  const WCHAR* const folders[] = {settingspath, defaultspath, imports};
  for (const WCHAR* folder : folders) {
    size_t own = folder_length(folder, wcslen(folder));
    if (own > 0 && own == length && _wcsnicmp(path, folder, own) == 0) return true;
  }
  return false;
}

bool is_acceptable_name(const WCHAR* name, int wildcards_allowed) {
  if (name[0] == 0 || wcscmp(name, u".") == 0 || wcscmp(name, u"..") == 0) return false;
  for (const WCHAR* at = name; *at != 0; ++at) {
    if (*at == u'/' || *at == u'\\') return false;
    if (!wildcards_allowed && (*at == u'*' || *at == u'?')) return false;
  }
  return true;
}

// Two separators in a row: the folder policy compares folders as written, so it refuses them.
bool has_repeated_separator(const WCHAR* from, const WCHAR* to) {
  for (const WCHAR* at = from; at < to; ++at)
    if (at[0] == u'\\' && at[1] == u'\\') return true;
  return false;
}

void fill_entry(REMOTE_FILE_ENTRY& entry, const WIN32_FIND_DATAW& found) {
  entry.attributes = found.dwFileAttributes;
  entry.creation_time = found.ftCreationTime;
  entry.last_access_time = found.ftLastAccessTime;
  entry.last_write_time = found.ftLastWriteTime;
  entry.size_high = found.nFileSizeHigh;
  entry.size_low = found.nFileSizeLow;
  std::memset(entry.name, 0, sizeof entry.name);
  for (DWORD i = 0; i + 1 < REMOTE_PATH_CHARACTERS && found.cFileName[i] != 0; ++i)
    entry.name[i] = found.cFileName[i];
  entry.more = 1;
}

// The file's content in pieces of at most 512 bytes as {count, bytes}, then the word 0.
void send_content(const WCHAR* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD remaining = GetFileSize(file, nullptr);
    if (remaining == INVALID_FILE_SIZE) remaining = 0;
    struct {
      DWORD count;
      BYTE bytes[REMOTE_CONTENT_PIECE];
    } piece;
    while (remaining > 0) {
      DWORD asked = remaining < REMOTE_CONTENT_PIECE ? remaining : REMOTE_CONTENT_PIECE;
      remaining -= asked;
      DWORD read = 0;
      if (!ReadFile(file, piece.bytes, asked, &read, nullptr)) continue;
      piece.count = read;
      if (read > 0) direct_send(&piece, sizeof(DWORD) + read);
      if (read < asked) break;
    }
    CloseHandle(file);
  }
  const DWORD end = 0;
  direct_send(&end, sizeof end);
}

}  // namespace

int path_in_folder(const WCHAR* path, const WCHAR* name, WCHAR* joined) {
  joined[0] = 0;
  const WCHAR* last = wcsrchr(path, u'\\');
  size_t folder = last == nullptr ? 0 : static_cast<size_t>(last - path) + 1;
  size_t name_length = wcslen(name);
  if (folder + name_length + 1 > MAX_PATH) return 0;
  std::memcpy(joined, path, folder * sizeof(WCHAR));
  std::memcpy(joined + folder, name, (name_length + 1) * sizeof(WCHAR));
  return 1;
}

int take_program_path(const BYTE* field, WCHAR* path, int wildcards_allowed) {
  WCHAR taken[REMOTE_PATH_CHARACTERS];
  std::memcpy(taken, field, REMOTE_PATH_BYTES);
  taken[REMOTE_PATH_CHARACTERS - 1] = 0;  // a field without its zero ends at its end
  const WCHAR* last = wcsrchr(taken, u'\\');
  if (last == nullptr || has_repeated_separator(taken, last)) return 0;
  if (!is_program_folder(taken, static_cast<size_t>(last - taken))) return 0;
  if (!is_acceptable_name(last + 1, wildcards_allowed)) return 0;
  wcscpy(path, taken);
  return 1;
}

int remote_list(int with_contents) {
  static REMOTE_FILE_ENTRY entry;
  std::memset(&entry, 0, sizeof entry);
  entry.magic = REMOTE_LINK_MAGIC;
  WCHAR pattern[REMOTE_PATH_CHARACTERS];
  WIN32_FIND_DATAW found;
  HANDLE search = INVALID_HANDLE_VALUE;
  if (take_program_path(remote_server.receive_buffer + REMOTE_PATH_OFFSET, pattern, 1)) {
    wcscpy(remote_server.import_path, pattern);
    search = FindFirstFileW(pattern, &found);
  }
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      fill_entry(entry, found);
      direct_send(&entry, sizeof entry);
      if (!with_contents) continue;
      WCHAR path[MAX_PATH];
      path_in_folder(pattern, found.cFileName, path);
      send_content(path);  // a path too long to build is empty: sent as a file not opened
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  entry.more = 0;
  direct_send(&entry, sizeof entry);
  arm_receiver();
  return 1;
}

int remote_delete() {
  WCHAR pattern[REMOTE_PATH_CHARACTERS];
  DWORD outcome = 0;
  if (take_program_path(remote_server.receive_buffer + REMOTE_PATH_OFFSET, pattern, 1)) {
    wcscpy(remote_server.import_path, pattern);
    outcome = 1;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        WCHAR path[MAX_PATH];
        if (!path_in_folder(pattern, found.cFileName, path)) {
          outcome = 0;
          break;
        }
        SetFileAttributesW(path, FILE_ATTRIBUTE_ARCHIVE);
        if (!DeleteFileW(path)) {
          outcome = 0;
          break;
        }
        const REMOTE_ANSWER notice = {REMOTE_LINK_MAGIC, REMOTE_DELETED_NOTICE};
        direct_send(&notice, sizeof notice);
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
  }
  arm_receiver();
  reply_answer(outcome);
  return 1;
}
