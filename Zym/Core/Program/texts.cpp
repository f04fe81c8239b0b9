// The program's switches, its language number and its message texts.
#include "zym_program.h"

#include <wctype.h>

#include "file_paths.h"
#include "ini_profile.h"

namespace {

constexpr const WCHAR* TEXT_SECTION = u"ZYM";
constexpr const WCHAR* TEXT_KEYS[ZYM_TEXT_COUNT] = {
    u"IDC_DRIVERS_GROUP", u"IDC_DRIVERS_NAME", u"IDC_DRIVERS_UNITS", u"IDC_ZYMCONFIG",
    u"IDC_DETECT",        u"IDC_ABOUT",        u"IDOK",              u"IDD_INFOBOX",
    u"VERSION",           u"QUIT_CONFIRM",     u"IDD_MESSAGE",       u"REDETECT",
    u"RELOAD",            u"STAGE1",           u"NOTIFYCLIENT",      u"CLOSEDRIVER",
    u"PLUGIN",            u"STAGE2",           u"CONFIG",            u"MENU1",
    u"MENU2",             u"STARTDRIVER",      u"ZYMINSTALLED",      u"QUIT_HEADER",
    u"STRIP_DISPLAY",     u"STRIP_STATUS",     u"STRIP_KEY",         u"BUTTON_ROUTE",
    u"BUTTON_AUXROUTE",   u"DRIVER_FAIL",
};

bool has_switch(const WCHAR* command_line, WCHAR letter) {
  for (const WCHAR* c = command_line; c != nullptr && *c != 0; ++c)
    if (c[0] == u'/' && towlower(c[1]) == letter) return true;
  return false;
}

// "\n" written as two characters becomes a blank and a carriage return.
void replace_line_breaks(WCHAR* text) {
  for (WCHAR* c = text; *c != 0; ++c) {
    if (c[0] == u'\\' && c[1] == u'n') {
      c[0] = u' ';
      c[1] = u'\r';
      ++c;
    }
  }
}

void write_default_texts(const WCHAR* path) {
  for (int text = 0; text < ZYM_TEXT_COUNT; ++text)
    if (TEXT_KEYS[text][0] != 0)
      WriteIniString(TEXT_SECTION, TEXT_KEYS[text], zym_default_text(text), path);
}

}  // namespace

ZymCommandLine zym_parse_switches(const WCHAR* command_line) {
  ZymCommandLine parsed;
  parsed.program.quit = has_switch(command_line, u'q');
  parsed.program.configure = has_switch(command_line, u'c');
  parsed.core.silent = has_switch(command_line, u's');
  parsed.core.load_disabled = has_switch(command_line, u'f');
  parsed.core.no_drivers = has_switch(command_line, u'n');
  parsed.core.all_in_process = has_switch(command_line, u'x');
  return parsed;
}

void zym_read_switches(const WCHAR* command_line) {
  ZymCommandLine parsed = zym_parse_switches(command_line);
  zym_program().switches = parsed.program;
  zym_server().switches = parsed.core;
}

DWORD zym_read_language() {
  DWORD language = ZYM_DEFAULT_LANGUAGE;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ZYM_SETTINGS_KEY, 0, 0, &key) != ERROR_SUCCESS)
    return language;
  DWORD value = 0;
  DWORD size = sizeof(value);
  DWORD type = 0;
  if (RegQueryValueExW(key, ZYM_LANGUAGE_VALUE, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                       &size) == ERROR_SUCCESS &&
      type == REG_DWORD && value != 0)
    language = value;
  RegCloseKey(key);
  return language;
}

void zym_texts_path(WCHAR (&path)[MAX_PATH]) {
  ZymServerCore& core = zym_server();
  WCHAR name[16];
  _snwprintf(name, 16, u"zym%05d", static_cast<int>(core.language % 100000));
  make_path(path, nullptr, core.folder, name, u"ini");
}

void zym_load_texts(const WCHAR* path) {
  if (GetFileAttributesW(path) == 0xFFFFFFFF) write_default_texts(path);
  ZymServerCore& core = zym_server();
  for (int text = 0; text < ZYM_TEXT_COUNT; ++text) {
    ReadIniString(TEXT_SECTION, TEXT_KEYS[text], zym_default_text(text), core.texts[text],
                  ZYM_TEXT_CHARS, path);
    core.texts[text][ZYM_TEXT_CHARS - 1] = 0;
    replace_line_breaks(core.texts[text]);
  }
}

void zym_driver_fail_text(const WCHAR* name, WCHAR* out, size_t size) {
  if (size == 0) return;
  const WCHAR* text = zym_server_text(ZYM_TEXT_DRIVER_FAIL);
  size_t used = 0;
  bool substituted = false;
  auto put = [&](WCHAR c) {
    if (used + 1 < size) out[used++] = c;
  };
  for (const WCHAR* c = text; *c != 0; ++c) {
    if (!substituted && c[0] == u'%' && c[1] == u's') {
      for (const WCHAR* n = name; *n != 0; ++n) put(*n);
      substituted = true;
      ++c;
      continue;
    }
    put(*c);
  }
  out[used] = 0;
}
