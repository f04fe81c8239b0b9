#include "common/soft_key_bar.h"

namespace apps {

RECT soft_key_bar_rect(const RECT& client) {
  return RECT{client.left, client.bottom - soft_key_bar_height, client.right, client.bottom};
}

void draw_soft_key_bar(HDC dc, const RECT& client, LPCWSTR left, LPCWSTR right) {
  RECT bar = soft_key_bar_rect(client);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(dc, &bar, black);
  // A thin line between the two halves, as the phone's bar has.
  int middle = (bar.left + bar.right) / 2;
  RECT divider{middle, bar.top + 5, middle + 1, bar.bottom - 5};
  FillRect(dc, &divider, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT half{bar.left, bar.top, middle, bar.bottom};
  DrawTextW(dc, left, -1, &half, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  half = RECT{middle + 1, bar.top, bar.right, bar.bottom};
  DrawTextW(dc, right, -1, &half, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace apps
