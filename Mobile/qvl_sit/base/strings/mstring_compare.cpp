// Comparing texts, and finding one inside another.
#include <string.h>

#include "mstring.h"

namespace {

bool same_attributes(const MCHAR& a, const MCHAR& b) {
  return memcmp(reinterpret_cast<const BYTE*>(&a) + MCHAR_ATTRIBUTES_BEGIN,
                reinterpret_cast<const BYTE*>(&b) + MCHAR_ATTRIBUTES_BEGIN,
                MCHAR_ATTRIBUTES_END - MCHAR_ATTRIBUTES_BEGIN) == 0;
}

// Whether this text's characters (reading order) occur in other from reading index start.
bool occurs_at(const MSTRING& run, const MSTRING& other, int start) {
  for (int p = 0; p < run.length; ++p) {
    if (!same_attributes(*run.Get(p), *other.Get(start + p))) return false;
  }
  return true;
}

}  // namespace

int MSTRING::compare(const MSTRING* other) const {
  if (other == nullptr || other->length != length) return 0;
  for (int i = 0; i < length; ++i) {
    if (!mchar_equal(&text[i], &other->text[i])) return 0;
  }
  return 1;
}

int MSTRING::equal(const MSTRING* other) const {
  if (other == nullptr || other->length != length) return 0;
  for (int i = 0; i < length; ++i) {
    const MCHAR& a = text[i];
    const MCHAR& b = other->text[i];
    if (a.code != b.code || a.ref_x != b.ref_x || !same_attributes(a, b)) return 0;
  }
  return 1;
}

// Every start is tried, so a run that begins inside a partial match is found too.
int MSTRING::find_run(const MSTRING* other) const {
  if (length == 0 || (length == 1 && is_blank()) || other == nullptr || other->length == 0) return 0;
  for (int start = 0; start + length <= other->length; ++start) {
    if (!occurs_at(*this, *other, start)) continue;
    if (start == 0) return 0;
    int width = 0;
    for (int i = 0; i < start; ++i) width += other->Get(i)->rect.right - other->Get(i)->rect.left;
    return width;
  }
  return 0;
}
