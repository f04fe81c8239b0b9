// The configuration dialog: the list of drivers with their check boxes, kinds and unit
// counts, its sorting, the list's notifications and the dialog's commands.
#include "zym_program.h"
#include "zym_program_dialogs.h"

#include <commctrl.h>

#include "shell_dialog.h"

namespace {

constexpr int COLUMN_COUNT = 4;
constexpr int NORMAL_WIDTHS[COLUMN_COUNT] = {26, 16, 158, 28};
constexpr int WIDE_WIDTHS[COLUMN_COUNT] = {26, 18, 219, 45};
constexpr int SCALE_BASE_DPI = 96;
constexpr int CONTROL_GROUP = 1012;
constexpr DWORD CONTROL_CONFIGURE = 3;

struct DialogState {
  HIMAGELIST kinds = nullptr;
  int sort_column = 1;
  bool filling = false;
  bool wide = false;
};
DialogState dialog_state;

int kind_rank(const driver* owner) {
  bool synth = owner->is_synth();
  bool braille = owner->is_braille();
  if (synth && !braille) return 3;
  if (synth && braille) return 2;
  if (braille) return 1;
  return 0;
}

int by_name(const driver* a, const driver* b) { return wcscmp(a->display_name(), b->display_name()); }

int by_kind(const driver* a, const driver* b) {
  int difference = kind_rank(b) - kind_rank(a);
  return difference != 0 ? difference : by_name(a, b);
}

int by_enabled(const driver* a, const driver* b) {
  if (a->enabled() != b->enabled()) return a->enabled() ? -1 : 1;
  return by_kind(a, b);
}

int by_units(const driver* a, const driver* b) {
  int difference = zym_units_of_driver(b) - zym_units_of_driver(a);
  return difference != 0 ? difference : by_kind(a, b);
}

using Comparison = int (*)(const driver*, const driver*);
constexpr Comparison COMPARISONS[COLUMN_COUNT] = {by_enabled, by_kind, by_name, by_units};

int CALLBACK compare_items(LPARAM a, LPARAM b, LPARAM column) {
  return zym_compare_drivers(reinterpret_cast<const driver*>(a), reinterpret_cast<const driver*>(b),
                             static_cast<int>(column));
}

HWND dialog() { return zym_program().configuration_dialog; }
HWND driver_list() { return GetDlgItem(dialog(), ZYM_DRIVER_LIST); }

}  // namespace

int zym_layout_scale(int index) {
  HWND window = zym_server().window;
  HDC dc = GetDC(window);
  int dpi = dc != nullptr ? GetDeviceCaps(dc, index) : 0;
  if (dc != nullptr) ReleaseDC(window, dc);
  return dpi >= SCALE_BASE_DPI ? dpi / SCALE_BASE_DPI : 1;
}

namespace {

int horizontal_scale() { return zym_layout_scale(LOGPIXELSX); }
int vertical_scale() { return zym_layout_scale(LOGPIXELSY); }

bool wide_layout() {
  return GetSystemMetrics(SM_CXSCREEN) > 240 * horizontal_scale() &&
         GetSystemMetrics(SM_CYSCREEN) < 320 * vertical_scale();
}

int column_width(int column) {
  const int* widths = dialog_state.wide ? WIDE_WIDTHS : NORMAL_WIDTHS;
  return widths[column] * horizontal_scale();
}

// The colour of a bitmap's top-left corner, or the default background when it cannot be read.
COLORREF corner_colour(HBITMAP bitmap) {
  HDC memory = CreateCompatibleDC(nullptr);
  if (memory == nullptr) return RGB(255, 0, 255);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  COLORREF corner = GetPixel(memory, 0, 0);
  SelectObject(memory, previous);
  DeleteDC(memory);
  return corner;
}

// Images of the kinds, 32 pixels when the scale makes 16 reach 32, with the corner colour
// transparent.
void give_kind_images(HWND list) {
  bool large = 16 * horizontal_scale() >= 32;
  int size = large ? 32 : 16;
  HBITMAP strip = LoadBitmapW(zym_program().resources,
                              MAKEINTRESOURCEW(large ? ZYM_BITMAP_KINDS_LARGE : ZYM_BITMAP_KINDS));
  if (strip == nullptr) return;
  dialog_state.kinds = ImageList_Create(size, size, ILC_COLOR | ILC_MASK, ZYM_KIND_IMAGES, 0);
  ImageList_AddMasked(dialog_state.kinds, strip, corner_colour(strip));
  DeleteObject(strip);
  SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(dialog_state.kinds));
}

void insert_columns(HWND list) {
  const WCHAR* headers[COLUMN_COUNT] = {u"", u"", zym_server_text(1), zym_server_text(2)};
  for (int column = 0; column < COLUMN_COUNT; ++column) {
    LVCOLUMNW record{};
    record.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    record.fmt = column == 3 ? LVCFMT_CENTER : LVCFMT_LEFT;
    record.cx = column_width(column);
    record.pszText = const_cast<WCHAR*>(headers[column]);
    record.iSubItem = column;
    SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&record));
  }
}

void set_cell(HWND list, int row, int column, const WCHAR* text) {
  LVITEMW cell{};
  cell.iSubItem = column;
  cell.pszText = const_cast<WCHAR*>(text);
  SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&cell));
}

void add_driver_row(HWND list, driver* owner) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = const_cast<WCHAR*>(owner->display_name());
  item.lParam = reinterpret_cast<LPARAM>(owner);
  int row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  LVITEMW image{};
  image.mask = LVIF_IMAGE;
  image.iItem = row;
  image.iSubItem = 1;
  image.iImage = static_cast<int>(owner->type());
  SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&image));
  set_cell(list, row, 2, owner->display_name());
  WCHAR units[16] = u"-";
  int count = zym_units_of_driver(owner);
  if (count >= 0) _snwprintf(units, 16, u"%d", count);
  set_cell(list, row, 3, units);
  LVITEMW check{};
  check.stateMask = LVIS_STATEIMAGEMASK;
  check.state = INDEXTOSTATEIMAGEMASK(owner->enabled() ? 2 : 1);
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&check));
}

void select_row(HWND list, int row) {
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

void sort_list(HWND list) {
  SendMessageW(list, LVM_SORTITEMS, dialog_state.sort_column, reinterpret_cast<LPARAM>(compare_items));
}

void fill_driver_list(HWND list) {
  dialog_state.filling = true;
  int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  int visible = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  int selected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for_each_node<driver>(zym_server().drivers, [&](driver* owner) { add_driver_row(list, owner); });
  sort_list(list);
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  if (count > 0) select_row(list, selected >= 0 && selected < count ? selected : 0);
  SendMessageW(list, LVM_ENSUREVISIBLE, top + visible - 1, FALSE);
  dialog_state.filling = false;
}

driver* selected_driver() {
  HWND list = driver_list();
  int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0) return nullptr;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return reinterpret_cast<driver*>(item.lParam);
}

void configure_selected_driver() {
  driver* owner = selected_driver();
  if (owner == nullptr) return;
  if (!owner->loaded()) ReloadDriver(owner);
  if (!owner->loaded() || owner->configuring()) return;
  owner->set_configuring(true);
  DWORD answer = 0;
  if (owner->is_synth()) answer = owner->SyndControl(CONTROL_CONFIGURE);
  else if (owner->is_braille()) answer = owner->BrldControl(CONTROL_CONFIGURE);
  if (answer != 0)
    PostMessageW(zym_server().window, WM_ZYM_DRIVER_EVENT, answer, reinterpret_cast<LPARAM>(owner));
  owner->set_configuring(false);
}

void toggle_selected_check_box() {
  HWND list = driver_list();
  int row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0) return;
  UINT state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
  LVITEMW check{};
  check.stateMask = LVIS_STATEIMAGEMASK;
  check.state = INDEXTOSTATEIMAGEMASK(state == INDEXTOSTATEIMAGEMASK(2) ? 1 : 2);
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&check));
}

// A changed check box becomes the driver's enabled flag; a newly enabled driver that is not
// loaded is loaded at once. Clearing a box unloads nothing before the next start.
void item_changed(const NMLISTVIEW& change) {
  if (dialog_state.filling) return;
  if (((change.uOldState ^ change.uNewState) & LVIS_STATEIMAGEMASK) == 0) return;
  auto* owner = reinterpret_cast<driver*>(change.lParam);
  if (owner == nullptr) return;
  bool ticked = (change.uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
  owner->set_enabled(ticked);
  if (ticked && !owner->loaded()) ReloadDriver(owner);
}

LRESULT list_notification(const NMHDR& header) {
  switch (header.code) {
    case LVN_KEYDOWN: {
      WORD key = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
      if (key == VK_LEFT) toggle_selected_check_box();
      if (key == VK_RIGHT) configure_selected_driver();
      return 0;
    }
    case LVN_COLUMNCLICK:
      dialog_state.sort_column = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem;
      sort_list(driver_list());
      return 0;
    case LVN_ITEMCHANGED:
      item_changed(reinterpret_cast<const NMLISTVIEW&>(header));
      return 0;
    case NM_DBLCLK:
      configure_selected_driver();
      return 0;
    default:
      return 0;
  }
}

void command(HWND window, WORD id) {
  switch (id) {
    case IDOK:
    case ZYM_COMMAND_CONFIGURE_DRIVER:
      configure_selected_driver();
      break;
    case IDCANCEL:
      zym_close_configuration_dialog();
      break;
    case ZYM_COMMAND_REDETECT:
      SendMessageW(zym_server().window, WM_ZYM_DRIVER_EVENT, 3, 0);
      break;
    case ZYM_COMMAND_ABOUT:
      zym_show_about(window);
      break;
    case ZYM_COMMAND_QUIT:
      PostMessageW(zym_server().window, WM_COMMAND, ZYM_COMMAND_QUIT, 0);
      break;
    default:
      break;
  }
}

void set_texts(HWND window) {
  const struct {
    int control;
    int text;
  } texts[] = {{CONTROL_GROUP, 0}, {ZYM_COMMAND_CONFIGURE_DRIVER, 3}, {ZYM_COMMAND_REDETECT, 4},
               {ZYM_COMMAND_ABOUT, 5}, {IDOK, 6}};
  for (const auto& text : texts)
    if (GetDlgItem(window, text.control) != nullptr)
      SetDlgItemTextW(window, text.control, zym_server_text(text.text));
  SetWindowTextW(window, zym_server_text(ZYM_TEXT_CONFIG));
}

void initialise(HWND window) {
  ZymServer& server = zym_program();
  server.configuration_dialog = window;
  zym_set_up_shell_dialog(window, server.platform_major >= 5 ? ZYM_MENU_BAR_CONFIGURATION : 0,
                          server.resources);
  HWND list = driver_list();
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
  give_kind_images(list);
  insert_columns(list);
  fill_driver_list(list);
  set_texts(window);
}

INT_PTR CALLBACK dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      initialise(window);
      return TRUE;
    case WM_COMMAND:
      command(window, LOWORD(wparam));
      return TRUE;
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lparam)->idFrom == ZYM_DRIVER_LIST)
        SetWindowLongW(window, DWL_MSGRESULT,
                       static_cast<LONG>(list_notification(*reinterpret_cast<const NMHDR*>(lparam))));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int zym_compare_drivers(const driver* a, const driver* b, int column) {
  bool known = column >= 0 && column < COLUMN_COUNT;
  return (known ? COMPARISONS[column] : by_kind)(a, b);
}

void zym_open_configuration_dialog() {
  ZymServer& server = zym_program();
  if (server.configuration_dialog != nullptr) {
    SetForegroundWindow(server.configuration_dialog);
    return;
  }
  dialog_state.wide = wide_layout();
  WORD template_id = dialog_state.wide ? ZYM_DIALOG_CONFIGURATION_WIDE : ZYM_DIALOG_CONFIGURATION;
  HWND made = CreateDialogParamW(server.resources, MAKEINTRESOURCEW(template_id), nullptr,
                                 dialog_procedure, 0);
  if (made == nullptr) {
    server.configuration_dialog = nullptr;
    return;
  }
  SetForegroundWindow(made);
}

void zym_close_configuration_dialog() {
  ZymServer& server = zym_program();
  if (server.configuration_dialog == nullptr) return;
  zym_write_driver_settings();
  zym_destroy_configuration_dialog();
}

void zym_destroy_configuration_dialog() {
  ZymServer& server = zym_program();
  HWND open = server.configuration_dialog;
  server.configuration_dialog = nullptr;
  if (open != nullptr) DestroyWindow(open);
  if (dialog_state.kinds != nullptr) ImageList_Destroy(dialog_state.kinds);
  dialog_state.kinds = nullptr;
}

void zym_refresh_driver_list() {
  if (dialog() != nullptr) fill_driver_list(driver_list());
}
