// Text filter rules: an utterance can keep only the characters whose attributes a chain of
// rules accepts. Each rule tests the attribute bytes, the colours and the mark byte of a
// character; connectives join the rules of a chain.
#pragma once

#include <windows.h>

#include "list2.h"
#include "mchar.h"
#include "operation.h"

// The record an operation carries as its text filter.
typedef OPERATION_ATTRIBUTES TEXTFILTER;

constexpr DWORD FILTER_NEGATE = 0x1;
constexpr DWORD FILTER_CONNECTIVE_MASK = 0x6;
// Rule byte values: any character, or one whose byte is 2 or more.
constexpr BYTE FILTER_ANY = 255;
constexpr BYTE FILTER_SET = 128;
// A colour that is not tested.
constexpr DWORD FILTER_ANY_COLOUR = 0x83000000;

class TextFilterRule : public List2 {
 public:
  // A rule that accepts every character, appended to the list (null addresses: in none).
  TextFilterRule(List2** head, List2** tail);

  // 1 when the character passes the rule (the negate bit applied).
  int match(const MCHAR* character) const;

  TEXTFILTER filter;
  DWORD flag_value = 0;
  DWORD flag_mask = 0;
};

// 1 when the character passes the chain from `first` (null: no rule); characters of the
// right-to-left scripts pass only while the reader's language is written right to left.
int match_attribute_rules(List2* first, const MCHAR* character);
// The two script switches; both follow the reader's language (is_rtl).
bool arabic_script_allowed();
bool hebrew_script_allowed();
