// The highlight objects: the appearance a style asks for, the regions of the focus highlights
// in each reading mode, the switch that keeps the pointer and focus highlights off, and the
// exclusion region that no highlight ever covers.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "magnifier_highlights.h"
#include "settings_records.h"

namespace {

constexpr USABLE_SCREEN screen{240, 320};

HIGHLIGHT_STYLE style_of(BYTE look, DWORD shape, DWORD show, DWORD foreground = 0, DWORD background = 0, DWORD tint = 0) {
  HIGHLIGHT_STYLE style{};
  style.on = 1;
  style.style = look;
  style.shape = shape;
  style.width = 2;
  style.size = 1;
  style.show = show;
  style.foreground = foreground;
  style.background = background;
  style.tint = tint;
  return style;
}

TEST(HighlightAppearance, TintBlendAndInverseLooks) {
  HIGHLIGHT_APPEARANCE tint = first_appearance(style_of(LOOK_TINT, 0, 0, RGB(1, 2, 3), 0, 255));
  EXPECT_EQ(tint.opacity, 0u) << "tint 255 is fully transparent";
  EXPECT_EQ(tint.mode, APPEARANCE_COLOURED);
  EXPECT_EQ(tint.colours[1], RGB(1, 2, 3));
  HIGHLIGHT_APPEARANCE blend = first_appearance(style_of(LOOK_BLEND, 0, 0, RGB(255, 0, 0), RGB(0, 0, 255)));
  EXPECT_EQ(blend.opacity, 255u);
  EXPECT_EQ(blend.colours[0], RGB(255, 0, 0));
  EXPECT_EQ(blend.colours[1], RGB(0x7F, 0, 0x7F)) << "the middle colour";
  EXPECT_EQ(blend.colours[2], RGB(0, 0, 255));
  HIGHLIGHT_APPEARANCE inverse = first_appearance(style_of(LOOK_INVERSE, 0, 0, RGB(9, 9, 9)));
  EXPECT_EQ(inverse.opacity, 0u);
  EXPECT_EQ(inverse.mode, APPEARANCE_INVERSE);
  HIGHLIGHT_APPEARANCE outline = outline_appearance(style_of(LOOK_TINT_OUTLINED, 0, 0, RGB(1, 1, 1), RGB(7, 8, 9), 55));
  EXPECT_EQ(outline.opacity, 200u);
  EXPECT_EQ(outline.colours[0], RGB(7, 8, 9));
}

TEST(HighlightAppearance, TheEightStylesAreReadFromTheProfileByPrefix) {
  OutputSettings profile{};
  profile.mouse_hl_shape = 4;
  profile.beam_hl_width = 7;
  profile.vfline_hl_show = 2;
  profile.contline_hl_fcol = 0x123456;
  EXPECT_EQ(profile_highlight_style(profile, HIGHLIGHT_POINTER).shape, 4u);
  EXPECT_EQ(profile_highlight_style(profile, HIGHLIGHT_BEAM).width, 7u);
  EXPECT_EQ(profile_highlight_style(profile, HIGHLIGHT_CURSOR_LINE).show, 2u);
  EXPECT_EQ(profile_highlight_style(profile, HIGHLIGHT_DOCUMENT_LINE).foreground, 0x123456u);
  EXPECT_EQ(profile_highlight_style(profile, HIGHLIGHT_RESERVE).on, 0) << "the reserve stays all zero";
}

// Nine objects whose styles are on (rectangle-like shapes 0) and allowed as the mode says.
struct Objects {
  HighlightObject all[HIGHLIGHT_COUNT] = {};
  Objects(DWORD reading_mode, bool document_read) {
    for (int index = 0; index < PROFILE_HIGHLIGHT_STYLES; ++index) {
      bool focus_kind = index >= HIGHLIGHT_LINE && index <= HIGHLIGHT_FOCUS;
      bool cursor_kind = index == HIGHLIGHT_CURSOR_CHARACTER || index == HIGHLIGHT_CURSOR_LINE;
      bool document_kind = index >= HIGHLIGHT_DOCUMENT_WORD;
      bool may_show = (focus_kind && reading_mode != 1 && !document_read) || index == HIGHLIGHT_POINTER ||
                      (cursor_kind && reading_mode == 1) || (document_kind && document_read);
      take_highlight_style(all[index], style_of(LOOK_TINT, index == HIGHLIGHT_BEAM ? 3 : 0, 0), may_show);
    }
  }
  ~Objects() {
    for (HighlightObject& object : all) clear_highlight(object);
  }
  bool shows(int index) const { return all[index].visible && all[index].region != nullptr; }
  RECT box(int index) const {
    RECT r{};
    if (all[index].region != nullptr) GetRgnBox(all[index].region, &r);
    return r;
  }
};

FOCUS_SCENE scene_of(DWORD reading_mode, DWORD focus_kind, bool highlights_on) {
  FOCUS_SCENE scene{};
  scene.highlights_on = highlights_on;
  scene.reading_mode = reading_mode;
  scene.focus_kind = focus_kind;
  scene.has_text_runs = true;
  scene.character = RECT{100, 60, 102, 70};
  scene.line = RECT{10, 58, 200, 72};
  scene.object = RECT{5, 50, 230, 80};
  scene.area = RECT{0, 40, 240, 200};
  scene.has_reading_cursor = true;
  scene.at_character = true;
  scene.screen = screen;
  return scene;
}

bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

TEST(FocusHighlights, WithHighlightsOffTheLineBeamAndFocusNeverShowButTheReadingCursorsDo) {
  {
    Objects objects(0, false);
    apply_focus_highlights(objects.all, scene_of(0, 1, false), nullptr);
    for (int index : {HIGHLIGHT_LINE, HIGHLIGHT_BEAM, HIGHLIGHT_FOCUS}) EXPECT_FALSE(objects.shows(index)) << index;
    apply_focus_highlights(objects.all, scene_of(0, 2, false), nullptr);
    EXPECT_FALSE(objects.shows(HIGHLIGHT_FOCUS));
  }
  {
    Objects objects(1, false);
    const RECT character{40, 60, 48, 70};
    FOCUS_SCENE scene = scene_of(1, 1, false);
    scene.character_at_index = &character;
    apply_focus_highlights(objects.all, scene, nullptr);
    EXPECT_TRUE(objects.shows(HIGHLIGHT_CURSOR_CHARACTER));
    EXPECT_TRUE(same(objects.box(HIGHLIGHT_CURSOR_CHARACTER), character));
    EXPECT_TRUE(objects.shows(HIGHLIGHT_CURSOR_LINE));
    EXPECT_TRUE(same(objects.box(HIGHLIGHT_CURSOR_LINE), scene.line)) << "the line less the character";
  }
  {
    Objects objects(1, true);
    const RECT word{30, 100, 60, 112};
    FOCUS_SCENE scene = scene_of(1, 1, false);
    scene.document_word = &word;
    apply_focus_highlights(objects.all, scene, nullptr);
    EXPECT_TRUE(objects.shows(HIGHLIGHT_DOCUMENT_WORD));
    EXPECT_TRUE(same(objects.box(HIGHLIGHT_DOCUMENT_WORD), word));
    EXPECT_TRUE(same(objects.box(HIGHLIGHT_DOCUMENT_LINE), RECT{-1, 99, 241, 113}))
        << "the word's rows across the area, as line shape 0 grows them";
  }
}

TEST(FocusHighlights, EachFocusKindMarksItsOwnRectangle) {
  struct Case {
    const char* name;
    DWORD focus_kind;
    int shown;
    RECT box;
  };
  const Case cases[] = {
      {"text: the beam bar", 1, HIGHLIGHT_BEAM, {100, 0, 102, 320}},
      {"text: the line less the beam", 1, HIGHLIGHT_LINE, {9, 57, 201, 73}},
      {"control: the object", 2, HIGHLIGHT_FOCUS, {5, 50, 230, 80}},
      {"area: the object", 0, HIGHLIGHT_FOCUS, {5, 50, 230, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Objects objects(0, false);
    apply_focus_highlights(objects.all, scene_of(0, c.focus_kind, true), nullptr);
    EXPECT_TRUE(objects.shows(c.shown));
    EXPECT_TRUE(same(objects.box(c.shown), c.box));
  }
}

// While the magnified view is on, a text focus that neither the beam nor the line marks (the
// beam's marker shape gives no region here) gets the focus highlight on its caret, or else on
// its line, so that the view placed around the highlights follows the caret.
TEST(FocusHighlights, WithTheViewOnTheFocusHighlightMarksAnUnmarkedCaret) {
  struct Case {
    const char* name;
    bool view_on;
    DWORD beam_shape;
    bool line_on;
    RECT caret;
    bool marked;
    RECT box;
  };
  const RECT caret{100, 60, 102, 70};
  const Case cases[] = {
      {"view off: no mark", false, 2, false, caret, false, {}},
      {"the beam's marker gives none: the caret", true, 2, false, caret, true, caret},
      {"a caret without width: a pixel wide", true, 2, false, {100, 60, 100, 70}, true, {100, 60, 101, 70}},
      {"no caret place: the line", true, 2, false, {}, true, {10, 58, 200, 72}},
      {"the beam's bar marks the caret", true, 3, false, caret, false, {}},
      {"the line marks it", true, 2, true, caret, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Objects objects(0, false);
    objects.all[HIGHLIGHT_BEAM].style.shape = c.beam_shape;
    if (!c.line_on) take_highlight_style(objects.all[HIGHLIGHT_LINE], HIGHLIGHT_STYLE{}, true);
    FOCUS_SCENE scene = scene_of(0, 1, true);
    scene.character = c.caret;
    scene.view_on = c.view_on;
    apply_focus_highlights(objects.all, scene, nullptr);
    EXPECT_EQ(objects.shows(HIGHLIGHT_FOCUS), c.marked);
    if (c.marked) EXPECT_TRUE(same(objects.box(HIGHLIGHT_FOCUS), c.box));
  }
}

TEST(FocusHighlights, ShowModesOfTheFocusHighlight) {
  struct Case {
    DWORD show;
    bool key_shown;
    bool following_pointer;
    bool visible;
  };
  const Case cases[] = {{0, false, true, true},  {1, false, false, false}, {1, true, false, true},
                        {2, false, false, true}, {2, false, true, false},  {3, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "show " << c.show << " key " << c.key_shown << " following " << c.following_pointer);
    Objects objects(0, false);
    objects.all[HIGHLIGHT_FOCUS].style.show = c.show;
    FOCUS_SCENE scene = scene_of(0, 2, true);
    scene.key_shown = c.key_shown;
    scene.following_pointer = c.following_pointer;
    apply_focus_highlights(objects.all, scene, nullptr);
    EXPECT_EQ(objects.shows(HIGHLIGHT_FOCUS), c.visible);
  }
}

TEST(FocusHighlights, AnExcludedAreaIsNeverCoveredByAnyRegion) {
  HRGN exclusion = CreateRectRgn(0, 55, 240, 65);
  POINTER_MOMENT moment{{120, 60}, true, true, false, false};
  for (DWORD mode : {0u, 1u}) {
    SCOPED_TRACE(mode);
    Objects objects(mode, mode == 1);
    FOCUS_SCENE scene = scene_of(mode, mode == 1 ? 1 : 2, true);
    const RECT word{30, 50, 60, 70};
    if (mode == 1) scene.document_word = &word;
    apply_focus_highlights(objects.all, scene, exclusion);
    bool visible = false;
    HIGHLIGHT_STYLE pointer = style_of(LOOK_TINT, 0, 0);
    set_highlight_region(objects.all[HIGHLIGHT_POINTER],
                         pointer_highlight_region(pointer, moment, screen, &visible), exclusion);
    int with_region = 0;
    for (const HighlightObject& object : objects.all) {
      if (object.region == nullptr) continue;
      ++with_region;
      HRGN common = CreateRectRgn(0, 0, 0, 0);
      EXPECT_EQ(CombineRgn(common, object.region, exclusion, RGN_AND), NULLREGION);
      DeleteObject(common);
    }
    EXPECT_GE(with_region, 2) << "the highlights made regions elsewhere";
  }
  DeleteObject(exclusion);
}

TEST(PointerHighlight, ShowModesAgainstMovementTheTimerTheKeyAndFollowing) {
  struct Case {
    DWORD show;
    POINTER_MOMENT moment;
    bool region;
    bool visible;
  };
  const Case cases[] = {
      {0, {{5, 5}, false, false, false, false}, true, true},
      {1, {{5, 5}, true, true, false, false}, true, true},
      {1, {{5, 5}, false, true, false, false}, false, false},
      {1, {{5, 5}, true, false, false, false}, false, false},
      {2, {{5, 5}, false, true, false, false}, true, true},
      {2, {{5, 5}, true, true, false, false}, false, false},
      {3, {{5, 5}, true, true, false, false}, true, false},
      {3, {{5, 5}, true, true, true, false}, true, true},
      {4, {{5, 5}, true, true, false, true}, true, true},
      {4, {{5, 5}, true, true, false, false}, false, false},
      {5, {{5, 5}, true, true, true, true}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "show " << c.show << " moving " << c.moment.moving);
    bool visible = false;
    HRGN region = pointer_highlight_region(style_of(LOOK_TINT, 0, c.show), c.moment, screen, &visible);
    EXPECT_EQ(region != nullptr, c.region);
    EXPECT_EQ(visible, c.visible);
    if (region != nullptr) DeleteObject(region);
  }
}

}  // namespace
