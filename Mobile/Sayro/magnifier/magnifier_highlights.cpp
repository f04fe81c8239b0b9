// The highlight objects: styles, appearances, regions and the pointer and focus highlights.
#include "magnifier_highlights.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "reader_contract.h"

#include "settings_records.h"

namespace {

constexpr DWORD POINTER_SHOW_ALWAYS = 0;
constexpr DWORD POINTER_SHOW_MOVING = 1;
constexpr DWORD POINTER_SHOW_STILL = 2;
constexpr DWORD POINTER_SHOW_BY_KEY = 3;
constexpr DWORD POINTER_SHOW_FOLLOWING = 4;
constexpr DWORD LINE_HIDDEN_AT_CHARACTER = 1;
constexpr DWORD LINE_HIDDEN_OFF_CHARACTER = 2;
constexpr DWORD FULLY_OPAQUE = 255;

// ---- The display back-end: the magnifying display driver, through the magnifier's escape ----
// Every request is a row of 32-bit words whose first word is the command; the driver answers
// a positive value for done.
constexpr DWORD DRIVER_MAKE_OBJECT = 1;
constexpr DWORD DRIVER_RELEASE_OBJECT = 2;
constexpr DWORD DRIVER_APPEARANCE = 3;
constexpr DWORD DRIVER_REGION = 5;
constexpr DWORD DRIVER_MAX_RECTANGLES = 256;

HDC backend_display = nullptr;

DWORD handle_of(DISPLAY_OBJECT object) { return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(object)); }

bool send_to_driver(const DWORD* words, size_t count, DWORD* answer) {
  if (backend_display == nullptr) return false;
  int result = ExtEscape(backend_display, static_cast<int>(MAGNIFIER_ESCAPE), static_cast<int>(count * sizeof(DWORD)),
                         reinterpret_cast<LPCSTR>(words), answer != nullptr ? sizeof(DWORD) : 0,
                         reinterpret_cast<LPSTR>(answer));
  return result > 0;
}

DISPLAY_OBJECT backend_make_object() {
  const DWORD request[] = {DRIVER_MAKE_OBJECT};
  DWORD handle = 0;
  if (!send_to_driver(request, 1, &handle) || handle == 0) return nullptr;
  return reinterpret_cast<DISPLAY_OBJECT>(static_cast<UINT_PTR>(handle));
}

void backend_release_object(DISPLAY_OBJECT object) {
  const DWORD request[] = {DRIVER_RELEASE_OBJECT, handle_of(object)};
  send_to_driver(request, 2, nullptr);
}

void backend_apply_appearance(DISPLAY_OBJECT object, const HIGHLIGHT_APPEARANCE& look) {
  const DWORD request[] = {DRIVER_APPEARANCE, handle_of(object), look.opacity,   look.colours[0],
                           look.colours[1],   look.colours[2],   look.mode};
  send_to_driver(request, sizeof request / sizeof request[0], nullptr);
}

// The region as the driver's rectangles: none for a null region; at most the driver's limit.
void backend_set_region(DISPLAY_OBJECT object, HRGN region) {
  if (object == nullptr) return;
  std::vector<DWORD> request = {DRIVER_REGION, handle_of(object), 0};
  DWORD size = region != nullptr ? GetRegionData(region, 0, nullptr) : 0;
  if (size >= sizeof(RGNDATAHEADER)) {
    std::vector<BYTE> bytes(size);
    RGNDATA* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (GetRegionData(region, size, data) != 0) {
      DWORD count = std::min<DWORD>(data->rdh.nCount, DRIVER_MAX_RECTANGLES);
      const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
      for (DWORD i = 0; i < count; ++i)
        for (LONG edge : {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom})
          request.push_back(static_cast<DWORD>(edge));
      request[2] = count;
    }
  }
  send_to_driver(request.data(), request.size(), nullptr);
}

BYTE channel(COLORREF colour, int shift) { return static_cast<BYTE>((colour >> shift) & 0xFF); }

COLORREF average_colour(COLORREF a, COLORREF b) {
  return RGB((channel(a, 0) + channel(b, 0)) / 2, (channel(a, 8) + channel(b, 8)) / 2,
             (channel(a, 16) + channel(b, 16)) / 2);
}

void apply_appearance(HighlightObject& object, int which) {
  if (object.display[which] != nullptr) backend_apply_appearance(object.display[which], object.appearance[which]);
}

HRGN copy_of(HRGN region) {
  if (region == nullptr) return nullptr;
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, region, nullptr, RGN_COPY);
  return copy;
}

bool is_empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

LONG width_of(const HIGHLIGHT_STYLE& style) { return static_cast<LONG>(style.width); }
LONG size_of(const HIGHLIGHT_STYLE& style) { return static_cast<LONG>(style.size); }

// The regions the scene gives each object; null where none.
struct SceneRegions {
  HRGN region[HIGHLIGHT_COUNT] = {};
  bool visible[HIGHLIGHT_COUNT] = {};
};

bool focus_visible(const HighlightObject& object, const FOCUS_SCENE& scene) {
  return focus_highlight_visible(object.style.show, scene.key_shown, scene.following_pointer);
}

// Whether the object will show the region the scene made for it.
bool marks(const HighlightObject* objects, int index, const SceneRegions& out) {
  return objects[index].style.on != 0 && objects[index].may_show && out.region[index] != nullptr &&
         out.visible[index];
}

// The caret's rectangle (at least a pixel wide; a caret may have no width), or else the line's;
// null when neither has a place on the screen.
const RECT* caret_or_line(const FOCUS_SCENE& scene, RECT* caret) {
  if (scene.character.top < scene.character.bottom && scene.character.right >= scene.character.left) {
    *caret = scene.character;
    if (caret->right == caret->left) caret->right = caret->left + 1;
    return caret;
  }
  return is_empty(scene.line) ? nullptr : &scene.line;
}

void beam_line_and_focus(const HighlightObject* objects, const FOCUS_SCENE& scene, SceneRegions& out) {
  if (!scene.highlights_on) return;
  const HIGHLIGHT_STYLE& beam = objects[HIGHLIGHT_BEAM].style;
  const HIGHLIGHT_STYLE& line = objects[HIGHLIGHT_LINE].style;
  const HIGHLIGHT_STYLE& focus = objects[HIGHLIGHT_FOCUS].style;
  bool text_focus = scene.focus_kind == 1;
  for (int index : {HIGHLIGHT_BEAM, HIGHLIGHT_LINE, HIGHLIGHT_FOCUS})
    out.visible[index] = focus_visible(objects[index], scene);
  if (text_focus && focus_show_mode_makes_region(beam.show)) {
    BEAM_PLACE place{scene.character, scene.line, scene.character_at_index, scene.word_at_index};
    out.region[HIGHLIGHT_BEAM] = beam_shape_region(beam.shape, place, scene.screen, width_of(beam), size_of(beam));
  }
  if (text_focus && (scene.has_text_runs || line.blank_line) && focus_show_mode_makes_region(line.show)) {
    HRGN region = line_shape_region(line.shape, scene.line, scene.screen, width_of(line));
    out.region[HIGHLIGHT_LINE] = combine_regions(region, copy_of(out.region[HIGHLIGHT_BEAM]), RGN_DIFF);
  }
  const RECT* focus_rect = text_focus ? nullptr : &scene.object;
  RECT caret{};
  if (text_focus && scene.view_on && !marks(objects, HIGHLIGHT_BEAM, out) && !marks(objects, HIGHLIGHT_LINE, out))
    focus_rect = caret_or_line(scene, &caret);
  if (focus_rect != nullptr && focus_show_mode_makes_region(focus.show)) {
    out.region[HIGHLIGHT_FOCUS] =
        rectangle_shape_region(focus.shape, *focus_rect, scene.screen, width_of(focus), size_of(focus));
  }
}

void document_highlights(const HighlightObject* objects, const FOCUS_SCENE& scene, const RECT& word,
                         SceneRegions& out) {
  const HIGHLIGHT_STYLE& word_style = objects[HIGHLIGHT_DOCUMENT_WORD].style;
  const HIGHLIGHT_STYLE& line_style = objects[HIGHLIGHT_DOCUMENT_LINE].style;
  RECT line{scene.area.left, word.top, scene.area.right, word.bottom};
  HRGN word_region = character_shape_region(word_style.shape, word, width_of(word_style), size_of(word_style));
  HRGN line_region = line_shape_region(line_style.shape, line, scene.screen, width_of(line_style));
  out.region[HIGHLIGHT_DOCUMENT_WORD] = word_region;
  out.region[HIGHLIGHT_DOCUMENT_LINE] = combine_regions(line_region, copy_of(word_region), RGN_DIFF);
}

// The rectangle of the reading cursor's character highlight; null for none.
const RECT* cursor_character_rect(const HighlightObject* objects, const FOCUS_SCENE& scene) {
  if (!scene.has_text_runs) return &scene.object;
  const RECT* at = scene.character_at_index;
  bool line_shown = objects[HIGHLIGHT_CURSOR_LINE].style.on != 0;
  if (!line_shown && (at == nullptr || is_empty(*at))) {
    if (!is_empty(scene.line)) return &scene.line;
    if (!is_empty(scene.object)) return &scene.object;
    return &scene.character;
  }
  return at;
}

void reading_cursor_highlights(const HighlightObject* objects, const FOCUS_SCENE& scene, SceneRegions& out) {
  const HIGHLIGHT_STYLE& character = objects[HIGHLIGHT_CURSOR_CHARACTER].style;
  const HIGHLIGHT_STYLE& line = objects[HIGHLIGHT_CURSOR_LINE].style;
  bool text_focus = scene.focus_kind == 1;
  if (text_focus && scene.at_character) {
    const RECT* r = cursor_character_rect(objects, scene);
    if (r != nullptr)
      out.region[HIGHLIGHT_CURSOR_CHARACTER] = character_shape_region(character.shape, *r, width_of(character), size_of(character));
  }
  const RECT* line_rect = nullptr;
  if (text_focus) line_rect = scene.has_text_runs ? &scene.line : &scene.object;
  else if (scene.focus_kind == 2 || scene.has_text_runs) line_rect = &scene.character;
  if (line_rect != nullptr) {
    HRGN region = rectangle_shape_region(line.shape, *line_rect, scene.screen, width_of(line), size_of(line));
    out.region[HIGHLIGHT_CURSOR_LINE] = combine_regions(region, copy_of(out.region[HIGHLIGHT_CURSOR_CHARACTER]), RGN_DIFF);
  }
  if (text_focus && ((line.show == LINE_HIDDEN_AT_CHARACTER && scene.at_character) ||
                     (line.show == LINE_HIDDEN_OFF_CHARACTER && !scene.at_character)))
    out.visible[HIGHLIGHT_CURSOR_LINE] = false;
}

SceneRegions scene_regions(const HighlightObject* objects, const FOCUS_SCENE& scene) {
  SceneRegions out;
  for (int index = HIGHLIGHT_CURSOR_CHARACTER; index < HIGHLIGHT_COUNT; ++index) out.visible[index] = true;
  if (scene.reading_mode != 1) {
    beam_line_and_focus(objects, scene, out);
  } else if (scene.has_reading_cursor) {
    if (scene.document_word != nullptr && !is_empty(*scene.document_word))
      document_highlights(objects, scene, *scene.document_word, out);
    else
      reading_cursor_highlights(objects, scene, out);
  }
  return out;
}

}  // namespace

HIGHLIGHT_STYLE profile_highlight_style(const OutputSettings& profile, int index) {
  HIGHLIGHT_STYLE style{};
  if (index < 0 || index >= PROFILE_HIGHLIGHT_STYLES) return style;
  const BYTE* first = &profile.mouse_hl_on;
  std::memcpy(&style, first + index * sizeof(HIGHLIGHT_STYLE), sizeof(style));
  return style;
}
static_assert(offsetof(OutputSettings, contline_hl_on) - offsetof(OutputSettings, mouse_hl_on) ==
              7 * sizeof(HIGHLIGHT_STYLE));

HIGHLIGHT_APPEARANCE first_appearance(const HIGHLIGHT_STYLE& style) {
  HIGHLIGHT_APPEARANCE look{};
  DWORD tint = style.tint > FULLY_OPAQUE ? FULLY_OPAQUE : style.tint;
  switch (style.style) {
    case LOOK_INVERSE:
      look.mode = APPEARANCE_INVERSE;
      break;
    case LOOK_BLEND:
      look.opacity = FULLY_OPAQUE;
      look.colours[0] = style.foreground;
      look.colours[1] = average_colour(style.foreground, style.background);
      look.colours[2] = style.background;
      look.mode = APPEARANCE_COLOURED;
      break;
    default:  // tint, with or without the outline
      look.opacity = FULLY_OPAQUE - tint;
      look.colours[0] = look.colours[1] = look.colours[2] = style.foreground;
      look.mode = APPEARANCE_COLOURED;
      break;
  }
  return look;
}

HIGHLIGHT_APPEARANCE outline_appearance(const HIGHLIGHT_STYLE& style) {
  HIGHLIGHT_APPEARANCE look{};
  DWORD tint = style.tint > FULLY_OPAQUE ? FULLY_OPAQUE : style.tint;
  look.opacity = FULLY_OPAQUE - tint;
  look.colours[0] = look.colours[1] = look.colours[2] = style.background;
  look.mode = APPEARANCE_COLOURED;
  return look;
}

void set_highlight_display(HDC display) { backend_display = display; }

void make_display_objects(HighlightObject& object) {
  object.display[0] = backend_make_object();
  object.display[1] = backend_make_object();
}

void release_display_objects(HighlightObject& object) {
  for (DISPLAY_OBJECT& display : object.display) {
    if (display != nullptr) backend_release_object(display);
    display = nullptr;
  }
}

void clear_highlight(HighlightObject& object) {
  if (object.region != nullptr) DeleteObject(object.region);
  object.region = nullptr;
  show_highlight(object, false);
}

void take_highlight_style(HighlightObject& object, const HIGHLIGHT_STYLE& style, bool may_show) {
  object.style = style;
  object.may_show = may_show;
  if (style.on == 0 || !may_show) {
    clear_highlight(object);
    return;
  }
  // It counts as visible (may_show); what shows is left to the next region it gets.
  object.appearance[0] = first_appearance(style);
  apply_appearance(object, 0);
  if (style.style == LOOK_TINT_OUTLINED) {
    object.appearance[1] = outline_appearance(style);
    apply_appearance(object, 1);
  }
}

void show_highlight(HighlightObject& object, bool visible) {
  object.visible = visible;
  if (object.region != nullptr && visible) {
    backend_set_region(object.display[0], object.region);
    HRGN outline = object.style.style == LOOK_TINT_OUTLINED ? outline_region(object.region) : nullptr;
    backend_set_region(object.display[1], outline);
    if (outline != nullptr) DeleteObject(outline);
    object.regions_applied = true;
  } else if (object.regions_applied) {
    backend_set_region(object.display[0], nullptr);
    backend_set_region(object.display[1], nullptr);
    object.regions_applied = false;
  }
}

void set_highlight_region(HighlightObject& object, HRGN region, HRGN exclusion) {
  region = combine_regions(region, copy_of(exclusion), RGN_DIFF);
  if (object.region != nullptr) DeleteObject(object.region);
  object.region = region;
}

bool focus_highlight_visible(DWORD show, bool key_shown, bool following_pointer) {
  switch (show) {
    case SHOW_ALWAYS: return true;
    case SHOW_BY_KEY: return key_shown;
    case SHOW_WHILE_NOT_FOLLOWING_POINTER: return !following_pointer;
    default: return false;
  }
}

bool focus_show_mode_makes_region(DWORD show) { return show <= SHOW_WHILE_NOT_FOLLOWING_POINTER; }

HRGN pointer_highlight_region(const HIGHLIGHT_STYLE& style, const POINTER_MOMENT& moment,
                              USABLE_SCREEN screen, bool* visible) {
  bool makes = false;
  switch (style.show) {
    case POINTER_SHOW_ALWAYS: makes = true; break;
    case POINTER_SHOW_MOVING: makes = moment.moving && moment.timer_running; break;
    case POINTER_SHOW_STILL: makes = !moment.moving && moment.timer_running; break;
    case POINTER_SHOW_BY_KEY: makes = true; break;
    case POINTER_SHOW_FOLLOWING: makes = moment.following_pointer; break;
    default: break;
  }
  *visible = makes && (style.show != POINTER_SHOW_BY_KEY || moment.key_shown);
  if (!makes || style.on == 0) return nullptr;
  return pointer_shape_region(style.shape, moment.at, screen, width_of(style), size_of(style));
}

void apply_focus_highlights(HighlightObject* objects, const FOCUS_SCENE& scene, HRGN exclusion) {
  SceneRegions regions = scene_regions(objects, scene);
  for (int index = HIGHLIGHT_LINE; index < HIGHLIGHT_COUNT; ++index) {
    HighlightObject& object = objects[index];
    if (object.style.on == 0 || !object.may_show) {
      if (regions.region[index] != nullptr) DeleteObject(regions.region[index]);
      continue;
    }
    set_highlight_region(object, regions.region[index], exclusion);
    show_highlight(object, regions.visible[index]);
  }
}
