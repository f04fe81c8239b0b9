// The reader situation on the phone: the situation that detection makes for a key is handed over
// to the reader, which installs it, finds its focus and speaks it.
#include "reader_on_the_phone.h"
#include "reader_process_call.h"
#include "situation_view.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string reader_situation() {
  HANDLE reader = phone_test::open_reader_process();
  EXPECT_NE(reader, nullptr);
  if (reader == nullptr) return "";
  std::string text = phone_test::text_from_reader(reader, nullptr, "sayro_reader_situation");
  CloseHandle(reader);
  return text;
}

// The tick of the newest situation that detection made since the last look; 0 when none.
DWORD newest_detection_tick() {
  std::vector<phone::SituationTree> trees = phone::new_situation_trees();
  return trees.empty() ? 0 : trees.back().tick;
}

std::string made_at(DWORD tick) { return "made at " + std::to_string(tick) + " ms\n"; }

// The contacts list opened, then Down: each time the newest situation that detection made is
// the one the reader holds, its focus chain runs from the screen through the application and the
// list down to the highlighted row (the list's focus), and the focused name is what the user
// hears.
TEST_F(ReaderOnThePhone, TheSituationDetectionMakesForAKeyIsHandedOverToTheReader) {
  ASSERT_EQ(phone::start_situation_view(), "");
  // The row's item holds the name drawn in it (it has no text of its own).
  const std::string chain_to_the_row =
      "chain SCREEN \"Desktop\"\n"
      "chain APPLICATION \"Contacts\"\n"
      "chain CONTAINER\n"
      "chain LISTBOX\n"
      "chain ITEM\n"
      "focus LISTBOX\n";
  std::vector<std::string> heard = after("start \\Program Files\\Contacts\\contacts.exe");
  EXPECT_TRUE(holds(heard, "Anna Berger")) << testing::PrintToString(heard);
  DWORD opened = newest_detection_tick();
  ASSERT_NE(opened, 0u);
  EXPECT_EQ(reader_situation(), made_at(opened) + chain_to_the_row);

  heard = after("key down");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "Ben Carter") << testing::PrintToString(heard);
  EXPECT_FALSE(holds(heard, "Anna Berger")) << testing::PrintToString(heard);
  DWORD moved = newest_detection_tick();
  EXPECT_GT(moved, opened);
  EXPECT_EQ(reader_situation(), made_at(moved) + chain_to_the_row);
  phone::stop_situation_view();
}

}  // namespace
