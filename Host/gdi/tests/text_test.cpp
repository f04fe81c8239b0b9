// Text: the built-in font families, their metrics and measurements, font enumeration, and
// text drawn with ExtTextOutW and DrawTextW.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_environment.h"

namespace {

using namespace gdi_test;

HFONT make_font(const char16_t* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face));
  return CreateFontIndirectW(&lf);
}

class Text : public testing::Test {
 protected:
  void SetUp() override {
    clear_screen();
    SetBkMode(screen, TRANSPARENT);
  }
  void use(HFONT font) {
    DeleteObject(SelectObject(screen, font));
    owned_ = font;
  }
  void TearDown() override {
    SelectObject(screen, GetStockObject(SYSTEM_FONT));
    if (owned_ != nullptr) DeleteObject(owned_);
    SetTextAlign(screen, TA_LEFT | TA_TOP);
  }
  LONG width(const std::u16string& text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(screen, text.data(), static_cast<int>(text.size()), &size));
    return size.cx;
  }
  // The box of pixels in `color` within a region of the screen.
  static RECT ink(const host::Screen& shot, COLORREF color, RECT within) {
    RECT box{within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y)
      for (int x = within.left; x < within.right; ++x)
        if (shot.at(x, y) == rgb(color)) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  ScreenDc screen;

 private:
  HFONT owned_ = nullptr;
};

TEST_F(Text, HeightsAskForCellsOrCharactersAsTheSignSays) {
  struct Case {
    LONG height;
    LONG cell;
    LONG character;
  };
  const Case cases[] = {{20, 20, -1}, {13, 13, -1}, {-12, -1, 12}, {-16, -1, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    use(make_font(u"Phone Sans", c.height));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(screen, &tm));
    if (c.cell > 0) {
      EXPECT_EQ(c.cell, tm.tmHeight);
    } else {
      EXPECT_EQ(c.character, tm.tmHeight - tm.tmInternalLeading);
    }
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmInternalLeading, 0);
  }
}

TEST_F(Text, MetricsDescribeTheFamilyAndWeight) {
  use(make_font(u"phone mono", 16, FW_BOLD));
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(screen, &tm));
  EXPECT_EQ(FW_BOLD, tm.tmWeight);
  EXPECT_EQ(0, tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "the bit is set for variable pitch";
  EXPECT_NE(0, tm.tmPitchAndFamily & TMPF_TRUETYPE);
  WCHAR face[LF_FACESIZE] = {};
  EXPECT_EQ(11, GetTextFaceW(screen, LF_FACESIZE, face));
  EXPECT_EQ(std::u16string(u"Phone Mono"), std::u16string(face));
  EXPECT_EQ(11, GetTextFaceW(screen, 0, nullptr));
  use(make_font(u"No Such Face", 16));
  GetTextFaceW(screen, LF_FACESIZE, face);
  EXPECT_EQ(std::u16string(u"Phone Sans"), std::u16string(face));
}

TEST_F(Text, FaceNameIsCutToTheBufferAndReadersRefuseWhatIsNoDeviceContext) {
  use(make_font(u"phone mono", 16));
  WCHAR face[5] = {u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(5, GetTextFaceW(screen, 5, face)) << "four letters and the end";
  EXPECT_EQ(std::u16string(u"Phon"), std::u16string(face));
  SetLastError(0);
  EXPECT_EQ(0, GetTextFaceW(screen, 0, face));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());

  HDC gone = CreateCompatibleDC(screen);
  ASSERT_NE(nullptr, gone);
  ASSERT_TRUE(DeleteDC(gone));
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  for (HDC dc : {gone, reinterpret_cast<HDC>(brush), static_cast<HDC>(nullptr)}) {
    TEXTMETRICW tm{};
    SetLastError(0);
    EXPECT_FALSE(GetTextMetricsW(dc, &tm));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    SetLastError(0);
    EXPECT_EQ(0, GetTextFaceW(dc, LF_FACESIZE, face));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    EXPECT_EQ(CLR_INVALID, GetBkColor(dc));
    EXPECT_EQ(CLR_INVALID, GetTextColor(dc));
  }
  DeleteObject(brush);
  COLORREF before = SetBkColor(screen, RGB(9, 8, 7));
  EXPECT_EQ(RGB(9, 8, 7), GetBkColor(screen));
  SetBkColor(screen, before);
}

TEST_F(Text, ProportionalFamiliesGiveNarrowLettersLessRoom) {
  use(make_font(u"Phone Sans", 16));
  EXPECT_LT(width(u"i"), width(u"W"));
  LONG normal = width(u"Hello");
  use(make_font(u"Phone Sans", 16, FW_BOLD));
  EXPECT_GT(width(u"Hello"), normal);
  use(make_font(u"Phone Mono", 16));
  EXPECT_EQ(width(u"i"), width(u"W"));
}

TEST_F(Text, ExtentsAddTheCharacterWidths) {
  use(make_font(u"Phone Sans", 14));
  INT widths[5] = {};
  ASSERT_TRUE(GetCharWidth32W(screen, u'a', u'e', widths));
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32W(screen, u"abcde", 5, &size));
  EXPECT_EQ(widths[0] + widths[1] + widths[2] + widths[3] + widths[4], size.cx);
  EXPECT_EQ(14, size.cy);
  INT partial[5] = {};
  int fit = 0;
  ASSERT_TRUE(GetTextExtentExPointW(screen, u"abcde", 5, widths[0] + widths[1], &fit, partial,
                                    &size));
  EXPECT_EQ(2, fit);
  EXPECT_EQ(widths[0], partial[0]);
  EXPECT_EQ(size.cx, partial[4]);
  SetLastError(sentinel_error);
  EXPECT_FALSE(GetTextExtentPoint32W(screen, u"a", 1, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

struct Seen {
  std::u16string face;
  std::u16string style;
  DWORD type;
};

int CALLBACK collect(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) {
  auto* seen = reinterpret_cast<std::vector<Seen>*>(data);
  const auto* full = reinterpret_cast<const ENUMLOGFONTW*>(font);
  seen->push_back(Seen{font->lfFaceName, full->elfStyle, type});
  return 1;
}

int CALLBACK stop_at_first(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return 0;
}

TEST_F(Text, EveryFamilyIsEnumeratedWithTheTrueTypeBit) {
  std::vector<Seen> seen;
  EXPECT_EQ(1, EnumFontFamiliesW(screen, nullptr, collect, reinterpret_cast<LPARAM>(&seen)));
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ(u"Phone Sans", seen[0].face);
  EXPECT_EQ(u"Phone Mono", seen[1].face);
  EXPECT_EQ(u"Marlett", seen[2].face);
  for (const Seen& family : seen) EXPECT_EQ(static_cast<DWORD>(TRUETYPE_FONTTYPE), family.type);
  seen.clear();
  EnumFontFamiliesW(screen, u"PHONE SANS", collect, reinterpret_cast<LPARAM>(&seen));
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(u"Regular", seen[0].style);
  EXPECT_EQ(u"Bold", seen[1].style);
  int calls = 0;
  EXPECT_EQ(0, EnumFontFamiliesW(screen, nullptr, stop_at_first, reinterpret_cast<LPARAM>(&calls)));
  EXPECT_EQ(1, calls);
}

// The face a device context reports must be among the enumerated TrueType faces, or a display
// driver filter that numbers those faces cannot name the font of a text.
TEST_F(Text, TheWindowSymbolFamilyDrawsButtonsAndBoxLayersInEqualCells) {
  use(make_font(u"Marlett", 16));
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(screen, &tm));
  EXPECT_EQ(SYMBOL_CHARSET, tm.tmCharSet);
  EXPECT_EQ(width(u"r"), width(u"c"));
  SetTextColor(screen, red);
  ASSERT_TRUE(ExtTextOutW(screen, 10, 10, 0, nullptr, u"r", 1, nullptr));     // close
  ASSERT_TRUE(ExtTextOutW(screen, 60, 10, 0, nullptr, u"\uF072", 1, nullptr));  // the same glyph
  ASSERT_TRUE(ExtTextOutW(screen, 110, 10, 0, nullptr, u"z", 1, nullptr));    // no glyph
  host::Screen shot = capture();
  RECT close = ink(shot, red, RECT{0, 0, 50, 40});
  RECT private_use = ink(shot, red, RECT{50, 0, 100, 40});
  EXPECT_GT(close.right, close.left);
  EXPECT_EQ(close.right - close.left, private_use.right - private_use.left);
  RECT none = ink(shot, red, RECT{100, 0, 150, 40});
  EXPECT_LE(none.right, none.left);
}

TEST_F(Text, StockFontsAndANewContextUseEnumeratedTrueTypeFaces) {
  std::vector<Seen> seen;
  EnumFontFamiliesW(screen, nullptr, collect, reinterpret_cast<LPARAM>(&seen));
  auto enumerated_as_truetype = [&](const std::u16string& face) {
    for (const Seen& family : seen)
      if (family.face == face) return family.type == static_cast<DWORD>(TRUETYPE_FONTTYPE);
    return false;
  };
  auto face_of_dc = [](HDC dc) {
    WCHAR face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    return std::u16string(face);
  };
  HDC fresh = CreateCompatibleDC(screen);
  EXPECT_EQ(u"Phone Sans", face_of_dc(fresh)) << "a new context starts with the user-interface face";
  TEXTMETRICW tm{};
  GetTextMetricsW(fresh, &tm);
  EXPECT_NE(0, tm.tmPitchAndFamily & TMPF_TRUETYPE);
  const int stock_fonts[] = {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT,
                             DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT};
  for (int index : stock_fonts) {
    SCOPED_TRACE(index);
    SelectObject(fresh, GetStockObject(index));
    EXPECT_TRUE(enumerated_as_truetype(face_of_dc(fresh)));
  }
  DeleteDC(fresh);
  use(make_font(u"System", 16));
  EXPECT_EQ(u"Phone Sans", face_of_dc(screen)) << "the raster system face is drawn as the user-interface face";
}

TEST_F(Text, ExtTextOutDrawsGlyphsInTheTextColourInsideTheCells) {
  use(make_font(u"Phone Sans", 20));
  SetTextColor(screen, red);
  ASSERT_TRUE(ExtTextOutW(screen, 30, 40, 0, nullptr, u"Hello", 5, nullptr));
  RECT box = ink(capture(), red, RECT{0, 0, 240, 120});
  EXPECT_GE(box.left, 30);
  EXPECT_LT(box.left, 34);
  EXPECT_GE(box.top, 40);
  EXPECT_LE(box.right, 30 + width(u"Hello"));
  EXPECT_LE(box.bottom, 60);
  EXPECT_GT(box.bottom - box.top, 10);
}

TEST_F(Text, OpaqueAndClippedRectanglesOfExtTextOut) {
  use(make_font(u"Phone Sans", 20));
  SetTextColor(screen, red);
  SetBkColor(screen, blue);
  RECT r{20, 100, 40, 130};
  ASSERT_TRUE(ExtTextOutW(screen, 22, 104, ETO_OPAQUE | ETO_CLIPPED, &r, u"WWWW", 4, nullptr));
  host::Screen shot = capture();
  EXPECT_EQ(rgb(blue), shot.at(20, 100));
  EXPECT_EQ(rgb(blue), shot.at(39, 129));
  RECT red_ink = ink(shot, red, RECT{0, 80, 240, 160});
  EXPECT_LE(red_ink.right, 40) << "glyphs stop at the clip rectangle";
  EXPECT_GT(red_ink.right, red_ink.left);
}

TEST_F(Text, AlignmentPlacesTheStringAroundItsReferencePoint) {
  use(make_font(u"Phone Sans", 20));
  TEXTMETRICW tm{};
  GetTextMetricsW(screen, &tm);
  SetTextColor(screen, red);
  SetTextAlign(screen, TA_RIGHT | TA_BASELINE);
  ExtTextOutW(screen, 200, 100, 0, nullptr, u"IIII", 4, nullptr);
  RECT box = ink(capture(), red, RECT{0, 0, 240, 200});
  EXPECT_LE(box.right, 200);
  EXPECT_GT(box.right, 190);
  EXPECT_LE(box.bottom, 101) << "capitals sit on the baseline";
  EXPECT_GE(box.bottom, 99);
  SetTextAlign(screen, TA_UPDATECP);
  MoveToEx(screen, 10, 10, nullptr);
  ExtTextOutW(screen, 0, 0, 0, nullptr, u"ab", 2, nullptr);
  POINT at{};
  GetCurrentPositionEx(screen, &at);
  EXPECT_EQ(10 + width(u"ab"), at.x);
}

TEST_F(Text, DrawTextBreaksWordsIntoLinesOfTheRectangle) {
  use(make_font(u"Phone Mono", 14));
  TEXTMETRICW tm{};
  GetTextMetricsW(screen, &tm);
  LONG word = width(u"word ");
  RECT r{0, 0, word * 2, 100};
  EXPECT_EQ(2 * tm.tmHeight, DrawTextW(screen, u"word word word", -1, &r, DT_WORDBREAK | DT_CALCRECT));
  EXPECT_EQ(2 * tm.tmHeight, r.bottom);
  RECT single{0, 0, 10, 10};
  EXPECT_EQ(tm.tmHeight, DrawTextW(screen, u"word word", -1, &single, DT_SINGLELINE | DT_CALCRECT));
  EXPECT_EQ(width(u"word word"), single.right);
  RECT prefixed{0, 0, 200, 100};
  DrawTextW(screen, u"&Open", -1, &prefixed, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(width(u"Open"), prefixed.right);
}

TEST_F(Text, DrawTextCentresItsLineInTheRectangle) {
  use(make_font(u"Phone Mono", 14));
  SetTextColor(screen, red);
  RECT r{0, 150, 240, 190};
  ASSERT_NE(0, DrawTextW(screen, u"HH", 2, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  RECT box = ink(capture(), red, r);
  int left_margin = box.left - r.left;
  int right_margin = r.right - box.right;
  EXPECT_NEAR(left_margin, right_margin, 4);
  EXPECT_GT(box.top, 155);
  EXPECT_LT(box.bottom, 185);
}

}  // namespace
