// The reader's component check: each component library must be present, export its version
// function and answer the expected version before the reader uses it.
#pragma once

#include <windows.h>

// One component library that the reader checks.
struct COMPONENT_ROW {
  DWORD platform_id;          // checked only on this platform (3: the phone's)
  const WCHAR* module_name;   // for the loaded-module lookup
  const WCHAR* file_name;     // for loading
  short version_argument;     // passed to the version function
  const WCHAR* display_name;  // named in the messages
  LONG lowest_accepted;
  LONG highest_accepted;
  DWORD pass;  // 1: first pass, 0: second pass
};
constexpr int COMPONENT_ROWS = 5;
extern const COMPONENT_ROW component_table[COMPONENT_ROWS];

constexpr int COMPONENTS_GOOD = 0;
constexpr int COMPONENT_WRONG_VERSION = 300;
constexpr int COMPONENT_NO_VERSION_FUNCTION = 301;
constexpr int COMPONENT_NOT_FOUND = 302;

// The version messages' prompts (their texts take the display name) and the title's.
constexpr int PROMPT_ERROR_VERSION1 = 2919;
constexpr int PROMPT_ERROR_VERSION2 = 2920;
constexpr int PROMPT_ERROR_VERSION3 = 2921;
constexpr int PROMPT_STARTUP_ERROR6 = 2894;

// First pass only; the code (0 or the last failure's).
int check_core_component_versions(HWND owner);
// First pass, then, when it found nothing wrong, the second; the code.
int check_all_component_versions(HWND owner);
// Checks the table's rows of one pass; the last non-zero code, or 0.
int CheckComponentVersions(int pass);
// Checks the given rows of one pass as CheckComponentVersions does the table's.
int check_component_rows(const COMPONENT_ROW* rows, int count, int pass);
// Shows the message of a failed row (its prompt, or the built-in text once the prompts library
// itself failed or the prompt cannot serve).
void ReportStartupError(int message_prompt, const COMPONENT_ROW& row);
// Where the check reads the platform id (the start-up's version record); null: the platform's
// own answer.
void set_component_platform_source(DWORD (*platform_id)());
// A new check state: prompts usable, no owner.
void reset_component_check();
