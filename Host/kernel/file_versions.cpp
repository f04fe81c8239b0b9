// Version resources from a text description: GetFileVersionInfoSizeW, GetFileVersionInfoW and
// VerQueryValueW over a block of our own layout (callers only ever read it through
// VerQueryValueW).
#include <host/device_root.h>
#include <host/file_version_descriptions.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace host {
namespace {

struct VersionString {
  std::u16string key;  // "llllcccc\name", lower case
  std::u16string value;
};

struct VersionDescription {
  VS_FIXEDFILEINFO fixed{};
  std::vector<DWORD> translations;  // language in the low word, code page in the high word
  std::vector<VersionString> strings;
};

// The block: its own size, the fixed part, the translations, then the strings, each as a
// word pair (key and value lengths in characters) and the two texts, the value terminated.
constexpr DWORD block_magic = 0x56455242;
struct BlockHead {
  DWORD magic;
  DWORD size;
  VS_FIXEDFILEINFO fixed;
  DWORD translation_count;
  DWORD string_count;
};

std::u16string folded(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& c : result)
    if (c < 0x80) c = static_cast<char16_t>(std::tolower(c));
  return result;
}

std::u16string widened(std::string_view text) { return std::u16string(text.begin(), text.end()); }

struct Descriptions {
  std::mutex lock;
  std::map<std::u16string, VersionDescription> files;  // by folded device path
};
Descriptions& descriptions() {
  static auto* state = new Descriptions;
  return *state;
}

std::string trimmed(std::string text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool parse_version(const std::string& text, VS_FIXEDFILEINFO* fixed) {
  unsigned parts[4] = {};
  if (std::sscanf(text.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) != 4)
    return false;
  fixed->dwFileVersionMS = parts[0] << 16 | (parts[1] & 0xFFFF);
  fixed->dwFileVersionLS = parts[2] << 16 | (parts[3] & 0xFFFF);
  fixed->dwProductVersionMS = fixed->dwFileVersionMS;
  fixed->dwProductVersionLS = fixed->dwFileVersionLS;
  return true;
}

bool parse_translation(std::istringstream& words, unsigned* language, unsigned* code_page) {
  std::string first, second;
  if (!(words >> first >> second)) return false;
  char* end = nullptr;
  *language = std::strtoul(first.c_str(), &end, 16);
  if (*end != 0) return false;
  *code_page = std::strtoul(second.c_str(), &end, 16);
  return *end == 0 && *language <= 0xFFFF && *code_page <= 0xFFFF;
}

std::u16string translation_key(unsigned language, unsigned code_page) {
  char text[9];
  std::snprintf(text, sizeof text, "%04x%04x", language, code_page);
  return widened(text);
}

// One line inside a section; false when it is not understood.
bool parse_line(const std::string& line, VersionDescription* file) {
  std::istringstream words(line);
  std::string word;
  words >> word;
  size_t equals = line.find('=');
  unsigned language = 0, code_page = 0;
  if (word == "version" && equals != std::string::npos)
    return parse_version(trimmed(line.substr(equals + 1)), &file->fixed);
  if (word == "translation" && equals != std::string::npos) {
    std::istringstream pair(line.substr(equals + 1));
    if (!parse_translation(pair, &language, &code_page)) return false;
    file->translations.push_back(code_page << 16 | language);
    return true;
  }
  if (word == "string" && equals != std::string::npos) {
    std::istringstream head(line.substr(0, equals));
    head >> word;
    std::string name;
    if (!parse_translation(head, &language, &code_page)) return false;
    std::getline(head, name);
    name = trimmed(name);  // names may hold spaces ("Company Name")
    if (name.empty()) return false;
    std::string value = trimmed(line.substr(equals + 1));
    file->strings.push_back({folded(translation_key(language, code_page) + u"\\" + widened(name)),
                             std::u16string(value.begin(), value.end())});
    return true;
  }
  return false;
}

std::string parse_descriptions(std::string_view text,
                               std::map<std::u16string, VersionDescription>* files) {
  std::istringstream lines{std::string(text)};
  std::string line;
  VersionDescription* file = nullptr;
  while (std::getline(lines, line)) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      file = &(*files)[folded(widened(line.substr(1, line.size() - 2)))];
      file->fixed.dwSignature = 0xFEEF04BD;
      file->fixed.dwStrucVersion = 0x10000;
      continue;
    }
    if (file == nullptr || !parse_line(line, file)) return "bad line: " + line;
  }
  return {};
}

std::vector<BYTE> build_block(const VersionDescription& file) {
  BlockHead head{block_magic, 0, file.fixed, static_cast<DWORD>(file.translations.size()),
                 static_cast<DWORD>(file.strings.size())};
  std::vector<BYTE> block(sizeof head);
  auto append = [&block](const void* data, size_t size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    block.insert(block.end(), bytes, bytes + size);
  };
  append(file.translations.data(), file.translations.size() * sizeof(DWORD));
  for (const VersionString& string : file.strings) {
    WORD lengths[2] = {static_cast<WORD>(string.key.size()), static_cast<WORD>(string.value.size())};
    append(lengths, sizeof lengths);
    append(string.key.data(), string.key.size() * 2);
    append(string.value.c_str(), (string.value.size() + 1) * 2);
  }
  head.size = static_cast<DWORD>(block.size());
  std::memcpy(block.data(), &head, sizeof head);
  return block;
}

bool find_block(LPCWSTR path, std::vector<BYTE>* block) {
  if (path == nullptr) return false;
  Descriptions& state = descriptions();
  std::lock_guard guard(state.lock);
  auto found = state.files.find(folded(path));
  if (found == state.files.end()) return false;
  *block = build_block(found->second);
  return true;
}

const void* query_string(const BYTE* block, std::u16string_view key, UINT* length) {
  BlockHead head;
  std::memcpy(&head, block, sizeof head);
  const BYTE* at = block + sizeof head + head.translation_count * sizeof(DWORD);
  std::u16string wanted = folded(key);
  for (DWORD index = 0; index < head.string_count; ++index) {
    WORD lengths[2];
    std::memcpy(lengths, at, sizeof lengths);
    const char16_t* text = reinterpret_cast<const char16_t*>(at + sizeof lengths);
    const char16_t* value = text + lengths[0];
    if (std::u16string_view(text, lengths[0]) == wanted) {
      *length = lengths[1] + 1u;
      return value;
    }
    at += sizeof lengths + (lengths[0] + lengths[1] + 1u) * 2;
  }
  return nullptr;
}

const void* query_value(const BYTE* block, std::u16string_view path, UINT* length) {
  BlockHead head;
  std::memcpy(&head, block, sizeof head);
  if (head.magic != block_magic) return nullptr;
  std::u16string lowered = folded(path);
  if (lowered == u"\\") {
    *length = sizeof(VS_FIXEDFILEINFO);
    return block + offsetof(BlockHead, fixed);
  }
  if (lowered == u"\\varfileinfo\\translation") {
    if (head.translation_count == 0) return nullptr;
    *length = head.translation_count * sizeof(DWORD);
    return block + sizeof head;
  }
  constexpr std::u16string_view strings = u"\\stringfileinfo\\";
  if (!lowered.starts_with(strings)) return nullptr;
  return query_string(block, std::u16string_view(lowered).substr(strings.size()), length);
}

}  // namespace

std::string describe_file_versions(std::string_view text) {
  std::map<std::u16string, VersionDescription> files;
  std::string error = parse_descriptions(text, &files);
  if (!error.empty()) return error;
  Descriptions& state = descriptions();
  std::lock_guard guard(state.lock);
  state.files = std::move(files);
  return {};
}

std::string load_file_versions() {
  std::ifstream file(device_root() + "/file_versions.txt");
  std::stringstream text;
  if (file) text << file.rdbuf();
  return describe_file_versions(text.str());
}

}  // namespace host

using namespace host;

extern "C" {

DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle != nullptr) *lpdwHandle = 0;
  std::vector<BYTE> block;
  if (!find_block(lptstrFilename, &block)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return static_cast<DWORD>(block.size());
}

BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
  std::vector<BYTE> block;
  if (!find_block(lptstrFilename, &block)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return FALSE;
  }
  if (lpData == nullptr || dwLen < block.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(lpData, block.data(), block.size());
  return TRUE;
}

BOOL WINAPI VerQueryValueW(const void* pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen) {
  if (pBlock == nullptr || lpSubBlock == nullptr || lplpBuffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UINT length = 0;
  const void* value = query_value(static_cast<const BYTE*>(pBlock), lpSubBlock, &length);
  if (value == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return FALSE;
  }
  *lplpBuffer = const_cast<void*>(value);
  if (puLen != nullptr) *puLen = length;
  return TRUE;
}

}  // extern "C"
