// INI values with escapes, from a small settings file.
#include "kit_fixture.h"

namespace kit_test {
namespace {

class IniEscaped : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    root_->write_file("Windows/escapes.ini",
                      "[voice]\n"
                      "hex=\\0041\\0062c\n"
                      "backslash=a\\\\b\n"
                      "letter=\\q\n"
                      "short=\\12x\n"
                      "trailing=ab\\\n"
                      "lower=\\00e9\n"
                      "name3=third\n"
                      "plain=text\n");
  }
  static std::u16string read(const char16_t* key, int number = 0, const char16_t* fallback = u"",
                             BOOL default_is_format = FALSE) {
    return ReadIniEscaped(u"\\Windows\\escapes.ini", u"voice", key, number, fallback, default_is_format);
  }
};

TEST_F(IniEscaped, EscapesAreReplaced) {
  struct Case {
    const char16_t* key;
    std::u16string value;
  };
  const Case cases[] = {
      {u"hex", u"Abc"},        {u"backslash", u"a\\b"}, {u"letter", u"q"},     {u"short", u"x"},
      {u"trailing", u"ab"},    {u"lower", u"\u00e9"},   {u"plain", u"text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key)));
    EXPECT_EQ(read(c.key), c.value);
  }
}

TEST_F(IniEscaped, KeyAndDefaultFormatsTakeTheNumber) {
  EXPECT_EQ(read(u"name%d", 3), u"third");
  EXPECT_EQ(read(u"name%d", 4, u"voice %d", TRUE), u"voice 4");
  EXPECT_EQ(read(u"name%d", 4, u"100% \\0041", FALSE), u"100% A");
}

TEST_F(IniEscaped, ALongKeyOrDefaultIsCutNotOverrun) {
  std::u16string long_key(100, u'k');
  long_key += u"%d";
  std::u16string long_default(3000, u'd');
  long_default += u"%d";
  std::u16string value = read(long_key.c_str(), 1, long_default.c_str(), TRUE);
  EXPECT_EQ(value.size(), 1999u);
  EXPECT_EQ(value.find_first_not_of(u'd'), std::u16string::npos);
}

}  // namespace
}  // namespace kit_test
