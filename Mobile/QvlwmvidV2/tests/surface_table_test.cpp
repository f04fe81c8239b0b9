// The surface table: announcing, content changes of sources, purges, the display search and
// the table's limit.
#include <drawing_records.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "content_checksums.h"
#include "fake_engine.h"
#include "surface_table.h"

namespace {

std::set<uint32_t> existing;
const SURFOBJ* screen_surface = nullptr;

bool exists(uint32_t handle) { return existing.count(handle) != 0; }
const SURFOBJ* identify() { return screen_surface; }
uint32_t device_checksum(const SURFOBJ&) { return 0xD0D0D0D0u; }

class SurfaceTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    existing = {0x10001u};
    screen_surface = &display.object;
    table.set_services(SurfaceServices{identify, exists, device_checksum, nullptr});
    chain.reset();
  }

  // A surface of the engine that the platform knows.
  FakeSurface& surface(uint32_t handle, LONG width = 8, LONG height = 4) {
    surfaces.push_back(std::make_unique<FakeSurface>(handle, width, height));
    existing.insert(handle);
    return *surfaces.back();
  }
  std::vector<FetchedRecord> records() { return fetch_all(chain); }

  RecordChain chain;
  SurfaceTable table;
  FakeSurface display = FakeSurface::device_surface(0x10001, 0xD15, 240, 320);
  std::vector<std::unique_ptr<FakeSurface>> surfaces;
};

TEST_F(SurfaceTableTest, FirstDrawingFindsTheDisplayAndAnnouncesIt) {
  table.check_content(chain, &display.object, true);
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_DELETE, OSM_MSG_SURFACE}));
  EXPECT_EQ(dword_at(sent[0], 4), 0x10001u);
  EXPECT_EQ(word_at(sent[1], 4), static_cast<uint16_t>(OSM_SURFACE_DISPLAY));
  EXPECT_EQ(dword_at(sent[1], 6), 0x10001u);
  EXPECT_EQ(word_at(sent[1], 10), 240u);
  EXPECT_EQ(word_at(sent[1], 12), 320u);
  EXPECT_EQ(dword_at(sent[1], 16), 0u) << "no checksums for the display";
  EXPECT_EQ(word_at(sent[1], 36), 16u);
  EXPECT_TRUE(table.display_found());
  table.check_content(chain, &display.object, true);
  EXPECT_TRUE(records().empty()) << "announced once";
}

TEST_F(SurfaceTableTest, OtherSurfacesAreAnnouncedWithTheirChecksums) {
  table.find_display(chain);
  records();
  FakeSurface& picture = surface(0x20002, 8, 4);
  picture.fill(0x3C);
  table.check_content(chain, &picture.object, false);
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_SURFACE}));
  EXPECT_EQ(word_at(sent[0], 4), static_cast<uint16_t>(OSM_SURFACE_OTHER));
  EXPECT_EQ(dword_at(sent[0], 16), checksum16(picture.object));
  EXPECT_EQ(dword_at(sent[0], 38), checksum32(picture.object));
  EXPECT_EQ(word_at(sent[0], 36), 16u);
}

TEST_F(SurfaceTableTest, DrawnSurfaceNeverSendsNewChecksumsButASourceDoes) {
  table.find_display(chain);
  FakeSurface& drawn = surface(0x20002);
  FakeSurface& source = surface(0x30003);
  table.check_content(chain, &drawn.object, true);
  table.check_content(chain, &source.object, false);
  records();

  drawn.fill(0x11);
  source.fill(0x22);
  table.check_content(chain, &drawn.object, false);  // read as a source after it was drawn
  table.check_content(chain, &source.object, false);
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_CHECKSUM}));
  EXPECT_EQ(dword_at(sent[0], 4), 0x30003u);
  EXPECT_EQ(dword_at(sent[0], 16), checksum16(source.object));
  EXPECT_EQ(dword_at(sent[0], 32), checksum32(source.object));
  EXPECT_EQ(sent[0].bytes[22], 0xCC);

  table.check_content(chain, &source.object, false);
  EXPECT_TRUE(records().empty()) << "unchanged content sends nothing";
}

TEST_F(SurfaceTableTest, ChangedSizeIsDeletedAndAnnouncedAgain) {
  table.find_display(chain);
  FakeSurface& picture = surface(0x20002, 8, 4);
  table.check_content(chain, &picture.object, true);
  records();
  picture.object.sizlBitmap = SIZEL{4, 4};
  table.check_content(chain, &picture.object, true);
  EXPECT_EQ(types_of(records()), (std::vector<int16_t>{OSM_MSG_DELETE, OSM_MSG_SURFACE}));
}

TEST_F(SurfaceTableTest, EveryEleventhAddPurgesTheTableFirst) {
  table.find_display(chain);
  records();
  // Surfaces that vanish right after their add: only a purge reports them.
  std::vector<int> adds_with_deletes;
  for (int add = 1; add <= 33; ++add) {
    FakeSurface& gone = surface(0x40000 + add);
    table.check_content(chain, &gone.object, true);
    existing.erase(0x40000 + add);
    auto deletes = of_type(records(), OSM_MSG_DELETE);
    if (!deletes.empty()) adds_with_deletes.push_back(add);
  }
  EXPECT_EQ(adds_with_deletes, (std::vector<int>{11, 22, 33}));
  EXPECT_EQ(table.count(), 2) << "the display and the surface added after the last purge";
}

TEST_F(SurfaceTableTest, TableHolds2048SurfacesAndTracksNoMore) {
  screen_surface = nullptr;  // no display: every surface stays
  for (int i = 0; i < SurfaceTable::slot_count; ++i) {
    FakeSurface& s = surface(0x100000 + i, 1, 1);
    table.check_content(chain, &s.object, true);
  }
  EXPECT_EQ(table.count(), SurfaceTable::slot_count);
  records();
  FakeSurface& extra = surface(0x900000, 1, 1);
  table.check_content(chain, &extra.object, true);
  EXPECT_TRUE(records().empty()) << "not announced";
  EXPECT_EQ(table.find_by_handle(0x900000), nullptr);
}

TEST_F(SurfaceTableTest, DisplaySearchForgetsOtherSurfacesAndDropsVanishedOnes) {
  screen_surface = nullptr;
  FakeSurface& kept = surface(0x20002);
  FakeSurface& vanished = surface(0x30003);
  table.check_content(chain, &kept.object, true);
  table.check_content(chain, &vanished.object, true);
  existing.erase(0x30003);
  records();
  screen_surface = &display.object;
  ASSERT_TRUE(table.find_display(chain));
  auto sent = records();
  ASSERT_EQ(types_of(sent),
            (std::vector<int16_t>{OSM_MSG_DELETE, OSM_MSG_DELETE, OSM_MSG_SURFACE}));
  EXPECT_EQ(dword_at(sent[0], 4), 0x30003u) << "the vanished surface";
  EXPECT_EQ(dword_at(sent[1], 4), 0x10001u) << "the display, announced afresh";
  EXPECT_EQ(table.count(), 1);
  table.check_content(chain, &kept.object, false);
  EXPECT_EQ(types_of(records()), (std::vector<int16_t>{OSM_MSG_SURFACE}))
      << "a forgotten surface is announced again when next drawn";
}

TEST_F(SurfaceTableTest, DisplayReadBeforeItIsDrawnSendsItsChecksumThenNothingOnceDrawn) {
  FakeSurface screen(0x10001, 8, 4);  // a display whose bits can be read
  screen_surface = &screen.object;
  ASSERT_TRUE(table.find_display(chain));
  records();
  screen.fill(0x5A);
  table.check_content(chain, &screen.object, false);
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_CHECKSUM}));
  EXPECT_EQ(dword_at(sent[0], 4), 0x10001u);
  EXPECT_EQ(dword_at(sent[0], 16), checksum16(screen.object));
  table.check_content(chain, &screen.object, false);
  EXPECT_TRUE(records().empty()) << "unchanged";
  table.check_content(chain, &screen.object, true);
  screen.fill(0x11);
  table.check_content(chain, &screen.object, false);
  table.check_content(chain, &screen.object, true);
  EXPECT_TRUE(records().empty()) << "drawn: its content is the drawing's";
}

TEST_F(SurfaceTableTest, DisplayOfANewShapeOrRemovedIsFoundAfresh) {
  table.check_content(chain, &display.object, true);
  table.check_content(chain, &display.object, true);
  records();
  display.object.sizlBitmap = SIZEL{320, 240};
  table.check_content(chain, &display.object, true);
  auto sent = records();
  ASSERT_EQ(types_of(sent),
            (std::vector<int16_t>{OSM_MSG_DELETE, OSM_MSG_DELETE, OSM_MSG_SURFACE}));
  EXPECT_EQ(word_at(sent[2], 4), static_cast<uint16_t>(OSM_SURFACE_DISPLAY));
  EXPECT_EQ(word_at(sent[2], 10), 320u) << "the new width";
  EXPECT_EQ(table.count(), 1);
  table.check_content(chain, &display.object, true);
  EXPECT_TRUE(records().empty()) << "the new record serves";

  table.remove(table.find_by_handle(0x10001));
  EXPECT_FALSE(table.display_found());
  table.check_content(chain, &display.object, true);
  EXPECT_EQ(types_of(records()), (std::vector<int16_t>{OSM_MSG_DELETE, OSM_MSG_SURFACE}))
      << "a removed display is searched for and announced again";
  EXPECT_TRUE(table.display_found());
  EXPECT_EQ(table.count(), 1);
}

TEST_F(SurfaceTableTest, DeviceSurfaceTakesTheDeviceBitmapChecksum) {
  table.find_display(chain);
  records();
  FakeSurface device = FakeSurface::device_surface(0x50005, 0xBEEF, 16, 16);
  existing.insert(0x50005);
  table.check_content(chain, &device.object, false);
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_SURFACE}));
  EXPECT_EQ(static_cast<int32_t>(dword_at(sent[0], 16)), -10) << "no bits for the first";
  EXPECT_EQ(dword_at(sent[0], 38), 0xD0D0D0D0u);
  SurfaceRecord* record = table.find_by_device_surface(0xBEEF);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->kind, SurfaceRecord::device_surface);
  table.drop(chain, record);
  EXPECT_EQ(types_of(records()), (std::vector<int16_t>{OSM_MSG_DELETE}));
  EXPECT_EQ(table.find_by_handle(0x50005), nullptr);
}

}  // namespace
