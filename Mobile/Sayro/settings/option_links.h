// What the options read and write outside the settings and speech code: the reader words that
// options set, a view of the reader core's current situation, and the calls an option makes into
// the reader core, its operations engine, the key modes and the reader's windows. Their owners
// install the links; until then there is no current situation and every call does nothing.
#pragma once

#include <windows.h>

// The reader words. Reader thread only.
extern int vf_lock_flag;         // the virtual-focus lock (option 8)
extern int mode_change_flag;     // the operations engine's mode-change flag (option 30)
extern int vf_available_flag;    // set by the engine while its operations have a virtual focus
extern int text_selection_flag;  // a text selection is active

// What the options see of the current reader situation.
struct CURRENT_FOCUS_VIEW {
  DWORD kind;         // 0 area, 1 virtual focus, 2 control
  DWORD state_flags;  // FOCUS_DOCUMENT: a document focus
  int text_focus;     // the text-focus indicator
  // The types of the focus's area chain, from its first area.
  const int* area_types;
  DWORD area_count;
  DWORD* vf_flags;      // the virtual focus's flags word; null without a virtual focus
  int* speech_resumed;  // raised when speech is switched on
};
constexpr DWORD FOCUS_DOCUMENT = 32;
// Virtual-focus flags.
constexpr DWORD VF_BLOCKS_REMEMBER = 1;
constexpr DWORD VF_REMEMBER_POSITION = 4;

struct OPTION_LINKS {
  // The current reader situation's focus; null when there is none.
  CURRENT_FOCUS_VIEW* (*current_focus)();
  void (*begin_text_selection)(DWORD command);
  void (*end_text_selection)();
  void (*refresh_current_situation)();
  void (*update_focus_after_move)(int code);
  // 1 while a key mode is selected and its announcements leave the option's name out.
  int (*announce_value_only)();
  // The class 0..24 of an action id.
  DWORD (*operation_class)(DWORD action_id);
  // The prompt of a command row of kind 4, else 0 (no row, or another kind).
  DWORD (*command_prompt)(DWORD command);
  // The area-type prompt of an elements-list kind.
  DWORD (*element_kind_prompt)(DWORD kind);
  // When the reader's menu dialog is open, refreshes the rows of its current node.
  void (*refresh_reader_menu)();
};

// Installs the links; null restores the defaults.
void set_option_links(const OPTION_LINKS* links);
const OPTION_LINKS& option_links();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE option_links_table();
