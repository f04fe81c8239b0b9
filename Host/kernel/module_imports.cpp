// Reads a module file's imports from its dynamic section. Every offset is checked against the
// file, so a damaged file gives false, never a read outside it.
#include "kernel/internal/module_imports.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace host {
namespace {

// A module file read piece by piece (modules built with the sanitizers are large).
class ModuleFile {
 public:
  explicit ModuleFile(const std::string& path) : stream_(path, std::ios::binary) {
    stream_.seekg(0, std::ios::end);
    size_ = stream_ ? static_cast<uint64_t>(stream_.tellg()) : 0;
  }
  uint64_t size() const { return size_; }
  bool read(uint64_t offset, void* into, uint64_t count) {
    if (offset > size_ || size_ - offset < count) return false;
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(offset));
    stream_.read(static_cast<char*>(into), static_cast<std::streamsize>(count));
    return stream_.good();
  }

 private:
  std::ifstream stream_;
  uint64_t size_ = 0;
};

template <typename T>
bool read_at(ModuleFile& file, uint64_t offset, T& value) {
  return file.read(offset, &value, sizeof(T));
}

// The file offset of a virtual address, through the loadable segment holding it.
bool file_offset_of(ModuleFile& file, const Elf32_Ehdr& header, Elf32_Addr address, uint64_t& offset) {
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf32_Phdr segment{};
    if (!read_at(file, uint64_t(header.e_phoff) + uint64_t(i) * header.e_phentsize, segment)) return false;
    if (segment.p_type != PT_LOAD || address < segment.p_vaddr ||
        address - segment.p_vaddr >= segment.p_filesz)
      continue;
    offset = uint64_t(segment.p_offset) + (address - segment.p_vaddr);
    return true;
  }
  return false;
}

bool dynamic_segment(ModuleFile& file, const Elf32_Ehdr& header, Elf32_Phdr& dynamic) {
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    if (!read_at(file, uint64_t(header.e_phoff) + uint64_t(i) * header.e_phentsize, dynamic)) return false;
    if (dynamic.p_type == PT_DYNAMIC) return true;
  }
  return false;
}

bool is_shared_object(const Elf32_Ehdr& header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS32 &&
         header.e_type == ET_DYN && header.e_phentsize >= sizeof(Elf32_Phdr);
}

}  // namespace

bool read_imported_names(const std::string& linux_path, std::vector<std::string>& names) {
  names.clear();
  ModuleFile file(linux_path);
  Elf32_Ehdr header{};
  Elf32_Phdr dynamic{};
  if (!read_at(file, 0, header) || !is_shared_object(header) || !dynamic_segment(file, header, dynamic))
    return false;
  Elf32_Addr strings_address = 0;
  Elf32_Word strings_size = 0;
  std::vector<Elf32_Word> needed;
  Elf32_Dyn entry{};
  bool ended = false;  // the section ends at its null entry, which a whole file holds
  for (uint64_t at = dynamic.p_offset; !ended && read_at(file, at, entry); at += sizeof(entry)) {
    ended = entry.d_tag == DT_NULL;
    if (entry.d_tag == DT_STRTAB) strings_address = entry.d_un.d_ptr;
    if (entry.d_tag == DT_STRSZ) strings_size = entry.d_un.d_val;
    if (entry.d_tag == DT_NEEDED) needed.push_back(entry.d_un.d_val);
  }
  uint64_t strings = 0;
  if (!ended || strings_address == 0 ||
      !file_offset_of(file, header, strings_address, strings) || strings > file.size())
    return false;
  std::string table(std::min<uint64_t>(strings_size, file.size() - strings), '\0');
  if (!file.read(strings, table.data(), table.size())) return false;
  std::vector<std::string> found;
  for (Elf32_Word name : needed) {
    size_t end = name < table.size() ? table.find('\0', name) : std::string::npos;
    if (end == std::string::npos) return false;
    found.push_back(table.substr(name, end - name));
  }
  names = std::move(found);
  return true;
}

}  // namespace host
