// A label-scan rule: where the label of a control is expected (which point of the control is
// measured against which point of a text line), how a gap and a misalignment are scored, and
// the score limits. Rules are stored unchanged, 40 bytes little-endian, in map files and in
// the reader's settings; four consecutive rules form the set of one label kind.
#pragma once

#include <stddef.h>
#include <windows.h>

struct label_info {
  WORD control_point;  // 1..12; 0: the rule offers no candidate line
  WORD label_point;    // 1..12
  DWORD flags;         // LABEL_RULE_FLAG
  SHORT gap_offset;
  SHORT gap_weight;  // 0: the gap is reported as raw distance
  SHORT alignment_offset;
  SHORT alignment_weight;  // 0: the misalignment is reported as raw distance
  SHORT alignment_tolerance;
  SHORT gap_tolerance;
  SHORT maximum;  // a larger score is no match
  SHORT minimum;  // also the score of a self label
  BYTE unread[16];
};
static_assert(sizeof(label_info) == 40 && offsetof(label_info, maximum) == 20);
static_assert(offsetof(label_info, unread) == 24);

enum LABEL_RULE_FLAG : DWORD {
  LABEL_BEFORE = 0x1,           // the label is read before the control
  LABEL_OVERLAP = 0x2,          // overlaps the control across the measuring direction
  LABEL_SELF = 0x4,             // the control's own text is its label
  LABEL_COLON_HALVES = 0x8,     // a line ending in ':' halves the score
  LABEL_SECOND_PASS = 0x10,
  LABEL_CHILDREN_TEXT = 0x20,   // the text of the control's children is its label
  LABEL_WITHIN_EXTENT = 0x40,
};

constexpr int LABEL_RULES_PER_KIND = 4;
constexpr int LABEL_KINDS = 17;

// The map keys of the label kinds' first rules, by label kind; the name of a kind is the key
// after "label_scan ".
extern const char* const label_kind_keys[LABEL_KINDS];
constexpr size_t LABEL_KEY_PREFIX_LENGTH = 11;  // "label_scan "
