// The line an edit reader remembers: shared between readers, grown with what it knows, and the
// model's characters made again only where what they are made of changed.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "known_line.h"

namespace {

// A line's text and points: 6 pixels a character from x 10 on row 30; the characters from
// `wrap` on (0: none) a row lower from x 10 again; the position `missing` (-1: none) and the one
// past the last character without a point.
struct LineShape {
  std::u16string text;
  long wrap = 0;
  long missing = -1;
};

void lay_out(LineMemory& memory, const LineShape& shape) {
  long count = static_cast<long>(shape.text.size());
  std::char_traits<char16_t>::copy(memory.text, shape.text.data(), shape.text.size());
  for (long k = 0; k <= count; ++k) {
    bool wrapped = shape.wrap > 0 && k >= shape.wrap;
    long column = wrapped ? k - shape.wrap : k;
    bool none = k == count || k == shape.missing;
    memory.points[k] = KnownPoint{POINT{10 + 6 * column, wrapped ? 40 : 30}, none ? KNOWN_POINT_NONE : KNOWN_POINT_AT};
  }
  memory.count = count;
}

struct Look {
  DWORD colour = 0;
  long height = 10;
  long stand_in = 7;
};

MCHAR look_of(const Look& look) {
  MCHAR model = default_mchar;
  model.colour = look.colour;
  return model;
}

// The characters from `skip` and the unions of their rectangles, as bytes.
std::string made_of(const LineMemory& memory, long skip) {
  std::string out;
  out.append(reinterpret_cast<const char*>(memory.chars + skip), (memory.count - skip) * sizeof(MCHAR));
  out.append(reinterpret_cast<const char*>(memory.unions + skip), (memory.count - skip) * sizeof(RECT));
  return out;
}

constexpr BYTE KEPT_MARK = 0x5A;

// Characters made again after a change are those a model made afresh has, byte for byte; those
// whose text, points, look, height and (where they took it) stand-in width stayed are kept.
TEST(KnownLineCharacters, MadeAgainOnlyWhereWhatTheyAreMadeOfChanged) {
  struct Case {
    const char* what;
    LineShape before;
    Look before_look;
    LineShape after;
    Look after_look;
    long same_before;  // the characters before the last point the line kept (as the points leave it)
    long skip;
    long kept;
  };
  const std::u16string line = u"the mill will fill it";
  const std::u16string typed = line + u"m";
  const Case cases[] = {
      {"a letter typed at the end, another stand-in width", {line}, {}, {typed}, {0, 10, 9}, 20, 0, 20},
      {"on a wrapped line, the stand-in width the same", {line, 12}, {}, {typed, 12}, {}, 20, 0, 20},
      {"on a wrapped line, another stand-in width: up to the wrap", {line, 12}, {}, {typed, 12}, {0, 10, 9}, 20, 0,
       11},
      {"a point missing, another stand-in width: up to the character before it", {line, 0, 8}, {},
       {typed, 0, 8}, {0, 10, 9}, 20, 0, 7},
      {"the same points only up to a missing one: from the point before it", {line, 0, 8}, {}, {typed, 0, 8}, {},
       8, 0, 7},
      {"another colour", {line}, {}, {typed}, {0x123456, 10, 7}, 20, 0, 0},
      {"another line height", {line}, {}, {typed}, {0, 12, 7}, 20, 0, 0},
      {"a model from the fifth character", {line}, {}, {typed}, {}, 20, 4, 16},
      {"nothing the same", {line}, {}, {u"another line"}, {}, 0, 0, 0},
      {"a wrap undone", {line, 12}, {}, {typed}, {}, 11, 0, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KnownLine known, afresh;
    LineMemory* memory = known.begin(static_cast<long>(std::max(c.before.text.size(), c.after.text.size())));
    ASSERT_NE(nullptr, memory);
    lay_out(*memory, c.before);
    memory->first = c.skip;
    make_line_characters(*memory, c.skip, memory->count, look_of(c.before_look), c.before_look.height,
                         c.before_look.stand_in);
    for (long i = c.skip; i < memory->count; ++i) memory->chars[i].spare4 = KEPT_MARK;
    lay_out(*memory, c.after);
    if (memory->made > c.same_before) memory->made = c.same_before;
    make_line_characters(*memory, c.skip, memory->count, look_of(c.after_look), c.after_look.height,
                         c.after_look.stand_in);
    long kept = 0;
    for (long i = c.skip; i < memory->count; ++i) {
      if (memory->chars[i].spare4 != KEPT_MARK) continue;
      ++kept;
      memory->chars[i].spare4 = 0;
    }
    EXPECT_EQ(c.kept, kept);

    LineMemory* fresh = afresh.begin(static_cast<long>(c.after.text.size()));
    ASSERT_NE(nullptr, fresh);
    lay_out(*fresh, c.after);
    fresh->first = c.skip;
    make_line_characters(*fresh, c.skip, fresh->count, look_of(c.after_look), c.after_look.height,
                         c.after_look.stand_in);
    EXPECT_TRUE(made_of(*fresh, c.skip) == made_of(*memory, c.skip));
    EXPECT_EQ(fresh->first_stand_in, memory->first_stand_in);
    EXPECT_EQ(fresh->row_break, memory->row_break);
    KnownLine::done(memory);
    KnownLine::done(fresh);
  }
}

// Where a line's characters first stop going on along one row: the wrap, and no break where a
// missing point's stand-in width ends where the next character begins.
TEST(KnownLineCharacters, TheRowBreaksWhereACharacterDoesNotGoOnFromTheOneBefore) {
  struct Case {
    const char* what;
    LineShape shape;
    long skip;
    long row_break;
  };
  const std::u16string line = u"the mill will fill it";
  const long count = static_cast<long>(line.size());
  const Case cases[] = {
      {"one row", {line}, 0, count},
      {"wrapped", {line, 12}, 0, 12},
      {"wrapped, modelled from the fifth character", {line, 12}, 4, 12},
      {"modelled from the wrap on", {line, 12}, 12, count},
      {"a point missing", {line, 0, 8}, 0, count},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KnownLine known;
    LineMemory* memory = known.begin(count);
    ASSERT_NE(nullptr, memory);
    lay_out(*memory, c.shape);
    memory->first = c.skip;
    Look look;
    make_line_characters(*memory, c.skip, count, look_of(look), look.height, look.stand_in);
    EXPECT_EQ(c.row_break, memory->row_break);
    KnownLine::done(memory);
  }
}

// Readers share what they remember of a line; a model made while the shared memory is being
// changed by another takes a memory of its own, and room made for a longer line keeps what is
// known.
TEST(KnownLineMemory, SharedUntilInUseAndGrownWithWhatIsKnown) {
  KnownLine first;
  LineMemory* memory = first.begin(3);
  ASSERT_NE(nullptr, memory);
  lay_out(*memory, {u"abc"});
  memory->start = 7;
  make_line_characters(*memory, 0, 3, default_mchar, 10, 7);
  KnownLine::done(memory);

  KnownLine second;
  second.share(first);
  EXPECT_EQ(first.memory(), second.memory());
  EXPECT_TRUE(second.known());

  // Room for 1000 characters: the same memory, its text, points and characters kept.
  ASSERT_EQ(memory, second.begin(1000));
  EXPECT_GE(memory->capacity, 1000);
  EXPECT_EQ(std::u16string(memory->text, 3), u"abc");
  EXPECT_EQ(28, memory->points[3].at.x);
  EXPECT_EQ(KNOWN_POINT_NONE, memory->points[3].state);
  EXPECT_EQ(7u, memory->start);
  EXPECT_EQ(3, memory->made);
  EXPECT_EQ(u'c', memory->chars[2].code);
  EXPECT_EQ(22, memory->chars[2].rect.left);
  EXPECT_EQ(29, memory->unions[2].right);
  // Another reader's model meanwhile: a memory of its own, knowing nothing.
  KnownLine third;
  third.share(first);
  LineMemory* own = third.begin(5);
  ASSERT_NE(nullptr, own);
  EXPECT_NE(memory, own);
  EXPECT_EQ(0, own->count);
  KnownLine::done(own);
  KnownLine::done(memory);

  // The memory outlives the reader it came from.
  first.forget();
  EXPECT_FALSE(first.known());
  EXPECT_TRUE(second.known());
  EXPECT_EQ(std::u16string(second.memory()->text, 3), u"abc");
}

// A model made again by the reader whose model is being made (while it waits on the control)
// takes a memory of its own, and the memory in use stays until its model is done.
TEST(KnownLineMemory, AModelMadeInsideAnotherLeavesItsMemoryAlive) {
  KnownLine reader;
  LineMemory* outer = reader.begin(3);
  ASSERT_NE(nullptr, outer);
  lay_out(*outer, {u"abc"});
  LineMemory* inner = reader.begin(3);
  ASSERT_NE(nullptr, inner);
  EXPECT_NE(outer, inner);
  EXPECT_EQ(inner, reader.memory());
  KnownLine::done(inner);
  EXPECT_EQ(std::u16string(outer->text, 3), u"abc");  // still there for the outer model
  make_line_characters(*outer, 0, 3, default_mchar, 10, 7);
  KnownLine::done(outer);
}

}  // namespace
