// A filter library loaded into the graphics process through PerformCallBack4 patches the
// display driver's table: it sees every drawing call of an application, in the graphics
// process, with its arguments; restored entries give the driver back and stop the records.
#include <host/graphics_process.h>
#include <host/text_call.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics_environment.h"
#include "recording_filter.h"

namespace {

using namespace gdi_test;

constexpr DWORD safety_limit_ms = 20000;
constexpr ULONG device_red = 0xF800;  // RGB(255, 0, 0) as a 5-6-5 pixel
constexpr ULONG device_green = 0x07E0;

// Runs the drawing program to its end; returns its exit code.
DWORD run_app(const char16_t* arguments) {
  PROCESS_INFORMATION info{};
  std::u16string args = arguments;
  EXPECT_TRUE(CreateProcessW(u"\\Windows\\gdi_test_app.exe", args.data(), nullptr, nullptr, FALSE,
                             0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, safety_limit_ms));
  DWORD code = 0xFFFFFFFF;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  return code;
}

bool graphics_process_has_module(const std::u16string& name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, host::graphics_process_id());
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
    found = found || name == entry.szModule;
  CloseToolhelp32Snapshot(snapshot);
  return found;
}

class DriverTable : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(filter.installed());
    clear_screen();
    filter.clear();
  }
  RecordingFilter filter;
};

TEST_F(DriverTable, FilterLoadedThroughTheCallbackIsAModuleOfTheGraphicsProcess) {
  EXPECT_TRUE(graphics_process_has_module(u"gdi_recorder.dll"));
  HMODULE own = GetModuleHandleW(u"gdi_recorder.dll");
  EXPECT_EQ(nullptr, own) << "the test's own process never loaded it";
}

TEST_F(DriverTable, FilterSeesAnApplicationsFillTextAndLineInTheGraphicsProcess) {
  ASSERT_EQ(0u, run_app(u"fill text line"));
  std::vector<DRIVER_CALL> calls = filter.calls();
  ASSERT_FALSE(calls.empty());
  for (const DRIVER_CALL& call : calls) EXPECT_EQ(host::graphics_process_id(), call.process_id);

  std::vector<DRIVER_CALL> blits = of_slot(calls, DRV_SLOT_BIT_BLT);
  ASSERT_GE(blits.size(), 3u);
  EXPECT_EQ(0xF0F0u, blits[0].rop4);
  EXPECT_EQ(device_red, blits[0].color);
  EXPECT_EQ(40, blits[0].rect.left);
  EXPECT_EQ(40, blits[0].rect.top);
  EXPECT_EQ(80, blits[0].rect.right);
  EXPECT_EQ(60, blits[0].rect.bottom);
  EXPECT_EQ(DC_TRIVIAL, blits[0].clip_complexity);

  std::vector<DRIVER_CALL> escapes = of_slot(calls, DRV_SLOT_ESCAPE);
  ASSERT_EQ(2u, escapes.size());
  EXPECT_EQ(static_cast<ULONG>(DRVESC_TEXT_BEGIN), escapes[0].escape);
  EXPECT_EQ(static_cast<ULONG>(DRVESC_TEXT_END), escapes[1].escape);
  EXPECT_EQ(0xAAF0u, blits[1].rop4);
  EXPECT_EQ(0xAAF0u, blits[2].rop4);

  std::vector<DRIVER_CALL> strokes = of_slot(calls, DRV_SLOT_STROKE_PATH);
  ASSERT_EQ(1u, strokes.size());
  EXPECT_EQ(device_green, strokes[0].color);
  EXPECT_EQ(static_cast<MIX>(R2_COPYPEN | (R2_COPYPEN << 8)), strokes[0].mix);
  EXPECT_EQ(2u, strokes[0].path_points);
}

TEST_F(DriverTable, RestoredEntriesStopTheRecordsAndDrawingReachesTheScreen) {
  ASSERT_TRUE(filter.restore());
  EXPECT_EQ(0, std::memcmp(host::display_driver_table(), &filter.original_table(),
                           sizeof(DRVENABLEDATA)));
  filter.clear();
  ASSERT_EQ(0u, run_app(u"fill text line"));
  EXPECT_TRUE(filter.calls().empty());
  host::Screen shot = capture();
  EXPECT_EQ(rgb(red), shot.at(40, 40));
  EXPECT_EQ(rgb(red), shot.at(79, 59));
  EXPECT_EQ(rgb(white), shot.at(80, 59));
  EXPECT_EQ(rgb(green), shot.at(40, 150));
  EXPECT_EQ(rgb(green), shot.at(119, 150));
  EXPECT_EQ(rgb(white), shot.at(120, 150));
  int text_pixels = 0;
  for (int y = 100; y < 130; ++y)
    for (int x = 40; x < 70; ++x) text_pixels += shot.at(x, y) == rgb(blue) ? 1 : 0;
  EXPECT_GT(text_pixels, 10);
}

TEST_F(DriverTable, HelloIsOneTextBracketOfFiveGlyphBlitsSeenWithItsTextCall) {
  ScreenDc screen;
  SetBkMode(screen, TRANSPARENT);
  filter.clear();
  ASSERT_TRUE(ExtTextOutW(screen, 10, 200, 0, nullptr, u"Hello", 5, nullptr));
  std::vector<DRIVER_CALL> calls = filter.calls();
  ASSERT_EQ(7u, calls.size());
  EXPECT_EQ(DRV_SLOT_ESCAPE, calls[0].slot);
  EXPECT_EQ(static_cast<ULONG>(DRVESC_TEXT_BEGIN), calls[0].escape);
  EXPECT_EQ(DRV_SLOT_ESCAPE, calls[6].slot);
  EXPECT_EQ(static_cast<ULONG>(DRVESC_TEXT_END), calls[6].escape);
  LONG previous_left = -1;
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const DRIVER_CALL& call = calls[i];
    EXPECT_TRUE(call.in_text_call);
    EXPECT_EQ(std::u16string(u"Hello"), std::u16string(call.text, call.text_count));
    EXPECT_EQ(10, call.text_position.x);
    EXPECT_EQ(200, call.text_position.y);
    if (i == 0 || i == 6) continue;
    EXPECT_EQ(DRV_SLOT_BIT_BLT, call.slot);
    EXPECT_EQ(0xAAF0u, call.rop4);
    EXPECT_GT(call.rect.left, previous_left);
    EXPECT_EQ(200, call.rect.top);
    previous_left = call.rect.left;
  }
  EXPECT_EQ(10, calls[1].rect.left);
  HOST_TEXT_CALL after{};
  EXPECT_FALSE(host_current_text_call(&after));
}

// A string far wider than its clip: the glyphs up to the first one wholly right of the clip are
// blitted, the rest are left out; a string that steps back (a negative advance) is blitted whole.
TEST_F(DriverTable, GlyphsWhollyRightOfTheClipAfterTheFirstAreNotBlitted) {
  ScreenDc screen;
  SetBkMode(screen, TRANSPARENT);
  HRGN clip = CreateRectRgn(0, 0, 40, 320);
  ASSERT_NE(nullptr, clip);
  SelectClipRgn(screen, clip);
  DeleteObject(clip);
  std::u16string line(200, u'm');
  struct Case {
    const char* name;
    bool step_back;
  };
  for (const Case& row : {Case{"forward", false}, Case{"a step back at the end", true}}) {
    SCOPED_TRACE(row.name);
    std::vector<INT> advances(line.size(), 8);
    if (row.step_back) advances[line.size() - 2] = -1000;
    filter.clear();
    ASSERT_TRUE(ExtTextOutW(screen, 10, 200, 0, nullptr, line.c_str(), static_cast<UINT>(line.size()), advances.data()));
    std::vector<DRIVER_CALL> calls = filter.calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(static_cast<ULONG>(DRVESC_TEXT_END), calls.back().escape);
    std::vector<RECTL> glyphs;
    for (const DRIVER_CALL& call : calls)
      if (call.slot == DRV_SLOT_BIT_BLT) glyphs.push_back(call.rect);
    if (row.step_back) {
      EXPECT_EQ(line.size(), glyphs.size());
      continue;
    }
    // 10, 18, 26, 34 reach into the clip; 42 is the first wholly right of it, and the last.
    ASSERT_EQ(5u, glyphs.size());
    EXPECT_EQ(10, glyphs.front().left);
    EXPECT_EQ(42, glyphs.back().left);
    EXPECT_EQ(line.size(), calls[1].text_count);
  }
  SelectClipRgn(screen, nullptr);
}

TEST(ProcessEnd, DeviceContextsAProcessKeptAreGoneWithIt) {
  DWORD kept = run_app(u"keep");
  ASSERT_NE(0u, kept);
  HDC dc = reinterpret_cast<HDC>(static_cast<uintptr_t>(kept));
  SetLastError(sentinel_error);
  EXPECT_EQ(0u, GetObjectType(dc));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(DriverTable, EscapesOfTheApplicationReachTheCurrentEscapeEntry) {
  ScreenDc screen;
  ULONG asked = DRVESC_TEXT_BEGIN;
  EXPECT_EQ(1, ExtEscape(screen, QUERYESCSUPPORT, sizeof(asked), reinterpret_cast<LPCSTR>(&asked),
                         0, nullptr));
  std::vector<DRIVER_CALL> escapes = of_slot(filter.calls(), DRV_SLOT_ESCAPE);
  ASSERT_EQ(1u, escapes.size());
  EXPECT_EQ(static_cast<ULONG>(QUERYESCSUPPORT), escapes[0].escape);
}

}  // namespace
