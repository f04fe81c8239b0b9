// An application may draw nothing: a fill, a picture or a copy of zero width or height. The
// model keeps no object for it, so that the detectors' edge walks, which step from one
// object's edge to the next, always move on.
#include <windows.h>

#include <gtest/gtest.h>

#include "container.h"
#include "content_operations.h"
#include "model_root.h"
#include "model_test_support.h"
#include "record_stream.h"

namespace osm_test {
namespace {

constexpr DWORD SCREEN = 0x10;
constexpr DWORD PICTURE = 0x20;

int empty_objects(const ObjectList& list) {
  int empty = 0;
  for (Object* o = list.first; o != nullptr; o = o->next)
    if (o->right <= o->left || o->bottom <= o->top) ++empty;
  return empty;
}

OSM_CHECKSUM_MSG picture(int width, int height, DWORD rop) {
  OSM_CHECKSUM_MSG record{};
  record.header.type = OSM_MSG_CHECKSUM;
  record.surface = SCREEN;
  record.left = 10;
  record.top = 10;
  record.width = static_cast<int16_t>(width);
  record.height = static_cast<int16_t>(height);
  record.rop = rop;
  record.bitmap_width = 30;
  record.bitmap_height = 20;
  record.first_checksum = 0x1234;
  record.second_checksum = 0x5678;
  return record;
}

class EmptyDrawing : public PumpTest {
 protected:
  void SetUp() override {
    PumpTest::SetUp();
    RecordStream stream;
    stream.surface(SCREEN, OSM_SURFACE_OTHER, 120, 80);
    stream.surface(PICTURE, OSM_SURFACE_OTHER, 40, 20);
    stream.fill(PICTURE, 0, 0, 40, 20, 0x0000FF);
    stream.fill(SCREEN, 0, 0, 120, 80, 0xFFFFFF);
    feed(stream);
    screen = find_container(SCREEN);
    ASSERT_NE(nullptr, screen);
    flush_pending_fills(screen);
    objects_before = object_count(screen->objects);
  }
  Container* screen = nullptr;
  int objects_before = 0;
};

TEST_F(EmptyDrawing, ZeroSizedFillsPicturesAndCopiesLeaveNoObject) {
  RecordStream stream;
  stream.fill(SCREEN, 20, 20, 0, 10, 0x000000);
  stream.fill(SCREEN, 20, 20, 10, 0, 0x000000);
  stream.fill(SCREEN, 20, 20, -5, 10, 0x000000);
  stream.fill(SCREEN, 130, 20, 10, 10, 0x000000);  // wholly outside the surface
  stream.add(picture(0, 20, 0x00CC0020));
  stream.add(picture(30, 0, 0x00CC0020));
  stream.add(picture(0, 20, 0x00660046));  // one that draws over: the overlay
  stream.blit(blit_record(SCREEN, {30, 30, 30, 50}, PICTURE, {0, 0}, 0xCC, 0));
  stream.blit(blit_record(SCREEN, {30, 30, 60, 30}, PICTURE, {0, 0}, 0xCC, 0));
  stream.blit(blit_record(SCREEN, {30, 30, 30, 50}, 0, {0, 0}, 0x55, 0));  // inverting
  stream.blit(blit_record(SCREEN, {30, 30, 60, 50}, PICTURE, {40, 0}, 0xCC, 0));  // past the source
  feed(stream);
  flush_pending_fills(screen);
  EXPECT_EQ(objects_before, object_count(screen->objects));
  EXPECT_EQ(0, object_count(screen->overlay));
  EXPECT_EQ(0, empty_objects(screen->objects));
}

TEST_F(EmptyDrawing, CutsAndClipsAlongAnObjectsEdgeMakeNoEmptyPiece) {
  RecordStream stream;
  stream.fill(SCREEN, 20, 20, 40, 20, 0x000000);
  stream.fill(SCREEN, 20, 20, 10, 20, 0x808080);   // over the left edge exactly
  stream.fill(SCREEN, 50, 20, 10, 20, 0x808080);   // over the right edge exactly
  stream.blit(blit_record(SCREEN, {20, 20, 60, 40}, SCREEN, {22, 20}, 0xCC, 0));  // overlapping copy
  feed(stream);
  flush_pending_fills(screen);
  EXPECT_EQ(0, empty_objects(screen->objects));
  EXPECT_EQ(0, empty_objects(screen->overlay));
}

}  // namespace
}  // namespace osm_test
