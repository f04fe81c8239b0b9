// Shell_NotifyIconW: the status area is a table of icons keyed by owner window and id.
#include <host/notify_icons.h>
#include <shellapi.h>

#include <algorithm>
#include <mutex>

namespace host {
namespace {

struct StatusArea {
  std::mutex lock;
  std::vector<NotifyIcon> icons;
  int failing_deletions = 0;
};

StatusArea& status_area() {
  static auto* area = new StatusArea;
  return *area;
}

std::u16string tip_of(const NOTIFYICONDATA& data) {
  const WCHAR* end = std::find(data.szTip, data.szTip + 64, u'\0');
  return std::u16string(data.szTip, end);
}

void apply_fields(NotifyIcon& icon, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callback_message = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) icon.tip = tip_of(data);
}

// Lock held. The icon of (window, id), or end.
std::vector<NotifyIcon>::iterator find_icon(StatusArea& area, const NOTIFYICONDATA& data) {
  return std::find_if(area.icons.begin(), area.icons.end(), [&](const NotifyIcon& icon) {
    return icon.window == data.hWnd && icon.id == data.uID;
  });
}

DWORD add_icon(StatusArea& area, const NOTIFYICONDATA& data) {
  if (find_icon(area, data) != area.icons.end()) return ERROR_ALREADY_EXISTS;
  NotifyIcon icon{data.hWnd, data.uID, 0, nullptr, {}};
  apply_fields(icon, data);
  area.icons.push_back(icon);
  return ERROR_SUCCESS;
}

DWORD modify_icon(StatusArea& area, const NOTIFYICONDATA& data) {
  auto found = find_icon(area, data);
  if (found == area.icons.end()) return ERROR_NOT_FOUND;
  apply_fields(*found, data);
  return ERROR_SUCCESS;
}

DWORD delete_icon(StatusArea& area, const NOTIFYICONDATA& data) {
  if (area.failing_deletions > 0) {
    --area.failing_deletions;
    return ERROR_TIMEOUT;
  }
  auto found = find_icon(area, data);
  if (found == area.icons.end()) return ERROR_NOT_FOUND;
  area.icons.erase(found);
  return ERROR_SUCCESS;
}

}  // namespace

std::vector<NotifyIcon> notify_icons() {
  std::lock_guard hold(status_area().lock);
  return status_area().icons;
}

void fail_next_notify_icon_deletions(int count) {
  std::lock_guard hold(status_area().lock);
  status_area().failing_deletions = count;
}

void reset_notify_icons() {
  std::lock_guard hold(status_area().lock);
  status_area().icons.clear();
  status_area().failing_deletions = 0;
}

}  // namespace host

extern "C" BOOL WINAPI Shell_NotifyIconW(DWORD dwMessage, PNOTIFYICONDATA pnid) {
  using namespace host;
  if (pnid == nullptr || pnid->cbSize != sizeof(NOTIFYICONDATA) || dwMessage > NIM_DELETE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  using Handler = DWORD (*)(StatusArea&, const NOTIFYICONDATA&);
  static constexpr Handler handlers[] = {add_icon, modify_icon, delete_icon};
  DWORD error;
  {
    std::lock_guard hold(status_area().lock);
    error = handlers[dwMessage](status_area(), *pnid);
  }
  SetLastError(error);
  return error == ERROR_SUCCESS;
}
