// Installing the units that the drivers report, numbering them in the common block, making
// them again, the automatic detection at start-up and the drivers' close-down.
#include "zym_program.h"

#include "debug_print.h"

#include <cstdio>

namespace {

constexpr DWORD CONTROL_DETECT = 1;
constexpr DWORD CONTROL_SYNTH_COUNT = 2;
constexpr DWORD CONTROL_BRAILLE_COUNT = 11;

DWORD synthesisers_of(driver* owner) {
  if (!owner->loaded() || !owner->is_synth()) return 0;
  zym_debug_print(u"SyndControl(%s, NUM_SYNTH) ", owner->short_name());
  DWORD count = owner->SyndControl(CONTROL_SYNTH_COUNT);
  zym_debug_print(u"returned %d\n", static_cast<int>(count));
  return count;
}

DWORD displays_of(driver* owner) {
  if (!owner->loaded() || !owner->is_braille()) return 0;
  zym_debug_print(u"BrldControl(%s, NUM_BRAILLE) ", owner->short_name());
  DWORD count = owner->BrldControl(CONTROL_BRAILLE_COUNT);
  zym_debug_print(u"returned %d\n", static_cast<int>(count));
  return count;
}

void make_units_of(driver* owner, bool set_enabled) {
  DWORD synthesisers = synthesisers_of(owner);
  DWORD displays = displays_of(owner);
  DWORD last = synthesisers > displays ? synthesisers : displays;
  if (last > ZYM_LAST_UNIT) last = ZYM_LAST_UNIT;
  for (DWORD number = 1; number <= last; ++number) {
    DWORD type = (number <= synthesisers ? DWORD{UNIT_SERVES_SYNTH} : 0u) |
                 (number <= displays ? DWORD{UNIT_SERVES_BRAILLE} : 0u);
    Unit::Create(owner, number, &zym_server().units, type);
  }
  if (set_enabled) owner->set_enabled(last > 0);
}

void clear_unit_words(ZYM_COMMON_BLOCK* block) {
  for (int k = 0; k < ZYM_UNIT_ENTRIES; ++k) {
    block->synth_windows[k] = nullptr;
    block->synth_param_counts[k] = 0;
    block->braille_windows[k] = nullptr;
  }
}

// Visits each unit with its synthesiser and Braille numbers (0: none), counted in the order of
// the unit list up to the last unit number.
template <class Visit>
void for_each_numbered_unit(Visit visit) {
  DWORD synthesisers = 0;
  DWORD displays = 0;
  for_each_node<Unit>(zym_server().units, [&](Unit* unit) {
    DWORD synth_number = 0;
    DWORD braille_number = 0;
    if ((unit->type() & UNIT_SERVES_SYNTH) && synthesisers < ZYM_LAST_UNIT)
      synth_number = ++synthesisers;
    if ((unit->type() & UNIT_SERVES_BRAILLE) && displays < ZYM_LAST_UNIT)
      braille_number = ++displays;
    visit(unit, synth_number, braille_number);
  });
}

// Numbers the units in the order of the unit list into the common block's unit words.
void number_units() {
  ZymServer& server = zym_program();
  ZYM_COMMON_BLOCK* block = server.common.block;
  clear_unit_words(block);
  int synthesisers = 0;
  int displays = 0;
  for_each_numbered_unit([&](Unit* unit, DWORD synth_number, DWORD braille_number) {
    if (synth_number != 0) {
      synthesisers = static_cast<int>(synth_number);
      block->synth_windows[synth_number] = unit->window();
      block->synth_param_counts[synth_number] = unit->synth_description().param_count;
    }
    if (braille_number != 0) {
      displays = static_cast<int>(braille_number);
      unit->set_braille_number(displays);
      block->braille_windows[braille_number] = unit->window();
    }
  });
  server.synth_count = synthesisers;
  server.braille_count = displays;
}

void detect(driver* owner) {
  if (owner->is_synth()) {
    zym_debug_print(u"    SyndControl(%s, DETECT)\n", owner->short_name());
    owner->SyndControl(CONTROL_DETECT);
  }
  if (owner->is_braille()) {
    zym_debug_print(u"    BrldControl(%s, DETECT)\n", owner->short_name());
    owner->BrldControl(CONTROL_DETECT);
  }
}

template <class... Arguments>
void write_line(HANDLE file, const char* format, Arguments... arguments) {
  char line[DRIVER_SHORT_NAME_CHARS + 32];
  int length = snprintf(line, sizeof(line), format, arguments...);
  if (length <= 0) return;
  if (length >= static_cast<int>(sizeof(line))) length = sizeof(line) - 1;
  DWORD written = 0;
  WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
}

// One "name=value" line; the file holds the names as single-byte text.
void write_entry(HANDLE file, const WCHAR* name, int value) {
  char narrow[DRIVER_SHORT_NAME_CHARS];
  WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof(narrow), nullptr, nullptr);
  narrow[sizeof(narrow) - 1] = 0;
  write_line(file, "%s=%d\n", narrow, value);
}

}  // namespace

namespace {

// Without a synthesiser nobody hears the phone: it plays its error sound. Description files
// that gave no driver, and those missing from the driver folders, are named in a message box and
// left as they are, for repair. With none found at all the debug output says where none was found.
void report_no_speech() {
  MessageBeep(MB_ICONHAND);
  const ZymServerCore& core = zym_server();
  const WCHAR* unusable = core.unusable_descriptions;
  const WCHAR* missing = core.missing_descriptions;
  if (unusable[0] == 0 && missing[0] == 0) {
    if (core.descriptions_found == 0)
      zym_debug_print(u"No speech: no driver description file (.sdi) in the folders of %s\n", core.folder);
    else
      zym_debug_print(u"No speech: the drivers found gave no synthesiser\n");
    return;
  }
  constexpr int TEXT_CHARS = 2 * ZYM_UNUSABLE_DESCRIPTION_CHARS + 120;
  WCHAR text[TEXT_CHARS];
  if (missing[0] == 0)
    _snwprintf(text, TEXT_CHARS - 1, u"No speech: driver description file damaged or unreadable:\n%s", unusable);
  else if (unusable[0] == 0)
    _snwprintf(text, TEXT_CHARS - 1, u"No speech: driver description file missing:\n%s", missing);
  else
    _snwprintf(text, TEXT_CHARS - 1,
               u"No speech: driver description file damaged or unreadable:\n%s\ndriver description file missing:\n%s",
               unusable, missing);
  text[TEXT_CHARS - 1] = 0;
  zym_debug_print(u"%s\n", text);
  MessageBoxW(nullptr, text, u"ZYM Error", MB_OK | MB_ICONSTOP);
}

}  // namespace

void InstallAllUnits(bool set_enabled) {
  zym_debug_print(u"InstallAllUnits()\n");
  for_each_node<driver>(zym_server().drivers,
                        [&](driver* owner) { make_units_of(owner, set_enabled); });
  number_units();
  ZymServerCore& core = zym_server();
  if (core.refresh_configuration != nullptr) core.refresh_configuration();
  zym_debug_print(u"exiting InstallAllUnits()\n");
}

HWND zym_numbered_unit_window(bool synth, DWORD number) {
  HWND found = nullptr;
  for_each_numbered_unit([&](Unit* unit, DWORD synth_number, DWORD braille_number) {
    if (number != 0 && (synth ? synth_number : braille_number) == number) found = unit->window();
  });
  return found;
}

void zym_delete_all_units() {
  for_each_node<Unit>(zym_server().units, [](Unit* unit) { delete unit; });
  ZymServer& server = zym_program();
  clear_unit_words(server.common.block);
  server.synth_count = 0;
  server.braille_count = 0;
}

void zym_reinstall_all_units() {
  NotifyAllClients(ZYM_NOTIFY_DRIVERS_DOWN, 0);
  zym_delete_all_units();
  InstallAllUnits(false);
  NotifyAllClients(ZYM_NOTIFY_DRIVERS_BACK, 0);
}

bool zym_units_busy() {
  ZymSemaphoreLock lock(zym_program().semaphore);
  if (!lock.held()) {
    zym_debug_print(u"idle check skipped: semaphore not free\n");
    return false;
  }
  bool busy = false;
  for_each_node<Unit>(zym_server().units, [&](Unit* unit) {
    if (unit->synth_opens() != 0 || unit->braille_opens() != 0) busy = true;
  });
  return busy;
}

void zym_install_start_up_units() {
  ZymServer& server = zym_program();
  if (server.switches.configure) {
    server.synth_count = 0;
    server.braille_count = 0;
    return;
  }
  InstallAllUnits(false);
  if (zym_server().units == nullptr) {
    zym_debug_print(u"No units found - commencing automatic detection\n");
    for_each_node<driver>(zym_server().drivers, [](driver* owner) {
      if (!owner->loaded()) owner->Load();
      if (owner->loaded()) detect(owner);
    });
    InstallAllUnits(false);
  }
  if (server.synth_count == 0) report_no_speech();
}

void zym_close_down_drivers() {
  for_each_node<driver>(zym_server().drivers, [](driver* owner) {
    if (owner->loaded() && owner->is_synth()) {
      zym_debug_print(u"SyndCloseDown(%s)\n", owner->short_name());
      owner->SyndCloseDown();
    }
    if (owner->loaded() && owner->is_braille()) {
      zym_debug_print(u"BrldCloseDown(%s)\n", owner->short_name());
      owner->BrldCloseDown();
    }
    delete owner;
  });
}

void zym_write_driver_settings() {
  const WCHAR* path = zym_server().driver_settings_path;
  if (path[0] == 0) return;
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  write_line(file, "[%s]\n", "Type");
  for_each_node<driver>(zym_server().drivers, [&](driver* owner) {
    write_entry(file, owner->short_name(), static_cast<int>(owner->type()));
  });
  write_line(file, "\n[%s]\n", "Enabled");
  for_each_node<driver>(zym_server().drivers, [&](driver* owner) {
    write_entry(file, owner->short_name(), owner->enabled() ? 1 : 0);
  });
  CloseHandle(file);
}
