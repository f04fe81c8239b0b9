// The hooks against a fake driver and fake engine services: each calls the driver and turns
// what it drew into records; the identify state and the probe answer blits themselves; text
// brackets and the interceptor's own clip keep drawing out of the records.
#include <drawing_records.h>
#include <osm_escape.h>

#include <gtest/gtest.h>

#include "drawing_hooks.h"
#include "fake_driver_escape.h"
#include "fake_engine.h"
#include "operation_records.h"
#include "test_graphics.h"

namespace {

constexpr DWORD SAFETY_LIMIT_MS = 10000;

FakeSurface* display_surface = nullptr;
const SURFOBJ* identify_display() { return display_surface ? &display_surface->object : nullptr; }
bool always_exists(uint32_t) { return true; }

class DrawingHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_test_graphics());
    InterceptorState& s = state();
    s.driver = fake_driver_entries();
    s.engine = fake_engine_services();
    connect_drawing_hooks();
    s.chain.reset();
    s.surfaces.clear();
    display_surface = &screen;
    s.surfaces.set_services(SurfaceServices{identify_display, always_exists, nullptr, nullptr});
    s.surfaces.find_display(s.chain);
    s.identify = IdentifyState{};
    s.probe.disarm();
    s.last_colour = 0;
    fetch_all(s.chain);
    take_driver_slots();
    take_driver_calls();
  }
  void TearDown() override {
    InterceptorState& s = state();
    s.driver = DRVENABLEDATA{};
    s.engine = EngineServices{};
    s.hooks = DrawingHookHandlers{};
    s.surfaces.clear();
    s.devices.clear();
    s.surfaces.set_services(SurfaceServices{});
    display_surface = nullptr;
  }
  static InterceptorState& state() { return interceptor(); }
  std::vector<FetchedRecord> records() { return fetch_all(state().chain); }

  BOOL blit(RECTL rect, ROP4 rop4, BRUSHOBJ* brush, CLIPOBJ* clip = nullptr,
            SURFOBJ* source = nullptr) {
    POINTL origin{0, 0};
    return hook_bit_blt(&screen.object, source, nullptr, clip, nullptr, &rect,
                        source != nullptr ? &origin : nullptr, nullptr, brush, nullptr, rop4);
  }

  FakeSurface screen = FakeSurface::device_surface(0x10001, 0xD15, 240, 320);
  FakeSurface picture{0x20002, 8, 8};
  BRUSHOBJ brush{0x00123456, nullptr, 0};
};

TEST_F(DrawingHooks, InvertedPatternBlitGivesAFillAndADestinationInvert) {
  EXPECT_TRUE(blit(RECTL{0, 0, 10, 10}, 0x0F0F, &brush));
  EXPECT_EQ(take_driver_slots(), std::vector<int>{DRV_SLOT_BIT_BLT});
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_FILL, OSM_MSG_BLIT}));
  EXPECT_EQ(dword_at(sent[0], 16), 0xFFEDCBA9u);
  EXPECT_EQ(word_at(sent[1], 24), 0x0009u) << "raster operation 0x00550009";
}

TEST_F(DrawingHooks, GlyphMaskBlitOutsideATextBracketRecordsNothing) {
  EXPECT_TRUE(blit(RECTL{0, 0, 6, 11}, glyph_rop4, &brush));
  EXPECT_EQ(take_driver_slots(), std::vector<int>{DRV_SLOT_BIT_BLT}) << "still drawn";
  EXPECT_TRUE(records().empty());
}

TEST_F(DrawingHooks, BlitsOfTheInterceptorsOwnClipAreNotRecorded) {
  EXPECT_TRUE(blit(RECTL{0, 0, 10, 10}, 0xF0F0, &brush, INTERCEPTOR_OWN_CLIP));
  EXPECT_TRUE(records().empty());
}

TEST_F(DrawingHooks, SourceCopyAnnouncesTheSourceAndRecordsTheCopy) {
  EXPECT_TRUE(blit(RECTL{20, 30, 28, 38}, 0xCCCC, nullptr, nullptr, &picture.object));
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_SURFACE, OSM_MSG_BLIT}));
  EXPECT_EQ(dword_at(sent[0], 6), 0x20002u);
  EXPECT_EQ(dword_at(sent[1], 12), 0x20002u);
  EXPECT_EQ(dword_at(sent[1], 28), 0u) << "no brush";
}

TEST_F(DrawingHooks, IdentifyCatchesThePatternBlitAtItsPointWithoutDrawing) {
  state().identify = IdentifyState{true, POINTL{0, 0}, nullptr};
  EXPECT_TRUE(blit(RECTL{5, 5, 6, 6}, 0xF0F0, &brush)) << "other blits answer success too";
  EXPECT_EQ(state().identify.caught, nullptr);
  EXPECT_TRUE(blit(RECTL{0, 0, 1, 1}, 0xF0F0, &brush));
  EXPECT_EQ(state().identify.caught, &screen.object);
  EXPECT_FALSE(state().identify.armed);
  EXPECT_TRUE(take_driver_slots().empty()) << "nothing reached the driver";
  EXPECT_TRUE(records().empty());
}

TEST_F(DrawingHooks, ArmedProbeAnswersBlitsWithoutTheDriver) {
  state().probe.arm(3, 4);
  EXPECT_FALSE(blit(RECTL{0, 0, 10, 10}, 0xF0F0, &brush)) << "not the probe pixel";
  EXPECT_TRUE(blit(RECTL{3, 4, 4, 5}, 0xF0F0, &brush));
  EXPECT_EQ(state().probe.colour(), 0x00123456u);
  EXPECT_TRUE(take_driver_slots().empty());
  EXPECT_TRUE(records().empty());
}

TEST_F(DrawingHooks, PaintFillsTheClipBoundsWithTheMixAndBrushColour) {
  FakeClip clip({RECTL{4, 4, 20, 12}});
  EXPECT_TRUE(hook_paint(&screen.object, &clip.object, &brush, nullptr, 0x0D0D));
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_FILL}));
  EXPECT_EQ(word_at(sent[0], 8), 4u);
  EXPECT_EQ(word_at(sent[0], 12), 16u);
  EXPECT_EQ(dword_at(sent[0], 16), 0xFF123456u);
}

TEST_F(DrawingHooks, FortyFiveDegreeLineGivesFiveOnePixelFillsAndSlopeTwoNone) {
  FakePath diagonal;
  diagonal.add({POINTL{10, 10}, POINTL{15, 15}}, false);
  EXPECT_TRUE(hook_stroke_path(&screen.object, &diagonal.object, nullptr, nullptr, &brush, nullptr,
                               nullptr, 0x0D0D));
  auto sent = records();
  ASSERT_EQ(types_of(sent), std::vector<int16_t>(5, OSM_MSG_FILL));
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(word_at(sent[i], 8), 10 + i);
    EXPECT_EQ(word_at(sent[i], 10), 10 + i);
    EXPECT_EQ(word_at(sent[i], 12), 1u);
    EXPECT_EQ(word_at(sent[i], 14), 1u);
  }
  FakePath steep;
  steep.add({POINTL{0, 0}, POINTL{5, 10}}, false);
  EXPECT_TRUE(hook_stroke_path(&screen.object, &steep.object, nullptr, nullptr, &brush, nullptr,
                               nullptr, 0x0D0D));
  EXPECT_TRUE(records().empty());
}

TEST_F(DrawingHooks, ClosedPathReturnsToItsFirstPointWithTheRememberedColour) {
  FakePath box;
  box.add({POINTL{0, 0}, POINTL{4, 0}, POINTL{4, 3}}, true);
  hook_stroke_path(&screen.object, &box.object, nullptr, nullptr, &brush, nullptr, nullptr,
                   0x0D0D);
  records();
  EXPECT_TRUE(hook_stroke_path(&screen.object, &box.object, nullptr, nullptr, nullptr, nullptr,
                               nullptr, 0x0D0D));
  auto sent = records();
  ASSERT_EQ(sent.size(), 2u) << "two straight sides; the diagonal back gives nothing";
  EXPECT_EQ(dword_at(sent[1], 16), 0xFF123456u) << "no brush: the last colour";
}

TEST_F(DrawingHooks, BlackToWhiteGradientFillsWithMiddleGrey) {
  TRIVERTEX vertices[2] = {{0, 0, 0, 0, 0, 0}, {40, 20, 0xFF00, 0xFF00, 0xFF00, 0}};
  GRADIENT_RECT mesh{0, 1};
  EXPECT_TRUE(hook_gradient_fill(&screen.object, nullptr, nullptr, vertices, 2, &mesh, 1, nullptr,
                                 nullptr, GRADIENT_FILL_RECT_H));
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_FILL}));
  EXPECT_EQ(dword_at(sent[0], 16), 0x007F7F7Fu);
  EXPECT_EQ(word_at(sent[0], 12), 40u);
  GRADIENT_RECT beyond{0, 7};
  EXPECT_TRUE(hook_gradient_fill(&screen.object, nullptr, nullptr, vertices, 2, &beyond, 1,
                                 nullptr, nullptr, GRADIENT_FILL_RECT_V));
  EXPECT_TRUE(records().empty()) << "a vertex index past the vertices is skipped";
}

TEST_F(DrawingHooks, CopiesTransparentAndAlphaBlitsCarryTheirColourWords) {
  RECTL target{0, 0, 8, 8}, source{0, 0, 8, 8};
  POINTL origin{0, 0};
  EXPECT_TRUE(hook_copy_bits(&screen.object, &picture.object, nullptr, nullptr, &target, &origin));
  EXPECT_TRUE(hook_transparent_blt(&screen.object, &picture.object, nullptr, nullptr, &target,
                                   &source, 0x00ABCDEF));
  BLENDOBJ opaque{{0, 0, 200, 0}}, faint{{0, 0, 100, 0}};
  EXPECT_TRUE(hook_alpha_blend(&screen.object, &picture.object, nullptr, nullptr, &target, &source,
                               &faint));
  EXPECT_TRUE(hook_alpha_blend(&screen.object, &picture.object, nullptr, nullptr, &target, &source,
                               &opaque));
  auto blits = of_type(records(), OSM_MSG_BLIT);
  ASSERT_EQ(blits.size(), 3u) << "the faint blend is not recorded";
  EXPECT_EQ(dword_at(blits[0], 28), 0x83000000u);
  EXPECT_EQ(dword_at(blits[1], 28), 0xFAABCDEFu);
  EXPECT_EQ(dword_at(blits[2], 28), 0u);
  for (const FetchedRecord& b : blits) EXPECT_EQ(word_at(b, 24), 0xCCCCu);
}

TEST_F(DrawingHooks, BlitsInsideATextBracketAreCollectedNotRecorded) {
  hook_escape(nullptr, &screen.object, OSM_TEXT_BRACKET_BEGIN, 0, nullptr, 0, nullptr);
  EXPECT_TRUE(blit(RECTL{0, 0, 6, 11}, glyph_rop4, &brush));
  EXPECT_TRUE(blit(RECTL{0, 20, 6, 31}, 0xF0F0, &brush));
  hook_escape(nullptr, &screen.object, OSM_TEXT_BRACKET_END, 0, nullptr, 0, nullptr);
  EXPECT_TRUE(records().empty());
  auto calls = take_driver_calls();
  ASSERT_EQ(calls.size(), 2u) << "both escapes reach the driver";
  EXPECT_EQ(calls[0].code, OSM_TEXT_BRACKET_BEGIN);
  EXPECT_TRUE(blit(RECTL{0, 0, 4, 4}, 0xF0F0, &brush));
  EXPECT_EQ(records().size(), 1u) << "after the bracket drawing is recorded again";
}

// Blits of another thread while a text is open here are that thread's own drawing: a fill is
// recorded, a glyph mask is not taken into the text; the text keeps only this thread's glyphs.
struct OtherBlits {
  SURFOBJ* surface;
  BRUSHOBJ* brush;
};

DWORD WINAPI blit_on_another_thread(LPVOID parameter) {
  auto* other = static_cast<OtherBlits*>(parameter);
  RECTL fill{50, 60, 70, 80}, glyph{100, 20, 140, 31};
  hook_bit_blt(other->surface, nullptr, nullptr, nullptr, nullptr, &fill, nullptr, nullptr,
               other->brush, nullptr, 0xF0F0);
  hook_bit_blt(other->surface, nullptr, nullptr, nullptr, nullptr, &glyph, nullptr, nullptr,
               other->brush, nullptr, glyph_rop4);
  return 0;
}

TEST_F(DrawingHooks, AnotherThreadsBlitsDuringATextAreItsOwnDrawing) {
  InterceptorState& s = state();
  FakeClip left_part({RECTL{0, 0, 30, 320}});
  s.text.begin(TextCallSource{u"Hi", 2, 20, nullptr});
  EXPECT_TRUE(blit(RECTL{10, 20, 16, 31}, glyph_rop4, &brush, &left_part.object));
  OtherBlits other{&screen.object, &brush};
  HANDLE thread = CreateThread(nullptr, 0, blit_on_another_thread, &other, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, SAFETY_LIMIT_MS), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_TRUE(blit(RECTL{16, 20, 22, 31}, glyph_rop4, &brush, &left_part.object));
  EXPECT_EQ(take_driver_slots(), std::vector<int>(4, DRV_SLOT_BIT_BLT)) << "all four drawn";
  EXPECT_EQ(s.text.end(s.chain, TextEnvironment{&s.engine, &s.fonts, 96}), 1);
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_FILL, OSM_MSG_ADVANCES, OSM_MSG_STRING,
                                                  OSM_MSG_TEXT}));
  EXPECT_EQ(word_at(sent[0], 8), 50u) << "the other thread's fill";
  ASSERT_EQ(word_at(sent[1], 4), 2u);
  EXPECT_EQ(word_at(sent[1], 6), 6u) << "from this thread's first glyph to its second";
  EXPECT_EQ(word_at(sent[1], 8), 7u) << "the second glyph's width + 1, not the other's 40";
  EXPECT_EQ(word_at(sent[3], 16), 31u) << "the box ends inside the clip, at this thread's glyphs";
}

// A text open on this thread does not let its blits pass the identify state or the probe: each
// still answers the blit itself, without the driver and without collecting a glyph.
TEST_F(DrawingHooks, IdentifyAndProbeAnswerBlitsInsideATextOfThisThread) {
  InterceptorState& s = state();
  s.text.begin(TextCallSource{u"A", 1, 20, nullptr});
  s.identify = IdentifyState{true, POINTL{0, 0}, nullptr};
  EXPECT_TRUE(blit(RECTL{0, 0, 1, 1}, 0xF0F0, &brush));
  EXPECT_EQ(s.identify.caught, &screen.object);
  EXPECT_FALSE(s.identify.armed);
  s.probe.arm(3, 4);
  EXPECT_FALSE(blit(RECTL{0, 0, 10, 10}, glyph_rop4, &brush)) << "not the probe pixel";
  s.probe.disarm();
  EXPECT_TRUE(take_driver_slots().empty()) << "nothing reached the driver";
  EXPECT_EQ(s.text.end(s.chain, TextEnvironment{&s.engine, &s.fonts, 96}), 0)
      << "no glyph was collected";
  EXPECT_TRUE(records().empty());
}

TEST_F(DrawingHooks, DevicesAreKeptFromEnableToDisable) {
  DRVENABLEDATA& driver = state().driver;
  driver.DrvEnablePDEV = [](DEVMODEW*, LPWSTR, ULONG, HSURF*, ULONG, ULONG*, ULONG, DEVINFO* info,
                            HDEV, LPWSTR, HANDLE) -> DHPDEV {
    info->cFonts = 12;
    return reinterpret_cast<DHPDEV>(0xDE0);
  };
  driver.DrvDisablePDEV = [](DHPDEV) {};
  driver.DrvDisableSurface = [](DHPDEV) {};
  DEVINFO info{};
  GDIINFO caps{};
  DEVMODEW mode{};
  DHPDEV device = hook_enable_pdev(&mode, nullptr, 0, nullptr, sizeof(caps),
                                   reinterpret_cast<ULONG*>(&caps), sizeof(info), &info, nullptr,
                                   nullptr, nullptr);
  EXPECT_EQ(device, reinterpret_cast<DHPDEV>(0xDE0));
  EXPECT_EQ(info.cFonts, 0u) << "the engine draws the fonts";
  ASSERT_NE(state().devices.current(), nullptr);
  EXPECT_EQ(state().devices.current()->info.cFonts, 12u) << "the record keeps the driver's copy";
  state().devices.current()->primary_surface = 0x10001;
  hook_disable_surface(device);
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_DELETE}));
  EXPECT_EQ(dword_at(sent[0], 4), 0x10001u);
  EXPECT_EQ(state().devices.current()->primary_surface, 0u);
  hook_disable_pdev(device);
  EXPECT_EQ(state().devices.current(), nullptr);
}

TEST_F(DrawingHooks, DeletedDeviceBitmapIsReportedGone) {
  state().driver.DrvDeleteDeviceBitmap = [](DHSURF) {};
  FakeSurface bitmap = FakeSurface::device_surface(0x60006, 0xB17, 16, 16);
  RECTL target{0, 0, 4, 4};
  POINTL origin{0, 0};
  hook_copy_bits(&screen.object, &bitmap.object, nullptr, nullptr, &target, &origin);
  records();
  hook_delete_device_bitmap(reinterpret_cast<DHSURF>(0xB17));
  auto sent = records();
  ASSERT_EQ(types_of(sent), (std::vector<int16_t>{OSM_MSG_DELETE}));
  EXPECT_EQ(dword_at(sent[0], 4), 0x60006u);
}

// A drawing thread in the middle of a hook: it holds the hooks' lock until told to leave.
struct LockHolder {
  HANDLE holding = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~LockHolder() {
    CloseHandle(holding);
    CloseHandle(release);
  }
};

DWORD WINAPI hold_hooks_lock(LPVOID parameter) {
  auto* holder = static_cast<LockHolder*>(parameter);
  interceptor().lock.enter();
  SetEvent(holder->holding);
  WaitForSingleObject(holder->release, SAFETY_LIMIT_MS);
  interceptor().lock.leave();
  return 0;
}

// One private command sent through the escape hook from a thread of its own.
struct CommandCall {
  uint32_t command;
  SURFOBJ* surface;
  uint32_t answer[3] = {0xA5A5A5A5, 0, 0};
  ULONG result = 0;
};

DWORD WINAPI send_through_escape_hook(LPVOID parameter) {
  auto* call = static_cast<CommandCall*>(parameter);
  osm_command block{call->command, 0, 0};
  call->result = hook_escape(nullptr, call->surface, OSM_ESCAPE, sizeof(block), &block,
                             sizeof(call->answer), call->answer);
  return 0;
}

TEST_F(DrawingHooks, APollIsAnsweredWhileADrawingThreadHoldsTheLockAndOtherCommandsWait) {
  EXPECT_TRUE(blit(RECTL{0, 0, 10, 10}, 0xF0F0, &brush));  // a record waits
  LockHolder holder;
  HANDLE drawing = CreateThread(nullptr, 0, hold_hooks_lock, &holder, 0, nullptr);
  ASSERT_NE(drawing, nullptr);
  ASSERT_EQ(WaitForSingleObject(holder.holding, SAFETY_LIMIT_MS), WAIT_OBJECT_0);

  CommandCall poll{OSM_CMD_POLL, &screen.object};
  HANDLE poller = CreateThread(nullptr, 0, send_through_escape_hook, &poll, 0, nullptr);
  ASSERT_NE(poller, nullptr);
  EXPECT_EQ(WaitForSingleObject(poller, SAFETY_LIMIT_MS), WAIT_OBJECT_0)
      << "the poll waited for the drawing thread";
  EXPECT_EQ(poll.result, static_cast<ULONG>(OSM_CMD_POLL));
  EXPECT_EQ(poll.answer[0], 1u) << "the waiting record is reported";

  CommandCall stop{OSM_CMD_STOP, &screen.object};
  HANDLE stopper = CreateThread(nullptr, 0, send_through_escape_hook, &stop, 0, nullptr);
  ASSERT_NE(stopper, nullptr);
  EXPECT_EQ(WaitForSingleObject(stopper, 50), static_cast<DWORD>(WAIT_TIMEOUT))
      << "a command that changes recording did not wait for the lock";
  SetEvent(holder.release);
  EXPECT_EQ(WaitForSingleObject(stopper, SAFETY_LIMIT_MS), WAIT_OBJECT_0);
  EXPECT_EQ(stop.result, 1u);
  EXPECT_EQ(WaitForSingleObject(drawing, SAFETY_LIMIT_MS), WAIT_OBJECT_0);
  for (HANDLE thread : {drawing, poller, stopper}) CloseHandle(thread);
  state().chain.set_recording(true);
}

}  // namespace
