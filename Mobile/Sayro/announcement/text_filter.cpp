// Text filter rules and their chains.
#include "text_filter.h"

#include "focus_rule_searches.h"
#include "situation.h"

TextFilterRule::TextFilterRule(List2** head, List2** tail) : List2(head, tail) {
  filter = {};
  filter.colour = FILTER_ANY_COLOUR;
  filter.bcolour = FILTER_ANY_COLOUR;
  memset(&filter.highlighted, FILTER_ANY, 14);
}

namespace {

bool byte_passes(BYTE rule, BYTE value) {
  if (rule == FILTER_ANY) return true;
  if (rule == FILTER_SET) return value >= 2;
  return rule == value;
}

// Rule values 1 to 64 name a bit of the meaning flags; any other value is the meaning byte.
bool meaning_passes(BYTE rule, BYTE meaning, unsigned long long meaning_flags) {
  if (rule == FILTER_ANY) return true;
  if (rule == FILTER_SET) return meaning >= 2;
  if (rule >= 1 && rule <= 64) return ((meaning_flags >> (rule - 1)) & 1) != 0;
  return rule == meaning;
}

bool colour_passes(DWORD pattern, DWORD colour) {
  return pattern == FILTER_ANY_COLOUR || colour_compare(pattern, colour) != 0;
}

bool all_tests_pass(const TextFilterRule& rule, const MCHAR* c) {
  const TEXTFILTER& f = rule.filter;
  const BYTE styles[10] = {f.underline, f.weight,  f.italics, f.strikethrough, f.spell,
                           f.grammar,   f.script,  f.heading, f.effect,        f.animation};
  const BYTE* character_styles = &c->underline;  // underline .. animation lie in a row
  for (int i = 0; i < 10; ++i)
    if (!byte_passes(styles[i], character_styles[i])) return false;
  if (!byte_passes(f.highlighted, c->hilight)) return false;
  if (!byte_passes(f.written, c->written)) return false;
  if (!byte_passes(f.non_normal_colour, c->col_enhance)) return false;
  if (!meaning_passes(f.meaning, c->meaning, c->meaning_flags)) return false;
  if (!colour_passes(f.colour, c->colour)) return false;
  if (!colour_passes(f.bcolour, c->bcolour)) return false;
  return (c->flags & rule.flag_mask) == (rule.flag_value & rule.flag_mask);
}

bool is_arabic(DWORD code) {
  return (code > 0x600 && code < 0x700) || (code > 0xFB50 && code < 0xFE00) ||
         (code > 0xFE70 && code < 0xFF00);
}

bool is_hebrew(DWORD code) {
  return (code > 0x590 && code < 0x600) || (code > 0xFB1D && code <= 0xFB4F);
}

DWORD connective(const List2* rule) {
  return static_cast<const TextFilterRule*>(rule)->filter.flags & FILTER_CONNECTIVE_MASK;
}

}  // namespace

int TextFilterRule::match(const MCHAR* character) const {
  bool passed = all_tests_pass(*this, character);
  if ((filter.flags & FILTER_NEGATE) != 0) passed = !passed;
  return passed ? 1 : 0;
}

bool arabic_script_allowed() { return is_rtl != 0; }
bool hebrew_script_allowed() { return is_rtl != 0; }

int match_attribute_rules(List2* first, const MCHAR* character) {
  if (!arabic_script_allowed() && is_arabic(character->code)) return 0;
  if (!hebrew_script_allowed() && is_hebrew(character->code)) return 0;
  if (first == nullptr) return 1;
  List2* rule = first;
  int outcome = static_cast<TextFilterRule*>(rule)->match(character);
  while (true) {
    DWORD joint = connective(rule);
    // After a match 2 goes on and 4 ends with 1; after a failure 0 goes on and 4 ends with 0.
    if (joint == 4) return outcome;
    bool evaluate_next = outcome ? joint == 2 : joint == 0;
    List2* next = rule->next;
    if (next == nullptr) return outcome;
    if (evaluate_next) {
      rule = next;
      outcome = static_cast<TextFilterRule*>(rule)->match(character);
    } else {
      // Skipped: its connective decides what follows, the outcome stays.
      rule = next;
    }
  }
}
