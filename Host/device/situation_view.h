// The situation library's analysis beside the screen while the reader runs: the area tree of
// each situation that detection made since the last look, read through the library's exports
// (sit_view.h) from the phone's own process.
#pragma once

#include <string>
#include <vector>

namespace phone {

struct SituationTree {
  unsigned long tick;  // when detection made it, on the phone's clock
  std::string text;    // one line per area, indented by depth
};

// Loads the situation library for its view functions; "" or what went wrong.
std::string start_situation_view();
// The situations made since the last call that are still on the library's list, oldest first.
std::vector<SituationTree> new_situation_trees();
void stop_situation_view();

// The log lines of one situation: a heading with its tick, then its tree's lines.
std::vector<std::string> situation_log_lines(const SituationTree& tree);

}  // namespace phone
