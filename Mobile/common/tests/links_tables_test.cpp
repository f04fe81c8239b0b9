// The walk over links tables names each entry that is null or holds its stand-in.
#include <gtest/gtest.h>

#include <string>

#include "links_tables.h"

namespace {

struct THREE_LINKS {
  int (*first)();
  int (*second)();
  int (*third)();
};

int stand_in() { return 0; }
int real() { return 1; }

TEST(LinksTables, TheWalkNamesNullEntriesAndEntriesHoldingTheirStandIn) {
  static constexpr LINK_ENTRY entries[] = {LINK_ENTRY_OF(THREE_LINKS, first),
                                           LINK_ENTRY_OF(THREE_LINKS, second),
                                           LINK_ENTRY_OF(THREE_LINKS, third)};
  // The third starts real: its stand-in record holds null there.
  const THREE_LINKS stand_ins = {stand_in, stand_in, nullptr};
  const THREE_LINKS installed = {real, stand_in, real};
  const THREE_LINKS emptied = {nullptr, real, nullptr};
  const LINKS_TABLE tables[] = {links_table("ONE", installed, stand_ins, entries),
                                links_table("TWO", emptied, stand_ins, entries)};
  char text[64];
  int length = list_stand_in_entries(tables, 2, text, sizeof text);
  EXPECT_EQ(std::string(text), "ONE.second\nTWO.first\nTWO.third\n");
  EXPECT_EQ(length, 31);
}

TEST(LinksTables, ATextTooShortIsCutAndEndedAndTheWholeLengthIsGiven) {
  static constexpr LINK_ENTRY entries[] = {LINK_ENTRY_OF(THREE_LINKS, first),
                                           LINK_ENTRY_OF(THREE_LINKS, second),
                                           LINK_ENTRY_OF(THREE_LINKS, third)};
  const THREE_LINKS none = {};
  const LINKS_TABLE table = links_table("T", none, none, entries);
  char text[8];
  EXPECT_EQ(list_stand_in_entries(&table, 1, text, sizeof text), 25);
  EXPECT_EQ(std::string(text), "T.first");
  EXPECT_EQ(list_stand_in_entries(&table, 1, nullptr, 0), 25);
}

}  // namespace
