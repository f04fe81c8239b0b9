// The dictionary editor dialog. Changes go into the engine's dictionary at once; the file is
// written by OK or by Yes to "Save changes?", and Cancel or No load the file again.
#include "dictionary_editor.h"

#include "shell_dialog.h"

#include <aygshell.h>
#include <commctrl.h>

#include <string.h>

namespace {

constexpr int field_bytes = 256;
constexpr const WCHAR* editor_title = u"Fluvane Dictionary Editor";
constexpr DWORD language_parameter = 8;

struct DictionaryEditor {
  EciEngine* engine;
  SynthContext* unit;
  HWND dialog;
  HWND language_list;
  HWND entry_list;
  HWND key_field;
  HWND entry_field;
  int language;
  EciDictHandle dictionary;
  BOOL changed;
  // A question about the edited language is open (its answer may move the selection again).
  BOOL asking;
};

DictionaryEditor* editor = nullptr;

const EciFunctions& eci() { return editor->engine->functions(); }
EciHandle instance() { return editor->engine->instance(); }

// A field's text in 8 bits (the system's ANSI code page), at most field_bytes bytes.
void field_text(HWND field, char* text) {
  WCHAR wide[field_bytes + 1] = {};
  GetWindowTextW(field, wide, field_bytes + 1);
  text[0] = 0;
  WideCharToMultiByte(CP_ACP, 0, wide, -1, text, field_bytes, nullptr, nullptr);
  text[field_bytes - 1] = 0;
}

void dictionary_file(char* path) {
  fluvane_dictionary_path(engine_code_to_language(editor->language), path);
}

void add_row(const char* key, const char* entry, const char* selected_key) {
  WCHAR wide[field_bytes + 1] = {};
  MultiByteToWideChar(CP_ACP, 0, key, -1, wide, field_bytes);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = static_cast<int>(SendMessageW(editor->entry_list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = wide;
  int row = static_cast<int>(SendMessageW(editor->entry_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return;
  MultiByteToWideChar(CP_ACP, 0, entry != nullptr ? entry : "", -1, wide, field_bytes);
  item.iItem = row;
  item.iSubItem = 1;
  SendMessageW(editor->entry_list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  if (strcmp(key, selected_key) != 0) return;
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(editor->entry_list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// Takes the edited language's dictionary, making one when it has none. The engine's language
// is switched only for this and put back at once; nothing is dispatched in between.
void take_dictionary() {
  int speaking_language = eci().eciGetParam(instance(), eci_param_language);
  eci().eciSetParam(instance(), eci_param_language, editor->language);
  editor->dictionary = eci().eciGetDict(instance());
  if (editor->dictionary == nullptr) {
    editor->dictionary = eci().eciNewDict(instance());
    if (editor->dictionary != nullptr) eci().eciSetDict(instance(), editor->dictionary);
  }
  eci().eciSetParam(instance(), eci_param_language, speaking_language);
}

void fill_entry_list() {
  SendMessageW(editor->entry_list, LVM_DELETEALLITEMS, 0, 0);
  char selected_key[field_bytes];
  field_text(editor->key_field, selected_key);
  take_dictionary();
  if (editor->dictionary == nullptr) return;
  const char* key = nullptr;
  const char* entry = nullptr;
  for (int found = eci().eciDictFindFirst(instance(), editor->dictionary, 0, &key, &entry); found == 0 && key != nullptr;
       found = eci().eciDictFindNext(instance(), editor->dictionary, 0, &key, &entry))
    add_row(key, entry, selected_key);
}

int selected_language_code() {
  LRESULT selected = SendMessageW(editor->language_list, LB_GETCURSEL, 0, 0);
  if (selected < 0) return 0;
  return static_cast<int>(SendMessageW(editor->language_list, LB_GETITEMDATA, selected, 0));
}

void select_language_code(int code) {
  LRESULT count = SendMessageW(editor->language_list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    if (static_cast<int>(SendMessageW(editor->language_list, LB_GETITEMDATA, i, 0)) == code)
      SendMessageW(editor->language_list, LB_SETCURSEL, i, 0);
}

void fill_language_list() {
  if (editor->unit == nullptr) return;
  PARAM_DESCRIPTION description{};
  if (editor->unit->QueryParam(language_parameter, &description) != DRIVER_OK) return;
  editor->language = eci().eciGetParam(instance(), eci_param_language);
  for (DWORD index = 0; index < description.count; ++index) {
    LONG number = 0;
    if (editor->unit->QueryParamValue(language_parameter, index, &number) != DRIVER_OK) continue;
    WCHAR name[128] = {};
    DWORD length = 0;
    if (editor->unit->QueryParamChoice(language_parameter, number, static_cast<DWORD>(number), nullptr, &length) !=
            DRIVER_OK ||
        length > 128)
      continue;
    editor->unit->QueryParamChoice(language_parameter, number, static_cast<DWORD>(number), name, &length);
    LRESULT item = SendMessageW(editor->language_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (item >= 0)
      SendMessageW(editor->language_list, LB_SETITEMDATA, item, language_to_engine_code(static_cast<DWORD>(number)));
  }
  select_language_code(editor->language);
}

void save() {
  char path[MAX_PATH];
  dictionary_file(path);
  eci().eciSaveDict(instance(), editor->dictionary, 0, path);
}

void revert() {
  if (editor->dictionary != nullptr) {
    const char* key = nullptr;
    const char* entry = nullptr;
    while (eci().eciDictFindFirst(instance(), editor->dictionary, 0, &key, &entry) == 0 && key != nullptr) {
      char removed[field_bytes];
      strncpy(removed, key, field_bytes - 1);
      removed[field_bytes - 1] = 0;
      eci().eciUpdateDict(instance(), editor->dictionary, 0, removed, nullptr);
      // An entry that cannot be removed would come first forever.
      if (eci().eciDictFindFirst(instance(), editor->dictionary, 0, &key, &entry) == 0 && key != nullptr &&
          strcmp(key, removed) == 0)
        break;
    }
    char path[MAX_PATH];
    dictionary_file(path);
    eci().eciLoadDict(instance(), editor->dictionary, 0, path);
  }
  editor->changed = FALSE;
}

void empty_fields() {
  SetWindowTextW(editor->key_field, u"");
  SetWindowTextW(editor->entry_field, u"");
}

void update_entry(BOOL remove) {
  char key[field_bytes];
  field_text(editor->key_field, key);
  if (key[0] == 0 || editor->dictionary == nullptr) return;
  char entry[field_bytes];
  field_text(editor->entry_field, entry);
  eci().eciUpdateDict(instance(), editor->dictionary, 0, key, remove ? nullptr : entry);
  if (remove) empty_fields();
  fill_entry_list();
  editor->changed = TRUE;
}

// Speaks the key in the edited language; the engine's language is put back at once.
void test_entry() {
  char key[field_bytes];
  field_text(editor->key_field, key);
  int speaking_language = eci().eciGetParam(instance(), eci_param_language);
  eci().eciSetParam(instance(), eci_param_language, editor->language);
  eci().eciAddText(instance(), key);
  eci().eciSynthesize(instance());
  eci().eciSetParam(instance(), eci_param_language, speaking_language);
}

void change_language() {
  if (editor->asking) return;
  if (editor->changed) {
    editor->asking = TRUE;
    int answer = MessageBoxW(editor->dialog, u"Save changes?", editor_title, MB_YESNOCANCEL | MB_ICONQUESTION);
    editor->asking = FALSE;
    if (answer == IDCANCEL) {
      // The edited language stays, and so does its entry in the list.
      select_language_code(editor->language);
      return;
    }
    if (answer == IDYES) save();
    else revert();
    editor->changed = FALSE;
  }
  int code = selected_language_code();
  if (code == 0) return;
  empty_fields();
  editor->language = code;
  fill_entry_list();
}

void show_selected_row(const NMLISTVIEW& change) {
  if (!(change.uChanged & LVIF_STATE) || !(change.uNewState & LVIS_SELECTED) || (change.uOldState & LVIS_SELECTED))
    return;
  WCHAR text[field_bytes + 1] = {};
  LVITEMW item{};
  item.pszText = text;
  item.cchTextMax = field_bytes + 1;
  item.iSubItem = 0;
  SendMessageW(editor->entry_list, LVM_GETITEMTEXTW, change.iItem, reinterpret_cast<LPARAM>(&item));
  SetWindowTextW(editor->key_field, text);
  item.iSubItem = 1;
  text[0] = 0;
  SendMessageW(editor->entry_list, LVM_GETITEMTEXTW, change.iItem, reinterpret_cast<LPARAM>(&item));
  SetWindowTextW(editor->entry_field, text);
}

void set_up(HWND dialog) {
  editor->dialog = dialog;
  editor->language_list = GetDlgItem(dialog, IDC_DICTIONARY_LANGUAGE);
  editor->entry_list = GetDlgItem(dialog, IDC_DICTIONARY_ENTRIES);
  editor->key_field = GetDlgItem(dialog, IDC_DICTIONARY_KEY);
  editor->entry_field = GetDlgItem(dialog, IDC_DICTIONARY_ENTRY);
  zym_set_up_shell_dialog(dialog, IDR_DICTIONARY_EDITOR_MENU, driver_module);
  // The Back key deletes in the focused field instead of leaving the dialog.
  if (HWND bar = SHFindMenuBar(dialog))
    SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_TBACK,
                 MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
  SendMessageW(editor->entry_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  const WCHAR* titles[] = {u"Key", u"Entry"};
  const int widths[] = {73, 163};
  for (int column = 0; column < 2; ++column) {
    LVCOLUMNW info{};
    info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    info.fmt = LVCFMT_LEFT;
    info.cx = widths[column];
    info.pszText = const_cast<WCHAR*>(titles[column]);
    info.iSubItem = column;
    SendMessageW(editor->entry_list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
  }
  fill_language_list();
  if (editor->unit != nullptr && SendMessageW(editor->language_list, LB_GETCOUNT, 0, 0) > 0) fill_entry_list();
}

void command(HWND dialog, WORD id, WORD code) {
  switch (id) {
    case IDC_DICTIONARY_NEW: empty_fields(); break;
    case IDC_DICTIONARY_ADD: update_entry(FALSE); break;
    case IDC_DICTIONARY_REMOVE: update_entry(TRUE); break;
    case IDC_DICTIONARY_TEST: test_entry(); break;
    case IDC_DICTIONARY_LANGUAGE:
      if (code == LBN_SELCHANGE) change_language();
      break;
    case IDOK:
      if (editor->changed) save();
      editor->changed = FALSE;
      EndDialog(dialog, 1);
      break;
    case IDCANCEL:
      if (editor->changed &&
          MessageBoxW(dialog, u"Lose changes?", editor_title, MB_YESNO | MB_ICONQUESTION) == IDNO)
        break;
      revert();
      EndDialog(dialog, 0);
      break;
  }
}

INT_PTR CALLBACK editor_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (editor == nullptr) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      set_up(dialog);
      return TRUE;
    case WM_HOTKEY:
      if (HIWORD(lparam) == VK_TBACK) SHSendBackToFocusWindow(message, wparam, lparam);
      return TRUE;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header != nullptr && header->idFrom == IDC_DICTIONARY_ENTRIES && header->code == LVN_ITEMCHANGED)
        show_selected_row(*reinterpret_cast<const NMLISTVIEW*>(lparam));
      return TRUE;
    }
    case WM_COMMAND:
      command(dialog, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR RunDictionaryEditor(EciEngine* engine, SynthContext* unit, HWND owner) {
  if (editor != nullptr || engine == nullptr || !engine->is_ready()) return 0;
  DictionaryEditor state{};
  state.engine = engine;
  state.unit = unit;
  editor = &state;
  INT_PTR result = DialogBoxParamW(driver_module, MAKEINTRESOURCEW(IDD_DICTIONARY_EDITOR), owner, editor_procedure, 0);
  editor = nullptr;
  return result;
}
