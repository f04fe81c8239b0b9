#include "situation_view.h"

#include <windows.h>

#include <sit_view.h>

#include <sstream>

namespace phone {
namespace {

constexpr WCHAR situation_library[] = u"\\Windows\\qvl_sit.dll";
constexpr int first_room = 16384;

struct ViewState {
  HMODULE library = nullptr;
  SIT_VIEW_NEXT next = nullptr;
  DWORD last_tick = 0;  // the newest situation shown; 0 before the first look shows them all
};

ViewState& view() {
  static ViewState state;
  return state;
}

// The next situation after `after`; false when there is none.
bool next_tree(const ViewState& state, DWORD after, SituationTree& tree) {
  std::string text(first_room, '\0');
  DWORD tick = 0;
  int length = state.next(after, &tick, text.data(), static_cast<int>(text.size()));
  if (length < 0) return false;
  if (length >= static_cast<int>(text.size())) {
    text.assign(static_cast<size_t>(length) + 1, '\0');
    length = state.next(after, &tick, text.data(), static_cast<int>(text.size()));
    if (length < 0) return false;
  }
  text.resize(static_cast<size_t>(length) < text.size() ? static_cast<size_t>(length) : text.size() - 1);
  tree = {tick, text};
  return true;
}

}  // namespace

std::string start_situation_view() {
  ViewState& state = view();
  state.library = LoadLibraryW(situation_library);
  if (state.library == nullptr) return "the situation library did not load";
  state.next = reinterpret_cast<SIT_VIEW_NEXT>(reinterpret_cast<void*>(GetProcAddress(state.library, "sit_view_next")));
  if (state.next == nullptr) return "the situation library shows no situations (no sit_view_next)";
  return {};
}

std::vector<SituationTree> new_situation_trees() {
  std::vector<SituationTree> trees;
  ViewState& state = view();
  if (state.next == nullptr) return trees;
  SituationTree tree;
  while (next_tree(state, state.last_tick, tree)) {
    state.last_tick = tree.tick;
    trees.push_back(tree);
  }
  return trees;
}

void stop_situation_view() {
  ViewState& state = view();
  if (state.library != nullptr) FreeLibrary(state.library);
  state = ViewState{};
}

std::vector<std::string> situation_log_lines(const SituationTree& tree) {
  std::vector<std::string> lines{"situation | new situation made at " + std::to_string(tree.tick) + " ms"};
  std::istringstream text(tree.text);
  for (std::string line; std::getline(text, line);) lines.push_back("situation | " + line);
  return lines;
}

}  // namespace phone
