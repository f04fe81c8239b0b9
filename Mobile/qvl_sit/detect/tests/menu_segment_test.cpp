// The menu and input-method pass and the segment pass over small hand-built trees: items made
// at a menu's focus, the reading-order states, symbols in menus, menu numbering, spin controls
// beside fields, colour swatch names, edit fields inside lists and the action-area chain.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "colour_names.h"
#include "detection_stages.h"
#include "link_orders.h"
#include "system_colours.h"
#include "tests/fixup_fixture.h"
#include "tests/test_focus.h"

namespace {

BYTE state_of(Area* area, AREA_STATE s) { return area_state(area, s); }

TestFocus* focus_at(FixupTree& t, RECT r, Area* area) {
  auto* focus = new TestFocus(0, &t.situation->foci);
  copy_loc(&focus->loc, &r);
  focus->area = area;
  return focus;
}

// A menu whose first child is a group of two texts.
Area* menu_of_texts(FixupTree& t) {
  Area* menu = t.add("m", MENU, RECT{0, 0, 100, 40});
  Area* group = t.add("g", GROUP, RECT{0, 0, 100, 40}, menu);
  t.text("t1", u"Open", RECT{5, 2, 60, 18}, group);
  t.text("t2", u"Save", RECT{5, 22, 60, 38}, group);
  return menu;
}

TEST(MenuPass, AMenuWithoutItemsGetsAnItemAtItsFocus) {
  FixupTree t;
  Area* menu = menu_of_texts(t);
  TestFocus* focus = focus_at(t, RECT{0, 20, 100, 40}, menu);
  menu_ime_pass(t.situation);
  EXPECT_EQ(t.tree(), "ROOT(MENU:m(GROUP:g(TEXT:t1 ITEM(TEXT:t2))))");
  Area* item = static_cast<Area*>(t["g"]->last_child);
  ASSERT_EQ(focus->object_area, item);
  EXPECT_TRUE(rect_is(item->loc.rectangle, RECT{0, 20, 100, 40}));
}

TEST(MenuPass, AnInputMethodFocusEqualToTheFirstChildGrowsTheItemByAPixel) {
  FixupTree t;
  Area* menu = menu_of_texts(t);
  Area* ime = t.add("ime", WINDOW, RECT{0, 200, 240, 320});
  area_state(ime, AREA_STATE::ime_on_top) = 1;
  TestFocus* focus = focus_at(t, RECT{0, 0, 100, 40}, ime);
  menu_ime_pass(t.situation);
  EXPECT_EQ(t.tree(), "ROOT(MENU:m(GROUP:g(ITEM(TEXT:t1 TEXT:t2))) WINDOW:ime)");
  ASSERT_NE(focus->object_area, nullptr);
  EXPECT_TRUE(rect_is(focus->object_area->loc.rectangle, RECT{-1, -1, 101, 41}));
  (void)menu;
}

TEST(MenuPass, AnItemThatTakesNothingIsDestroyedAndAMenuWithoutFocusStays) {
  FixupTree t;
  Area* menu = menu_of_texts(t);
  TestFocus* focus = focus_at(t, RECT{70, 0, 100, 40}, menu);
  menu_ime_pass(t.situation);
  EXPECT_EQ(t.tree(), "ROOT(MENU:m(GROUP:g(TEXT:t1 TEXT:t2)))");
  EXPECT_EQ(focus->object_area, nullptr);

  FixupTree u;
  menu_of_texts(u);
  menu_ime_pass(u.situation);
  EXPECT_EQ(u.tree(), "ROOT(MENU:m(GROUP:g(TEXT:t1 TEXT:t2)))");
}

struct OrderCase {
  BYTE parent_order;  // what the parent hands down: 0 nothing, 1 0x200, 2 0x100 and 0x200
  BYTE order;
  BYTE order_after;
  bool right_to_left;  // flags2 0x100 of the area: it passes 0x100 down
  bool mirrored;       // flags2 0x200 of the area: 0x100 was handed to it
};

TEST(MenuPass, OrderStatesDecideTheReadingDirectionHandedDown) {
  const std::vector<OrderCase> cases = {
      {0, 1, 1, false, false}, {0, 2, 2, true, false}, {0, 3, 1, false, false},
      {2, 3, 2, true, true},   {1, 3, 1, false, false}, {0, 4, 2, true, false},
      {2, 4, 2, true, true},   {1, 4, 1, false, false},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "parent order " << int(c.parent_order) << ", order "
                                      << int(c.order));
    FixupTree t;
    Area* parent = t.add("p", GROUP, RECT{0, 0, 100, 100});
    area_state(parent, AREA_STATE::order) = c.parent_order;
    Area* area = t.add("a", GROUP, RECT{0, 0, 50, 50}, parent);
    area_state(area, AREA_STATE::order) = c.order;
    Area* child = t.text("c", u"x", RECT{0, 0, 10, 10}, area);
    menu_ime_pass(t.situation);
    EXPECT_EQ(state_of(area, AREA_STATE::order), c.order_after);
    EXPECT_EQ((area->flags2 & 0x100) != 0, c.right_to_left);
    EXPECT_EQ((area->flags2 & 0x200) != 0, c.mirrored);
    EXPECT_EQ((child->flags2 & 0x200) != 0, c.right_to_left) << "the child is handed 0x100";
  }
}

TEST(MenuPass, SymbolsInMenusBecomeMarksCheckBoxesAndRadioButtons) {
  FixupTree t;
  Area* menu = t.add("m", MENU, RECT{0, 0, 100, 100});
  Area* open = t.add("open", ITEM, RECT{0, 0, 100, 20}, menu);
  Area* arrow = t.add("arrow", SYMBOL, RECT{90, 0, 100, 20}, open);
  area_state(arrow, AREA_STATE::symbol) = 1;
  Area* other = t.add("other", SYMBOL, RECT{0, 0, 10, 20}, open);
  area_state(other, AREA_STATE::symbol) = 4;
  Area* check_item = t.add("check_item", ITEM, RECT{0, 20, 100, 40}, menu);
  Area* tick = t.add("tick", SYMBOL, RECT{0, 20, 10, 40}, check_item);
  area_state(tick, AREA_STATE::symbol) = 2;
  Area* group = t.add("group", GROUP, RECT{0, 40, 100, 80}, menu);
  Area* box = t.add("box", SYMBOL, RECT{0, 40, 10, 60}, group);
  area_state(box, AREA_STATE::symbol) = 2;
  Area* dot = t.add("dot", SYMBOL, RECT{0, 60, 10, 80}, group);
  area_state(dot, AREA_STATE::symbol) = 3;
  area_state(dot, AREA_STATE::greyed) = 2;
  Area* sub = t.add("sub", ITEM, RECT{0, 80, 100, 100}, menu);
  t.button("more", 3, RECT{90, 80, 100, 100}, sub);
  Area* loose = t.add("loose", SYMBOL, RECT{0, 200, 10, 210});
  area_state(loose, AREA_STATE::symbol) = 3;
  menu_ime_pass(t.situation);
  EXPECT_EQ(t.tree(),
            "ROOT(MENU:m(ITEM:open(SYMBOL:arrow SYMBOL:other) ITEM:check_item(SYMBOL:tick) "
            "GROUP:group(CHECKBOX:box RADIO:dot) ITEM:sub(SYMBOL:more)) SYMBOL:loose)");
  EXPECT_EQ(state_of(other, AREA_STATE::symbol), 1) << "every symbol of a marked item";
  EXPECT_TRUE(other->flags & AREA_FLAG_IGNORE_OBJECT);
  EXPECT_EQ(state_of(open, AREA_STATE::open), 3);
  EXPECT_EQ(state_of(check_item, AREA_STATE::checked), 3);
  EXPECT_EQ(state_of(check_item, AREA_STATE::open), 0);
  EXPECT_EQ(state_of(box, AREA_STATE::checked), 3);
  EXPECT_EQ(state_of(dot, AREA_STATE::checked), 3);
  EXPECT_EQ(state_of(dot, AREA_STATE::greyed), 1);
  EXPECT_EQ(state_of(t["more"], AREA_STATE::symbol), 1);
  EXPECT_EQ(state_of(sub, AREA_STATE::open), 3);
  EXPECT_EQ(state_of(loose, AREA_STATE::checked), 0) << "outside menus symbols stay";
}

TEST(MenuPass, AGreyTextMakesItsItemGreyed) {
  FixupTree t;
  DWORD saved[NAMED_COLOUR_SLOTS];
  memcpy(saved, sysc.named, sizeof saved);
  sysc.named[SLOT_GREY_TEXT] = 0x808080;
  sysc.named[SLOT_BUTTON_FACE] = 0xC0C0C0;
  sysc.named[SLOT_HIGHLIGHT_TEXT] = 0xFFFFFF;
  Area* menu = t.add("m", MENU, RECT{0, 0, 100, 60});
  Area* grey = t.add("grey", ITEM, RECT{0, 0, 100, 20}, menu);
  t.text("g", u"Undo", RECT{0, 0, 50, 20}, grey)->text->Get(0)->colour = 0x808080;
  Area* face = t.add("face", ITEM, RECT{0, 20, 100, 40}, menu);
  t.text("f", u"Redo", RECT{0, 20, 50, 40}, face)->text->Get(0)->colour = 0xC0C0C0;
  Area* plain_item = t.add("plain", ITEM, RECT{0, 40, 100, 60}, menu);
  t.text("p", u"Cut", RECT{0, 40, 50, 60}, plain_item)->text->Get(0)->colour = 0x123456;
  menu_ime_pass(t.situation);
  EXPECT_EQ(state_of(grey, AREA_STATE::greyed), 2);
  EXPECT_EQ(state_of(face, AREA_STATE::greyed), 2) << "face colour, unlike the selection text";
  EXPECT_EQ(state_of(plain_item, AREA_STATE::greyed), 0);

  sysc.named[SLOT_HIGHLIGHT_TEXT] = 0xC0C0C0;
  area_state(face, AREA_STATE::greyed) = 0;
  menu_ime_pass(t.situation);
  EXPECT_EQ(state_of(face, AREA_STATE::greyed), 0) << "face colour equal to the selection text";
  memcpy(sysc.named, saved, sizeof saved);
}

TEST(MenuPass, AreasUnderAnInputMethodWindowAreMarked) {
  FixupTree t;
  empty_loc(&t.root->loc);  // as in detection, the root has no location
  Area* app = t.add("app", APPLICATION, RECT{0, 100, 240, 300});
  Area* field = t.add("field", EDIT, RECT{0, 120, 240, 140}, app);
  Area* top = t.add("top", APPLICATION, RECT{0, 0, 240, 100});
  Area* ime = t.add("ime", WINDOW, RECT{0, 240, 240, 320});
  area_state(ime, AREA_STATE::ime_on_top) = 1;
  t.situation->first_ime_area = ime;
  menu_ime_pass(t.situation);
  EXPECT_TRUE(app->flags2 & 0x40000000);
  EXPECT_TRUE(field->flags2 & 0x40000000) << "handed down from its window";
  EXPECT_FALSE(top->flags2 & 0x40000000);
  EXPECT_FALSE(ime->flags2 & 0x40000000);
}

// --- segment pass -------------------------------------------------------------------------

void segments(FixupTree& t) {
  build_line_orders(t.situation, t.root);
  segment_pass(t.situation);
}

TEST(SegmentPass, AMenuNumbersItsItemsOrAlongItsLinesWhenItHasOneItem) {
  FixupTree t;
  Area* menu = t.add("m", MENU, RECT{0, 0, 100, 60});
  Area* items[3];
  for (int i = 0; i < 3; ++i)
    items[i] = t.add("i" + std::to_string(i), ITEM, RECT{0, 20 * i, 100, 20 * i + 20}, menu);
  segments(t);
  EXPECT_EQ(menu->value_struct[0], 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->value_struct[0], DWORD(i + 1));

  FixupTree u;
  Area* one = u.add("m", MENU, RECT{0, 0, 100, 60});
  Area* c = u.text("c", u"Close", RECT{0, 40, 100, 60}, one);
  Area* b = u.text("b", u"x", RECT{50, 20, 100, 40}, one);
  Area* a = u.text("a", u"y", RECT{0, 20, 50, 40}, one);
  Area* item = u.add("i", ITEM, RECT{0, 0, 100, 20}, one);
  segments(u);
  EXPECT_EQ(one->value_struct[0], 4u);
  EXPECT_EQ(item->value_struct[0], 1u);
  EXPECT_EQ(a->value_struct[0], 2u);
  EXPECT_EQ(b->value_struct[0], 3u);
  EXPECT_EQ(c->value_struct[0], 4u);
}

struct SpinCase {
  const char* name;
  RECT field;
  RECT spin;
  bool attached;
};

TEST(SegmentPass, ASpinControlJoinsTheFieldBesideItOnItsLine) {
  const std::vector<SpinCase> cases = {
      {"field before the spin", {0, 0, 80, 20}, {80, 0, 96, 20}, true},
      {"field after the spin", {16, 0, 96, 20}, {0, 0, 16, 20}, true},
      {"field 6 pixels before the spin", {0, 0, 64, 20}, {70, 0, 86, 20}, false},
      {"field 5 pixels before the spin", {0, 0, 65, 20}, {70, 0, 86, 20}, true},
      {"field below the spin's middle", {0, 11, 80, 31}, {80, 0, 96, 20}, false},
  };
  for (const SpinCase& c : cases) {
    SCOPED_TRACE(c.name);
    FixupTree t;
    Area* w = t.add("w", WINDOW, RECT{0, 0, 240, 100});
    Area* field = t.add("field", EDIT, c.field, w);
    Area* spin = t.add("spin", SPIN, c.spin, w);
    t.button("up", 10, RECT{c.spin.left, 0, c.spin.right, 10}, spin);
    segments(t);
    EXPECT_EQ(state_of(field, AREA_STATE::open), c.attached ? 2 : 0);
    EXPECT_EQ(t.tree(), c.attached ? "ROOT(WINDOW:w(EDIT:field SPIN:spin!(BUTTON:up!)))"
                                   : "ROOT(WINDOW:w(EDIT:field SPIN:spin(BUTTON:up)))");
  }
}

int test_colour_prompt(DWORD prompt, WCHAR* text, int room) {
  if (prompt != DWORD(prompt_from_colour(0x00FF00))) return 0;
  wcsncpy(text, u"green", room);
  return 1;
}

std::u16string swatch_text(DWORD colour, bool with_prompts) {
  DETECTION_STAGES saved = detection_stages();
  DETECTION_STAGES stages = saved;
  stages.prompt_text = with_prompts ? test_colour_prompt : nullptr;
  set_detection_stages(&stages);
  FixupTree t;
  Area* swatch = t.add("swatch", CONTROL, RECT{0, 0, 20, 20});
  swatch->value_struct[0] = colour;
  segments(t);
  set_detection_stages(&saved);
  EXPECT_TRUE(swatch->flags & AREA_FLAG_FORCE_LABEL);
  return plain(swatch->text);
}

TEST(SegmentPass, AColourSwatchIsNamedByTheReaderOrByItsDigits) {
  EXPECT_EQ(swatch_text(0x00FF00, false), u"00FF00");
  EXPECT_EQ(swatch_text(0x0000FF, false), u"FF0000") << "red, green, blue";
  EXPECT_EQ(swatch_text(0x00FF00, true), u"green");
  EXPECT_EQ(swatch_text(0x0000FF, true), u"FF0000") << "the reader has no name for it";
}

TEST(SegmentPass, ASwatchWithTextOrWithoutColourIsLeft) {
  FixupTree t;
  Area* named = t.add("named", CONTROL, RECT{0, 0, 20, 20});
  named->value_struct[0] = 0x00FF00;
  create_mstring(&named->text, u"Lime", &named->loc, 0, 0, 0);
  Area* blank = t.add("blank", CONTROL, RECT{30, 0, 50, 20});
  segments(t);
  EXPECT_EQ(plain(named->text), u"Lime");
  EXPECT_EQ(blank->text, nullptr);
  EXPECT_FALSE(blank->flags & AREA_FLAG_FORCE_LABEL);
}

TEST(SegmentPass, AListFilledByAnEditFieldBecomesTheEditField) {
  FixupTree t;
  Area* list = t.add("list", LISTBOX, RECT{0, 0, 100, 20});
  t.add("edit", EDIT, RECT{2, 2, 80, 18}, list);
  Area* low = t.add("low", CONTROL, RECT{0, 40, 100, 60});
  t.add("small", EDIT, RECT{2, 42, 80, 50}, low);
  segments(t);
  EXPECT_EQ(t.tree(), "ROOT(EDIT:list(CONTAINER:edit) CONTROL:low(EDIT:small))");
}

TEST(SegmentPass, FlagsGoDownKeyLayoutsUpAndActionAreasIntoTheChain) {
  FixupTree t;
  Area* w = t.add("w", WINDOW, RECT{0, 0, 240, 100});
  w->flags |= 0x1000000;
  w->flags2 |= 0x80000000;
  Area* a = t.add("a", BUTTON, RECT{0, 0, 50, 20}, w);
  a->flags2 |= 0x10;
  Area* b = t.add("b", BUTTON, RECT{60, 0, 110, 20}, w);
  b->flags2 |= 0x20;
  area_state(b, AREA_STATE::key_layout) = 2;
  segments(t);
  EXPECT_TRUE(a->flags & 0x1000000);
  EXPECT_TRUE(b->flags2 & 0x80000000);
  EXPECT_EQ(state_of(w, AREA_STATE::key_layout), 2);
  EXPECT_EQ(state_of(t.root, AREA_STATE::key_layout), 2);
  EXPECT_EQ(t.situation->action_areas, b);
  EXPECT_EQ(b->next_action_area, a);
  EXPECT_EQ(a->next_action_area, nullptr);
}

}  // namespace
