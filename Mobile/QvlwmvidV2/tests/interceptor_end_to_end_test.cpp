// The interceptor loaded into the graphics process as the situation library loads it: it
// patches the host display driver's table named in the registry, an application in its own
// process draws text, and the model's escapes fetch the text's records.
#include <gtest/gtest.h>

#include <string>

#include "fake_engine.h"
#include "loaded_interceptor.h"

namespace {

std::u16string string_of(const FetchedRecord& record) {
  std::u16string text;
  for (size_t i = 0; i < word_at(record, 4); ++i) {
    char16_t unit = static_cast<char16_t>(word_at(record, 6 + 2 * i));
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

class InterceptorEndToEnd : public LoadedInterceptor {};

TEST_F(InterceptorEndToEnd, TextDrawnByAnApplicationIsFetchedAsItsThreeRecords) {
  ASSERT_EQ(command(OSM_CMD_INIT), 1);
  auto picture = fetch();
  auto surfaces = of_type(picture, OSM_MSG_SURFACE);
  ASSERT_EQ(surfaces.size(), 1u) << "the display, announced at INIT";
  EXPECT_EQ(word_at(surfaces[0], 4), static_cast<uint16_t>(OSM_SURFACE_DISPLAY));
  int16_t mono_number = 0;
  for (size_t i = 0; i + 2 < picture.size(); ++i)
    if (picture[i + 2].type == OSM_MSG_FONT && string_of(picture[i + 1]) == u"Phone Mono")
      mono_number = static_cast<int16_t>(word_at(picture[i + 2], 6));
  ASSERT_NE(mono_number, 0) << "the face is among the enumerated fonts";

  ASSERT_EQ(run_program(u"\\Windows\\hello_text_app.exe"), 0u);
  auto records = fetch();
  size_t text = 0;
  while (text < records.size() && records[text].type != OSM_MSG_TEXT) ++text;
  ASSERT_LT(text, records.size()) << "a text was recorded";
  ASSERT_GE(text, 2u);
  EXPECT_EQ(records[text - 2].type, OSM_MSG_ADVANCES);
  EXPECT_EQ(word_at(records[text - 2], 4), 5u);
  EXPECT_EQ(records[text - 1].type, OSM_MSG_STRING);
  EXPECT_EQ(string_of(records[text - 1]), u"Hello");
  const FetchedRecord& record = records[text];
  EXPECT_EQ(dword_at(record, 4), dword_at(surfaces[0], 6)) << "drawn on the display";
  EXPECT_EQ(word_at(record, 8), 10u);
  EXPECT_EQ(word_at(record, 10), 20u);
  EXPECT_EQ(static_cast<int16_t>(word_at(record, 28)), mono_number);
}

// The model's side opens the records event that the loaded interceptor made; an application's
// drawing sets it once the chain was emptied, and after the unload no interceptor keeps it.
TEST_F(InterceptorEndToEnd, AnApplicationsDrawingSetsTheRecordsEventTheModelOpens) {
  HANDLE arrival = OpenEventW(EVENT_ALL_ACCESS, FALSE, OSM_RECORDS_EVENT_NAME);
  ASSERT_NE(arrival, nullptr) << "made by the interceptor as it loaded";
  ASSERT_EQ(command(OSM_CMD_INIT), 1);
  fetch();
  ResetEvent(arrival);
  EXPECT_EQ(WaitForSingleObject(arrival, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ASSERT_EQ(run_program(u"\\Windows\\hello_text_app.exe"), 0u);
  EXPECT_EQ(WaitForSingleObject(arrival, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_FALSE(fetch().empty());
  CloseHandle(arrival);
  run_in_graphics_process(graphics, reinterpret_cast<void*>(&FreeLibrary), module);
  module = nullptr;
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, OSM_RECORDS_EVENT_NAME), nullptr);
}

TEST_F(InterceptorEndToEnd, LoadPatchesSixteenSlotsAndUnloadRestoresThem) {
  int patched = 0;
  auto slots = reinterpret_cast<void* const*>(table);
  auto before = reinterpret_cast<void* const*>(&original);
  for (int slot = 0; slot < DRV_SLOT_COUNT; ++slot)
    if (slots[slot] != before[slot]) ++patched;
  EXPECT_EQ(patched, 16);
  EXPECT_NE(table->DrvEscape, original.DrvEscape);
  EXPECT_EQ(table->DrvRealizeColor, original.DrvRealizeColor);
  run_in_graphics_process(graphics, reinterpret_cast<void*>(&FreeLibrary), module);
  module = nullptr;
  EXPECT_EQ(memcmp(table, &original, sizeof(original)), 0);
  std::string log = read_interceptor_log();
  EXPECT_EQ(log.rfind("QvlwmvidV2.dll loaded\n", 0), 0u) << log;
  EXPECT_NE(log.find("QvlwmvidV2.dll Unloading\tdbm "), std::string::npos) << log;
}

TEST_F(InterceptorEndToEnd, LibraryExportsAnswerAsTheyAlwaysDo) {
  auto back_buffer = reinterpret_cast<DWORD (*)()>(GetProcAddress(module, "GetBackBuffer"));
  auto magnify = reinterpret_cast<LONG (*)()>(GetProcAddress(module, "Switch_Magnify"));
  auto running = reinterpret_cast<BOOL (*)()>(GetProcAddress(module, "EntryPoint_Init"));
  ASSERT_NE(back_buffer, nullptr);
  ASSERT_NE(magnify, nullptr);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(back_buffer(), 0u);
  EXPECT_EQ(magnify(), 0);
  EXPECT_TRUE(running());
  EXPECT_TRUE(running());
  std::string log = read_interceptor_log();
  EXPECT_NE(log.find("0 Interceptor is running\n1 Interceptor is running\n"), std::string::npos)
      << log;
}

}  // namespace
