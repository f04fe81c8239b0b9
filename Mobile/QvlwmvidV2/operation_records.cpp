// Cutting a drawing operation into records.
#include "operation_records.h"

#include "record_writers.h"

namespace {

// The enumeration's answer: a count, then up to this many rectangles.
struct ClipBatch {
  ULONG count;
  RECTL rects[16];
};

// Inline into the clip walk: a call per piece cost more than the piece.
[[gnu::always_inline]] inline void record_piece(RecordChain& chain, const DrawingOperation& operation,
                                                const RECTL& piece) {
  const auto left = static_cast<int16_t>(piece.left), top = static_cast<int16_t>(piece.top);
  const auto width = static_cast<int16_t>(piece.right - piece.left);
  const auto height = static_cast<int16_t>(piece.bottom - piece.top);
  const uint32_t destination = surface_handle(operation.destination);
  if (!rop_reads_source_or_destination(operation.rop4)) {
    bool inverted = (operation.rop4 & 0xFF) == inverted_pattern_rop3;
    uint32_t colour = inverted ? operation.colour ^ 0x00FFFFFFu : operation.colour;
    append_fill(chain, FillFields{destination, left, top, width, height, colour});
    if (inverted)
      append_blit(chain, BlitFields{destination, left, top, 0, 0, 0, width, height,
                                    destination_invert_rop, 0});
    return;
  }
  int16_t source_x = 0, source_y = 0;
  if (operation.source_point != nullptr) {
    source_x = static_cast<int16_t>(operation.source_point->x + piece.left - operation.target.left);
    source_y = static_cast<int16_t>(operation.source_point->y + piece.top - operation.target.top);
  }
  append_blit(chain, BlitFields{destination, left, top, surface_handle(operation.source), source_x,
                                source_y, width, height, operation.rop4, operation.colour});
}

}  // namespace

void enumerate_clip(const EngineServices& engine, CLIPOBJ* clip,
                    bool (*visit)(const RECTL&, void*), void* context) {
  engine.clip_enum_start(clip, FALSE, CT_RECTANGLES, CD_ANY, 0);
  ClipBatch batch;
  BOOL more;
  do {
    batch.count = 0;
    more = engine.clip_enum(clip, sizeof(batch), &batch.count);
    ULONG count = batch.count < 16 ? batch.count : 16;
    for (ULONG i = 0; i < count; ++i)
      if (!visit(batch.rects[i], context)) return;
  } while (more);
}

void record_cut_operation(RecordChain& chain, const EngineServices& engine,
                          const DrawingOperation& operation) {
  for_each_clip_rectangle(engine, operation.clip, operation.target, [&](const RECTL& rect) {
    RECTL piece;
    if (intersect_rects(rect, operation.target, piece)) record_piece(chain, operation, piece);
    return true;
  });
}

ROP4 rop4_of_mix(MIX mix) {
  static const uint8_t rop3_of_rop2[16] = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                                           0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};
  ROP4 foreground = rop3_of_rop2[(mix & 0xFF) % 16];
  ROP4 background = rop3_of_rop2[((mix >> 8) & 0xFF) % 16];
  return foreground + background * 256;
}

uint32_t gradient_average(const TRIVERTEX& first, const TRIVERTEX& second) {
  uint32_t red = (static_cast<uint32_t>(first.Red) + second.Red) >> 9;
  uint32_t green = (static_cast<uint32_t>(first.Green) + second.Green) >> 9;
  uint32_t blue = (static_cast<uint32_t>(first.Blue) + second.Blue) >> 9;
  return red | (green << 8) | (blue << 16);
}

void for_each_segment_rectangle(POINTL from, POINTL to, void (*visit)(const RECTL&, void*),
                                void* context) {
  LONG dx = to.x - from.x, dy = to.y - from.y;
  if (dx == 0 && dy == 0) return;
  if (dx == 0) {
    if (dy > 0) visit(RECTL{from.x, from.y, from.x + 1, to.y}, context);
    else visit(RECTL{from.x, to.y + 1, from.x + 1, from.y + 1}, context);
  } else if (dy == 0) {
    if (dx > 0) visit(RECTL{from.x, from.y, to.x, from.y + 1}, context);
    else visit(RECTL{to.x + 1, from.y, from.x + 1, from.y + 1}, context);
  } else if (dx == dy || dx == -dy) {
    LONG step_x = dx > 0 ? 1 : -1, step_y = dy > 0 ? 1 : -1;
    LONG pixels = dx > 0 ? dx : -dx;
    for (LONG i = 0; i < pixels; ++i) {
      LONG x = from.x + i * step_x, y = from.y + i * step_y;
      visit(RECTL{x, y, x + 1, y + 1}, context);
    }
  }
}
