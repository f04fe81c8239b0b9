// The special folders of the device and their paths in the device root.
#include <shlobj.h>

#include <algorithm>
#include <iterator>

namespace {

struct SpecialFolder {
  int id;
  const char16_t* path;
};

const SpecialFolder special_folders[] = {
    {CSIDL_PROGRAMS, u"\\Windows\\Start Menu\\Programs"},
    {CSIDL_PERSONAL, u"\\My Documents"},
    {CSIDL_FAVORITES, u"\\Windows\\Favorites"},
    {CSIDL_STARTUP, u"\\Windows\\StartUp"},
    {CSIDL_RECENT, u"\\Windows\\Recent"},
    {CSIDL_STARTMENU, u"\\Windows\\Start Menu"},
    {CSIDL_DESKTOPDIRECTORY, u"\\Windows\\Desktop"},
    {CSIDL_FONTS, u"\\Windows\\Fonts"},
    {CSIDL_APPDATA, u"\\Application Data"},
    {CSIDL_WINDOWS, u"\\Windows"},
    {CSIDL_PROGRAM_FILES, u"\\Program Files"},
};

// Makes every folder of a device path that is missing.
void create_folders(const char16_t* path) {
  std::u16string so_far;
  for (const char16_t* c = path; *c != 0; ++c) {
    if (*c == u'\\' && !so_far.empty()) CreateDirectoryW(so_far.c_str(), nullptr);
    so_far += *c;
  }
  CreateDirectoryW(so_far.c_str(), nullptr);
}

}  // namespace

extern "C" BOOL WINAPI SHGetSpecialFolderPath(HWND, LPWSTR lpszPath, int nFolder, BOOL fCreate) {
  auto found = std::find_if(std::begin(special_folders), std::end(special_folders),
                            [&](const SpecialFolder& f) { return f.id == nFolder; });
  if (found == std::end(special_folders) || lpszPath == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (fCreate) create_folders(found->path);
  wcscpy(lpszPath, found->path);
  return TRUE;
}
