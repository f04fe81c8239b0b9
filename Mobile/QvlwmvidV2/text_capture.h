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
  void hold_bracket();
  // 6150: clears the state, takes the string (a copy) and the DC's metrics, holds the bracket.
  void begin(const TextCallSource& source);
  // A glyph blit inside the bracket (inline: every glyph's blit calls it).
  inline void glyph(const SURFOBJ* destination, CLIPOBJ* clip, const RECTL& rect,
             const BRUSHOBJ* brush);
  // 6151: sends the texts, leaves the bracket and clears the state. Number of texts sent.
  int end(RecordChain& chain, const TextEnvironment& environment);
  bool in_text() const { return in_text_; }

 private:
  struct Fitting;
  void clear();
  void release_bracket();
  LONG baseline() const;
  void send_text(RecordChain& chain, const TextEnvironment& environment, const RECTL& clip);
  size_t fill_advances(int16_t* advances) const;
  static bool visit_clip_rectangle(const RECTL& rect, void* context);

  // Room for `count` characters and their advances in string_ and sent_advances_, kept from one
  // text to the next (a paint sends many); false when it cannot be made.
  bool make_room(size_t count);

  // Taken at every text's begin: it waits through the platform only while another thread
  // holds it.
  HookLock bracket_;
  std::atomic<DWORD> bracket_owner_{0};  // the thread holding the bracket, 0 when none

  bool in_text_ = false;
  bool first_glyph_ = true;
  WCHAR* string_ = nullptr;
  int16_t* sent_advances_ = nullptr;
  size_t room_ = 0;  // characters string_ and sent_advances_ hold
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
  LONG width = rect.right - rect.left;
  if (first_glyph_) {
    first_glyph_ = false;
    surface_ = destination != nullptr ? reinterpret_cast<uint32_t>(destination->hsurf) : 0;
    clip_ = clip;
    first_left_ = previous_left_ = rect.left;
    top_ = rect.top;
    box_ = rect;
    last_width_ = width;
    colour_ = brush != nullptr ? brush->iSolidColor | OSM_COLOUR_BRUSH : text_colour_without_brush;
    return;
  }
  if (advance_count_ < max_advances)
    advances_[advance_count_++] = static_cast<int16_t>(rect.left - previous_left_);
  previous_left_ = rect.left;
  last_width_ = width;
  if (rect.left < box_.left) box_.left = rect.left;
  if (rect.right > box_.right) box_.right = rect.right;
  if (rect.bottom > box_.bottom) box_.bottom = rect.bottom;
  if (rect.top < box_.top) box_.top = top_ = rect.top;
}

