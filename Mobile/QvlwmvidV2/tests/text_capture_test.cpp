// Text capture: the texts of one bracket per visible clip rectangle, the advances, the
// baseline, the font numbers and the font records of INIT.
#include <drawing_records.h>

#include <gtest/gtest.h>

#include <utility>

#include "fake_engine.h"
#include "font_names.h"
#include "test_graphics.h"
#include "text_capture.h"

namespace {

const WCHAR hello[] = u"Hello";

class TextCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_test_graphics());
    chain.reset();
  }
  void TearDown() override {
    if (dc != nullptr) DeleteDC(dc);
    if (font != nullptr) DeleteObject(font);
  }

  // Five glyphs 6 wide from x = 10, rows 20 to 31, on `clip`.
  void draw_hello(CLIPOBJ* clip, LONG y = 20, HDC call_dc = nullptr) {
    capture.begin(TextCallSource{hello, 5, y, call_dc});
    for (LONG i = 0; i < 5; ++i)
      capture.glyph(&screen.object, clip, RECTL{10 + 6 * i, 20, 16 + 6 * i, 31}, &brush);
  }
  std::vector<FetchedRecord> end() {
    capture.end(chain, TextEnvironment{&engine, &fonts, 96});
    return fetch_all(chain);
  }
  // A memory DC with the named face selected.
  HDC dc_with_face(const WCHAR* face) {
    dc = CreateCompatibleDC(nullptr);
    LOGFONTW logical{};
    logical.lfHeight = 16;
    for (int i = 0; face[i] != 0; ++i) logical.lfFaceName[i] = face[i];
    font = CreateFontIndirectW(&logical);
    SelectObject(dc, font);
    return dc;
  }

  RecordChain chain;
  TextCapture capture;
  FontNameList fonts;
  EngineServices engine = fake_engine_services();
  FakeSurface screen{0x10001, 240, 320};
  FakeClip whole{{RECTL{0, 0, 240, 320}}};
  BRUSHOBJ brush{0x00F800, nullptr, 0};
  HDC dc = nullptr;
  HFONT font = nullptr;
};

TEST_F(TextCaptureTest, StringInsideOneClipRectangleGivesOneText) {
  FakeClip clip({RECTL{0, 0, 100, 100}, RECTL{100, 0, 200, 100}});
  draw_hello(&clip.object);
  auto records = end();
  ASSERT_EQ(types_of(records),
            (std::vector<int16_t>{OSM_MSG_ADVANCES, OSM_MSG_STRING, OSM_MSG_TEXT}));
  const FetchedRecord& string = records[1];
  ASSERT_EQ(word_at(string, 4), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(word_at(string, 6 + 2 * i), hello[i]);
  const FetchedRecord& text = records[2];
  EXPECT_EQ(dword_at(text, 4), 0x10001u);
  EXPECT_EQ(word_at(text, 8), 10u) << "first glyph's left";
  EXPECT_EQ(word_at(text, 10), 20u) << "top";
  EXPECT_EQ(word_at(text, 12), 0u) << "clip left";
  EXPECT_EQ(word_at(text, 16), 101u) << "the string ends inside: clip right + 1";
  EXPECT_EQ(dword_at(text, 30), 0xFF00F800u) << "brush colour with its marker";
  EXPECT_EQ(dword_at(text, 34), ~0xFF00F800u) << "no DC: the complement of the text colour";
}

TEST_F(TextCaptureTest, StringAcrossTwoClipRectanglesGivesTwoTexts) {
  FakeClip clip({RECTL{0, 0, 25, 100}, RECTL{25, 0, 100, 100}, RECTL{0, 200, 100, 300}});
  draw_hello(&clip.object);
  auto texts = of_type(end(), OSM_MSG_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(word_at(texts[0], 12), 0u);
  EXPECT_EQ(word_at(texts[0], 16), 25u) << "the string runs past: the clip right";
  EXPECT_EQ(word_at(texts[1], 12), 25u);
  EXPECT_EQ(word_at(texts[1], 16), 101u);
  EXPECT_EQ(word_at(texts[0], 8), 10u) << "both name the whole string's position";
  EXPECT_EQ(word_at(texts[1], 8), 10u);
}

TEST_F(TextCaptureTest, ClipRectangleAwayFromTheBaselineShowsNoText) {
  FakeClip clip({RECTL{0, 0, 100, 25}, RECTL{0, 40, 100, 60}});
  draw_hello(&clip.object);
  EXPECT_TRUE(of_type(end(), OSM_MSG_TEXT).empty());
}

TEST_F(TextCaptureTest, AdvancesOfZeroBecomeTwoAndTheLastIsTheWidthPlusOne) {
  capture.begin(TextCallSource{u"abcd", 4, 20, nullptr});
  const LONG lefts[] = {10, 16, 16, 30};
  for (LONG left : lefts)
    capture.glyph(&screen.object, &whole.object, RECTL{left, 20, left + 7, 31}, &brush);
  auto advances = of_type(end(), OSM_MSG_ADVANCES);
  ASSERT_EQ(advances.size(), 1u);
  ASSERT_EQ(word_at(advances[0], 4), 4u);
  EXPECT_EQ(word_at(advances[0], 6), 6u);
  EXPECT_EQ(word_at(advances[0], 8), 2u) << "0 is sent as 2";
  EXPECT_EQ(word_at(advances[0], 10), 14u);
  EXPECT_EQ(word_at(advances[0], 12), 8u) << "last glyph's width + 1";
}

TEST_F(TextCaptureTest, OneGlyphStringTakesItsWidthPlusOne) {
  capture.begin(TextCallSource{u"W", 1, 20, nullptr});
  capture.glyph(&screen.object, &whole.object, RECTL{10, 20, 19, 31}, nullptr);
  auto records = end();
  auto advances = of_type(records, OSM_MSG_ADVANCES);
  ASSERT_EQ(advances.size(), 1u);
  EXPECT_EQ(word_at(advances[0], 6), 10u);
  EXPECT_EQ(dword_at(of_type(records, OSM_MSG_TEXT)[0], 30), text_colour_without_brush);
}

TEST_F(TextCaptureTest, BaselineWithoutADcFollowsTheGlyphBox) {
  draw_hello(&whole.object, 20);
  auto text = of_type(end(), OSM_MSG_TEXT);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(word_at(text[0], 14), 32u) << "y + box height + 1";
  EXPECT_EQ(word_at(text[0], 28), 1u) << "no DC: the face cannot be read";
}

TEST_F(TextCaptureTest, BaselineWithADcIsTheYValuePlusTheAscentLessOne) {
  HDC call_dc = dc_with_face(u"Phone Sans");
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(call_dc, &metrics));
  FakeClip clip({RECTL{0, 0, 200, 200}});
  draw_hello(&clip.object, 20, call_dc);
  auto text = of_type(end(), OSM_MSG_TEXT);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(static_cast<LONG>(word_at(text[0], 14)), 20 + metrics.tmAscent - 1);
  EXPECT_EQ(static_cast<LONG>(word_at(text[0], 24)),
            metrics.tmHeight - metrics.tmInternalLeading);
  EXPECT_EQ(static_cast<LONG>(word_at(text[0], 26)),
            metrics.tmAscent - metrics.tmInternalLeading);
  EXPECT_EQ(static_cast<LONG>(word_at(text[0], 22)),
            ((metrics.tmHeight - metrics.tmInternalLeading) * 72 + 36) / 96);
  EXPECT_EQ(word_at(text[0], 18) & OSM_TEXT_MARKER, OSM_TEXT_MARKER);
}

TEST_F(TextCaptureTest, FontNumberNamesTheListedFaceOrZero) {
  fonts.add(u"Phone Mono", 1);
  fonts.add(u"Phone Sans", 2);
  draw_hello(&whole.object, 20, dc_with_face(u"Phone Sans"));
  EXPECT_EQ(word_at(of_type(end(), OSM_MSG_TEXT)[0], 28), 2u);
  fonts.clear();
  fonts.add(u"Phone Mono", 1);
  draw_hello(&whole.object, 20, dc);
  EXPECT_EQ(word_at(of_type(end(), OSM_MSG_TEXT)[0], 28), 0u) << "not among the fonts";
}

// Texts come in runs of one face and the list remembers the face it found last: faces that
// alternate still get their own numbers, and a list enumerated again numbers them anew.
TEST_F(TextCaptureTest, FontNumbersFollowTheFaceOfEachTextAcrossRunsAndANewList) {
  fonts.add(u"Phone Mono", 1);
  fonts.add(u"Phone Sans", 2);
  HDC sans = dc_with_face(u"Phone Sans");
  HDC mono = CreateCompatibleDC(nullptr);
  LOGFONTW logical{};
  logical.lfHeight = 16;
  const char16_t face[] = u"Phone Mono";
  for (size_t i = 0; face[i] != 0; ++i) logical.lfFaceName[i] = face[i];
  HFONT mono_font = CreateFontIndirectW(&logical);
  SelectObject(mono, mono_font);
  struct Row {
    HDC dc;
    uint32_t number;
  };
  const Row rows[] = {{sans, 2}, {sans, 2}, {mono, 1}, {sans, 2}, {mono, 1}, {mono, 1}};
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(index++);
    draw_hello(&whole.object, 20, row.dc);
    EXPECT_EQ(word_at(of_type(end(), OSM_MSG_TEXT)[0], 28), row.number);
  }
  fonts.clear();
  fonts.add(u"Phone Sans", 5);
  draw_hello(&whole.object, 20, mono);
  EXPECT_EQ(word_at(of_type(end(), OSM_MSG_TEXT)[0], 28), 0u) << "no longer listed";
  draw_hello(&whole.object, 20, sans);
  EXPECT_EQ(word_at(of_type(end(), OSM_MSG_TEXT)[0], 28), 5u) << "its number in the new list";
  DeleteDC(mono);
  DeleteObject(mono_font);
}

// The face is asked of the DC for every text: a DC whose font changed between two texts gives
// the new face's number, though the DC's handle is the same.
TEST_F(TextCaptureTest, FaceIsLookedUpAgainAfterTheDcsFontChanged) {
  fonts.add(u"Phone Mono", 1);
  fonts.add(u"Phone Sans", 2);
  HDC same = dc_with_face(u"Phone Sans");
  LOGFONTW logical{};
  logical.lfHeight = 16;
  const char16_t mono[] = u"Phone Mono";
  for (size_t i = 0; mono[i] != 0; ++i) logical.lfFaceName[i] = mono[i];
  HFONT mono_font = CreateFontIndirectW(&logical);
  struct Row {
    HGDIOBJ selected;
    uint32_t number;
  };
  const Row rows[] = {{font, 2}, {mono_font, 1}, {mono_font, 1}, {font, 2}};
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(index++);
    SelectObject(same, row.selected);
    draw_hello(&whole.object, 20, same);
    EXPECT_EQ(word_at(of_type(end(), OSM_MSG_TEXT)[0], 28), row.number);
  }
  SelectObject(same, font);
  DeleteObject(mono_font);
}

// A name in a full buffer, as the platform fills one, is compared two units at a time: it finds
// the same number as the name compared unit by unit, whatever follows its terminator and
// however it stands to the listed names (a prefix, an extension, a change in either unit of a
// pair, the longest name the records carry, a name cut to it).
TEST(FontNameList, NameInAFullBufferFindsWhatItsCharactersFind) {
  const char16_t longest[] = u"Thirty-one units in this name..";  // 31 units
  static_assert(sizeof(longest) / sizeof(longest[0]) == OSM_FONT_NAME_UNITS + 1);
  FontNameList fonts;
  fonts.add(u"Phone", 1);
  fonts.add(u"Phone Sans Wide", 2);
  fonts.add(u"Phone Sans", 3);
  fonts.add(u"Phone Mono", 4);
  fonts.add(longest, 5);
  struct Case {
    const char16_t* name;
    int16_t number;
  };
  const Case cases[] = {
      {u"Phone Sans", 3},       {u"Phone", 1},          {u"Phone Sans Wide", 2},
      {u"Phone Sans W", 0},     {u"Phon", 0},           {u"Phone Mona", 0},
      {u"Phone Monoo", 0},      {u"Phone Mono", 4},     {u"Phone Sans", 3},
      {u"", 0},                 {longest, 5},           {u"Thirty-one units in this name.!", 0},
      {u"Thirty-one units in this name..and more", 5},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(row.name));
    for (char16_t after : {u'\0', u'x'}) {
      WCHAR buffer[OSM_FONT_NAME_UNITS + 1];
      for (WCHAR& unit : buffer) unit = after;  // what follows the terminator
      size_t length = 0;
      while (row.name[length] != 0 && length < OSM_FONT_NAME_UNITS) ++length;
      for (size_t i = 0; i < length; ++i) buffer[i] = row.name[i];
      if (length < OSM_FONT_NAME_UNITS) buffer[length] = 0;
      EXPECT_EQ(fonts.number_of_name(buffer), row.number) << "followed by " << int(after);
      EXPECT_EQ(fonts.number_of(buffer), row.number) << "unit by unit";
    }
  }
}

// An end escape on another thread does not end the text under way: its glyphs go on being
// collected and it is sent whole at its own end.
DWORD WINAPI end_on_another_thread(LPVOID parameter) {
  auto* other = static_cast<std::pair<TextCapture*, RecordChain*>*>(parameter);
  FontNameList fonts;
  EngineServices engine = fake_engine_services();
  return static_cast<DWORD>(other->first->end(*other->second, TextEnvironment{&engine, &fonts, 96}));
}

TEST_F(TextCaptureTest, AnotherThreadsEndLeavesTheTextUnderWayOpen) {
  constexpr DWORD safety_limit_ms = 10000;
  capture.begin(TextCallSource{hello, 5, 20, nullptr});
  for (LONG i = 0; i < 2; ++i)
    capture.glyph(&screen.object, &whole.object, RECTL{10 + 6 * i, 20, 16 + 6 * i, 31}, &brush);
  std::pair<TextCapture*, RecordChain*> other{&capture, &chain};
  HANDLE thread = CreateThread(nullptr, 0, end_on_another_thread, &other, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, safety_limit_ms), WAIT_OBJECT_0);
  DWORD sent_there = 99;
  GetExitCodeThread(thread, &sent_there);
  CloseHandle(thread);
  EXPECT_EQ(sent_there, 0u) << "the other thread sent a text";
  EXPECT_TRUE(capture.in_text());
  for (LONG i = 2; i < 5; ++i)
    capture.glyph(&screen.object, &whole.object, RECTL{10 + 6 * i, 20, 16 + 6 * i, 31}, &brush);
  auto records = end();
  ASSERT_EQ(types_of(records), (std::vector<int16_t>{OSM_MSG_ADVANCES, OSM_MSG_STRING, OSM_MSG_TEXT}));
  ASSERT_EQ(word_at(records[0], 4), 5u);
  for (UINT i = 0; i < 4; ++i) EXPECT_EQ(word_at(records[0], 6 + 2 * i), 6u) << i;
  EXPECT_EQ(word_at(records[0], 14), 7u) << "the last: width + 1";
  EXPECT_EQ(word_at(records[2], 8), 10u) << "from the first glyph";
}

// Another thread's text waits for the bracket: it begins only once the text under way has
// ended, and each is sent whole with its own characters.
struct OtherText {
  TextCapture* capture;
  RecordChain* chain;
  TextEnvironment environment;
  FakeSurface* screen;
  FakeClip* clip;
  HANDLE ended;
};

DWORD WINAPI draw_other_text(LPVOID parameter) {
  auto* other = static_cast<OtherText*>(parameter);
  other->capture->begin(TextCallSource{u"Ben", 3, 40, nullptr});
  for (LONG i = 0; i < 3; ++i)
    other->capture->glyph(&other->screen->object, &other->clip->object,
                          RECTL{10 + 7 * i, 40, 17 + 7 * i, 51}, nullptr);
  other->capture->end(*other->chain, other->environment);
  SetEvent(other->ended);
  return 0;
}

TEST_F(TextCaptureTest, AnotherThreadsTextWaitsForTheBracketsEnd) {
  constexpr DWORD safety_limit_ms = 10000;
  capture.begin(TextCallSource{hello, 5, 20, nullptr});
  OtherText other{&capture, &chain, TextEnvironment{&engine, &fonts, 96}, &screen, &whole,
                  CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, draw_other_text, &other, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(other.ended, 50), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the other text went through while this one was under way";
  for (LONG i = 0; i < 5; ++i)
    capture.glyph(&screen.object, &whole.object, RECTL{10 + 6 * i, 20, 16 + 6 * i, 31}, &brush);
  EXPECT_EQ(capture.end(chain, TextEnvironment{&engine, &fonts, 96}), 1);
  EXPECT_EQ(WaitForSingleObject(thread, safety_limit_ms), WAIT_OBJECT_0);
  CloseHandle(thread);
  CloseHandle(other.ended);
  auto strings = of_type(fetch_all(chain), OSM_MSG_STRING);
  ASSERT_EQ(strings.size(), 2u);
  ASSERT_EQ(word_at(strings[0], 4), 5u);
  for (UINT i = 0; i < 5; ++i) EXPECT_EQ(word_at(strings[0], 6 + 2 * i), hello[i]) << i;
  ASSERT_EQ(word_at(strings[1], 4), 3u);
  EXPECT_EQ(word_at(strings[1], 6), u'B');
  EXPECT_EQ(word_at(strings[1], 10), u'n');
}

TEST_F(TextCaptureTest, BaselineIsClampedIntoTheClipRectangle) {
  FakeClip low({RECTL{0, 25, 240, 32}});
  draw_hello(&low.object, 20);
  auto text = of_type(end(), OSM_MSG_TEXT);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(word_at(text[0], 14), 31u) << "the clip's last row";
}

// The string and advance buffers are kept from one text to the next: each text sends its own
// characters and advances, however long the text before it was, and a bracket without a string
// sends nothing of the one before.
TEST_F(TextCaptureTest, EachTextOfAPaintSendsOnlyItsOwnCharactersAndAdvances) {
  struct Case {
    const char16_t* string;
    UINT count;
    LONG width;  // every glyph's advance and width
  };
  const Case cases[] = {
      {u"A long contact name, Berger", 27, 5}, {u"Ben", 3, 7}, {u"Carter, Anna and Ben", 20, 6}, {u"x", 1, 9}};
  for (const Case& text : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(text.string));
    capture.begin(TextCallSource{text.string, text.count, 20, nullptr});
    for (UINT i = 0; i < text.count; ++i) {
      LONG left = 10 + text.width * static_cast<LONG>(i);
      capture.glyph(&screen.object, &whole.object, RECTL{left, 20, left + text.width, 31}, &brush);
    }
    auto records = end();
    ASSERT_EQ(types_of(records), (std::vector<int16_t>{OSM_MSG_ADVANCES, OSM_MSG_STRING, OSM_MSG_TEXT}));
    ASSERT_EQ(word_at(records[1], 4), text.count);
    for (UINT i = 0; i < text.count; ++i) EXPECT_EQ(word_at(records[1], 6 + 2 * i), text.string[i]) << i;
    ASSERT_EQ(word_at(records[0], 4), text.count);
    for (UINT i = 0; i + 1 < text.count; ++i) EXPECT_EQ(word_at(records[0], 6 + 2 * i), text.width) << i;
    EXPECT_EQ(word_at(records[0], 6 + 2 * (text.count - 1)), text.width + 1u) << "the last: width + 1";
  }
  capture.begin(TextCallSource{nullptr, 0, 20, nullptr});
  capture.glyph(&screen.object, &whole.object, RECTL{10, 20, 16, 31}, &brush);
  EXPECT_TRUE(end().empty()) << "a bracket without a string";
}

TEST_F(TextCaptureTest, EndWithoutGlyphsSendsNothing) {
  capture.begin(TextCallSource{hello, 5, 20, nullptr});
  EXPECT_EQ(capture.end(chain, TextEnvironment{&engine, &fonts, 96}), 0);
  EXPECT_TRUE(fetch_all(chain).empty());
  EXPECT_FALSE(capture.in_text());
}

TEST_F(TextCaptureTest, FontFamiliesOfTheDisplayGiveStyleFaceAndFontRecords) {
  chain.set_recording(true);
  HDC screen_dc = GetDC(nullptr);
  fonts.enumerate(chain, screen_dc);
  ReleaseDC(nullptr, screen_dc);
  auto records = fetch_all(chain);
  ASSERT_GE(records.size(), 3u);
  ASSERT_EQ(records.size() % 3, 0u);
  EXPECT_EQ(fonts.count(), static_cast<int>(records.size() / 3));
  for (size_t i = 0; i < records.size(); i += 3) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].type, OSM_MSG_STRING);
    EXPECT_EQ(records[i + 1].type, OSM_MSG_STRING);
    EXPECT_EQ(records[i + 2].type, OSM_MSG_FONT);
    EXPECT_EQ(word_at(records[i + 1], 4), 31u);
    EXPECT_EQ(word_at(records[i + 2], 4) & TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE);
    EXPECT_EQ(word_at(records[i + 2], 6), i / 3 + 1) << "numbered from 1";
    std::u16string face;
    for (size_t c = 0; c < 31 && word_at(records[i + 1], 6 + 2 * c) != 0; ++c)
      face += static_cast<char16_t>(word_at(records[i + 1], 6 + 2 * c));
    EXPECT_EQ(fonts.number_of(face.c_str()), static_cast<int16_t>(i / 3 + 1));
  }
}

}  // namespace
