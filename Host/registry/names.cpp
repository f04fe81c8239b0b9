// Registry names: compared without regard to case, as the device does, and key paths split
// into their names.
#include "registry/internal/key_tree.h"

namespace host::registry {
namespace {

// Upper case of the letters a phone's names use: Latin (ASCII, Latin-1, Latin Extended-A),
// Greek and Cyrillic. Other characters compare as they are.
char16_t fold_case(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x137) return char16_t(c & ~1u);
  if (c >= 0x139 && c <= 0x148) return (c & 1u) ? c : char16_t(c - 1);
  if (c >= 0x14A && c <= 0x177) return char16_t(c & ~1u);
  if (c >= 0x179 && c <= 0x17E) return (c & 1u) ? c : char16_t(c - 1);
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
  return c;
}

}  // namespace

bool names_equal(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold_case(a[i]) != fold_case(b[i])) return false;
  }
  return true;
}

std::vector<std::u16string_view> split_key_path(std::u16string_view path) {
  std::vector<std::u16string_view> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace host::registry
