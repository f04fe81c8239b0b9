// ExtTextOutW. A string reaches the display driver as the platform sends it: the text escape
// 6150, one blit a character of its glyph mask with the raster operation 0xAAF0 (the text
// colour where the mask is set, the destination kept elsewhere; the characters after the first
// one wholly right of the clip are left out), and the escape 6151. The
// call's arguments are offered to the driver side meanwhile (host_current_text_call).
#include "gdi/ddi/brush_object.h"
#include "gdi/ddi/clip_object.h"
#include "gdi/draw/driver_calls.h"
#include "gdi/text/text_call.h"
#include "gdi/text/text_layout.h"

namespace host::gdi {
namespace {

constexpr ROP4 kGlyphRop = 0xAAF0;

void send_text_escape(DrawTarget& target, ULONG code) {
  if (target.table().DrvEscape != nullptr)
    target.table().DrvEscape(target.device().pdev, target.surface_object(), code, 0, nullptr, 0,
                             nullptr);
}

// Underline and strike-out bars in the text colour.
BOOL draw_decorations(DrawTarget& target, const FontObject& font, const RECTL& cells) {
  const RealizedFont& realized = *font.realized;
  LONG thickness = std::max<LONG>(1, realized.cell_height() / 14);
  COLORREF color = target.state().text_color;
  if (font.logical.lfUnderline) {
    LONG y = cells.top + realized.ascent() + 1;
    if (!pattern_blit(target, RECTL{cells.left, y, cells.right, y + thickness}, color, 0xF0))
      return FALSE;
  }
  if (font.logical.lfStrikeOut) {
    LONG y = cells.top + realized.ascent() - realized.ascent() / 3;
    if (!pattern_blit(target, RECTL{cells.left, y, cells.right, y + thickness}, color, 0xF0))
      return FALSE;
  }
  return TRUE;
}

// The first glyph from which no advance steps back (count when the last one does).
UINT forward_from(const TextLayout& layout, UINT count) {
  UINT first = count;
  while (first > 0 && layout.advances[first - 1] >= 0) --first;
  return first;
}

// A glyph lying wholly right of the clip's bounds, past their edge by more than a pixel.
bool past_the_clip(const RECTL& box, const RECTL& bounds) {
  return box.left >= bounds.right && box.right > bounds.right + 1;
}

BOOL draw_glyphs(DrawTarget& target, FontObject& font, const WCHAR* text, UINT count,
                 const TextLayout& layout, const RECTL& cells, EngineClip& clip) {
  EngineBrush brush(target.surface_color(target.state().text_color));
  send_text_escape(target, DRVESC_TEXT_BEGIN);
  BOOL done = TRUE;
  LONG x = cells.left;
  // Once a glyph lies wholly right of the clip and no advance after it steps back, nothing more
  // of the string can show: the glyphs after it are not blitted (a line far wider than its
  // window draws only what reaches into it, and the one glyph past it).
  const RECTL bounds = clip.get()->rclBounds;
  const UINT forward = forward_from(layout, count);
  for (UINT i = 0; i < count && done; ++i) {
    const Glyph& glyph = font.realized->glyph(text[i]);
    RECTL box{x, cells.top, x + glyph.width, cells.bottom};
    POINTL mask_origin{0, 0};
    done = target.table().DrvBitBlt != nullptr &&
           target.table().DrvBitBlt(target.surface_object(), nullptr, &glyph.mask->object,
                                    clip.get(), nullptr, &box, nullptr, &mask_origin, brush.get(),
                                    target.brush_origin(), kGlyphRop);
    if (i >= forward && past_the_clip(box, bounds)) break;
    x += layout.advances[i];
  }
  send_text_escape(target, DRVESC_TEXT_END);
  return done;
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

BOOL WINAPI ExtTextOutW(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCWSTR lpString,
                        UINT cbCount, const INT* lpDx) {
  if (cbCount > 0 && lpString == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawTarget target(hdc);
  if (!target) return FALSE;
  DcState& state = target.dc().state;
  FontObject& font = *state.font.object;
  bool update_position = (state.text_align & TA_UPDATECP) != 0;
  POINT reference = update_position ? state.position : POINT{X, Y};
  TextLayout layout = layout_text(font, lpString, cbCount, lpDx, state.text_align, reference);
  // The current position moves past the text; centred text leaves it where it is.
  UINT horizontal = state.text_align & TA_CENTER;
  if (update_position && horizontal == TA_LEFT) state.position.x += layout.width;
  if (update_position && horizontal == TA_RIGHT) state.position.x -= layout.width;
  POINT cell = target.to_surface(layout.cell_origin.x, layout.cell_origin.y);
  RECTL cells{cell.x, cell.y, cell.x + layout.width, cell.y + font.realized->cell_height()};
  RECTL given{};
  if (lprc != nullptr) given = target.to_surface(lprc->left, lprc->top, lprc->right, lprc->bottom);
  if ((fuOptions & ETO_OPAQUE) && lprc != nullptr) {
    if (!pattern_blit(target, given, state.background_color, 0xF0)) return FALSE;
  } else if (state.background_mode == OPAQUE && cbCount > 0) {
    if (!pattern_blit(target, cells, state.background_color, 0xF0)) return FALSE;
  }
  if (cbCount == 0) return TRUE;
  Region visible = target.clip();
  if ((fuOptions & ETO_CLIPPED) && lprc != nullptr)
    visible = visible.intersected(RECT{given.left, given.top, given.right, given.bottom});
  EngineClip clip(visible, cells);
  if (clip.is_empty()) return TRUE;
  HOST_TEXT_CALL call{hdc,    lpString,
                      cbCount, POINT{cells.left, cells.top},
                      RECT{cells.left, cells.top, cells.right, cells.bottom},
                      fuOptions, lpDx};
  BOOL done;
  {
    TextCallScope during(call);
    done = draw_glyphs(target, font, lpString, cbCount, layout, cells, clip);
  }
  if (done) done = draw_decorations(target, font, cells);
  if (done) target.surface().touched();
  return done;
}
