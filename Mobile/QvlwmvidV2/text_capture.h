// Text capture: between the graphics system's text escapes (6150 and 6151) every glyph blit is
// collected instead of recorded; at the end the string of the text call, its position, font and
// colours, and the glyphs' advances become one text (records 8, 7, 6) per visible clip
// rectangle.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include <drawing_records.h>

#include "engine_services.h"
#include "font_names.h"
#include "hook_lock.h"
#include "record_chain.h"
#include "thread_token.h"

// The graphics system's text call, as the bracket's begin finds it.
struct TextCallSource {
  const WCHAR* string = nullptr;  // not terminated
  UINT count = 0;
  LONG y = 0;         // the call's y value, in the surface's coordinates
  HDC dc = nullptr;   // null when not known
};

// What the end needs besides the collected glyphs.
struct TextEnvironment {
  const EngineServices* engine;
  const FontNameList* fonts;
  LONG vertical_dpi;
};

class TextCapture {
 public:
  static constexpr size_t max_advances = 1024;

  TextCapture() = default;
  ~TextCapture();
  TextCapture(const TextCapture&) = delete;
  TextCapture& operator=(const TextCapture&) = delete;

  // Holds the bracket's critical section for this thread (once, however often it is called).
  void hold_bracket() {
    if (!holds_bracket()) take_bracket();
  }
  // 6150: clears the state, takes the string (a copy) and the DC's metrics, holds the bracket.
  void begin(const TextCallSource& source);
  // A glyph blit inside the bracket (inline: every glyph's blit calls it).
  inline void glyph(const SURFOBJ* destination, CLIPOBJ* clip, const RECTL& rect,
             const BRUSHOBJ* brush);
  // 6151: sends the texts, leaves the bracket and clears the state. Number of texts sent; 0,
  // with nothing touched, on a thread that does not hold the bracket.
  int end(RecordChain& chain, const TextEnvironment& environment);
  // True while a text is open on the calling thread: another thread's blits are not its glyphs.
  bool in_text() const { return holds_bracket() && in_text_; }

 private:
  // Inline, as the helpers below: every text's begin and end run them.
  void clear() {
    count_ = 0;
    in_text_ = false;
    first_glyph_ = true;
    surface_ = 0;
    first_left_ = top_ = previous_left_ = last_width_ = 0;
    box_ = RECTL{};
    clip_ = nullptr;
    colour_ = 0;
    dc_ = nullptr;
    has_metrics_ = false;  // the metrics themselves are cleared where they are not read afresh
    y_ = 0;
    advance_count_ = 0;
  }
  bool holds_bracket() const {
    return bracket_owner_.load(std::memory_order_relaxed) == this_thread_token();
  }
  void take_bracket();
  void release_bracket() {
    if (!holds_bracket()) return;
    bracket_owner_.store(0, std::memory_order_relaxed);
    bracket_.leave();
  }
  LONG baseline() const {
    if (has_metrics_) return y_ + metrics_.tmAscent - 1;
    return y_ + (box_.bottom - box_.top) + 1;
  }
  void send_text(RecordChain& chain, const TextEnvironment& environment, const RECTL& clip);
  size_t fill_advances(int16_t* advances) const;

  // Room for `count` characters in string_, kept from one text to the next (a paint sends
  // many); false when it cannot be made.
  bool make_room(size_t count) { return count <= room_ || grow_room(count); }
  bool grow_room(size_t count);

  // Taken at every text's begin: it waits through the platform only while another thread
  // holds it.
  HookLock bracket_;
  // The token of the thread holding the bracket, 0 when none. The text state below is touched
  // only by that thread, between its begin and its end.
  std::atomic<uintptr_t> bracket_owner_{0};

  bool in_text_ = false;
  bool first_glyph_ = true;
  WCHAR* string_ = nullptr;
  size_t room_ = 0;  // characters string_ holds
  UINT count_ = 0;   // characters of the current text (0: none)
  uint32_t surface_ = 0;
  LONG first_left_ = 0;
  LONG top_ = 0;
  LONG previous_left_ = 0;
  LONG last_width_ = 0;
  RECTL box_{};
  CLIPOBJ* clip_ = nullptr;
  uint32_t colour_ = 0;
  HDC dc_ = nullptr;
  bool has_metrics_ = false;
  TEXTMETRICW metrics_{};
  LONG y_ = 0;
  int16_t advances_[max_advances + 1] = {};
  size_t advance_count_ = 0;
};

// The colour of glyphs drawn without a brush.
constexpr uint32_t text_colour_without_brush = 0xFF00FFF8u;

inline void TextCapture::glyph(const SURFOBJ* destination, CLIPOBJ* clip, const RECTL& rect,
                               const BRUSHOBJ* brush) {
  if (!in_text_) return;
  if (first_glyph_) {
    first_glyph_ = false;
    surface_ = destination != nullptr ? reinterpret_cast<uint32_t>(destination->hsurf) : 0;
    clip_ = clip;
    first_left_ = previous_left_ = rect.left;
    top_ = rect.top;
    box_ = rect;
    last_width_ = rect.right - rect.left;
    colour_ = brush != nullptr ? brush->iSolidColor | OSM_COLOUR_BRUSH : text_colour_without_brush;
    return;
  }
  // Each side is read where it is used, which keeps few values alive at once.
  const LONG left = rect.left;
  if (advance_count_ < max_advances) {
    // Kept as sent: an advance of 0 goes out as 2.
    auto advance = static_cast<int16_t>(left - previous_left_);
    advances_[advance_count_++] = advance == 0 ? int16_t{2} : advance;
  }
  previous_left_ = left;
  if (left < box_.left) box_.left = left;
  const LONG right = rect.right;
  last_width_ = right - left;
  if (right > box_.right) box_.right = right;
  const LONG bottom = rect.bottom;
  if (bottom > box_.bottom) box_.bottom = bottom;
  const LONG top = rect.top;
  if (top < box_.top) box_.top = top_ = top;
}
