// Base_font: one font family of the device, announced by a font record when the link to the
// interceptor starts. The model keeps every font in its font list and in the font table at
// its number - 1; each font keeps a "DISPLAY" device context for measuring while it lives.
#pragma once

#include <windows.h>

#include "osm_list.h"

struct OSM_FONT_MSG;

// Holds the list head of a font that belongs to no model list (a caller's copy); a base
// class so that the head is set before OsmList links into it.
struct DetachedFontHead {
  OsmList* detached_head = nullptr;
};

constexpr int FONT_FLAGS_PLAIN = 3;
constexpr int FONT_FLAG_SYMBOL = 4;  // the face is "Marlett"

class Base_font : private DetachedFontHead, public OsmList {
 public:
  // An empty font in no list, for FindBasefontByName to fill.
  Base_font();
  // A font of the model's font list, measured through a new "DISPLAY" context.
  Base_font(OsmList** list, const ENUMLOGFONTW& logical, int font_type, int font_number);
  // Frees the name and the context, and clears the font's table entry when it holds it.
  ~Base_font() override;

  // Under DetectOSMSemaphore: the first font of the table whose name begins with `name`,
  // copied into `out` with a name and a device context of its own (released by out's
  // destructor). False when none matches.
  static bool FindBasefontByName(Base_font* out, LPCWSTR name);

  bool is_symbol() const { return (flags & FONT_FLAG_SYMBOL) != 0; }

  WCHAR* name;
  ENUMLOGFONTW logical;  // lfHeight: space size (width << 16 | height); lfWidth: average width
  int font_type;
  int font_number;
  int flags;
  HDC dc;

 private:
  void measure();
};

// The font of a font record, with `face` (the last string record) as its face name and
// `style_name` (the string before it) as its style name when the font type is exactly 4;
// strings are counted, not terminated. Stored in the font table when its number is 1 or more.
// Null when no model exists or memory is out.
Base_font* make_font(const OSM_FONT_MSG& record, const WCHAR* face, int face_length,
                     const WCHAR* style_name, int style_length);

// The font a text record names: the table entry when 1 <= number <= font count, else the
// first font of the list with that number (moved to the front); null when none.
Base_font* font_by_number(int number);

// Destroys every font of the model and frees the font table.
void destroy_fonts();
