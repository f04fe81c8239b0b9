// The record pump: numbering and waiting across the wrap, payloads kept across fetches, runs
// of fills, records that do not fit the fetched bytes, faulting records and client mode.
#include <host/device_root.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include "container.h"
#include "content_operations.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_root.h"
#include "model_test_support.h"
#include "osm_handler.h"
#include "pump_state.h"
#include "record_stream.h"

namespace osm_test {
namespace {

constexpr DWORD SCREEN = 0x10;
constexpr DWORD OTHER = 0x20;

class RecordPump : public PumpTest {
 protected:
  // A surface and font 1, applied.
  void start_screen() {
    RecordStream stream;
    stream.surface(SCREEN, OSM_SURFACE_OTHER, 120, 60);
    stream.font(1, u"Tahoma");
    feed(stream);
    screen = find_container(SCREEN);
    ASSERT_NE(nullptr, screen);
  }
  int16_t type_of_record(int index) {
    size_t offset = 0;
    for (int i = 0; i < index; ++i)
      offset += osm_message_length(osm_fetch_buffer->records + offset, 64);
    int16_t type;
    memcpy(&type, osm_fetch_buffer->records + offset, sizeof type);
    return type;
  }
  Container* screen = nullptr;
};

TEST_F(RecordPump, AppliesEveryPendingRecordAndNumbersThem) {
  start_screen();
  RecordStream stream;
  stream.text(text_record(SCREEN, 2, 20, 60, 0), u"Hello", even_advances(5, 6));
  feed(stream);
  EXPECT_EQ(u"Hello", row_text(screen, 20));
  EXPECT_EQ(0, osm_struct->records_pending);
  EXPECT_EQ(7, osm_record_counter());  // surface, two strings, font, advances, string, text
}

TEST_F(RecordPump, StopsAtTheMessagesRecordNumberAcrossTheWrap) {
  start_screen();
  pump.record_counter = 0xFFFE;
  RecordStream stream;
  for (int i = 0; i < 5; ++i) stream.fill(SCREEN, i * 10, 0, 5, 5, 0x000000FF);
  load(stream);
  EXPECT_EQ(0, osm_message_reached(2));
  EXPECT_EQ(0, osm_message_reached(0xFFFF));
  MSG message{};
  message.message = WM_USER;
  message.lParam = MAKELPARAM(2, 0x1234);
  handle_osm_messages(0, nullptr, &message);
  EXPECT_EQ(2, osm_record_counter());
  EXPECT_EQ(1, osm_struct->records_pending);
  EXPECT_EQ(1, osm_message_reached(2));
  EXPECT_EQ(1, osm_message_reached(0xFFF0));
  EXPECT_EQ(0, osm_message_reached(3));
  handle_osm_messages(0, nullptr, nullptr);
  EXPECT_EQ(3, osm_record_counter());
  EXPECT_EQ(1, osm_message_reached(100));  // nothing pending
}

// What the running phone's test reads: each applied record counted under its type.
TEST_F(RecordPump, CountsTheRecordsItAppliesByType) {
  start_screen();
  DWORD before[OSM_MSG_PALETTE + 1];
  for (DWORD type = 0; type <= OSM_MSG_PALETTE; ++type) before[type] = osm_records_applied(type);
  RecordStream stream;
  stream.fill(SCREEN, 0, 0, 5, 5, 0x000000FF);
  stream.text(text_record(SCREEN, 2, 10, 30, 0), u"Hi", even_advances(2, 6));
  stream.blit(blit_record(SCREEN, {0, 0, 10, 10}, 0, {0, 0}, 0x55, 0));
  feed(stream);
  struct Expected {
    DWORD type;
    DWORD more;
  };
  constexpr Expected expected[] = {{OSM_MSG_FILL, 1},    {OSM_MSG_TEXT, 1},     {OSM_MSG_BLIT, 1},
                                   {OSM_MSG_STRING, 1},  {OSM_MSG_ADVANCES, 1}, {OSM_MSG_SURFACE, 0},
                                   {OSM_MSG_PALETTE, 0}};
  for (const Expected& row : expected) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(osm_records_applied(row.type) - before[row.type], row.more);
  }
  EXPECT_EQ(osm_records_applied(99), 0u);
}

TEST_F(RecordPump, KeepsAStringForATextRecordOfTheNextFetch) {
  start_screen();
  RecordStream first;
  first.advances(even_advances(2, 7));
  first.string(u"Hi");
  feed(first);
  RecordStream second;
  second.add(text_record(SCREEN, 10, 30, 40, 0));
  feed(second);
  EXPECT_EQ(u"Hi", row_text(screen, 30));
}

TEST_F(RecordPump, AppliesOnlyTheLastOfARunOfFillsItCovers) {
  start_screen();
  RecordStream stream;
  for (int i = 0; i < 11; ++i) stream.fill(SCREEN, i * 3, 2, 3, 3, 0x00000011 * (i + 1));
  stream.fill(SCREEN, 0, 0, 40, 10, 0x00ABCDEF);
  feed(stream);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(OSM_MSG_SKIPPED_12, type_of_record(i));
  }
  EXPECT_EQ(OSM_MSG_FILL, type_of_record(11));
  flush_pending_fills(screen);
  EXPECT_EQ(0x00ABCDEF, colour_at(screen->objects, 5, 3));
}

TEST_F(RecordPump, KeepsFillsOfARunThatLaterFillsOnlyPartlyCoverOrThatLieElsewhere) {
  start_screen();
  RecordStream other;
  other.surface(OTHER, OSM_SURFACE_OTHER, 50, 50);
  feed(other);
  RecordStream stream;
  stream.fill(SCREEN, 0, 0, 30, 30, 0x1);     // partly outside the later fills
  stream.fill(OTHER, 0, 0, 5, 5, 0x2);        // another surface, covered by its own later fill
  for (int i = 0; i < 9; ++i) stream.fill(SCREEN, 0, 0, 20, 20, 0x3);
  stream.fill(OTHER, 0, 0, 10, 10, 0x4);
  feed(stream);
  EXPECT_EQ(OSM_MSG_FILL, type_of_record(0));
  EXPECT_EQ(OSM_MSG_SKIPPED_12, type_of_record(1));
  EXPECT_EQ(OSM_MSG_SKIPPED_12, type_of_record(2));
  EXPECT_EQ(OSM_MSG_FILL, type_of_record(10));
  EXPECT_EQ(OSM_MSG_FILL, type_of_record(11));
}

TEST_F(RecordPump, SkipsAFillOfARunThatSeveralLaterFillsCoverTogether) {
  start_screen();
  RecordStream stream;
  stream.fill(SCREEN, 0, 0, 25, 10, 0x1);  // wider than the later fills together
  stream.fill(SCREEN, 0, 0, 20, 10, 0x2);  // the two halves below cover it, neither alone
  for (int i = 0; i < 8; ++i) stream.fill(SCREEN, i * 3, 30, 2, 2, 0x3);
  stream.fill(SCREEN, 0, 0, 10, 10, 0x4);
  stream.fill(SCREEN, 10, 0, 10, 10, 0x5);
  feed(stream);
  EXPECT_EQ(OSM_MSG_FILL, type_of_record(0));
  EXPECT_EQ(OSM_MSG_SKIPPED_12, type_of_record(1));
  for (int i = 2; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(OSM_MSG_FILL, type_of_record(i));
  }
  flush_pending_fills(screen);
  EXPECT_EQ(0x4, colour_at(screen->objects, 5, 5));
  EXPECT_EQ(0x5, colour_at(screen->objects, 15, 5));
  EXPECT_EQ(0x1, colour_at(screen->objects, 22, 5));
}

TEST_F(RecordPump, EndsTheBatchAtARecordThatDoesNotFitTheFetchedBytes) {
  start_screen();
  RecordStream stream;
  stream.fill(SCREEN, 0, 0, 4, 4, 0x5);
  OSM_STRING_MSG string{};
  string.header.type = OSM_MSG_STRING;
  string.count = 3000;  // far more than follows
  const char16_t units[] = u"abcd";
  stream.add(string, units, sizeof units);
  stream.fill(SCREEN, 10, 0, 4, 4, 0x6);
  feed(stream);
  EXPECT_EQ(0, osm_struct->records_pending);
  EXPECT_EQ(5, osm_record_counter());  // the screen's four records and the first fill
  EXPECT_FALSE(pump.last_string.present && pump.last_string.count == 3000);
}

TEST_F(RecordPump, EndsTheBatchWhenTheCountClaimsMoreRecordsThanWereFetched) {
  start_screen();
  RecordStream stream;
  stream.fill(SCREEN, 0, 0, 4, 4, 0x5);
  stream.fill(SCREEN, 10, 0, 4, 4, 0x6);
  feed(stream, 40);
  EXPECT_EQ(0, osm_struct->records_pending);
  EXPECT_EQ(6, osm_record_counter());
}

TEST_F(RecordPump, AppliesATextAsFarAsItsStringAndAdvancesAgree) {
  start_screen();
  RecordStream stream;
  stream.text(text_record(SCREEN, 2, 20, 100, 0), u"Hello", even_advances(3, 6));
  stream.text(text_record(SCREEN, 2, 40, 100, 0), u"Hi", even_advances(6, 6));
  feed(stream);
  EXPECT_EQ(u"Hel", row_text(screen, 20));
  EXPECT_EQ(u"Hi", row_text(screen, 40));
}

TEST_F(RecordPump, SkipsARecordThatFaultsAndAppliesTheNext) {
  RecordStream start;
  start.surface(SCREEN, OSM_SURFACE_DISPLAY, 10, 10);
  feed(start);
  ASSERT_NE(nullptr, display);
  // A palette that is not there makes the palette record fault.
  display->palette = reinterpret_cast<DWORD*>(0x10);
  display->palette_count = 16;
  RecordStream stream;
  stream.palette({1, 2, 3, 4});
  stream.fill(SCREEN, 0, 0, 6, 6, 0x00123456);
  feed(stream);
  display->palette = nullptr;
  display->palette_count = 0;
  EXPECT_EQ(3, osm_record_counter());
  flush_pending_fills(display);
  EXPECT_EQ(0x00123456, colour_at(display->objects, 2, 2));
  // The fault was reported in the fault log's exception report, naming the pump.
  std::string report;
  for (const auto& entry : std::filesystem::directory_iterator(host::device_root()))
    if (entry.path().filename().string().rfind("exception_", 0) == 0) {
      std::ifstream file(entry.path());
      report.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
  EXPECT_NE(std::string::npos, report.find("osm_handler")) << report;
}

// The text record looks its font up in the font table under the detection side's semaphore; a
// broken table makes it fault there. The semaphore is free again afterwards, so the detection
// side is not locked out for ever.
TEST_F(RecordPump, ARecordThatFaultsGivesBackTheLocksItHeld) {
  start_screen();
  DetectOSMSemaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  ASSERT_NE(nullptr, DetectOSMSemaphore);
  Base_font** table = model->font_table;
  model->font_table = reinterpret_cast<Base_font**>(0x10);
  RecordStream stream;
  stream.text(text_record(SCREEN, 2, 20, 60, 0), u"Hi", even_advances(2, 6));
  feed(stream);
  model->font_table = table;
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(DetectOSMSemaphore, 0));
  ReleaseSemaphore(DetectOSMSemaphore, 1, nullptr);
  // The next text applies with the lock taken and given back as usual.
  stream.text(text_record(SCREEN, 2, 40, 60, 0), u"Ok", even_advances(2, 6));
  feed(stream);
  EXPECT_EQ(u"Ok", row_text(screen, 40));
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(DetectOSMSemaphore, 0));
  CloseHandle(DetectOSMSemaphore);
  DetectOSMSemaphore = nullptr;
}

TEST_F(RecordPump, CopiesPaletteEntriesIntoTheDisplaysPalette) {
  RecordStream start;
  start.surface(SCREEN, OSM_SURFACE_DISPLAY, 10, 10);
  feed(start);
  ASSERT_NE(nullptr, display);
  DWORD* entries = static_cast<DWORD*>(calloc(4, sizeof(DWORD)));
  display->palette = entries;
  display->palette_count = 4;
  RecordStream stream;
  stream.palette({7, 8, 9}, 2);  // one more than fits
  feed(stream);
  EXPECT_EQ(0u, entries[1]);
  EXPECT_EQ(7u, entries[2]);
  EXPECT_EQ(8u, entries[3]);
}

TEST_F(RecordPump, GetMessagesReturnsAtOnceWhileRecordsArePending) {
  start_screen();
  RecordStream stream;
  stream.fill(SCREEN, 0, 0, 4, 4, 0x5);
  load(stream, 1);
  pump.read_offset = 2;
  EXPECT_EQ(1, get_osm_messages(0, GetCurrentThread()));
  EXPECT_EQ(1, osm_struct->records_pending);
  EXPECT_EQ(2u, pump.read_offset);
}

TEST_F(RecordPump, ADeletedSurfaceLosesItsContainer) {
  start_screen();
  RecordStream stream;
  stream.remove(SCREEN);
  stream.fill(SCREEN, 0, 0, 4, 4, 0x5);  // for a surface no longer known: ignored
  feed(stream);
  EXPECT_EQ(nullptr, find_container(SCREEN));
  EXPECT_EQ(6, osm_record_counter());
}

TEST_F(RecordPump, SavesTheReadOffsetAfterEveryRecordButPayloadRecords) {
  start_screen();
  RecordStream stream;
  stream.fill(SCREEN, 0, 0, 4, 4, 0x5);
  size_t after_fill = stream.bytes.size();
  stream.string(u"abc");
  stream.advances(even_advances(3, 6));
  feed(stream);
  EXPECT_EQ(after_fill, osmshare_read_offset(osm_struct));
  RecordStream text;
  text.add(text_record(SCREEN, 2, 30, 40, 0));
  feed(text);
  EXPECT_EQ(text.bytes.size(), osmshare_read_offset(osm_struct));
}

TEST(RecordPumpClientMode, ReportsReachedAndHasNothingToFetchOrApply) {
  ASSERT_EQ(0, osm_init_buffers(nullptr, nullptr, nullptr, 1));
  uint16_t counter = osm_record_counter();
  EXPECT_EQ(1, osm_message_reached(static_cast<uint16_t>(counter + 0x100)));
  EXPECT_EQ(0, get_osm_messages(1, GetCurrentThread()));
  handle_osm_messages(0, nullptr, nullptr);
  EXPECT_EQ(counter, osm_record_counter());
  osm_close_buffers();
}

}  // namespace
}  // namespace osm_test
