// Seeding a window rule's style words from its window kind and, when given, from a window.
#include "style_subsets.h"
#include "win_detrule.h"
#include "wininfo.h"

namespace {

DWORD word_of(const WININFO* record, DWORD word) {
  return word == STYLE_NORMAL ? record->style : record->ex_style;
}

// With a window: the entry's condition holds on it and it has the entry's required bits.
bool entry_fits_window(const STYLE_SUBSET& entry, const WININFO* record) {
  if (record == nullptr) return true;
  DWORD condition_word = word_of(record, entry.condition_word & 1);
  if ((condition_word & entry.condition_mask) != (entry.value & entry.condition_mask))
    return false;
  if ((entry.flags & SUBSET_REQUIRED) != SUBSET_REQUIRED) return true;
  return (word_of(record, entry.word & 1) & entry.mask) == (entry.value & entry.mask);
}

void seed_word(const STYLE_SET_DATA& kind, DWORD word, STYLE_MASK_VALUE* rule,
               const WININFO* record, int prepared) {
  DWORD mask = prepared ? rule->mask : 0;
  DWORD value = record != nullptr ? word_of(record, word) : kind.required_value[word];
  if (prepared) value = (value & ~rule->mask) | (rule->value & rule->mask);
  for (STYLE_SUBSET* table : kind.tables) {
    if (table == nullptr) continue;
    for (const STYLE_SUBSET* entry = table; entry->name != nullptr; ++entry) {
      if ((entry->word & 1) != word) continue;
      if ((entry->flags & SUBSET_NARROWS) && (entry->mask & kind.allowed[word]) == 0) continue;
      if (!entry_fits_window(*entry, record)) continue;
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
