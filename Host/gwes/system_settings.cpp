// System metrics, system colours and the table of SystemParametersInfoW, with the phone's
// defaults: a 240 x 320 screen with a 26-pixel bar at its top and bottom.
#include "gwes/internal/system_settings.h"
#include "kernel/internal/call_trace.h"
#include "kernel/internal/object.h"

#include <host/system_metrics.h>

#include <array>
#include <map>

namespace host::gwes {
namespace {

constexpr DWORD rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct Settings {
  std::array<int, 256> metrics{};
  std::array<DWORD, C_SYS_COLORS> colors{};
  RECT work_area{};
  std::u16string oem_info;
  std::u16string platform_type;
  BOOL font_smoothing = TRUE;
  LONG dialog_base_units = MAKELONG(4, 8);
  // The numeric parameters by their get code (screen reader flag and the two device codes).
  std::map<UINT, DWORD> numbers;
  UINT by_reference_only = 0;  // a set code that ignores its integer argument
};

// The numeric parameters: set code, get code.
struct NumberCodes {
  UINT set, get;
};
constexpr NumberCodes number_codes[] = {{71, 70}, {4161, 4160}, {4163, 4162}};

const NumberCodes* number_codes_of(UINT action) {
  for (const NumberCodes& codes : number_codes)
    if (codes.set == action || codes.get == action) return &codes;
  return nullptr;
}

void set_defaults(Settings& s) {
  s.metrics.fill(0);
  struct Entry {
    int index, value;
  };
  const Entry defaults[] = {
      {SM_CXSCREEN, 240}, {SM_CYSCREEN, 320}, {SM_CXVSCROLL, 13}, {SM_CYHSCROLL, 13},
      {SM_CYCAPTION, 26}, {SM_CXBORDER, 1}, {SM_CYBORDER, 1}, {SM_CXDLGFRAME, 2},
      {SM_CYDLGFRAME, 2}, {SM_CXICON, 32}, {SM_CYICON, 32}, {SM_CXCURSOR, 32},
      {SM_CYCURSOR, 32}, {SM_CYMENU, 26}, {SM_CXFULLSCREEN, 240}, {SM_CYFULLSCREEN, 268},
      {SM_MOUSEPRESENT, 0}, {SM_CYVSCROLL, 13}, {SM_CXHSCROLL, 13}, {SM_CXFRAME, 3},
      {SM_CYFRAME, 3}, {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4}, {SM_CXICONSPACING, 64},
      {SM_CYICONSPACING, 64}, {SM_CXEDGE, 2}, {SM_CYEDGE, 2}, {SM_CXSMICON, 16},
      {SM_CYSMICON, 16}, {SM_XVIRTUALSCREEN, 0}, {SM_YVIRTUALSCREEN, 0},
      {SM_CXVIRTUALSCREEN, 240}, {SM_CYVIRTUALSCREEN, 320}, {SM_CMONITORS, 1},
      {SM_SAMEDISPLAYFORMAT, 1},
  };
  for (const Entry& e : defaults) s.metrics[e.index] = e.value;
  const DWORD colors[C_SYS_COLORS] = {
      rgb(200, 200, 200), rgb(0, 0, 128),    rgb(0, 0, 128),    rgb(128, 128, 128),
      rgb(255, 255, 255), rgb(255, 255, 255), rgb(0, 0, 0),     rgb(0, 0, 0),
      rgb(0, 0, 0),       rgb(255, 255, 255), rgb(192, 192, 192), rgb(192, 192, 192),
      rgb(128, 128, 128), rgb(0, 0, 128),    rgb(255, 255, 255), rgb(192, 192, 192),
      rgb(128, 128, 128), rgb(128, 128, 128), rgb(0, 0, 0),     rgb(192, 192, 192),
      rgb(255, 255, 255), rgb(0, 0, 0),      rgb(224, 224, 224), rgb(0, 0, 0),
      rgb(255, 255, 225), rgb(192, 192, 192), rgb(0, 0, 0),     rgb(16, 132, 208),
      rgb(181, 181, 181)};
  std::copy(std::begin(colors), std::end(colors), s.colors.begin());
  s.work_area = {0, 26, 240, 294};
  s.oem_info = u"Host Phone";
  s.platform_type = u"SmartPhone";
  s.font_smoothing = TRUE;
  s.numbers.clear();
  for (const NumberCodes& codes : number_codes) s.numbers[codes.get] = 0;
  s.by_reference_only = 0;
}

// Sets or reads one numeric parameter: set through the integer argument or, when it is 0 or
// the code takes its value only so, by reference (a code that takes it only so keeps its value
// without one). False without a place to read into.
bool numeric_parameter(Settings& s, const NumberCodes& codes, UINT action, UINT integer, PVOID reference) {
  DWORD& number = s.numbers[codes.get];
  if (action == codes.get) {
    if (reference == nullptr) return false;
    *static_cast<DWORD*>(reference) = number;
    return true;
  }
  bool integer_taken = s.by_reference_only != action;
  if (integer_taken && (integer != 0 || reference == nullptr)) number = integer;
  else if (reference != nullptr) number = *static_cast<const DWORD*>(reference);
  return true;
}

Settings& settings() {
  static Settings* s = [] {
    auto* made = new Settings;
    set_defaults(*made);
    return made;
  }();
  return *s;
}

BOOL copy_text(const std::u16string& text, UINT capacity, PVOID out) {
  if (out == nullptr || capacity <= text.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* chars = static_cast<WCHAR*>(out);
  std::copy(text.begin(), text.end(), chars);
  chars[text.size()] = 0;
  return TRUE;
}

}  // namespace

int metric(int index) { return index >= 0 && index < 256 ? settings().metrics[index] : 0; }

RECT screen_rect() { return {0, 0, metric(SM_CXSCREEN), metric(SM_CYSCREEN)}; }

}  // namespace host::gwes

namespace host {

void set_system_metric(int index, int value) {
  std::lock_guard guard(kernel_lock());
  if (index >= 0 && index < 256) gwes::settings().metrics[index] = value;
}

void reset_system_settings() {
  std::lock_guard guard(kernel_lock());
  gwes::set_defaults(gwes::settings());
}

DWORD system_parameter_number(unsigned get_code) {
  std::lock_guard guard(kernel_lock());
  auto found = gwes::settings().numbers.find(get_code);
  return found != gwes::settings().numbers.end() ? found->second : 0;
}

void set_parameter_taken_by_reference_only(unsigned set_code) {
  std::lock_guard guard(kernel_lock());
  gwes::settings().by_reference_only = set_code;
}

void set_oem_info(const std::u16string& text) {
  std::lock_guard guard(kernel_lock());
  gwes::settings().oem_info = text;
}

}  // namespace host

using namespace host;
using namespace host::gwes;

extern "C" {

int WINAPI GetSystemMetrics(int nIndex) {
  std::lock_guard guard(kernel_lock());
  return metric(nIndex);
}

// The device numbers its colours with SYS_COLOR_INDEX_FLAG; plain indexes are taken too.
DWORD WINAPI GetSysColor(int nIndex) {
  int index = nIndex & ~SYS_COLOR_INDEX_FLAG;
  std::lock_guard guard(kernel_lock());
  if (index < 0 || index >= C_SYS_COLORS) return 0;
  return settings().colors[index];
}

BOOL WINAPI SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues) {
  if (cElements < 0 || (cElements > 0 && (lpaElements == nullptr || lpaRgbValues == nullptr))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    std::lock_guard guard(kernel_lock());
    for (int i = 0; i < cElements; ++i) {
      int index = lpaElements[i] & ~SYS_COLOR_INDEX_FLAG;
      if (index >= 0 && index < C_SYS_COLORS) settings().colors[index] = lpaRgbValues[i];
    }
  }
  SendNotifyMessageW(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

BOOL WINAPI SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  trace_call("SystemParametersInfoW", [&] { return trace_number(uiAction); });
  BOOL ok = TRUE;
  {
    std::lock_guard guard(kernel_lock());
    Settings& s = settings();
    switch (uiAction) {
      case SPI_GETWORKAREA:
        if (pvParam == nullptr) ok = FALSE; else *static_cast<RECT*>(pvParam) = s.work_area;
        break;
      case SPI_SETWORKAREA:
        if (pvParam == nullptr) ok = FALSE; else s.work_area = *static_cast<const RECT*>(pvParam);
        break;
      case SPI_GETOEMINFO:
        return copy_text(s.oem_info, uiParam, pvParam);
      case SPI_GETPLATFORMTYPE:
        return copy_text(s.platform_type, uiParam, pvParam);
      case SPI_GETFONTSMOOTHING:
        if (pvParam == nullptr) ok = FALSE; else *static_cast<BOOL*>(pvParam) = s.font_smoothing;
        break;
      case SPI_SETFONTSMOOTHING:
        s.font_smoothing = uiParam != 0;
        break;
      default: {
        const NumberCodes* codes = number_codes_of(uiAction);
        if (codes == nullptr) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        ok = numeric_parameter(s, *codes, uiAction, uiParam, pvParam);
        break;
      }
    }
  }
  if (!ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const NumberCodes* numeric = number_codes_of(uiAction);
  bool is_set = uiAction == SPI_SETWORKAREA || uiAction == SPI_SETFONTSMOOTHING ||
                (numeric != nullptr && numeric->set == uiAction);
  if (is_set) {
    if (fWinIni & SPIF_SENDCHANGE) SendNotifyMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, uiAction, 0);
  }
  return TRUE;
}

LONG WINAPI GetDialogBaseUnits(void) {
  std::lock_guard guard(kernel_lock());
  return settings().dialog_base_units;
}

}  // extern "C"
