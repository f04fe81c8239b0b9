// The text and glyph pass on small screens of model characters: glyphs of the symbol font as
// symbols, symbol buttons, check boxes and radio buttons; runs of text with their directions
// and single spaces; and the texts placed into the shape tree when the window is finished.
#include <gtest/gtest.h>

#include <drawing_records.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters.h"
#include "fonts.h"
#include "model_access.h"
#include "model_root.h"
#include "mstring.h"
#include "shape_detrule.h"
#include "shape_tree.h"
#include "tests/shape_fixture.h"
#include "text_styles.h"

using namespace shape_test;

namespace {

constexpr DWORD WHITE = 0xFFFFFF;
constexpr int ADVANCE = 6;
constexpr int GLYPH_ADVANCE = 13;

// Shapes that a test places before the text pass runs, as if a recogniser had found them.
std::vector<std::pair<DWORD, RECT>>& hand_shapes() {
  static std::vector<std::pair<DWORD, RECT>> shapes;
  return shapes;
}

void hand_shapes_then_texts() {
  for (auto& [kind, rect] : hand_shapes()) add_shape(&rect, kind, 0, 0, 0, nullptr);
  find_text_shapes();
}

// A shape as the tests read it, with the text it holds and the kind of its parent.
struct FOUND {
  DWORD kind;
  std::u16string text;
  DWORD parent_kind;  // 0 for the window
  SHAPEINFO* shape;
};

std::u16string text_of(const MSTRING* text) {
  std::u16string out;
  for (int i = 0; text != nullptr && i < text->length; ++i)
    out += static_cast<char16_t>(text->GetPhysChar(i)->code);
  return out;
}

class ShapeTexts : public ShapeScreen {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    ASSERT_EQ(1, Init_model());
    install_model_access();
    ShapeScreen::SetUp();
    text_font = font(1, u"Phone Sans");
    symbol_font = font(2, u"Marlett");
    hand_shapes().clear();
    SHAPE_PASSES passes = {};
    passes.find_text_shapes = hand_shapes_then_texts;
    passes.finish_window = finish_shape_window;
    set_shape_passes(&passes);
    window = top_window({0, 0, 320, 240});
  }
  void TearDown() override {
    ShapeScreen::TearDown();
    hand_shapes().clear();
    Close_model();
  }

  Base_font* font(int number, const std::u16string& face) {
    OSM_FONT_MSG record{};
    record.font_number = static_cast<int16_t>(number);
    return make_font(record, face.data(), static_cast<int>(face.size()), nullptr, 0);
  }
  Base_text* style(Base_font* of, DWORD colour, DWORD background = WHITE) {
    return find_text_style({0x80, 400, 9, 14, 11, of, colour, background});
  }
  // Characters as a text record draws them: one per code, `advance` pixels apart, anchored
  // 3 pixels in, on the baseline `row` (boxes from row - 10 to row + 4).
  void draw(long x, long row, const std::u16string& text, DWORD colour = BLACK,
            DWORD background = WHITE) {
    Base_text* in = style(text_font, colour, background);
    for (size_t i = 0; i < text.size(); ++i) {
      int left = static_cast<int>(x + i * ADVANCE);
      add_character(&container->characters, {left + 3, static_cast<int>(row), left, ADVANCE, text[i], text[i], in});
    }
  }
  // Symbol-font characters drawn one over the other at x, as the application gives them.
  void glyphs(long x, long row, const std::u16string& codes, DWORD colour = BLACK) {
    for (char16_t code : codes) glyph(x, row, code, colour);
  }
  void glyph(long x, long row, char16_t code, DWORD colour) {
    Base_text* in = style(symbol_font, colour);
    int left = static_cast<int>(x);
    add_character(&container->characters, {left + 3, static_cast<int>(row), left, GLYPH_ADVANCE, code, code, in});
  }
  void hand(DWORD kind, RECT r) { hand_shapes().push_back({kind, r}); }
  // Closes the detector and starts again on an empty display.
  void clear_display() {
    ShapeDetClose(situation);
    new_display();
  }

  // Every shape of the window's tree, depth first.
  std::vector<FOUND> found() {
    std::vector<FOUND> all;
    collect(shape_window(0), &all);
    return all;
  }
  static void collect(const DETINFO* node, std::vector<FOUND>* all) {
    for (DETINFO* c = node->first_child_record(); c != nullptr; c = c->next_record()) {
      auto* s = static_cast<SHAPEINFO*>(c);
      DETINFO* parent = s->parent_record();
      DWORD parent_kind = parent != nullptr && parent->detector() == DETECTOR_SHAPE
                              ? static_cast<SHAPEINFO*>(parent)->kind
                              : 0;
      all->push_back({s->kind, text_of(s->text), parent_kind, s});
      collect(c, all);
    }
  }
  // The texts of the window's tree, in tree order, each with its parent's kind.
  std::vector<std::pair<std::u16string, DWORD>> texts() {
    std::vector<std::pair<std::u16string, DWORD>> out;
    for (const FOUND& f : found())
      if (f.kind == SHAPE_TEXT) out.push_back({f.text, f.parent_kind});
    return out;
  }
  std::vector<std::u16string> text_strings() {
    std::vector<std::u16string> out;
    for (auto& t : texts()) out.push_back(t.first);
    std::sort(out.begin(), out.end());
    return out;
  }
  SHAPEINFO* only_of_kind(DWORD kind) {
    SHAPEINFO* one = nullptr;
    for (const FOUND& f : found()) {
      if (f.kind != kind) continue;
      EXPECT_EQ(nullptr, one) << "more than one shape of kind " << kind;
      one = f.shape;
    }
    return one;
  }
  Detect_Atlas* map(DWORD flags) {
    maps.emplace_back(new Detect_Atlas);
    Detect_Atlas* made = maps.back().get();
    made->settings.flags = flags;
    made->settings.base_flags = 0;
    return made;
  }

  Base_font* text_font = nullptr;
  Base_font* symbol_font = nullptr;
  WININFO* window = nullptr;
  std::vector<std::unique_ptr<Detect_Atlas>> maps;
};

BYTE state(const SHAPEINFO* s, int which) { return s->values.states[which]; }

TEST_F(ShapeTexts, TheMinimiseGlyphOnARaisedButtonMakesItASymbolButton) {
  raised_button(10, 10, 50, 20);  // the button (11, 12, 58, 29)
  glyph(28, 24, u'0', BLACK);
  open();
  SHAPEINFO* button = only_of_kind(SHAPE_SYMBOL_BUTTON);
  ASSERT_NE(nullptr, button);
  EXPECT_EQ(4, state(button, SHAPE_STATE_BUTTON));
  EXPECT_EQ(1, state(button, SHAPE_STATE_GREYED));
  EXPECT_EQ(nullptr, only_of_kind(SHAPE_SYMBOL));
  EXPECT_EQ(nullptr, only_of_kind(SHAPE_BUTTON));
}

TEST_F(ShapeTexts, GlyphsAloneAreSymbolsByTheGlyphTable) {
  struct Case {
    char16_t code;
    BYTE symbol;
  } cases[] = {{u'0', 6}, {u'1', 9}, {u'3', 5}, {u'6', 4}, {u'8', 1}, {u'a', 2}, {u'i', 3}, {u'r', 10}, {0xF073, 8}};
  for (const Case& c : cases) {
    clear_display();
    glyph(100, 100, c.code, GREY_TEXT);
    open();
    SHAPEINFO* symbol = only_of_kind(SHAPE_SYMBOL);
    ASSERT_NE(nullptr, symbol) << int(c.code);
    EXPECT_EQ(c.symbol, state(symbol, SHAPE_STATE_SYMBOL)) << int(c.code);
    EXPECT_EQ(0, state(symbol, SHAPE_STATE_BUTTON)) << int(c.code);
    EXPECT_EQ(2, state(symbol, SHAPE_STATE_GREYED)) << int(c.code);
    EXPECT_EQ(100, symbol->loc.rectangle.left);
    EXPECT_EQ(113, symbol->loc.rectangle.right);
  }
  clear_display();
  glyph(100, 100, u'7', BLACK);  // outside the table
  open();
  EXPECT_TRUE(found().empty());
}

TEST_F(ShapeTexts, GlyphEightNeverMergesIntoTheButtonUnderIt) {
  raised_button(10, 10, 50, 20);
  glyph(28, 24, u'8', BLACK);
  open();
  SHAPEINFO* button = only_of_kind(SHAPE_BUTTON);
  ASSERT_NE(nullptr, button);
  SHAPEINFO* symbol = only_of_kind(SHAPE_SYMBOL);
  ASSERT_NE(nullptr, symbol);
  EXPECT_EQ(1, state(symbol, SHAPE_STATE_SYMBOL));
  EXPECT_EQ(button, symbol->parent);
}

TEST_F(ShapeTexts, CheckBoxesAndRadioButtonsFromTheirLayers) {
  struct Case {
    const char* name;
    std::u16string layers;
    DWORD mark_colour;   // of the last character
    DWORD kind;
    BYTE checked, greyed;
  } cases[] = {
      {"four layers and a check mark", u"cdefa", BLACK, SHAPE_CHECKBOX, 3, 0},
      {"four layers and a grey check mark", u"cdefb", GREY_TEXT, SHAPE_CHECKBOX, 2, 0},
      {"a fifth layer is waited for; its face colour greys the box", u"cdefg", FACE, SHAPE_CHECKBOX, 1, 2},
      {"a fifth layer in white", u"cdefg", WHITE, SHAPE_CHECKBOX, 1, 1},
      {"radio layers and a dot in the window-text colour", u"jklmh", BLACK, SHAPE_RADIO, 3, 1},
      {"radio layers and a grey dot", u"jklmi", GREY_TEXT, SHAPE_RADIO, 3, 2},
      {"five radio layers, the last in the face colour", u"jklmn", FACE, SHAPE_RADIO, 1, 2},
  };
  for (const Case& c : cases) {
    clear_display();
    std::u16string layers = c.layers.substr(0, c.layers.size() - 1);
    glyphs(40, 60, layers, BLACK);
    glyph(40, 60, c.layers.back(), c.mark_colour);
    open();
    std::vector<FOUND> all = found();
    ASSERT_EQ(1u, all.size()) << c.name;
    SHAPEINFO* box = all[0].shape;
    EXPECT_EQ(c.kind, box->kind) << c.name;
    EXPECT_EQ(c.checked, state(box, SHAPE_STATE_CHECKED)) << c.name;
    EXPECT_EQ(c.greyed, state(box, SHAPE_STATE_GREYED)) << c.name;
    EXPECT_EQ(40, box->loc.rectangle.left) << c.name;
    EXPECT_EQ(53, box->loc.rectangle.right) << c.name;
  }
}

TEST_F(ShapeTexts, TextRunsOfOneLineWithTheirDirections) {
  struct Case {
    const char* name;
    std::vector<std::u16string> pieces;  // drawn one after the other without gaps
    std::vector<std::u16string> expected;
  } cases[] = {
      {"words and spaces make one text", {u"Hello world"}, {u"Hello world"}},
      {"left-to-right runs around a right-to-left run stay apart",
       {u"abc", u"\u05D0\u05D1", u"def"},
       {u"abc", u"def", u"\u05D0\u05D1"}},
      {"runs of one direction around a neutral run join", {u"abc", u"-", u"def"}, {u"abc-def"}},
      {"right-to-left runs around a neutral run join",
       {u"\u05D0\u05D1", u" ", u"\u05D2"},
       {u"\u05D0\u05D1 \u05D2"}},
  };
  for (const Case& c : cases) {
    clear_display();
    long x = 20;
    for (const std::u16string& piece : c.pieces) {
      draw(x, 50, piece);
      x += static_cast<long>(piece.size()) * ADVANCE;
    }
    open();
    EXPECT_EQ(c.expected, text_strings()) << c.name;
  }
}

TEST_F(ShapeTexts, TextsApartOnALineOrOnOtherLinesAreShapesOfTheirOwn) {
  draw(20, 50, u"Name");
  draw(100, 50, u"Smith");
  draw(20, 80, u"OK");
  open();
  EXPECT_EQ((std::vector<std::u16string>{u"Name", u"OK", u"Smith"}), text_strings());
  for (auto& t : texts()) EXPECT_EQ(0u, t.second) << "placed in the window";
}

TEST_F(ShapeTexts, ARunLeavingItsWindowKeepsTheCharactersInsideIt) {
  ShapeDetClose(situation);
  RECT narrow = {0, 0, 100, 240};
  copy_loc(&window->loc, &narrow);
  copy_loc(&window->visible_part, &narrow);
  draw(70, 50, u"abcdefghij");  // anchors 73 .. 127: a to e lie in the window
  open();
  EXPECT_EQ((std::vector<std::u16string>{u"abcde"}), text_strings());
  SHAPEINFO* text = only_of_kind(SHAPE_TEXT);
  ASSERT_NE(nullptr, text);
  EXPECT_LE(text->loc.rectangle.right, 100);
}

TEST_F(ShapeTexts, AOneBlankCharacterRunIsDroppedWhenTheMapSaysSo) {
  struct Case {
    DWORD flags;
    std::vector<std::u16string> expected;
  } cases[] = {{1 | 2, {}}, {1, {u" "}}};
  for (const Case& c : cases) {
    clear_display();
    window->map = map(c.flags);
    draw(60, 50, u" ");
    open();
    EXPECT_EQ(c.expected, text_strings()) << c.flags;
  }
}

TEST_F(ShapeTexts, ARealTextWinsOverASingleSpaceAtItsPlaceInEitherOrder) {
  // The space's box meets the text's baseline: one line above it, then one line below.
  for (long space_row : {48L, 52L}) {
    clear_display();
    draw(50, space_row, u" ");
    draw(50, 50, u"Name");
    open();
    EXPECT_EQ((std::vector<std::u16string>{u"Name"}), text_strings()) << space_row;
    EXPECT_NE(0u, shape_window(0)->window_flags & WIN_SINGLE_SPACE);
  }
}

TEST_F(ShapeTexts, ACaptionAcrossAGroupBoxsTopLiftsItAndBecomesItsChild) {
  hand(SHAPE_GROUP, {20, 60, 200, 160});
  draw(30, 62, u"Options");  // boxes from 52 to 66
  open();
  SHAPEINFO* group = only_of_kind(SHAPE_GROUP);
  ASSERT_NE(nullptr, group);
  EXPECT_EQ(52, group->loc.rectangle.top);
  EXPECT_EQ((std::vector<std::pair<std::u16string, DWORD>>{{u"Options", SHAPE_GROUP}}), texts());
}

TEST_F(ShapeTexts, ARunAcrossAButtonsEdgesIsSplitBeforeInsideAndAfter) {
  hand(SHAPE_BUTTON, {60, 40, 100, 60});
  draw(40, 54, u"abcdefghijkl");  // anchors 43, 49, ... : d to j lie in the button
  open();
  std::vector<std::pair<std::u16string, DWORD>> expected = {
      {u"defghij", SHAPE_BUTTON}, {u"abc", 0}, {u"kl", 0}};
  EXPECT_EQ(expected, texts());
  SHAPEINFO* button = only_of_kind(SHAPE_BUTTON);
  ASSERT_NE(nullptr, button);
  EXPECT_EQ(1, state(button, SHAPE_STATE_GREYED));
  SHAPEINFO* inside = static_cast<SHAPEINFO*>(button->first_child_record());
  EXPECT_TRUE(rect_in_loc(&inside->loc.rectangle, &button->loc));
}

TEST_F(ShapeTexts, ARunAcrossTwoButtonsKeepsEveryCharacterOnce) {
  hand(SHAPE_BUTTON, {60, 40, 100, 60});
  hand(SHAPE_BUTTON, {130, 40, 170, 60});
  const std::u16string line = u"abcdefghijklmnopqrstuvwx";  // lefts 40 .. 178
  draw(40, 54, line);
  open();
  std::vector<std::pair<long, std::u16string>> parts;
  for (const FOUND& f : found())
    if (f.kind == SHAPE_TEXT) parts.push_back({f.shape->text->GetPhysChar(0)->ref_x, f.text});
  std::sort(parts.begin(), parts.end());
  std::u16string joined;
  for (auto& p : parts) joined += p.second;
  EXPECT_EQ(line, joined);
  EXPECT_EQ(5u, parts.size());
  std::vector<std::pair<std::u16string, DWORD>> in_buttons;
  for (auto& t : texts())
    if (t.second == SHAPE_BUTTON) in_buttons.push_back(t);
  EXPECT_EQ((std::vector<std::pair<std::u16string, DWORD>>{{u"defghij", SHAPE_BUTTON}, {u"pqrstuv", SHAPE_BUTTON}}),
            in_buttons);
}

TEST_F(ShapeTexts, AGreyCaptionGreysTheButtonItLiesIn) {
  hand(SHAPE_BUTTON, {60, 40, 140, 60});
  draw(70, 54, u"Apply", GREY_TEXT);
  open();
  SHAPEINFO* button = only_of_kind(SHAPE_BUTTON);
  ASSERT_NE(nullptr, button);
  EXPECT_EQ(2, state(button, SHAPE_STATE_GREYED));
  EXPECT_EQ((std::vector<std::pair<std::u16string, DWORD>>{{u"Apply", SHAPE_BUTTON}}), texts());
}

TEST_F(ShapeTexts, AFillerSpaceBetweenTwoCharactersIsDeletedAndTheRunGoesOn) {
  draw(20, 50, u"ab");
  draw(32, 50, u"cd");
  // A filler space drawn over the join, anchored between b and c.
  Base_text* filler = style(text_font, BLACK, 0xFB000000);
  add_character(&container->characters, {31, 50, 29, 6, u' ', u' ', filler});
  open();
  EXPECT_EQ((std::vector<std::u16string>{u"abcd"}), text_strings());
}

TEST_F(ShapeTexts, DrawnGlyphControlsBecomeAreasOfTheirTypesWithTheirStates) {
  struct Case {
    const char* name;
    DWORD kind;  // of the map's shape rule
    AREA_TYPE type;
    int state;
    BYTE value;
  } cases[] = {
      {"a checked check box", SHAPE_CHECKBOX, CHECKBOX, SHAPE_STATE_CHECKED, 3},
      {"a selected radio button", SHAPE_RADIO, RADIO, SHAPE_STATE_CHECKED, 3},
      {"a close button", SHAPE_SYMBOL_BUTTON, BUTTON, SHAPE_STATE_BUTTON, 8},
  };
  for (const Case& c : cases) {
    clear_display();
    Detect_Atlas* own = map(1);
    SHAPEINFO model(nullptr, 1);
    model.kind = c.kind;
    new ShapeDetRule(&model, own, own->get_rule_head(RULE_TYPE_SHAPE, 0), 0);  // the map owns it
    window->map = own;
    window->match_state = MATCH_AREA_MADE;
    glyphs(20, 40, u"cdefa");
    glyphs(60, 40, u"jklmh");
    raised_button(100, 26, 20, 18);
    glyph(103, 40, u'r', BLACK);
    open();
    Area* application = start_level_step(own, window, c.type, {0, 0, 320, 240});

    shape_detect_in_area(application, situation);

    Area* made = situation->pending_root->first_child_area();
    ASSERT_NE(nullptr, made) << c.name;
    EXPECT_EQ(c.type, made->type) << c.name;
    EXPECT_EQ(c.value, made->states[c.state]) << c.name;
    EXPECT_EQ(nullptr, made->next_area()) << c.name;
    end_level_step(&application);
  }
}

}  // namespace
