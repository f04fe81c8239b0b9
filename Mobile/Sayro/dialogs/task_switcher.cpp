// The task switcher (template 134).
#include "task_switcher.h"

#include <commctrl.h>
#include <shellapi.h>

#include "dialog_toolkit.h"
#include "information_dialog.h"
#include "reader_resource_ids.h"
#include "drawing_utilities.h"

namespace {

constexpr int PROMPT_TASK_SWITCHER_TITLE = 4159;  // IDD_ALTTAB
constexpr DWORD EXTENDED_STYLE_BIT_4 = 0x4;
constexpr WPARAM VK_ACTION = 0x86;
constexpr int IMAGES = 128;

struct TASK_SWITCHER {
  int open;
  int alt_tab_mode;
  int tab_released;
  HWND selected_window;
  HWND dialog;
  HIMAGELIST images;
  HICON reader_icon;  // icon 559, for windows whose program shows no icon
};
TASK_SWITCHER switcher = {};

LRESULT CALLBACK list_keys(HWND list, UINT message, WPARAM wparam, LPARAM lparam);
SUBCLASS_ROW list_subclass[] = {{TASK_SWITCHER_LIST, list_keys, nullptr, nullptr}, {0, nullptr, nullptr, nullptr}};

bool key_down(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

void select_row(HWND list, int row) {
  LVITEMW state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
}

// Tab moves the selection down, Shift+Tab up, wrapping at both ends.
void move_selection(HWND list, bool back) {
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  if (count == 0) return;
  int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  row = back ? (row <= 0 ? count - 1 : row - 1) : (row < 0 || row >= count - 1 ? 0 : row + 1);
  select_row(list, row);
}

// With Alt held the keys come as system keys.
bool is_key_down(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
bool is_key_up(UINT message) { return message == WM_KEYUP || message == WM_SYSKEYUP; }

LRESULT CALLBACK list_keys(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
  if (switcher.tab_released && wparam == VK_TAB && (is_key_down(message) || is_key_up(message))) {
    if (is_key_up(message)) move_selection(list, key_down(VK_SHIFT));
    return 0;
  }
  return CallWindowProcW(subclassed_procedure(list_subclass, list), list, message, wparam, lparam);
}

// The program file of a window's process; false when it cannot be told.
bool program_file_of(HWND window, WCHAR* path, DWORD size) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  HANDLE process = OpenProcess(0, FALSE, process_id);
  if (process == nullptr) return false;
  DWORD length = GetModuleFileNameW(reinterpret_cast<HMODULE>(process), path, size);
  CloseHandle(process);
  return length > 0 && length < size;
}

// The entry's image: the class's small icon, else the small icon of the program's file, else
// the reader's own icon; -1 when none could be added.
int window_image(HWND window) {
  auto class_icon = reinterpret_cast<HICON>(GetClassLongW(window, GCL_HICONSM));
  if (class_icon != nullptr) return ImageList_AddIcon(switcher.images, class_icon);
  WCHAR path[MAX_PATH];
  HICON file_icon = nullptr;
  if (program_file_of(window, path, MAX_PATH) && ExtractIconExW(path, 0, nullptr, &file_icon, 1) != nullptr &&
      file_icon != nullptr) {
    int image = ImageList_AddIcon(switcher.images, file_icon);
    DestroyIcon(file_icon);
    return image;
  }
  return switcher.reader_icon != nullptr ? ImageList_AddIcon(switcher.images, switcher.reader_icon) : -1;
}

void add_window(HWND list, HWND window) {
  WCHAR title[TASK_SWITCHER_TITLE_LENGTH + 1];
  if (!task_switcher_lists(window, title)) return;
  LVITEMW item = {};
  item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
  item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = title;
  item.iImage = window_image(window);
  item.lParam = reinterpret_cast<LPARAM>(window);
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

BOOL CALLBACK add_listed_window(HWND window, LPARAM list) {
  add_window(reinterpret_cast<HWND>(list), window);
  return TRUE;
}

void prepare_list(HWND dialog, HWND list) {
  switcher.reader_icon = LoadIconW(reader_dialog_instance(), MAKEINTRESOURCEW(ICON_READER));
  switcher.images = ImageList_Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                     ILC_COLORDDB | ILC_MASK, IMAGES, 0);
  SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(switcher.images));
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  SendMessageW(list, LVM_SETBKCOLOR, 0, face);
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, face);
  RECT client;
  GetClientRect(dialog, &client);
  LVCOLUMNW column = {};
  column.mask = LVCF_WIDTH;
  column.cx = client.right - GetSystemMetrics(SM_CXVSCROLL);
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  EnumWindows(add_listed_window, reinterpret_cast<LPARAM>(list));
}

void on_init(HWND dialog) {
  switcher.dialog = dialog;
  bring_to_front(dialog);
  set_window_prompt_text(dialog, PROMPT_TASK_SWITCHER_TITLE);
  switcher.tab_released = 0;
  switcher.selected_window = nullptr;
  HWND list = GetDlgItem(dialog, TASK_SWITCHER_LIST);
  prepare_list(dialog, list);
  select_row(list, 1);
  subclass_dialog_controls(dialog, list_subclass);
  if (switcher.alt_tab_mode)
    SetTimer(dialog, TASK_SWITCHER_TIMER, TASK_SWITCHER_PERIOD_MS, nullptr);
  else
    switcher.tab_released = 1;
  SetFocus(list);
}

void switch_to_selected() {
  if (switcher.selected_window != nullptr && IsWindow(switcher.selected_window))
    bring_to_front(task_switch_target(switcher.selected_window));
}

void end_switcher(HWND dialog) {
  KillTimer(dialog, TASK_SWITCHER_TIMER);
  EndDialog(dialog, 1);
}

void on_timer(HWND dialog) {
  if (!key_down(VK_TAB)) switcher.tab_released = 1;
  if (key_down(VK_MENU)) return;
  switch_to_selected();
  end_switcher(dialog);
}

void on_notify(HWND dialog, const NMHDR* header) {
  if (header->idFrom != static_cast<UINT>(TASK_SWITCHER_LIST)) return;
  if (header->code == LVN_ITEMCHANGED) {
    auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (change->uNewState & LVIS_SELECTED) switcher.selected_window = reinterpret_cast<HWND>(change->lParam);
    return;
  }
  if (header->code != LVN_KEYDOWN || switcher.alt_tab_mode) return;
  WORD key = reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey;
  if (key != VK_ACTION && key != VK_RETURN) return;
  switch_to_selected();
  end_switcher(dialog);
}

INT_PTR CALLBACK task_switcher_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      on_init(dialog);
      return FALSE;
    case WM_NOTIFY:
      on_notify(dialog, reinterpret_cast<const NMHDR*>(lparam));
      return TRUE;
    case WM_TIMER:
      if (wparam == TASK_SWITCHER_TIMER) on_timer(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        if (!switcher.alt_tab_mode) switch_to_selected();
        end_switcher(dialog);
      } else if (LOWORD(wparam) == IDCANCEL) {
        end_switcher(dialog);
      }
      return TRUE;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY:
      switcher.dialog = nullptr;
      return FALSE;
  }
  return FALSE;
}

bool is_visible_popup(HWND window) {
  LONG style = GetWindowLongW(window, GWL_STYLE);
  return IsWindowVisible(window) && (style & WS_POPUP) && !(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

}  // namespace

int task_switcher_lists(HWND window, WCHAR* title) {
  if (title == nullptr) return 0;
  title[0] = 0;
  if (window == nullptr || (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) || GetWindow(window, GW_OWNER) != nullptr ||
      !IsWindowVisible(window))
    return 0;
  DWORD extended = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  if (extended & (WS_EX_TOOLWINDOW | EXTENDED_STYLE_BIT_4)) return 0;
  return GetWindowTextW(window, title, TASK_SWITCHER_TITLE_LENGTH + 1) > 0 ? 1 : 0;
}

HWND task_switch_target(HWND selected) {
  HWND target = nullptr;
  HWND owner = selected;
  for (HWND window = GetWindow(selected, GW_HWNDPREV); window != nullptr; window = GetWindow(window, GW_HWNDPREV)) {
    if (!is_visible_popup(window)) continue;
    if (GetWindow(window, GW_OWNER) != owner) break;
    target = window;
    owner = window;
  }
  return target != nullptr ? target : selected;
}

HWND task_switcher_window() { return switcher.dialog; }

void show_task_switcher(int alt_tab_mode) {
  if (switcher.open) return;
  switcher.alt_tab_mode = alt_tab_mode;
  switcher.open = 1;
  run_reader_dialog(reader_dialog_instance(), DIALOG_TASK_SWITCHER, nullptr, task_switcher_procedure, 0);
  switcher.open = 0;
  switcher.dialog = nullptr;
  if (switcher.images != nullptr) ImageList_Destroy(switcher.images);
  switcher.images = nullptr;
  if (switcher.reader_icon != nullptr) DestroyIcon(switcher.reader_icon);
  switcher.reader_icon = nullptr;
}
