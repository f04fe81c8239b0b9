// The component check: each library of the table is looked up (or loaded for the check), its
// version function found and called; a failed row is reported by a message box, and the last
// failure's code is the pass's result.
#include "component_check.h"

#include <new>

#include "qvl_pro_s.h"
#include "prompt_formats.h"

const COMPONENT_ROW component_table[COMPONENT_ROWS] = {
    {VER_PLATFORM_WIN32_CE, u"QVL_PRO_S", u"QVL_PRO_S.DLL", 0, u"QVL_PRO_S.DLL", 2007, 2007, 1},
    {VER_PLATFORM_WIN32_CE, u"QVLWINHK", u"QVLWINHK.DLL", 0, u"QVLWINHK.DLL", 2007, 2007, 1},
    {VER_PLATFORM_WIN32_CE, u"QVL_OSM", u"QVL_OSM.DLL", 0, u"QVL_OSM.DLL", 2007, 2007, 0},
    {VER_PLATFORM_WIN32_CE, u"QVL_SIT", u"QVL_SIT.DLL", 0, u"QVL_SIT.DLL", 2007, 2007, 1},
    {VER_PLATFORM_WIN32_CE, u"QVL_MEM", u"QVL_MEM.DLL", 0, u"QVL_MEM.DLL", 2007, 2007, 1},
};

namespace {

using VERSION_FUNCTION = LONG (*)(short);

// The name this compiler gives `int VersionCheck(short)`, tried before the plain one.
constexpr const WCHAR* DECORATED_VERSION_NAME = u"_Z12VersionChecks";
constexpr const WCHAR* PLAIN_VERSION_NAME = u"VersionCheck";
constexpr const WCHAR* PROMPTS_MODULE = u"QVL_PRO_S";
constexpr const WCHAR* BUILT_IN_TITLE = u"Startup Error";

constexpr const WCHAR* built_in_messages[] = {
    u"Error Code 1 - version\n\nThe file %s is the wrong version.\n\nPlease RESTART your computer and then\n"
    u"re-install this file.",
    u"Error Code 2 - version\n\nThere is a problem with the file %s.\n\nPlease RESTART your computer and then\n"
    u"re-install this file.",
    u"Error Code 3 - version\n\nUnable to locate %s.\n\nPlease RESTART your computer and then\ninstall this file.",
};

struct CHECK_STATE {
  HWND owner = nullptr;
  bool prompts_unusable = false;
};
CHECK_STATE check_state;

DWORD platform_of_this_device() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(&version);
  return version.dwPlatformId;
}
DWORD (*platform_source)() = platform_of_this_device;

bool same_text_ignoring_case(const WCHAR* a, const WCHAR* b) {
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (towupper(*a) != towupper(*b)) return false;
  return *a == *b;
}

VERSION_FUNCTION version_function_of(HMODULE library) {
  FARPROC found = GetProcAddressW(library, DECORATED_VERSION_NAME);
  if (found == nullptr) found = GetProcAddressW(library, PLAIN_VERSION_NAME);
  return reinterpret_cast<VERSION_FUNCTION>(reinterpret_cast<void*>(found));
}

int check_library(HMODULE library, const COMPONENT_ROW& row) {
  VERSION_FUNCTION version = version_function_of(library);
  if (version == nullptr) {
    ReportStartupError(PROMPT_ERROR_VERSION2, row);
    return COMPONENT_NO_VERSION_FUNCTION;
  }
  LONG answer = version(row.version_argument);
  if (answer >= row.lowest_accepted && answer <= row.highest_accepted) return COMPONENTS_GOOD;
  ReportStartupError(PROMPT_ERROR_VERSION1, row);
  return COMPONENT_WRONG_VERSION;
}

int check_row(const COMPONENT_ROW& row) {
  HMODULE loaded = GetModuleHandleW(row.module_name);
  if (loaded != nullptr) return check_library(loaded, row);
  HMODULE library = LoadLibraryW(row.file_name);
  if (library == nullptr) {
    ReportStartupError(PROMPT_ERROR_VERSION3, row);
    return COMPONENT_NOT_FOUND;
  }
  int result = check_library(library, row);
  FreeLibrary(library);
  return result;
}

// The message prompt as a format of one text, or null when it is missing or cannot serve so.
const WCHAR* usable_prompt_format(int prompt) {
  const WCHAR* format = qvlpro_GetPromptW(prompt);
  if (format == nullptr || format[0] == 0 || !prompt_format_fits(format, "s")) return nullptr;
  return format;
}

void show_error(const WCHAR* format, const WCHAR* display_name, const WCHAR* title) {
  WCHAR text[512];
  _snwprintf(text, 512, format, display_name);
  text[511] = 0;
  MessageBoxW(check_state.owner, text, title, MB_ICONHAND);
}

int check_with_owner(HWND owner, int pass) {
  check_state.owner = owner;
  return CheckComponentVersions(pass);
}

}  // namespace

void ReportStartupError(int message_prompt, const COMPONENT_ROW& row) {
  if (same_text_ignoring_case(row.module_name, PROMPTS_MODULE)) check_state.prompts_unusable = true;
  if (!check_state.prompts_unusable) {
    const WCHAR* format = usable_prompt_format(message_prompt);
    const WCHAR* title = qvlpro_GetPromptW(PROMPT_STARTUP_ERROR6);
    if (format != nullptr && title != nullptr && title[0] != 0) {
      show_error(format, row.display_name, title);
      return;
    }
  }
  int message = message_prompt - PROMPT_ERROR_VERSION1;
  if (message < 0 || message > 2) return;
  show_error(built_in_messages[message], row.display_name, BUILT_IN_TITLE);
}

int check_component_rows(const COMPONENT_ROW* rows, int count, int pass) {
  DWORD platform = platform_source();
  int result = COMPONENTS_GOOD;
  for (int index = 0; index < count; ++index) {
    const COMPONENT_ROW& row = rows[index];
    if (row.platform_id != platform || row.pass != static_cast<DWORD>(pass)) continue;
    int code = check_row(row);
    if (code != COMPONENTS_GOOD) result = code;
  }
  return result;
}

int CheckComponentVersions(int pass) { return check_component_rows(component_table, COMPONENT_ROWS, pass); }

int check_core_component_versions(HWND owner) { return check_with_owner(owner, 1); }

int check_all_component_versions(HWND owner) {
  int first = check_with_owner(owner, 1);
  if (first != COMPONENTS_GOOD) return first;
  return check_with_owner(owner, 0);
}

void set_component_platform_source(DWORD (*platform_id)()) {
  platform_source = platform_id != nullptr ? platform_id : platform_of_this_device;
}

void reset_component_check() { check_state = CHECK_STATE(); }
