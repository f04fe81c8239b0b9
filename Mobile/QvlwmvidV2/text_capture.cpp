// Collecting the glyphs of one string and sending its texts.
#include "text_capture.h"

#include <drawing_records.h>
#include <guarded_section.h>

#include <string.h>

#include <new>

#include "operation_records.h"
#include "record_writers.h"

#ifndef CLR_INVALID
#define CLR_INVALID 0xFFFFFFFF
#endif

namespace {

constexpr int heaviest_plain_weight = 699;

LONG clamp(LONG value, LONG low, LONG high) { return value < low ? low : value > high ? high : value; }

bool meets(const RECTL& a, const RECTL& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

uint16_t style_of(const TEXTMETRICW& metrics) {
  uint16_t style = OSM_TEXT_MARKER;
  if (metrics.tmItalic) style |= OSM_TEXT_ITALIC;
  if (metrics.tmUnderlined) style |= OSM_TEXT_UNDERLINED;
  if (metrics.tmStruckOut) style |= OSM_TEXT_STRUCK_OUT;
  if (metrics.tmWeight > heaviest_plain_weight) style |= OSM_TEXT_BOLD;
  return style;
}

}  // namespace

TextCapture::~TextCapture() { delete[] string_; }

bool TextCapture::grow_room(size_t count) {
  count = (count + 63) & ~static_cast<size_t>(63);
  delete[] string_;
  string_ = new (std::nothrow) WCHAR[count];
  room_ = string_ != nullptr ? count : 0;
  return room_ != 0;
}

void TextCapture::take_bracket() {
  bracket_.enter();
  bracket_owner_.store(this_thread_token(), std::memory_order_relaxed);
}

void TextCapture::begin(const TextCallSource& source) {
  hold_bracket();  // a begin without its end on this thread keeps the bracket it holds
  clear();
  in_text_ = true;
  first_glyph_ = true;
  y_ = source.y;
  dc_ = source.dc;
  has_metrics_ = dc_ != nullptr && GetTextMetricsW(dc_, &metrics_) != FALSE;
  if (!has_metrics_) metrics_ = TEXTMETRICW{};
  if (source.string == nullptr || source.count == 0) return;
  size_t count = source.count;
  if (count > longest_text_in_a_node()) count = longest_text_in_a_node();
  if (!make_room(count)) return;
  if (!host::guarded([&] { memcpy(string_, source.string, count * sizeof(WCHAR)); })) {
    clear();  // the caller's string cannot be read: no text for this bracket
    metrics_ = TEXTMETRICW{};
    in_text_ = true;
    return;
  }
  count_ = static_cast<UINT>(count);
}

size_t TextCapture::fill_advances(int16_t* advances) const {
  if (count_ == 0) return 0;
  // Characters without a measured advance (and measured advances of 0) take 2; a lone glyph
  // takes its width.
  size_t measured = advance_count_ < count_ ? advance_count_ : count_;
  memcpy(advances, advances_, measured * sizeof(int16_t));  // 0 already became 2
  for (size_t i = measured; i < count_; ++i) advances[i] = 2;
  if (advance_count_ == 0 && count_ == 1) {
    int16_t width = static_cast<int16_t>(last_width_);
    advances[0] = width == 0 ? 2 : width;
  }
  if (last_width_ > 0) advances[count_ - 1] = static_cast<int16_t>(last_width_ + 1);
  return count_;
}

void TextCapture::send_text(RecordChain& chain, const TextEnvironment& environment,
                            const RECTL& clip) {
  // What the platform tells comes first: nothing else is asked while the chain's lock is held.
  uint32_t background = dc_ != nullptr ? GetBkColor(dc_) : CLR_INVALID;
  if (background == CLR_INVALID || background == colour_) background = ~colour_;
  const int16_t font_number = font_number_of_dc(*environment.fonts, dc_);
  // The three records are written where they go: the advances and the string straight in.
  TextRecordsRoom room(chain, count_);
  OSM_TEXT_MSG* text = room.text();
  if (text == nullptr) return;
  fill_advances(room.advances());
  memcpy(room.string(), string_, count_ * sizeof(WCHAR));
  LONG points_height = has_metrics_ ? metrics_.tmHeight - metrics_.tmInternalLeading : 0;
  TextFields fields{};
  fields.destination = surface_;
  fields.left = static_cast<int16_t>(first_left_);
  fields.top = static_cast<int16_t>(top_);
  fields.clip_left = static_cast<int16_t>(clip.left);
  fields.baseline = static_cast<int16_t>(clamp(baseline(), clip.top, clip.bottom - 1));
  fields.visible_right = static_cast<int16_t>(box_.right > clip.right + 1 ? clip.right
                                                                          : clip.right + 1);
  fields.style = style_of(metrics_);
  fields.weight = static_cast<int16_t>(metrics_.tmWeight);
  fields.points = static_cast<int16_t>(
      environment.vertical_dpi > 0 ? (points_height * 72 + 36) / environment.vertical_dpi : 0);
  fields.height = static_cast<int16_t>(points_height);
  fields.ascent = static_cast<int16_t>(has_metrics_ ? metrics_.tmAscent - metrics_.tmInternalLeading
                                                    : 0);
  fields.font_number = font_number;
  fields.text_colour = colour_;
  fields.background_colour = background;
  write_text_fields(*text, fields);
}

int TextCapture::end(RecordChain& chain, const TextEnvironment& environment) {
  if (!holds_bracket()) return 0;  // another thread's text may be under way
  int sent = 0;
  if (in_text_ && !first_glyph_ && count_ > 0) {
    // Every fitting rectangle sends its text; one that holds the whole box ends the walk.
    const LONG line = baseline();
    for_each_clip_rectangle(*environment.engine, clip_, box_, [&](const RECTL& rect) {
      if (!meets(rect, box_) || line < rect.top || line > rect.bottom) return true;
      send_text(chain, environment, rect);
      ++sent;
      return !(box_.left >= rect.left && box_.right <= rect.right);
    });
  }
  // Out of the text (the next begin clears the rest), then the bracket goes to the next thread.
  in_text_ = false;
  first_glyph_ = true;
  count_ = 0;
  advance_count_ = 0;
  clip_ = nullptr;
  dc_ = nullptr;
  release_bracket();
  return sent;
}
