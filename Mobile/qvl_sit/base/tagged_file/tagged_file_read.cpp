// The reader of tagged files: the file mapped whole and read-only, read by position. A read
// past the end sets the error flag, after which every read gives 0, which ends the loaders'
// loops.
#include <string.h>

#include <new>

#include "tagged_file_internal.h"

void skip_value(FAST_FILE* file, BYTE type) {
  if (type < stored_raw_limit) {
    take_bytes(file, type);
    return;
  }
  if (type == stored_null_wide_string || type == stored_null_narrow_string ||
      type == stored_null_string32)
    return;
  // Strings, blocks and the types that are never written carry a 16-bit length.
  WORD length = 0;
  if (read_bytes(file, &length, sizeof length)) take_bytes(file, length);
}

void* FastOpenFileRead(const WCHAR* path) {
  HANDLE handle = CreateFileForMappingW(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FAST_FILE_INVALID;
  DWORD size = GetFileSize(handle, nullptr);
  HANDLE mapping = size == INVALID_FILE_SIZE
                       ? nullptr
                       : CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  void* view = mapping == nullptr ? nullptr : MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  FAST_FILE* file = view == nullptr ? nullptr : new (std::nothrow) FAST_FILE{};
  if (file == nullptr) {
    if (view != nullptr) UnmapViewOfFile(view);
    if (mapping != nullptr) CloseHandle(mapping);
    CloseHandle(handle);
    return FAST_FILE_INVALID;
  }
  *file = FAST_FILE{handle, mapping, static_cast<BYTE*>(view), 0, size, 0, nullptr};
  return file;
}

void FastCloseFile(void* handle) {
  FAST_FILE* file = fast_file_of(handle);
  if (file == nullptr) return;
  UnmapViewOfFile(file->data);
  CloseHandle(file->mapping);
  CloseHandle(file->file);
  delete file;
}

int fileerror(void* handle) {
  FAST_FILE* file = fast_file_of(handle);
  return file == nullptr ? 1 : file->error;
}

int ReadFromFile(void* handle, void* data, DWORD count) {
  FAST_FILE* file = fast_file_of(handle);
  return file != nullptr && read_bytes(file, data, count);
}

WORD ReadSection(void* handle) {
  WORD id = 0;
  FAST_FILE* file = fast_file_of(handle);
  return file != nullptr && read_bytes(file, &id, sizeof id) ? id : 0;
}

// A skip that reaches the end of the file, not only one that passes it, counts as an error.
void ReadSkipData(void* handle) {
  FAST_FILE* file = fast_file_of(handle);
  BYTE type = 0;
  if (file == nullptr || !read_bytes(file, &type, sizeof type)) return;
  skip_value(file, type);
  if (file->position >= file->size) file->error = 1;
}

// Counts the open sections instead of recursing, so any depth of nesting is skipped
// without growing the stack.
void ReadSkipSection(void* handle) {
  FAST_FILE* file = fast_file_of(handle);
  if (file == nullptr) return;
  DWORD depth = 1;
  while (depth != 0 && !file->error) {
    WORD id = ReadSection(file);
    if (file->error) return;
    if (id == 0)
      --depth;
    else if (id < first_field_id)
      ++depth;
    else
      ReadSkipData(file);
  }
}
