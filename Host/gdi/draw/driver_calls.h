// Driver calls that several drawing calls share: a pattern blit of a colour, a stroked path
// in the pen's colour, a filled path in the brush's colour. Each cuts the drawing by the
// target's clip region and skips the driver when nothing is visible.
#pragma once

#include "gdi/dc/draw_target.h"
#include "gdi/ddi/path_object.h"

namespace host::gdi {

// A blit without a source over `rect` (surface coordinates); `color` is the pattern, left out
// when the operation reads no pattern.
BOOL pattern_blit(DrawTarget& target, const RECTL& rect, std::optional<COLORREF> color,
                  BYTE rop3);
// The outline of a path with the selected pen; nothing for a null pen.
BOOL stroke_path(DrawTarget& target, EnginePath& path);
// The inside of a path with the selected brush; nothing for a null brush.
BOOL fill_path(DrawTarget& target, EnginePath& path);
// The three-operand code of a device context's two-operand drawing mode.
BYTE rop3_of_mix(int rop2);
// A brush handle, or a system colour index plus one in its place (as FillRect takes them).
std::shared_ptr<BrushObject> brush_for_fill(HBRUSH brush);

}  // namespace host::gdi
