// Seeding a window rule's style words from its window kind and, when given, from a window.
#include "style_subsets.h"
#include "win_detrule.h"
#include "wininfo.h"

namespace {

// The style words an entry is checked against: the window's, or without one the kind's
// required values.
struct StyleWords {
  DWORD words[2];
};

StyleWords words_of(const STYLE_SET_DATA& kind, const WININFO* record) {
  if (record != nullptr) return {{record->style, record->ex_style}};
  return {{kind.required_value[0], kind.required_value[1]}};
}

// The entry's condition holds on the words, and they have its required bits.
bool entry_fits(const STYLE_SUBSET& entry, const StyleWords& w) {
  DWORD condition_word = w.words[entry.condition_word & 1];
  if ((condition_word & entry.condition_mask) != (entry.value & entry.condition_mask))
    return false;
  if ((entry.flags & SUBSET_REQUIRED) != SUBSET_REQUIRED) return true;
  return (w.words[entry.word & 1] & entry.mask) == (entry.value & entry.mask);
}

void seed_word(const STYLE_SET_DATA& kind, DWORD word, STYLE_MASK_VALUE* rule,
               const WININFO* record, int prepared) {
  const StyleWords w = words_of(kind, record);
  DWORD mask = prepared ? rule->mask : 0;
  DWORD value = w.words[word];
  if (prepared) value = (value & ~rule->mask) | (rule->value & rule->mask);
  for (STYLE_SUBSET* table : kind.tables) {
    if (table == nullptr) continue;
    for (const STYLE_SUBSET* entry = table; entry->name != nullptr; ++entry) {
      if ((entry->word & 1) != word) continue;
      if ((entry->flags & SUBSET_NARROWS) && (entry->mask & kind.allowed[word]) == 0) continue;
      if (!entry_fits(*entry, w)) continue;
      if (entry->flags & SUBSET_IN_RULE_MASK)
        mask |= entry->mask;
      else
        mask &= ~entry->mask;
      if (entry->flags & SUBSET_OWN_VALUE) value = (value & ~entry->mask) | (entry->value & entry->mask);
    }
  }
  rule->mask = mask;
  rule->value = value & mask;
}

}  // namespace

void init_style_set_data(WIN_DETRULE* rule, const WININFO* record, int prepared) {
  if (rule == nullptr) return;
  DWORD row = record != nullptr && rule->style_set == 0 ? record->window_kind : rule->style_set;
  if (row < FIRST_CLASS_KIND || row > LAST_CLASS_KIND) return;
  for (DWORD word = 0; word < 2; ++word)
    seed_word(style_set_data[row], word, &rule->style[word], record, prepared);
}
