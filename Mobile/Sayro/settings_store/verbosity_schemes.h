// The records of the verbosity schemes that the settings object holds: for every kind of
// screen area, what is said of an area besides its text (its type name and where, which of its
// states, in which group, with which words). Speech and Braille each have 4 system schemes and
// 100 user schemes. Here are the records in memory, the filling of a scheme from the built-in
// default records, its freeing, and the copies and comparisons that the settings dialogs use;
// speech composition builds the default records and chooses among the schemes (verbosity.h).
#pragma once

#include <windows.h>

#include "list3.h"
#include "reader_pools.h"

constexpr int VERBOSITY_ENTRIES = 65;
constexpr int SCHEMES_PER_OUTPUT = 104;
constexpr int SYSTEM_SCHEMES = 4;
constexpr DWORD NO_SCHEME = 65535;
constexpr DWORD FALLBACK_SCHEME = 3;

// Scheme flags.
constexpr DWORD SCHEME_SYSTEM = 0x1;
constexpr DWORD SCHEME_FROM_USER_FOLDER = 0x20000000;
constexpr DWORD SCHEME_FROM_DEFAULTS_FOLDER = 0x40000000;
constexpr DWORD SCHEME_CHANGED = 0x80000000;
constexpr DWORD SCHEME_FILE_FLAGS = 0xE0000000;

// What is said for one value of a state.
struct ValVerb {
  BYTE opt;  // 0 the value's prompt, 1 nothing, 2 the user text
  BYTE includes_type;
  BYTE prompt_includes_type;
  BYTE padding;
  WCHAR* user;
};
static_assert(sizeof(ValVerb) == 8);

struct AreaVerbosity;

// One state of an entry, in speaking order.
class StateVerb : public List3, public ReaderPooled<StateVerb, POOL_STATEVERB> {
 public:
  // An empty state appended to the entry's list (null: in no list).
  explicit StateVerb(AreaVerbosity* owner);
  ~StateVerb() override;
  StateVerb(const StateVerb&) = delete;
  StateVerb& operator=(const StateVerb&) = delete;

  StateVerb* next_state() const { return static_cast<StateVerb*>(next); }
  // Replaces the items by `count` new ones, each opt 1; false when memory is out (no items).
  bool make_items(DWORD count);
  void free_items();

  AreaVerbosity* entry;
  DWORD len = 0;
  WORD state = 0;
  BYTE order = 0;  // 1 first, 2 middle, 3 last group; 0 not spoken
  BYTE flags = 0;  // bit 0: only when the value changed
  ValVerb* items = nullptr;
  DWORD base_prompt = 0;
  int first_value = -1;
};
static_assert(sizeof(StateVerb) == 40);

// One verbosity entry of a scheme.
struct AreaVerbosity {
  DWORD index;
  BYTE enable;
  BYTE order;
  BYTE tree_order;
  BYTE control;
  BYTE edge_enable;
  BYTE braille;
  BYTE on_exit;
  BYTE padding;
  WCHAR* user;
  LIST3 states;

  StateVerb* first_state() const { return static_cast<StateVerb*>(states.first); }
};
static_assert(sizeof(AreaVerbosity) == 24);

struct VerbosityScheme {
  AreaVerbosity entries[VERBOSITY_ENTRIES];
  DWORD kind;    // 0 system, 1 user
  DWORD number;  // 0..3 system, 0..99 user
  DWORD flags;
  WCHAR* name;   // user schemes only; without one a user scheme is an empty slot
};

// The built-in defaults of one verbosity entry of one output.
struct VerbosityDefault {
  DWORD area_type;
  DWORD state_mask;
  DWORD name_prompt;
  BYTE enable;
  BYTE order;
  BYTE tree_order;
  BYTE control;
  BYTE edge_enable;
  AreaVerbosity states;  // only its state list is used
};

// The defaults of each output (0 speech, 1 Braille), built by speech composition
// (build_default_verbosity in verbosity.h).
extern VerbosityDefault verbosity_defaults[2][VERBOSITY_ENTRIES];

// Fills the 65 entries from the default records of the output.
void init_scheme_entries(AreaVerbosity* entries, int braille);
// Frees the name, the user texts and the states, and clears the flags.
void free_scheme(VerbosityScheme* scheme);

// Copies (into an emptied destination) and comparisons for the dialogs' working copies;
// a copy returns false when memory ran out on the way.
bool copy_val_verb(ValVerb* to, const ValVerb* from);
StateVerb* copy_state_verb(AreaVerbosity* to, const StateVerb* from);
bool copy_area_verbosity(AreaVerbosity* to, const AreaVerbosity* from);
bool copy_scheme(VerbosityScheme* to, const VerbosityScheme* from);
bool same_state_verb(const StateVerb* a, const StateVerb* b);
bool same_area_verbosity(const AreaVerbosity* a, const AreaVerbosity* b);
bool same_scheme(const VerbosityScheme* a, const VerbosityScheme* b);
StateVerb* find_state_verb(const AreaVerbosity* entry, DWORD state);
