// The appliers: blits by their raster operation's class, the emboss merges, zero advances in
// a string, underlines drawn as fills, and the display's colour channels learnt through the
// interceptor's probe.
#include <windows.h>

#include <gtest/gtest.h>

#include "characters.h"
#include "colour_conversion.h"
#include "container.h"
#include "model_pools.h"
#include "content_operations.h"
#include "model_root.h"
#include "model_test_support.h"
#include "osm_handler.h"
#include "pump_state.h"
#include "record_stream.h"
#include "text_styles.h"

namespace osm_test {
namespace {

constexpr DWORD SCREEN = 0x10;
constexpr DWORD PICTURE = 0x20;
constexpr DWORD SHADOW = 0x808080;
constexpr DWORD HIGHLIGHT = 0xF0F0F0;

class RecordAppliers : public PumpTest {
 protected:
  void SetUp() override {
    system_colours.colours[16] = SHADOW;
    system_colours.colours[20] = HIGHLIGHT;
    PumpTest::SetUp();
    RecordStream stream;
    stream.surface(SCREEN, OSM_SURFACE_OTHER, 120, 80);
    stream.font(1, u"Tahoma");
    feed(stream);
    screen = find_container(SCREEN);
    ASSERT_NE(nullptr, screen);
  }
  // A picture surface with text "AB" on row 10 and a red square, of the given depth.
  Container* make_picture(int bits_per_pixel) {
    RecordStream stream;
    stream.surface(PICTURE, OSM_SURFACE_OTHER, 40, 20, bits_per_pixel);
    stream.fill(PICTURE, 0, 0, 10, 10, 0x0000FF);
    stream.text(text_record(PICTURE, 12, 10, 20, 0), u"AB", even_advances(2, 6));
    feed(stream);
    Container* picture = find_container(PICTURE);
    flush_pending_fills(picture);
    return picture;
  }
  Container* screen = nullptr;
};

TEST_F(RecordAppliers, ABlitThatLeavesTheDestinationChangesNothing) {
  make_picture(16);
  RecordStream stream;
  stream.fill(SCREEN, 0, 0, 60, 30, 0x00FF00);
  stream.blit(blit_record(SCREEN, {30, 0, 50, 20}, PICTURE, {0, 0}, 0xAA, 0));
  feed(stream);
  flush_pending_fills(screen);
  EXPECT_EQ(0x00FF00, colour_at(screen->objects, 35, 5));
  EXPECT_EQ(u"", row_text(screen, 10));
}

TEST_F(RecordAppliers, ABlitOfOperationC0CopiesLikeASourceCopy) {
  make_picture(16);
  RecordStream stream;
  stream.blit(blit_record(SCREEN, {30, 0, 70, 20}, PICTURE, {0, 0}, 0xC0, 0));
  feed(stream);
  flush_pending_fills(screen);
  EXPECT_EQ(0x0000FF, colour_at(screen->objects, 35, 5));
  EXPECT_EQ(u"AB", row_text(screen, 10));
}

TEST_F(RecordAppliers, CopiesByTheClassOfTheOperationsLowBitsAndTheSourceDepth) {
  struct Case {
    BYTE rop;
    int bits_per_pixel;
    bool text_copied;
  } cases[] = {
      {0xCC, 16, true},   // source copy
      {0x33, 16, true},   // inverted source: a copy too
      {0x66, 16, true},   // images over what is there, with the text
      {0xEE, 16, true},   // copy with carets
      {0x88, 16, false},  // only from 4-bit sources
      {0x88, 4, true},
      {0x22, 4, true},    // as 0x88 with the mono colours swapped
      {0x11, 16, false},  // no transfer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    SCOPED_TRACE(c.bits_per_pixel);
    RecordStream reset;
    reset.remove(PICTURE);
    feed(reset);
    make_picture(c.bits_per_pixel);
    RecordStream stream;
    stream.fill(SCREEN, 0, 40, 120, 40, 0xFFFFFF);
    stream.blit(blit_record(SCREEN, {0, 50, 40, 70}, PICTURE, {0, 0}, c.rop, 0));
    feed(stream);
    EXPECT_EQ(c.text_copied ? u"AB" : u"", row_text(screen, 60));
  }
}

TEST_F(RecordAppliers, SwapsTheMonoColoursOfAOneBitSourceForOperationsTwoAndSeven) {
  struct Case {
    BYTE rop;
    bool swapped;
  } cases[] = {{0x88, false}, {0x22, true}, {0xCC, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    RecordStream reset;
    reset.remove(PICTURE);
    feed(reset);
    Container* picture = make_picture(1);
    OSM_BLIT_MSG blit = blit_record(SCREEN, {0, 50, 40, 70}, PICTURE, {0, 0}, c.rop, 0);
    blit.mono_foreground = 0x111111;
    blit.mono_background = 0x222222;
    RecordStream stream;
    stream.blit(blit);
    feed(stream);
    EXPECT_EQ(c.swapped ? 0x222222u : 0x111111u, picture->mono_foreground);
    EXPECT_EQ(c.swapped ? 0x111111u : 0x222222u, picture->mono_background);
    EXPECT_EQ(CONTAINER_COLOUR_PLAIN, picture->colour_word);
  }
}

TEST_F(RecordAppliers, ABlitFromAnUnknownSourceFillsWithoutColour) {
  RecordStream stream;
  stream.fill(SCREEN, 0, 0, 60, 30, 0x00FF00);
  stream.blit(blit_record(SCREEN, {10, 0, 20, 10}, 0x99, {0, 0}, 0xCC, 0));
  feed(stream);
  flush_pending_fills(screen);
  EXPECT_EQ(static_cast<long>(MODEL_NO_COLOUR), colour_at(screen->objects, 15, 5));
  EXPECT_EQ(0x00FF00, colour_at(screen->objects, 25, 5));
}

TEST_F(RecordAppliers, AnInvertingBlitGoesIntoTheOverlayAndASecondCancelsIt) {
  RecordStream stream;
  stream.blit(blit_record(SCREEN, {10, 10, 12, 25}, 0, {0, 0}, 0x55, 0));
  feed(stream);
  EXPECT_EQ(1, object_count(screen->overlay));
  feed(stream);
  EXPECT_EQ(0, object_count(screen->overlay));
}

TEST_F(RecordAppliers, EmbossedTextMakesOneSetOfCharactersAtTheHighlight) {
  RecordStream stream;
  stream.text(text_record(SCREEN, 11, 21, 40, HIGHLIGHT), u"OK", even_advances(2, 7));
  stream.text(text_record(SCREEN, 10, 20, 40, SHADOW), u"OK", even_advances(2, 7));
  feed(stream);
  EXPECT_EQ(u"OK", row_text(screen, 21));
  EXPECT_EQ(u"", row_text(screen, 20));
}

TEST_F(RecordAppliers, ShadowTextOfAnotherStringStaysWhereItIsDrawn) {
  RecordStream stream;
  stream.text(text_record(SCREEN, 11, 21, 40, HIGHLIGHT), u"OK", even_advances(2, 7));
  stream.text(text_record(SCREEN, 10, 20, 40, SHADOW), u"No", even_advances(2, 7));
  feed(stream);
  EXPECT_EQ(u"OK", row_text(screen, 21));
  EXPECT_EQ(u"No", row_text(screen, 20));
}

TEST_F(RecordAppliers, ACodeWithAZeroAdvanceInsideAStringIsMadeWithTheNextAdvance) {
  RecordStream stream;
  stream.text(text_record(SCREEN, 10, 30, 60, 0), u"abc", {6, 0, 6});
  feed(stream);
  EXPECT_EQ(u"abc", row_text(screen, 30));
}

TEST_F(RecordAppliers, AZeroAdvanceAtTheEndTakesAPixelFromThePreviousCharacter) {
  RecordStream stream;
  stream.text(text_record(SCREEN, 10, 30, 60, 0), u"ab", {6, 0});
  feed(stream);
  ASSERT_EQ(u"ab", row_text(screen, 30));
  Character* a = screen->characters.rows[30];
  EXPECT_EQ(5, a->advance);
  EXPECT_EQ(1, a->next->advance);
  EXPECT_EQ(15, a->next->left);
}

// A string far longer than its visible part makes the characters that show; a step back at its
// end brings its last character into view again.
TEST_F(RecordAppliers, AStringFarWiderThanItsRowMakesTheCharactersThatShow) {
  std::u16string line(100, u'x');
  line.back() = u'Z';
  struct Case {
    const char* name;
    int16_t advance;  // of the character `from_end` places before the end
    size_t from_end;
    bool last_shows;
  };
  const Case cases[] = {
      {"forward", 6, 2, false},
      {"a step back before the last", -580, 2, true},
      {"a step back three before the end", -580, 3, true},
  };
  int baseline = 20;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<int16_t> advances = even_advances(line.size(), 6);
    advances[line.size() - row.from_end] = row.advance;
    RecordStream stream;
    stream.text(text_record(SCREEN, 10, baseline, 40, 0), line, advances);
    feed(stream);
    // Anchors 13, 19, .. 49 lie inside the row (10 to 50): seven characters, and the last one
    // where the step back brings it.
    std::u16string shown = row_text(screen, baseline);
    if (!row.last_shows) EXPECT_EQ(u"xxxxxxx", shown);
    EXPECT_EQ(row.last_shows, shown.find(u'Z') != std::u16string::npos);
    baseline += 20;
  }
}

TEST_F(RecordAppliers, AFillInTheTextColourBelowTheBaselineUnderlinesTheText) {
  struct Case {
    DWORD fill_colour;
    int fill_top;
    bool underlined;
  } cases[] = {{0x0000CC, 21, true}, {0x00CC00, 21, false}, {0x0000CC, 18, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill_top);
    RecordStream stream;
    stream.fill(SCREEN, 0, 0, 120, 40, 0xFFFFFF);
    stream.text(text_record(SCREEN, 10, 20, 60, 0x0000CC), u"Link", even_advances(4, 6));
    stream.fill(SCREEN, 10, c.fill_top, 24, 1, c.fill_colour);
    feed(stream);
    Character* first = screen->characters.rows[20];
    ASSERT_NE(nullptr, first);
    for (Character* ch = first; ch != nullptr; ch = ch->next)
      EXPECT_EQ(c.underlined, (ch->style->style_bits & OSM_TEXT_UNDERLINED) != 0);
  }
}

TEST_F(RecordAppliers, AChecksumRecordCoversTheSurfaceWithAnImagePiece) {
  OSM_CHECKSUM_MSG record{};
  record.header.type = OSM_MSG_CHECKSUM;
  record.surface = SCREEN;
  record.width = 30;
  record.height = 20;
  record.rop = 0x00CC0020;
  record.bitmap_width = 30;
  record.bitmap_height = 20;
  record.first_checksum = 0x1234;
  RecordStream stream;
  stream.text(text_record(SCREEN, 2, 10, 40, 0), u"gone", even_advances(4, 6));
  stream.add(record);
  feed(stream);
  EXPECT_EQ(u"", row_text(screen, 10));
  EXPECT_EQ(0, object_count(screen->overlay));
  EXPECT_EQ(-1, colour_at(screen->objects, 5, 5));  // an image, not a solid
}

TEST_F(RecordAppliers, TheShadowBlitOfAnEmbossedImageIsMovedOntoItsHighlight) {
  struct Case {
    POINT shadow;
    int row_with_text;
    int row_without_text;
  } cases[] = {{{10, 10}, 21, 20}, {{5, 5}, 15, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shadow.x);
    RecordStream reset;
    reset.remove(PICTURE);
    reset.fill(SCREEN, 0, 0, 120, 80, 0xFFFFFF);
    feed(reset);
    make_picture(1);
    RecordStream stream;
    stream.blit(blit_record(SCREEN, {11, 11, 51, 31}, PICTURE, {0, 0}, 0xB8, HIGHLIGHT));
    stream.blit(blit_record(SCREEN, {c.shadow.x, c.shadow.y, c.shadow.x + 40, c.shadow.y + 20},
                            PICTURE, {0, 0}, 0xB8, SHADOW));
    feed(stream);
    EXPECT_EQ(u"AB", row_text(screen, c.row_with_text));
    EXPECT_EQ(u"", row_text(screen, c.row_without_text));
  }
}

TEST_F(RecordAppliers, ACopyWithinASurfaceMovesItsText) {
  RecordStream stream;
  stream.fill(SCREEN, 0, 0, 120, 80, 0xFFFFFF);
  stream.text(text_record(SCREEN, 4, 40, 60, 0), u"Row", even_advances(3, 6));
  stream.blit(blit_record(SCREEN, {0, 20, 120, 60}, SCREEN, {0, 30}, 0xCC, 0));
  feed(stream);
  EXPECT_EQ(u"Row", row_text(screen, 30));
  EXPECT_EQ(u"", row_text(screen, 40));
}

TEST_F(RecordAppliers, AnEightBitStringIsWidenedAndItsMarkerBitsCleared) {
  OSM_STRING_MSG string{};
  string.header.type = OSM_MSG_STRING;
  string.count = 2;
  const char bytes[4] = {'H', 'i', 0, 0};
  OSM_TEXT_MSG text = text_record(SCREEN, 4, 30, 60, 0);
  text.style = OSM_TEXT_8BIT | OSM_TEXT_MARKER | OSM_TEXT_BOLD;
  RecordStream stream;
  stream.advances(even_advances(2, 6));
  stream.add(string, bytes, sizeof bytes);
  stream.add(text);
  feed(stream);
  ASSERT_EQ(u"Hi", row_text(screen, 30));
  EXPECT_EQ(OSM_TEXT_BOLD, screen->characters.rows[30]->style->style_bits);
}

TEST_F(RecordAppliers, ANegativeAdvanceIsTakenFromTheAdvanceBeforeIt) {
  RecordStream stream;
  stream.text(text_record(SCREEN, 10, 30, 60, 0), u"abc", {8, -2, 6});
  feed(stream);
  ASSERT_EQ(u"abc", row_text(screen, 30));
  EXPECT_EQ(6, screen->characters.rows[30]->advance);
}

// Negative advances anywhere in a line, at even and odd places and side by side, are each
// taken from the advance before them, in order, when the advances record is kept.
TEST_F(RecordAppliers, NegativeAdvancesAnywhereInALineAreTakenInOrder) {
  struct Case {
    std::vector<int16_t> advances;
    std::vector<int16_t> kept;
  };
  const Case cases[] = {
      {{9, -1, 9, 9, -2, 9, -1, -1}, {8, 0, 9, 7, 0, 8, -1, 0}},
      {{-3, 9, 9}, {0, 9, 9}},
      {{9, 9, 9, 9, 9, -4}, {9, 9, 9, 9, 5, 0}},
      {{9, 9, 9, 9, 9, 9, -4}, {9, 9, 9, 9, 9, 5, 0}},
      {{9, 9, 9, 9}, {9, 9, 9, 9}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(row.advances));
    RecordStream stream;
    stream.string(std::u16string(row.advances.size(), u'x'));
    stream.advances(row.advances);
    feed(stream);
    ASSERT_TRUE(pump.last_advances.present);
    const auto* kept = static_cast<const int16_t*>(pump.last_advances.data);
    EXPECT_EQ(row.kept, std::vector<int16_t>(kept, kept + pump.last_advances.count));
  }
}

TEST_F(RecordAppliers, SurfacesOfImagesAreCoveredByAnImageOrWhenNarrowByNoColour) {
  RecordStream stream;
  stream.surface(0x41, OSM_SURFACE_IMAGE, 4, 10);
  stream.surface(0x42, OSM_SURFACE_IMAGE, 10, 10);
  feed(stream);
  EXPECT_EQ(static_cast<long>(MODEL_NO_COLOUR), colour_at(find_container(0x41)->objects, 1, 1));
  EXPECT_EQ(1, object_count(find_container(0x42)->objects));
  EXPECT_EQ(-1, colour_at(find_container(0x42)->objects, 1, 1));
}

// Blocks of the model's pools in use, over every pool.
DWORD model_blocks_in_use() {
  DWORD in_use = 0;
  for (unsigned pool = 0; pool < MODEL_POOL_COUNT; ++pool) in_use += model_pools().pool(pool).in_use;
  return in_use;
}

int containers_of(DWORD surface) {
  int count = 0;
  for (OsmList* node = model->containers; node != nullptr; node = node->next)
    count += static_cast<Container*>(node)->surface == surface;
  return count;
}

// A surface announced again replaces its container: what was drawn on the old one is gone, and
// a thousand announcements hold no more than the first.
TEST_F(RecordAppliers, ASurfaceAnnouncedAgainReplacesItsContainer) {
  RecordStream stream;
  stream.surface(0x60, OSM_SURFACE_IMAGE, 40, 20);
  stream.text(text_record(0x60, 2, 10, 30, 0), u"old", even_advances(3, 6));
  feed(stream);
  ASSERT_EQ(u"old", row_text(find_container(0x60), 10));
  const DWORD after_first = model_blocks_in_use();
  for (int i = 0; i < 1000; ++i) {
    stream.surface(0x60, OSM_SURFACE_IMAGE, 40, 20);
    feed(stream);
  }
  EXPECT_EQ(1, containers_of(0x60));
  EXPECT_EQ(u"", row_text(find_container(0x60), 10));
  EXPECT_LE(model_blocks_in_use(), after_first);
  EXPECT_EQ(1, containers_of(SCREEN));
}

TEST_F(RecordAppliers, TheDisplayAnnouncedAgainStaysTheDisplay) {
  RecordStream stream;
  stream.surface(0x51, OSM_SURFACE_DISPLAY, 10, 10);
  stream.surface(0x51, OSM_SURFACE_DISPLAY, 10, 10);
  feed(stream);
  EXPECT_EQ(1, containers_of(0x51));
  EXPECT_EQ(find_container(0x51), display);
}

TEST_F(RecordAppliers, DrawingOnASurfacePlacedOnTheDisplayLandsOnTheDisplay) {
  OSM_SURFACE_MSG placed{};
  placed.header.type = OSM_MSG_SURFACE;
  placed.kind = OSM_SURFACE_ON_DISPLAY;
  placed.surface = 0x50;
  placed.width = 30;
  placed.height = 30;
  placed.x_offset = 20;
  placed.y_offset = 30;
  RecordStream stream;
  stream.surface(0x51, OSM_SURFACE_DISPLAY, 10, 10);
  stream.add(placed);
  stream.fill(0x50, 0, 0, 5, 5, 0x00ABCDEF);
  feed(stream);
  ASSERT_NE(nullptr, display);
  flush_pending_fills(display);
  EXPECT_EQ(0x00ABCDEF, colour_at(display->objects, 22, 32));
  EXPECT_NE(0x00ABCDEF, colour_at(display->objects, 2, 2));
}

TEST_F(RecordAppliers, AChecksumRecordThatDrawsOverGoesIntoTheOverlay) {
  OSM_CHECKSUM_MSG record{};
  record.header.type = OSM_MSG_CHECKSUM;
  record.surface = SCREEN;
  record.width = 30;
  record.height = 20;
  record.rop = 0x00070000;
  RecordStream stream;
  stream.text(text_record(SCREEN, 2, 10, 40, 0), u"kept", even_advances(4, 6));
  stream.add(record);
  feed(stream);
  EXPECT_EQ(u"kept", row_text(screen, 10));
  EXPECT_EQ(1, object_count(screen->overlay));
}

}  // namespace
}  // namespace osm_test
