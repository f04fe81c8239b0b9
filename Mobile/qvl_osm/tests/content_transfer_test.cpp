// Copies between containers by transfer class, and moves within one container.
#include <drawing_records.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "bitmap.h"
#include "caret_regions.h"
#include "content_operations.h"
#include "model_test_support.h"
#include "object_test_support.h"
#include "solid.h"
#include "text_styles.h"

namespace {

using osm_test::colour_at;
using osm_test::ModelTest;
using osm_test::object_count;

constexpr long WHITE = 0xFFFFFF, RED = 0x0707FF, DARK = 0x70707, OLD = 0x123456, GREEN = 0xFF00;
constexpr long NONE = -1;

// What the target shows after a transfer of the source's rectangle (0, 0, 40, 20) to
// (0, 50): the source holds a white, a red and a dark solid, an image piece, an inverting
// piece in its overlay, a white character and a caret; the target starts filled with OLD.
struct Seen {
  // Colours at those places (the white one beside the character, whose box a coloured copy
  // erases before placing it).
  long white_solid, red_solid, dark_solid, empty_part;
  int image_kind;      // of the main-list object where the image piece lay
  int overlay_count;
  int caret_count;
  int character_count;
  long character_colour;
};

bool operator==(const Seen& a, const Seen& b) {
  return a.white_solid == b.white_solid && a.red_solid == b.red_solid &&
         a.dark_solid == b.dark_solid && a.empty_part == b.empty_part &&
         a.image_kind == b.image_kind && a.overlay_count == b.overlay_count &&
         a.caret_count == b.caret_count && a.character_count == b.character_count &&
         a.character_colour == b.character_colour;
}

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << std::hex << "{white " << s.white_solid << ", red " << s.red_solid << ", dark "
             << s.dark_solid << ", empty " << s.empty_part << std::dec << ", image kind "
             << s.image_kind << ", overlay " << s.overlay_count << ", carets " << s.caret_count
             << ", characters " << s.character_count << std::hex << " in "
             << s.character_colour << "}";
}

class ContentTransfer : public ModelTest {
 protected:
  void make_source(int bits_per_pixel, DWORD colour_word) {
    source = make_container(1, 100, 100, bits_per_pixel);
    source->colour_word = colour_word;
    solid(source, {0, 0, 10, 10}, WHITE);
    solid(source, {10, 0, 20, 10}, RED);
    solid(source, {20, 0, 30, 10}, DARK);
    RECT piece{30, 0, 40, 10};
    new Bitmap(&piece, &source->objects, new Base_bitmap(7, 100, 100, 16, 1, 2), 0, 0,
               BITMAP_IMAGE_COLOUR, 0xCC);
    RECT inverted{0, 10, 10, 20};
    new Bitmap(&inverted, &source->overlay, nullptr, 0, 0, 0x83000000, 0x55);
    Base_text* white = find_text_style({0x80, 400, 9, 8, 7, nullptr, WHITE, 0});
    add_character(&source->characters, {5, 8, 2, 6, u'a', u'a', white});
    RECT caret{32, 12, 34, 18};
    new_crsr_rgn(&caret, 0x55, 0x83000000, 1, source, 0);
  }
  void make_target() {
    target = make_container(2, 100, 100);
    solid(target, {0, 0, 100, 100}, OLD);
  }
  static void solid(Container* in, RECT rect, long colour) {
    new Solid(&rect, &in->objects, static_cast<uint32_t>(colour));
  }

  Seen seen() const {
    Object* image = target->objects.Locate_object(35, 55);
    Character* character = target->characters.GetFirstChar();
    int characters = 0;
    for (Character* c = character; c != nullptr; c = c->next) ++characters;
    int carets = 0;
    for (crsr_rgn* r = target->carets; r != nullptr; r = r->next) ++carets;
    return Seen{colour_at(target->objects, 9, 51), colour_at(target->objects, 15, 55),
                colour_at(target->objects, 25, 55), colour_at(target->objects, 15, 65),
                image != nullptr ? image->kind() : 0, object_count(target->overlay), carets,
                characters,
                character != nullptr ? static_cast<long>(character->style->colour) : NONE};
  }

  Container* source = nullptr;
  Container* target = nullptr;
};

TEST_F(ContentTransfer, EachClassCopiesItsShareOfTheContent) {
  const RECT from{0, 0, 40, 20}, to{0, 50, 40, 70};
  struct Case {
    const char* name;
    int transfer_class;
    int source_bits;
    DWORD source_colour_word;
    Seen expected;
  } cases[] = {
      {"copy", 1, 16, 0x83000000, {WHITE, RED, DARK, NONE, 3, 1, 0, 1, WHITE}},
      {"copy with carets", 3, 16, 0x83000000, {WHITE, RED, DARK, NONE, 3, 1, 1, 1, WHITE}},
      {"from 4 bits", 4, 4, 0x83000000, {WHITE, RED, DARK, NONE, 3, 1, 1, 1, WHITE}},
      {"not from 4 bits", 4, 16, 0x83000000, {OLD, OLD, OLD, OLD, 2, 0, 0, 0, NONE}},
      {"images over", 2, 16, 0x83000000, {OLD, OLD, OLD, OLD, 2, 2, 0, 1, WHITE}},
      {"mono images over", 18, 1, 0x83000000, {OLD, OLD, OLD, OLD, 2, 2, 0, 1, WHITE}},
      {"copy over", 5, 16, 0x83000000, {WHITE, RED, DARK, OLD, 3, 1, 0, 1, WHITE}},
      {"mono copy", 17, 1, 0x83000000, {WHITE, NONE, DARK, NONE, 3, 1, 1, 1, WHITE}},
      {"coloured, plain word", 19, 1, GREEN, {GREEN, GREEN, OLD, OLD, 3, 1, 1, 1, GREEN}},
      {"coloured, keyed word", 19, 1, 0x83000000, {WHITE, OLD, OLD, OLD, 3, 1, 1, 1, WHITE}},
      {"coloured plain", 20, 1, GREEN, {OLD, GREEN, GREEN, OLD, 3, 0, 0, 0, NONE}},
      {"unlisted", 7, 16, 0x83000000, {OLD, OLD, OLD, OLD, 2, 0, 0, 0, NONE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_source(c.source_bits, c.source_colour_word);
    make_target();
    transfer_content(target, source, &from, &to, c.transfer_class);
    EXPECT_EQ(c.expected, seen());
    delete target;
    delete source;
  }
}

// Everything a container holds, in an order that does not depend on how it was made.
struct Contents {
  std::vector<object_test::PLACED> objects, overlay;
  std::vector<std::tuple<int, int, int, long>> characters;  // anchor, row, code, colour
  int carets = 0;
};

Contents contents_of(const Container* container) {
  Contents seen{object_test::placed_objects(container->objects),
                object_test::placed_objects(container->overlay), {}, 0};
  for (Character* c = container->characters.GetFirstChar(); c != nullptr; c = c->next)
    seen.characters.emplace_back(c->anchor_x, c->row, c->code,
                                 c->style != nullptr ? long(c->style->colour) : NONE);
  std::sort(seen.characters.begin(), seen.characters.end());
  for (crsr_rgn* r = container->carets; r != nullptr; r = r->next) ++seen.carets;
  return seen;
}

// Within one container every piece is copied once: the same copy gives what it gives between
// two containers holding the same content. A dark solid spans both the copied rectangle and
// the place it goes to, so the copy cuts pieces out of it while it copies.
TEST_F(ContentTransfer, ACopyWithinOneContainerCopiesEachPieceOnce) {
  const RECT from{0, 0, 40, 20}, to{0, 50, 40, 70};
  auto fill = [this](Container* container) {
    solid(container, {0, 0, 10, 10}, WHITE);
    solid(container, {10, 0, 20, 10}, RED);
    solid(container, {20, 0, 40, 10}, GREEN);
    solid(container, {0, 10, 40, 70}, DARK);
    RECT inverted{0, 12, 10, 18};
    new Bitmap(&inverted, &container->overlay, nullptr, 0, 0, 0x83000000, 0x55);
    RECT image_piece{30, 12, 38, 16};
    new Bitmap(&image_piece, &container->overlay, new Base_bitmap(7, 100, 100, 16, 1, 2), 0, 0,
               BITMAP_IMAGE_COLOUR, 0xCC);
    Base_text* white = find_text_style({0x80, 400, 9, 8, 7, nullptr, WHITE, 0});
    add_character(&container->characters, {5, 8, 2, 6, u'a', u'a', white});
    add_character(&container->characters, {15, 18, 12, 6, u'b', u'b', white});
  };
  struct Case {
    const char* name;
    int transfer_class;
    DWORD colour_word;
  } cases[] = {
      {"images over", 2, 0x83000000},       {"copy over", 5, 0x83000000},
      {"mono copy", 17, 0x83000000},        {"mono images over", 18, 0x83000000},
      {"mono coloured", 19, GREEN},         {"mono coloured plain", 20, GREEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Container* apart_source = make_container(1, 100, 100, 1);
    Container* apart_target = make_container(2, 100, 100, 1);
    Container* within = make_container(3, 100, 100, 1);
    for (Container* container : {apart_source, apart_target, within}) {
      container->colour_word = c.colour_word;
      fill(container);
    }
    transfer_content(apart_target, apart_source, &from, &to, c.transfer_class);
    transfer_content(within, within, &from, &to, c.transfer_class);
    const Contents expected = contents_of(apart_target), actual = contents_of(within);
    EXPECT_EQ(expected.objects, actual.objects);
    EXPECT_EQ(expected.overlay, actual.overlay);
    EXPECT_EQ(expected.characters, actual.characters);
    EXPECT_EQ(expected.carets, actual.carets);
    delete within;
    delete apart_target;
    delete apart_source;
  }
}

// An image of the whole surface is copied into the main list, erasing where it lands first:
// within one container that erase cuts the image itself, and its pieces are not copied again.
TEST_F(ContentTransfer, AnImageOfTheWholeSurfaceCopiedWithinItsContainerIsCopiedOnce) {
  const RECT from{0, 0, 40, 20}, to{50, 50, 90, 70};
  for (int transfer_class : {TRANSFER_IMAGES_OVER, TRANSFER_MONO_IMAGES_OVER}) {
    SCOPED_TRACE(transfer_class);
    Container* apart_source = make_container(1, 100, 100, 16);
    Container* apart_target = make_container(2, 100, 100, 16);
    Container* within = make_container(3, 100, 100, 16);
    RECT whole{0, 0, 100, 100};
    for (Container* container : {apart_source, apart_target, within})
      new Bitmap(&whole, &container->objects, new Base_bitmap(7, 100, 100, 16, 1, 2), 0, 0,
                 BITMAP_IMAGE_COLOUR, 0xAA);
    transfer_content(apart_target, apart_source, &from, &to, transfer_class);
    transfer_content(within, within, &from, &to, transfer_class);
    const Contents expected = contents_of(apart_target), actual = contents_of(within);
    EXPECT_EQ(expected.objects, actual.objects);
    EXPECT_EQ(expected.overlay, actual.overlay);
    EXPECT_EQ(0u, actual.overlay.size());
    delete within;
    delete apart_target;
    delete apart_source;
  }
}

TEST_F(ContentTransfer, AnImageOfTheWholeSourceLandsInTheTargetsMainList) {
  source = make_container(1, 20, 10);
  RECT whole{0, 0, 20, 10};
  new Bitmap(&whole, &source->objects, new Base_bitmap(7, 20, 10, 16, 1, 2), 0, 0,
             BITMAP_IMAGE_COLOUR, 0xAA);
  make_target();
  RECT to{30, 30, 50, 40};
  transfer_content(target, source, &whole, &to, TRANSFER_IMAGES_OVER);
  Object* placed = target->objects.Locate_object(35, 35);
  ASSERT_NE(nullptr, placed);
  EXPECT_EQ(OBJECT_KIND_IMAGE, placed->kind());
  EXPECT_EQ(0, object_count(target->overlay));
}

TEST_F(ContentTransfer, MovingWithinAContainerTakesEverythingInsideAlong) {
  target = make_container(2, 100, 100);
  solid(target, {0, 0, 10, 10}, RED);
  add_character(&target->characters, {5, 8, 2, 6, u'a', u'a', nullptr});
  RECT caret{2, 2, 4, 8};
  new_crsr_rgn(&caret, 0x55, 0x83000000, 1, target, 0);
  RECT from{0, 0, 20, 20};
  split_objects_along(target, &from);
  move_content(target, &from, POINT{50, 40}, TRANSFER_COPY);
  EXPECT_EQ(RED, colour_at(target->objects, 55, 45));
  EXPECT_EQ(NONE, colour_at(target->objects, 5, 5));
  ASSERT_NE(nullptr, target->characters.GetFirstChar());
  EXPECT_EQ(55, target->characters.GetFirstChar()->anchor_x);
  EXPECT_EQ(48, target->characters.GetFirstChar()->row);
  EXPECT_EQ(52, target->carets->rect.left);
  move_content(target, &from, POINT{70, 70}, TRANSFER_COPY_OVER);
  EXPECT_EQ(RED, colour_at(target->objects, 55, 45)) << "other classes do not move";
}

TEST_F(ContentTransfer, SplittingAlongARectangleLeavesNoObjectAcrossItsEdge) {
  target = make_container(2, 100, 100);
  solid(target, {0, 0, 100, 100}, OLD);
  RECT along{20, 20, 40, 40};
  split_objects_along(target, &along);
  EXPECT_EQ(5, object_count(target->objects));
  for (const RECT& r : osm_test::object_rects(target->objects)) {
    RECT both{};
    bool inside = r.left >= 20 && r.top >= 20 && r.right <= 40 && r.bottom <= 40;
    EXPECT_TRUE(inside || !IntersectRect(&both, &r, &along));
  }
}

}  // namespace
