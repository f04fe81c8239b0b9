// Attributed texts: storage inside the object and on the heap, reading order, appends and
// their refusals, copies, plain-text forms, and finding one text inside another.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "heap_strings.h"
#include "class_pools.h"
#include "mstring.h"

namespace {

std::u16string plain(const WCHAR* text) { return text == nullptr ? u"<null>" : std::u16string(text); }

// A character of a text drawn in cells 10 wide.
MCHAR cell(WCHAR code, int index) {
  MCHAR c = default_mchar;
  c.code = code;
  c.displayed_code = code;
  c.rect = {index * 10, 0, index * 10 + 10, 12};
  c.ref_x = index * 10;
  c.ref_y = 10;
  return c;
}

MSTRING* cells(const char16_t* text) {
  MSTRING* out = new MSTRING(0);
  for (int i = 0; text[i] != 0; ++i) {
    MCHAR c = cell(text[i], i);
    out->Append(&c);
  }
  return out;
}

std::u16string reading(const MSTRING& text) {
  WCHAR* out = nullptr;
  text.Get(&out);
  std::u16string result = plain(out);
  DeleteString(&out);
  return result;
}

TEST(Mstring, NewTextIsEmptyWithDefaults) {
  MSTRING text(0);
  EXPECT_EQ(text.text, nullptr);
  EXPECT_EQ(text.length, 0);
  EXPECT_EQ(text.capacity, 0);
  EXPECT_EQ(text.font, nullptr);
  EXPECT_EQ(text.pointsize, static_cast<int>(VALUE_NOT_SET));
  EXPECT_EQ(text.origin, ORIGIN_SCREEN);
  EXPECT_EQ(text.Get(0), nullptr);
  EXPECT_EQ(text.code_at(0), 0u);
  EXPECT_EQ(reading(text), u"");
}

TEST(Mstring, TwentiethCharacterMovesTheTextToAHeapArrayOf32) {
  MSTRING text(0);
  for (int i = 0; i < 19; ++i) ASSERT_EQ(text.Append(WCHAR(u'a' + i)), 1);
  EXPECT_EQ(text.text, text.inline_text);
  EXPECT_EQ(text.capacity, 19);
  ASSERT_EQ(text.Append(u'!'), 1);
  EXPECT_NE(text.text, text.inline_text);
  EXPECT_EQ(text.capacity, 32);
  EXPECT_EQ(text.length, 20);
  EXPECT_EQ(reading(text), u"abcdefghijklmnopqrs!");
  // The slots beyond the length are cleared.
  EXPECT_EQ(text.text[25].code, 0u);
  EXPECT_EQ(text.text[31].link, 0);
  for (int i = 0; i < 13; ++i) ASSERT_EQ(text.Append(u'x'), 1);
  EXPECT_EQ(text.capacity, 48);
  EXPECT_EQ(text.length, 33);
}

TEST(Mstring, CopyHasItsOwnArray) {
  MSTRING* small = cells(u"abc");
  small->tag = 7;
  small->language = 5;
  MSTRING copy(*small);
  EXPECT_EQ(copy.text, copy.inline_text);
  EXPECT_EQ(copy.compare(small), 1);
  EXPECT_EQ(copy.tag, 7u);
  EXPECT_EQ(copy.language, 0u);
  EXPECT_TRUE(loc_equal_loc(&copy.loc, &small->loc));
  delete small;
  EXPECT_EQ(reading(copy), u"abc");

  MSTRING* large = cells(u"abcdefghijklmnopqrstuvwxyz");
  MSTRING large_copy(*large);
  EXPECT_NE(large_copy.text, large->text);
  EXPECT_EQ(large_copy.compare(large), 1);
  delete large;
  EXPECT_EQ(reading(large_copy), u"abcdefghijklmnopqrstuvwxyz");
}

// Characters set at once are the text's whole, in the place appending them would take; the
// slots after them read as cleared, also where a longer text stood before.
TEST(Mstring, CharactersSetAtOnceReplaceTheTextAndClearTheSlotsAfterThem) {
  struct Case {
    const char* what;
    const char16_t* before;  // appended first
    const char16_t* set;
    bool inline_after;
    int capacity_after;
  };
  const Case cases[] = {
      {"a short text into an empty one", u"", u"abc", true, 3},
      {"a long text into an empty one", u"", u"abcdefghijklmnopqrstuvwxyz", false, 32},
      {"a short text over a long one", u"abcdefghijklmnopqrstuvwxyz", u"xyz", false, 32},
      {"a long text over a short one", u"ab", u"abcdefghijklmnopqrstuvwxyz", false, 32},
      {"nothing over a text", u"abc", u"", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MSTRING* text = cells(c.before);
    MSTRING* source = cells(c.set);
    ASSERT_EQ(text->set_characters(source->text, source->length), 1);
    EXPECT_EQ(text->length, source->length);
    EXPECT_EQ(text->compare(source), 1);
    EXPECT_EQ(reading(*text), std::u16string(c.set));
    EXPECT_EQ(text->text == text->inline_text, c.inline_after);
    EXPECT_EQ(text->capacity, c.capacity_after);
    const MCHAR cleared = {};
    for (int i = text->length; i < text->capacity; ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(memcmp(&text->text[i], &cleared, sizeof(MCHAR)), 0);
    }
    delete source;
    delete text;
  }
}

TEST(Mstring, CharactersThatCannotBeSetLeaveTheTextAsItWas) {
  MSTRING* text = cells(u"abc");
  MCHAR one = cell(u'z', 0);
  EXPECT_EQ(text->set_characters(&one, -1), 0);
  EXPECT_EQ(text->set_characters(nullptr, 2), 0);
  EXPECT_EQ(text->set_characters(&one, 60'000'000), 0);  // more than 4 GB of characters
  EXPECT_EQ(reading(*text), u"abc");
  EXPECT_EQ(text->length, 3);
  delete text;
}

// A copy that cannot get its array is no copy: copy_of answers null and keeps no object.
// The array of a length past what the address space holds is refused, as a failed malloc.
TEST(Mstring, ACopyWithoutItsArrayIsReportedAndNotKept) {
  MSTRING* source = cells(u"abcdefghijklmnopqrstuvwxyz");
  MSTRING* copy = MSTRING::copy_of(*source);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->compare(source), 1);
  delete copy;

  const int too_long = 60'000'000;  // 88-byte characters: more than 4 GB
  EXPECT_EQ(source->set_length(too_long), 0);
  EXPECT_EQ(source->length, 26) << "a refused length leaves the text as it was";
  DWORD in_use = class_pools().pool(POOL_MSTRING).in_use;
  int kept = source->length;
  source->length = too_long;  // only the copy reads it: it asks for that many characters
  copy = MSTRING::copy_of(*source);
  source->length = kept;
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(class_pools().pool(POOL_MSTRING).in_use, in_use);
  EXPECT_EQ(reading(*source), u"abcdefghijklmnopqrstuvwxyz");
  delete source;
}

TEST(Mstring, RightToLeftTextIsReadFromTheLastStoredCharacter) {
  MSTRING text(MSTRING_RIGHT_TO_LEFT);
  ASSERT_EQ(text.Append(u"ABC"), 1);
  ASSERT_NE(text.Get(0), nullptr);
  EXPECT_EQ(text.Get(0)->code, DWORD(u'C'));
  EXPECT_EQ(text.GetPhysChar(0)->code, DWORD(u'A'));
  EXPECT_EQ(text.code_at(2), DWORD(u'A'));
  EXPECT_EQ(text.Get(3), nullptr);
  EXPECT_EQ(text.Get(-1), nullptr);
  EXPECT_EQ(reading(text), u"CBA");
  WCHAR* stored = nullptr;
  text.GetPhys(&stored);
  EXPECT_EQ(plain(stored), u"ABC");
  DeleteString(&stored);
}

TEST(Mstring, PlainTextShowsMarksAndCodesBeyondThePlane) {
  MSTRING text(0);
  text.Append(u'a');
  MCHAR mark = default_mchar;
  mark.code = CODE_ANY_RUN;
  text.Append(&mark);
  mark.code = CODE_GAP;
  text.Append(&mark);
  WCHAR* out = nullptr;
  text.GetString(&out);
  EXPECT_EQ(plain(out), u"a* ");
  text.Get(&out);
  EXPECT_EQ(plain(out), u"a??");
  DeleteString(&out);
}

TEST(Mstring, PlainAppendsTakeTheTextsOriginAndAttribute) {
  MSTRING text(0);
  text.origin = ORIGIN_WINDOW_TEXT;
  text.text_attribute = 4;
  ASSERT_EQ(text.Append(u'x'), 1);
  const MCHAR* c = text.Get(0);
  EXPECT_EQ(c->from, ORIGIN_WINDOW_TEXT);
  EXPECT_EQ(c->protect, 4);
  EXPECT_EQ(c->link, 2);
  EXPECT_EQ(c->hilight, 1);
  EXPECT_EQ(c->colour, VALUE_NOT_SET);
  EXPECT_EQ(text.Append(static_cast<const WCHAR*>(nullptr)), 0);
}

TEST(Mstring, PlainAppendIsRefusedAfterACharacterWithAFontOrSize) {
  MCHAR sized = cell(u'a', 0);
  sized.pointsize = 9;
  MSTRING text(0);
  ASSERT_EQ(text.Append(&sized), 1);
  EXPECT_EQ(text.pointsize, 9);
  EXPECT_EQ(text.Append(u'x'), 0);
  EXPECT_EQ(text.Append(u"xy"), 0);
  EXPECT_EQ(text.length, 1);
}

// Plain text appended at once is what appending its characters one by one makes, on an
// empty text, an inline one and one whose characters move to the heap.
TEST(Mstring, PlainTextAppendedAtOnceIsItsCharactersAppendedOneByOne) {
  const std::u16string befores[] = {u"", u"abc", u"abcdefghijklmnopq"};
  const std::u16string appended[] = {u"x", u"xyz", std::u16string(40, u'w')};
  for (const std::u16string& before : befores)
    for (const std::u16string& plain : appended) {
      SCOPED_TRACE(std::string(before.begin(), before.end()) + "+" + std::string(plain.begin(), plain.end()));
      MSTRING at_once(0), one_by_one(0);
      for (MSTRING* text : {&at_once, &one_by_one}) {
        text->origin = ORIGIN_WINDOW_TEXT;
        text->text_attribute = 4;
        for (char16_t c : before) ASSERT_EQ(text->Append(static_cast<WCHAR>(c)), 1);
      }
      ASSERT_EQ(at_once.Append(reinterpret_cast<const WCHAR*>(plain.c_str())), 1);
      for (char16_t c : plain) ASSERT_EQ(one_by_one.Append(static_cast<WCHAR>(c)), 1);
      ASSERT_EQ(at_once.length, one_by_one.length);
      EXPECT_EQ(at_once.equal(&one_by_one), 1);
      for (int i = 0; i < at_once.length; ++i) {
        EXPECT_EQ(at_once.Get(i)->code, one_by_one.Get(i)->code);
        EXPECT_EQ(at_once.Get(i)->from, ORIGIN_WINDOW_TEXT);
        EXPECT_EQ(at_once.Get(i)->protect, 4);
        // Every byte, the marks outside the compared attributes included.
        EXPECT_EQ(memcmp(at_once.Get(i), one_by_one.Get(i), sizeof(MCHAR)), 0) << i;
      }
    }
  MSTRING empty(0);
  EXPECT_EQ(empty.Append(u""), 1);
  EXPECT_EQ(empty.length, 0);
}

// Filling sets exactly the characters asked for to the model, whatever their count (the block
// copies double up to it), and leaves the ones behind them alone.
TEST(Mstring, FillingSetsEveryCharacterAskedForToTheModel) {
  MCHAR model = default_mchar;
  model.code = model.displayed_code = u'k';
  model.rect = {3, 4, 11, 20};
  model.colour = 0x123456;
  model.hilight = 2;
  model.spare4 = 7;
  MCHAR untouched = mc_space;
  untouched.ref_x = -5;
  for (int count : {0, 1, 2, 3, 4, 7, 8, 9, 31, 64, 65, 201}) {
    SCOPED_TRACE(count);
    std::vector<MCHAR> chars(static_cast<size_t>(count) + 2, untouched);
    fill_mchars(chars.data(), count, model);
    for (int i = 0; i < count; ++i) ASSERT_EQ(memcmp(&chars[i], &model, sizeof(MCHAR)), 0) << i;
    for (size_t i = static_cast<size_t>(count); i < chars.size(); ++i)
      ASSERT_EQ(memcmp(&chars[i], &untouched, sizeof(MCHAR)), 0) << i;
  }
  MCHAR one = untouched;
  fill_mchars(&one, -1, model);
  EXPECT_EQ(memcmp(&one, &untouched, sizeof(MCHAR)), 0);
}

// An empty text with a size takes the first plain character only, as one by one.
TEST(Mstring, AnEmptyTextWithASizeTakesOnlyOnePlainCharacter) {
  MSTRING sized(0);
  sized.pointsize = 9;
  EXPECT_EQ(sized.Append(u"xy"), 0);
  EXPECT_EQ(sized.length, 1);
  MSTRING single(0);
  single.pointsize = 9;
  EXPECT_EQ(single.Append(u"x"), 1);
  EXPECT_EQ(single.length, 1);
}

TEST(Mstring, AppendedCharactersGrowTheLocation) {
  MSTRING* text = cells(u"ab");
  RECT expected = {0, 0, 20, 12};
  EXPECT_TRUE(EqualRect(&text->loc.rectangle, &expected));
  delete text;
}

TEST(Mstring, AppendPartTakesCharactersOfATextWithTheSameFontSizeAndDirection) {
  MSTRING* source = cells(u"abcd");
  MSTRING target(0);
  ASSERT_EQ(target.append_part(source, 1, 2), 1);
  EXPECT_EQ(reading(target), u"bc");
  RECT expected = {10, 0, 30, 12};
  EXPECT_TRUE(EqualRect(&target.loc.rectangle, &expected));
  EXPECT_EQ(target.append_mstring(source), 1);
  EXPECT_EQ(reading(target), u"bcabcd");

  MSTRING other_direction(MSTRING_RIGHT_TO_LEFT);
  EXPECT_EQ(other_direction.append_part(source, 0, 1), 0);
  source->pointsize = 12;
  EXPECT_EQ(target.append_part(source, 0, 1), 0);
  source->pointsize = static_cast<int>(VALUE_NOT_SET);
  // A part outside the other text is refused.
  EXPECT_EQ(target.append_part(source, 3, 2), 0);
  EXPECT_EQ(target.append_part(source, -1, 1), 0);
  EXPECT_EQ(target.length, 6);
  delete source;
}

TEST(Mstring, AddTextQuotesTheTextAndSwitchesTheGapOn) {
  MSTRING* text = cells(u"ab");
  WCHAR* target = nullptr;
  string_gap = 0;
  text->add_text(&target);
  EXPECT_EQ(plain(target), u"\"ab\"");
  EXPECT_EQ(string_gap, 1);
  MSTRING empty(0);
  string_gap = 0;
  empty.add_text(&target);
  EXPECT_EQ(plain(target), u"\"ab\"");
  EXPECT_EQ(string_gap, 1);
  DeleteString(&target);
  delete text;
}

TEST(Mstring, SetLinkStoresTheLinkWord) {
  MSTRING* text = cells(u"ab");
  text->set_link(3);
  EXPECT_EQ(text->Get(0)->link, 13);
  EXPECT_EQ(text->Get(1)->link, 13);
  text->set_link(0x4000);
  EXPECT_EQ(text->Get(0)->link, 1);  // cut to 16 bits
  delete text;
}

TEST(Mstring, DisplaceRangeMovesReferencePointsAboveTheCells) {
  MSTRING* text = cells(u"abc");
  text->displace_range(1, 5);
  EXPECT_EQ(text->Get(0)->ref_y, 10);
  EXPECT_EQ(text->Get(1)->ref_y, -10000);
  EXPECT_EQ(text->Get(2)->ref_y, -10000);
  delete text;
}

TEST(Mstring, CompareNeedsEqualCharactersAndEqualNeedsCodesReferenceXAndAttributes) {
  MSTRING* a = cells(u"ab");
  MSTRING* b = cells(u"ab");
  EXPECT_EQ(a->compare(b), 1);
  EXPECT_EQ(a->equal(b), 1);
  b->text[1].ref_y = 3;  // not looked at by equal
  EXPECT_EQ(a->compare(b), 0);
  EXPECT_EQ(a->equal(b), 1);
  b->text[1].weight = STYLE_ON;
  EXPECT_EQ(a->equal(b), 0);
  b->text[1].weight = a->text[1].weight;
  b->text[1].ref_x = 99;
  EXPECT_EQ(a->equal(b), 0);
  EXPECT_EQ(a->compare(nullptr), 0);
  delete a;
  delete b;
}

struct RunCase {
  const char16_t* run;
  const char16_t* text;
  int width;
};

TEST(Mstring, FindRunGivesTheWidthInFrontOfTheFirstOccurrence) {
  const RunCase cases[] = {
      {u"bc", u"abcd", 10}, {u"ab", u"abcd", 0},  {u"ab", u"aab", 10},  {u"aab", u"aaab", 10},
      {u"cd", u"abcd", 20}, {u"x", u"abcd", 0},   {u"abcde", u"abcd", 0}, {u" ", u"a b", 0},
      {u"ab", u"abab", 0},  {u"b", u"abcb", 10},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "run " << std::string(c.run, c.run + std::char_traits<char16_t>::length(c.run)));
    MSTRING* run = cells(c.run);
    MSTRING* text = cells(c.text);
    EXPECT_EQ(run->find_run(text), c.width);
    delete run;
    delete text;
  }
}

TEST(Mstring, FindRunComparesAttributes) {
  MSTRING* run = cells(u"bc");
  MSTRING* text = cells(u"abcd");
  text->text[1].underline = STYLE_ON;
  EXPECT_EQ(run->find_run(text), 0);
  MSTRING empty(0);
  EXPECT_EQ(run->find_run(&empty), 0);
  EXPECT_EQ(empty.find_run(text), 0);
  delete run;
  delete text;
}

TEST(Mstring, SetMstringReplacesTheHeldTextByACopy) {
  MSTRING* source = cells(u"ab");
  MSTRING* held = cells(u"old");
  set_mstring(&held, source);
  ASSERT_NE(held, nullptr);
  ASSERT_NE(held, source);
  EXPECT_EQ(held->compare(source), 1);
  set_mstring(&held, nullptr);
  EXPECT_EQ(held, nullptr);
  delete source;
}

TEST(Mstring, CreateMstringMakesALeftToRightTextOfPlainText) {
  MSTRING* held = cells(u"old");
  location where;
  RECT r = {1, 2, 30, 40};
  init_loc(&where, &r);
  create_mstring(&held, u"hi", &where, ORIGIN_SYSTEM, 77, 5);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(reading(*held), u"hi");
  EXPECT_EQ(held->direction, 0);
  EXPECT_EQ(held->tag, 77u);
  EXPECT_EQ(held->origin, ORIGIN_SYSTEM);
  EXPECT_EQ(held->Get(1)->from, ORIGIN_SYSTEM);
  EXPECT_EQ(held->Get(1)->protect, 5);
  EXPECT_TRUE(EqualRect(&held->loc.rectangle, &r));
  create_mstring(&held, u"", nullptr, ORIGIN_SCREEN, 0, 0);
  EXPECT_EQ(held, nullptr);
}

// Model characters, read through a reader that this test installs.
struct FakeModelCharacter {
  MODEL_CHARACTER data;
};

BOOL read_fake(const Character* character, MODEL_CHARACTER* out) {
  *out = reinterpret_cast<const FakeModelCharacter*>(character)->data;
  return TRUE;
}

const Character* as_character(const FakeModelCharacter& fake) {
  return reinterpret_cast<const Character*>(&fake);
}

class ModelCharacters : public testing::Test {
 protected:
  void SetUp() override { set_model_character_reader(read_fake); }
  void TearDown() override { set_model_character_reader(nullptr); }

  static FakeModelCharacter styled(DWORD code, int style_bits, Base_font* font, int points) {
    FakeModelCharacter fake{};
    fake.data.position = {5, 19};
    fake.data.code = code;
    fake.data.drawn_code = code + 0x100;
    fake.data.box = {4, 8, 12, 20};
    fake.data.has_style = TRUE;
    fake.data.font = font;
    fake.data.points = points;
    fake.data.style_bits = style_bits;
    fake.data.colour = 0x123456;
    fake.data.background = 0xFFFFFF;
    return fake;
  }
};

Base_font* const some_font = reinterpret_cast<Base_font*>(0x1000);

TEST_F(ModelCharacters, CharacterTakesCodesPositionStyleAndBox) {
  FakeModelCharacter fake = styled(u'a', 2 | 8, some_font, 10);
  MSTRING text(0);
  ASSERT_EQ(text.append_character(as_character(fake), 0), 1);
  const MCHAR* c = text.Get(0);
  EXPECT_EQ(c->code, DWORD(u'a'));
  EXPECT_EQ(c->displayed_code, DWORD(u'a' + 0x100));
  EXPECT_EQ(c->ref_x, 5);
  EXPECT_EQ(c->ref_y, 19);
  EXPECT_EQ(c->underline, STYLE_ON);
  EXPECT_EQ(c->weight, STYLE_SECOND_FORM);
  EXPECT_EQ(c->italics, STYLE_OFF);
  EXPECT_EQ(c->strikethrough, STYLE_OFF);
  EXPECT_EQ(c->colour, 0x123456u);
  EXPECT_EQ(c->bcolour, 0xFFFFFFu);
  EXPECT_EQ(c->font, some_font);
  EXPECT_EQ(c->pointsize, 10);
  EXPECT_EQ(c->bf_status, 1);
  EXPECT_EQ(c->hilight, 1);
  EXPECT_EQ(c->col_enhance, 1);
  RECT box = {4, 8, 12, 20};
  EXPECT_TRUE(EqualRect(&c->rect, &box));
  EXPECT_TRUE(EqualRect(&text.loc.rectangle, &box));
  EXPECT_EQ(text.font, some_font);
  EXPECT_EQ(text.pointsize, 10);
}

struct StyleCase {
  int bits;
  STYLE_BYTES bytes;
};

TEST_F(ModelCharacters, StyleBitsBecomeTheFourStyleBytes) {
  const StyleCase cases[] = {
      {0, {STYLE_OFF, STYLE_OFF, STYLE_OFF, STYLE_OFF}},
      {1, {STYLE_OFF, STYLE_OFF, STYLE_ON, STYLE_OFF}},
      {2, {STYLE_ON, STYLE_OFF, STYLE_OFF, STYLE_OFF}},
      {32, {STYLE_SECOND_FORM, STYLE_OFF, STYLE_OFF, STYLE_OFF}},
      {2 | 32, {STYLE_ON, STYLE_OFF, STYLE_OFF, STYLE_OFF}},
      {4, {STYLE_OFF, STYLE_OFF, STYLE_OFF, STYLE_ON}},
      {8, {STYLE_OFF, STYLE_SECOND_FORM, STYLE_OFF, STYLE_OFF}},
      {16 | 8, {STYLE_OFF, STYLE_ON, STYLE_OFF, STYLE_OFF}},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.bits);
    STYLE_BYTES bytes = style_bytes_of(c.bits);
    EXPECT_EQ(bytes.underline, c.bytes.underline);
    EXPECT_EQ(bytes.weight, c.bytes.weight);
    EXPECT_EQ(bytes.italics, c.bytes.italics);
    EXPECT_EQ(bytes.strikethrough, c.bytes.strikethrough);
  }
}

TEST_F(ModelCharacters, AdjustTrimsTheCellAgainstTheBaseline) {
  FakeModelCharacter on_bottom = styled(u'a', 0, some_font, 10);  // y 19 = bottom - 1
  FakeModelCharacter inside = styled(u'b', 0, some_font, 10);
  inside.data.position.y = 15;
  MSTRING text(0);
  ASSERT_EQ(text.append_character(as_character(on_bottom), 1), 1);
  ASSERT_EQ(text.append_character(as_character(inside), 1), 1);
  EXPECT_EQ(text.Get(0)->rect.top, 9);
  EXPECT_EQ(text.Get(0)->rect.bottom, 20);
  EXPECT_EQ(text.Get(1)->rect.top, 8);
  EXPECT_EQ(text.Get(1)->rect.bottom, 19);
}

TEST_F(ModelCharacters, CharacterOfAnotherFontOrSizeIsRefused) {
  FakeModelCharacter first = styled(u'a', 0, some_font, 10);
  FakeModelCharacter other_size = styled(u'b', 0, some_font, 12);
  FakeModelCharacter other_font = styled(u'c', 0, nullptr, 10);
  FakeModelCharacter no_style{};
  MSTRING text(0);
  ASSERT_EQ(text.append_character(as_character(first), 0), 1);
  EXPECT_EQ(text.append_character(as_character(other_size), 0), 0);
  EXPECT_EQ(text.append_character(as_character(other_font), 0), 0);
  EXPECT_EQ(text.append_character(as_character(no_style), 0), 0);
  EXPECT_EQ(text.Append(u'x'), 0);
  EXPECT_EQ(text.length, 1);

  MSTRING plain_text(0);
  ASSERT_EQ(plain_text.append_character(as_character(no_style), 0), 1);
  EXPECT_EQ(plain_text.Get(0)->bf_status, 0);
  EXPECT_EQ(plain_text.Get(0)->colour, VALUE_NOT_SET);
  EXPECT_EQ(plain_text.append_character(as_character(first), 0), 0);
}

TEST(MstringWithoutModel, ModelCharactersAreRefused) {
  set_model_character_reader(nullptr);
  MSTRING text(0);
  EXPECT_EQ(text.append_character(reinterpret_cast<const Character*>(&text), 0), 0);
  EXPECT_EQ(text.length, 0);
}

}  // namespace
