// The reader on the phone, once its start-up is done, holds the real function in every entry of
// every links table of the program and of the situation library: an entry left with its
// stand-in answers "nothing" and silently kills a feature. The walk runs inside the reader's
// process through the exports meant for it.
#include <set>
#include <sstream>

#include "reader_on_the_phone.h"
#include "reader_process_call.h"

namespace {

using phone_test::ReaderOnThePhone;

// The entries that keep their stand-in on purpose, each with why.
const char* const kept_stand_ins[] = {
    // No detector gives an area a list kind, a tab value or a description, so the readers of
    // these facts answer "none" (the facts the area record keeps are read from it).
    "AREA_FACT_READERS.list_kind",
    "AREA_FACT_READERS.tab_value",
    "AREA_FACT_READERS.description",
    // No application record holds a text attribute for the texts of its rules: they take the
    // model's default attribute, 0.
    "DETECTION_STAGES.rule_text_attribute",
    // No setting of an output-map record asks for whole lines (its flags word marks only the
    // default record): the focus reads its text segment, list-like areas their own value.
    "FOCUS_STAGE_LINKS.output_map_line_switch",
};

std::set<std::string> walked(HANDLE reader, const WCHAR* module, const char* walk) {
  std::set<std::string> entries;
  std::istringstream lines(phone_test::text_from_reader(reader, module, walk));
  for (std::string line; std::getline(lines, line);) entries.insert(line);
  return entries;
}

TEST_F(ReaderOnThePhone, EveryLinksTableEntryHoldsItsRealFunctionOnceStartUpIsDone) {
  readers_lines(spoken());  // the start-up's speech is over
  HANDLE reader = phone_test::open_reader_process();
  ASSERT_NE(reader, nullptr);
  std::set<std::string> stand_ins = walked(reader, nullptr, "sayro_stand_in_links");
  std::set<std::string> library = walked(reader, u"qvl_sit.dll", "qvl_sit_stand_in_links");
  CloseHandle(reader);
  stand_ins.insert(library.begin(), library.end());
  for (const char* kept : kept_stand_ins)
    EXPECT_EQ(stand_ins.erase(kept), 1u) << kept << " holds its real function now: drop its exception";
  std::string left;
  for (const std::string& entry : stand_ins) left += entry + "\n";
  EXPECT_EQ(left, "") << "entries that still hold a stand-in";
}

}  // namespace
