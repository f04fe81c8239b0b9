// The unit selection dialog: a full-screen list of the server's units of one type, with OK and
// Cancel on the menu bar.
#include "unit_selection_dialog.h"

#include "zym32.h"

#include "shell_dialog.h"

namespace {

constexpr DWORD description_language = 44;

struct Selection {
  DWORD kind;
  DWORD count;
};

bool is_synth(DWORD kind) { return kind == ZYM_CONTROL_SELECT_SYNTH; }

// The display name of a unit, when its description can be asked for.
bool unit_name(DWORD kind, DWORD unit, WCHAR (&name)[128]) {
  if (is_synth(kind)) {
    SYNTH_DESCRIPTION description{};
    if (ZymQuerySynth(unit, &description, description_language) != ZYM_OK) return false;
    memcpy(name, description.name, sizeof(name));
  } else {
    BRAILLE_DESCRIPTION description{};
    if (ZymQueryBraille(unit, &description, description_language) != ZYM_OK) return false;
    memcpy(name, description.name, sizeof(name));
  }
  name[127] = 0;
  return true;
}

void fill_list(HWND list, const Selection& selection) {
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (DWORD unit = 1; unit <= selection.count; ++unit) {
    WCHAR name[128];
    if (!unit_name(selection.kind, unit, name)) continue;
    LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (index >= 0) SendMessageW(list, LB_SETITEMDATA, index, unit);
  }
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  SendMessageW(list, LB_SETCARETINDEX, 0, FALSE);
}

void set_up(HWND dialog, const Selection& selection) {
  zym_set_up_shell_dialog(dialog, IDR_UNIT_SELECTION_MENU, zym_process().module);
  SetForegroundWindow(dialog);
  SetWindowTextW(dialog, is_synth(selection.kind) ? u"Select Synthesiser" : u"Select Braille Display");
  fill_list(GetDlgItem(dialog, IDC_UNIT_LIST), selection);
  SetForegroundWindow(dialog);
}

LONG chosen_unit(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_UNIT_LIST);
  LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (index < 0) return -1;
  return static_cast<LONG>(SendMessageW(list, LB_GETITEMDATA, index, 0));
}

INT_PTR selection_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      set_up(dialog, *reinterpret_cast<const Selection*>(lparam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) EndDialog(dialog, chosen_unit(dialog));
      if (LOWORD(wparam) == IDCANCEL) EndDialog(dialog, -1);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

LONG zym_run_unit_selection(const ZymCall& call, DWORD kind) {
  ZymThreadState* state = call.state;
  if (state->dialog_kind != 0) return -1;
  WPARAM count_code = is_synth(kind) ? ZYM_CONFIG_SYNTH_COUNT : ZYM_CONFIG_BRAILLE_COUNT;
  Selection selection{kind, static_cast<DWORD>(SendMessageW(call.server, WM_ZYM_CONFIG, count_code, 0))};
  if (selection.count == 0) return -1;
  if (selection.count > ZYM_LAST_UNIT) selection.count = ZYM_LAST_UNIT;
  state->dialog_kind = kind;
  INT_PTR result = DialogBoxParamW(zym_process().module, MAKEINTRESOURCEW(IDD_UNIT_SELECTION), nullptr,
                                   selection_procedure, reinterpret_cast<LPARAM>(&selection));
  state->dialog_kind = 0;
  return static_cast<LONG>(result);
}
