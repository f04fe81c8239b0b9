// The kit's configuration dialog and information box.
#include "driver_kit.h"

#include "shell_dialog.h"

#include <new>

namespace {

constexpr int information_chars = 1024;

INT_PTR CALLBACK configuration_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (driver_device == nullptr) return FALSE;
  return driver_device->DialogProc(window, message, wparam, lparam);
}

BOOL is_checked(HWND window, int id) {
  return SendDlgItemMessageW(window, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void set_check(HWND window, int id, BOOL on) {
  SendDlgItemMessageW(window, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

BOOL has_control(HWND window, int id) { return GetDlgItem(window, id) != nullptr; }

}  // namespace

DWORD DriverDevice::Configure() {
  if (configuration_window_ != nullptr) {
    SetForegroundWindow(configuration_window_);
    return 0;
  }
  INT_PTR result = DialogBoxParamW(driver_module, MAKEINTRESOURCEW(IDD_DRIVER_CONFIGURATION), nullptr,
                                   configuration_procedure, 0);
  return static_cast<DWORD>(result);
}

void DriverDevice::set_up_dialog(HWND window) {
  zym_set_up_shell_dialog(window, IDR_DRIVER_CONFIGURATION_MENU, driver_module);
  configuration_window_ = window;
  dialog_result_ = 0;
  if (has_control(window, IDC_DETECT_AUTOMATIC) && has_control(window, IDC_DETECT_MANUAL)) {
    set_check(window, IDC_DETECT_AUTOMATIC, manual_ == 0);
    set_check(window, IDC_DETECT_MANUAL, manual_ != 0);
  }
  if (has_control(window, IDC_STATUS_OFF) && has_control(window, IDC_STATUS_ON)) {
    set_check(window, IDC_STATUS_OFF, status_ == 0);
    set_check(window, IDC_STATUS_ON, status_ != 0);
  }
  fill_connection_list(window);
  SetForegroundWindow(window);
}

void DriverDevice::clear_connection_list(HWND window) {
  HWND list = GetDlgItem(window, IDC_CONNECTION_LIST);
  if (list == nullptr) return;
  LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    delete reinterpret_cast<ConnectionItem*>(SendMessageW(list, LB_GETITEMDATA, i, 0));
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
}

void DriverDevice::fill_connection_list(HWND window) {
  HWND list = GetDlgItem(window, IDC_CONNECTION_LIST);
  if (list == nullptr) return;
  clear_connection_list(window);
  auto* none = new (std::nothrow) ConnectionItem(nullptr, 0, u"No Display");
  if (none != nullptr) {
    LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none->name()));
    if (index >= 0) {
      SendMessageW(list, LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(none));
      if (connection_ == -1) SendMessageW(list, LB_SETCURSEL, index, 0);
    } else {
      delete none;
    }
  }
  EnableWindow(list, manual_ != 0);
}

void DriverDevice::enable_connection_list(HWND window) {
  if (HWND list = GetDlgItem(window, IDC_CONNECTION_LIST))
    EnableWindow(list, is_checked(window, IDC_DETECT_MANUAL));
}

void DriverDevice::accept_dialog(HWND window) {
  if (has_control(window, IDC_DETECT_MANUAL)) {
    DWORD manual = is_checked(window, IDC_DETECT_MANUAL) ? 1 : 0;
    if (manual != manual_) {
      manual_ = manual;
      dialog_result_ = 1;
    }
  }
  if (has_control(window, IDC_STATUS_OFF) && has_control(window, IDC_STATUS_ON)) {
    DWORD status = is_checked(window, IDC_STATUS_ON) ? 1 : 0;
    if (status != status_) {
      status_ = status;
      if (dialog_result_ != 1) dialog_result_ = 2;
    }
  }
  if (HWND list = GetDlgItem(window, IDC_CONNECTION_LIST)) {
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected >= 0) {
      auto* item = reinterpret_cast<ConnectionItem*>(SendMessageW(list, LB_GETITEMDATA, selected, 0));
      connection_ = -1;
      if (item != nullptr && item->port() != nullptr && item->word() != -1)
        connection_ = port_index(item->port());
    }
  }
  write_registry_value(u"connection", static_cast<DWORD>(connection_));
  write_registry_value(u"manual", manual_);
  write_registry_value(u"status", status_);
  EndDialog(window, dialog_result_);
}

BOOL DriverDevice::offer_to_ports(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  BOOL handled = FALSE;
  for (int i = 0; i < port_count_; ++i)
    if (ports_[i]->DialogHook(window, message, wparam, lparam)) handled = TRUE;
  return handled;
}

INT_PTR DriverDevice::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  BOOL handled = offer_to_ports(window, message, wparam, lparam);
  switch (message) {
    case WM_INITDIALOG:
      set_up_dialog(window);
      return TRUE;
    case WM_DESTROY:
      clear_connection_list(window);
      configuration_window_ = nullptr;
      break;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDC_CLEAR_CONNECTIONS: clear_connection_list(window); break;
        case IDC_FILL_CONNECTIONS: fill_connection_list(window); break;
        case IDC_DETECT_AUTOMATIC:
        case IDC_DETECT_MANUAL: enable_connection_list(window); break;
        case IDC_DRIVER_INFORMATION: ShowInformation(); break;
        case IDOK: accept_dialog(window); break;
        case IDCANCEL: EndDialog(window, 0); break;
      }
      break;
  }
  return handled;
}

void DriverDevice::ShowInformation() {
  WCHAR text[information_chars] = {};
  for (int slot = 0; slot < unit_count_ && slot < capacity_; ++slot) {
    size_t used = wcslen(text);
    if (used + 1 >= information_chars) break;
    if (braille_units_[slot] != nullptr)
      braille_units_[slot]->information_line(text + used, static_cast<int>(information_chars - used));
    used = wcslen(text);
    if (synthesiser_units_[slot] != nullptr && used + 1 < information_chars)
      synthesiser_units_[slot]->information_line(text + used, static_cast<int>(information_chars - used));
  }
  const WCHAR* shown = text[0] != 0 ? text : u"No devices detected or configured";
  MessageBoxW(configuration_window_, shown, u"Information", MB_OK | MB_ICONINFORMATION);
}
