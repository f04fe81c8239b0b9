// Rule rectangles to screen rectangles and back.
#include "rule_rects.h"

#include "detection_lock.h"
#include "rule_rects_internal.h"
#include "situation.h"

namespace {

struct PixelsPerInch {
  long x;
  long y;
};

PixelsPerInch screen_ppi = {0, 0};
bool screen_ppi_read = false;

PixelsPerInch read_screen_ppi() {
  PixelsPerInch ppi = {0, 0};
  HDC dc = GetDC(nullptr);
  if (!dc) return ppi;
  ppi.x = GetDeviceCaps(dc, LOGPIXELSX);
  ppi.y = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return ppi;
}

PixelsPerInch current_ppi() {
  // A snapshot situation converts at the resolution it recorded.
  if (train_sit != nullptr) return {train_sit->pixels_per_inch_x, train_sit->pixels_per_inch_y};
  if (!screen_ppi_read) {
    screen_ppi = read_screen_ppi();
    screen_ppi_read = true;
  }
  return screen_ppi;
}

// The parent edges each corner mode measures from: x from the left or right, y from the top
// or bottom.
void corner_origin(BYTE mode, const RECT* parent, long* x, long* y) {
  *x = (mode == RULE_RECT_TOP_RIGHT || mode == RULE_RECT_BOTTOM_RIGHT) ? parent->right : parent->left;
  *y = (mode == RULE_RECT_BOTTOM_LEFT || mode == RULE_RECT_BOTTOM_RIGHT) ? parent->bottom : parent->top;
}

long proportional(long edge, long coordinate, long size, long scale) {
  return edge + coordinate * size / scale;
}

// A dialog-unit coordinate to pixels, moved by `step` while the rounding asks for it.
long dialog_pixels(long coordinate, long scale, long unit, long base, long step) {
  long d = coordinate * base / scale;
  long p = d * unit / base;
  long k = step * base / unit;
  while (step != 0 && p + k == d) p += step;
  return p;
}

long physical_pixels(long coordinate, long ppi) {
  double pixels = coordinate * (1.0 / RULE_RECT_UNITS_PER_INCH) * ppi;
  return static_cast<short>(static_cast<long>(pixels));
}

long physical_units(long pixels, long ppi) {
  return pixels * RULE_RECT_UNITS_PER_INCH / ppi;
}

int convert_dialog_units(RECT* out, const TEST_RECT* rule, const DIALOG_DATA* dialog, int r) {
  if (!dialog || !rule->scale_width || !rule->scale_height || !dialog->unit_x || !dialog->unit_y)
    return 1;
  long w = rule->scale_width, h = rule->scale_height, ux = dialog->unit_x, uy = dialog->unit_y;
  out->left = dialog->origin_x + dialog_pixels(rule->left, w, ux, 4, -r);
  out->top = dialog->origin_y + dialog_pixels(rule->top, h, uy, 8, -r);
  out->right = dialog->origin_x + dialog_pixels(rule->right, w, ux, 4, r);
  out->bottom = dialog->origin_y + dialog_pixels(rule->bottom, h, uy, 8, r);
  return 0;
}

int convert_physical(RECT* out, const TEST_RECT* rule, const RECT* parent) {
  PixelsPerInch ppi = current_ppi();
  if (!ppi.x || !ppi.y) return 1;
  out->left = parent->left + physical_pixels(rule->left, ppi.x);
  out->top = parent->top + physical_pixels(rule->top, ppi.y);
  out->right = parent->left + physical_pixels(rule->right, ppi.x);
  out->bottom = parent->top + physical_pixels(rule->bottom, ppi.y);
  return 0;
}

int convert_proportional(RECT* out, const TEST_RECT* rule, const RECT* parent) {
  if (!rule->scale_width || !rule->scale_height) return 1;
  long w = parent->right - parent->left, h = parent->bottom - parent->top;
  out->left = proportional(parent->left, rule->left, w, rule->scale_width);
  out->top = proportional(parent->top, rule->top, h, rule->scale_height);
  out->right = proportional(parent->right, rule->right, w, rule->scale_width);
  out->bottom = proportional(parent->bottom, rule->bottom, h, rule->scale_height);
  return 0;
}

int unconvert_physical(TEST_RECT* out, const RECT* screen, const RECT* parent) {
  PixelsPerInch ppi = current_ppi();
  if (!ppi.x || !ppi.y) return 1;
  out->left = static_cast<short>(physical_units(screen->left - parent->left, ppi.x));
  out->top = static_cast<short>(physical_units(screen->top - parent->top, ppi.y));
  out->right = static_cast<short>(physical_units(screen->right - parent->left, ppi.x));
  out->bottom = static_cast<short>(physical_units(screen->bottom - parent->top, ppi.y));
  out->scale_width = static_cast<WORD>(out->right - out->left);
  out->scale_height = static_cast<WORD>(out->bottom - out->top);
  return 0;
}

void set_offsets(TEST_RECT* out, const RECT* screen, long x_near, long y_near, long x_far,
                 long y_far) {
  out->left = static_cast<short>(screen->left - x_near);
  out->top = static_cast<short>(screen->top - y_near);
  out->right = static_cast<short>(screen->right - x_far);
  out->bottom = static_cast<short>(screen->bottom - y_far);
}

}  // namespace

void forget_screen_pixels_per_inch() {
  screen_ppi = {0, 0};
  screen_ppi_read = false;
}

TEST_RECT default_rule_rect() {
  TEST_RECT rect = {};
  rect.scale_width = 800;
  rect.scale_height = 600;
  rect.mode = RULE_RECT_PROPORTIONAL;
  return rect;
}

int OBJRULE_convert(RECT* out, const TEST_RECT* rule, const RECT* parent, const DIALOG_DATA* dialog,
                    int rounding) {
  RECT result = *out;
  int failed = 1;
  if (rule->mode <= RULE_RECT_BOTTOM_RIGHT) {
    long x, y;
    corner_origin(rule->mode, parent, &x, &y);
    result = {x + rule->left, y + rule->top, x + rule->right, y + rule->bottom};
    failed = 0;
  } else if (rule->mode == RULE_RECT_PROPORTIONAL) {
    failed = convert_proportional(&result, rule, parent);
  } else if (rule->mode == RULE_RECT_DIALOG_UNITS) {
    failed = convert_dialog_units(&result, rule, dialog, rounding);
  } else if (rule->mode == RULE_RECT_PHYSICAL) {
    failed = convert_physical(&result, rule, parent);
  }
  if (!failed) *out = result;
  return failed;
}

int OBJRULE_unconvert(TEST_RECT* out, const RECT* screen, const RECT* parent,
                      const DIALOG_DATA* dialog) {
  TEST_RECT result = *out;
  result.scale_width = static_cast<WORD>(parent->right - parent->left);
  result.scale_height = static_cast<WORD>(parent->bottom - parent->top);
  int failed = 0;
  if (result.mode <= RULE_RECT_BOTTOM_RIGHT) {
    long x, y;
    corner_origin(result.mode, parent, &x, &y);
    set_offsets(&result, screen, x, y, x, y);
  } else if (result.mode == RULE_RECT_PROPORTIONAL) {
    set_offsets(&result, screen, parent->left, parent->top, parent->right, parent->bottom);
  } else if (result.mode == RULE_RECT_DIALOG_UNITS) {
    failed = !dialog;
    if (!failed) {
      result.scale_width = static_cast<WORD>(dialog->unit_x);
      result.scale_height = static_cast<WORD>(dialog->unit_y);
      set_offsets(&result, screen, dialog->origin_x, dialog->origin_y, dialog->origin_x,
                  dialog->origin_y);
    }
  } else if (result.mode == RULE_RECT_PHYSICAL) {
    failed = unconvert_physical(&result, screen, parent);
  } else {
    failed = 1;
  }
  if (!failed) *out = result;
  return failed;
}

int OBJRULE_convert(CONVERTED_RULE_RECTS* out, const TEST_RECT* min, const TEST_RECT* max,
                    const RECT* parent, const DIALOG_DATA* dialog) {
  int failed = OBJRULE_convert(&out->min, min, parent, dialog, -1);
  failed |= OBJRULE_convert(&out->max, max, parent, dialog, +1);
  out->min_flag = min->size_flag;
  out->max_flag = max->size_flag;
  return failed;
}

int OBJRULE_unconvert(TEST_RECT* min, TEST_RECT* max, const CONVERTED_RULE_RECTS* screen,
                      const RECT* parent, const DIALOG_DATA* dialog) {
  int failed = OBJRULE_unconvert(min, &screen->min, parent, dialog);
  failed |= OBJRULE_unconvert(max, &screen->max, parent, dialog);
  min->size_flag = screen->min_flag;
  max->size_flag = screen->max_flag;
  return failed;
}
