// The shipped settings menu as its sources give it: the rows of a node (their ids and flags,
// in the order the menu numbers them) and the names the English prompts give the items, so that
// a test on the phone expects what the installation ships.
#pragma once

#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "booted_phone.h"

namespace phone_test {

struct ShippedMenuRow {
  int digit;  // the row's number in its menu, 1 first
  DWORD id;
  DWORD flags;
};

// The menu's first node, the one the reader menu opens on.
constexpr DWORD SETTINGS_MENU_NODE = 129;
constexpr DWORD MENU_ITEM_CHECK_BOX = 2;

// The children of the node in tools/install_data/settings_menu.txt: lines of two spaces per
// level, the id and the flags; '#' lines are comments.
inline std::vector<ShippedMenuRow> shipped_menu_rows(DWORD node) {
  std::vector<ShippedMenuRow> rows;
  std::istringstream source(source_file("tools/install_data/settings_menu.txt"));
  int node_depth = -1;
  for (std::string line; std::getline(source, line);) {
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] == '#') continue;
    int depth = static_cast<int>(first / 2);
    unsigned long id = 0, flags = 0;
    if (std::sscanf(line.c_str() + first, "%lu %li", &id, &flags) != 2) continue;
    if (node_depth >= 0 && depth <= node_depth) break;
    if (node_depth >= 0 && depth == node_depth + 1)
      rows.push_back({static_cast<int>(rows.size()) + 1, static_cast<DWORD>(id), static_cast<DWORD>(flags)});
    if (node_depth < 0 && id == node) node_depth = depth;
  }
  return rows;
}

// The text tools/install_data/english_prompts.txt gives the prompt of that label; empty when it
// has none.
inline std::string shipped_prompt(const std::string& label) {
  std::string key = label + " = ";
  std::istringstream source(source_file("tools/install_data/english_prompts.txt"));
  for (std::string line; std::getline(source, line);)
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  return {};
}

// The item's name: the prompt "S_MENU_NAME" followed by its id in lower-case hexadecimal; empty
// when it has none.
inline std::string shipped_menu_name(DWORD id) {
  char label[32];
  std::snprintf(label, sizeof label, "S_MENU_NAME%lx", static_cast<unsigned long>(id));
  return shipped_prompt(label);
}

}  // namespace phone_test
