// The settings menu of the installation: its readable source and "menu.ucp".
#include <cstdlib>

#include "heap_strings.h"
#include "install_data.h"
#include "settings_file_ids.h"
#include "settings_files.h"
#include "tagged_files.h"

namespace {

constexpr WORD FIELD_SIMPLEGUI_FLAGS = 2747;
constexpr WORD FIELD_SIMPLEGUI_FUNCTION = 2748;
constexpr int SPACES_PER_LEVEL = 2;

bool number_of(const std::string& text, DWORD& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = strtoul(text.c_str(), &end, 0);
  return *end == 0;
}

std::string problem_at(const std::string& path, int number, const char* what) {
  return path + ":" + std::to_string(number) + ": " + what;
}

// The item of one line; false when the line is of another form.
bool parse_item(const std::string& line, MenuSourceItem& item) {
  size_t spaces = line.find_first_not_of(' ');
  if (spaces == std::string::npos || spaces % SPACES_PER_LEVEL != 0) return false;
  item.depth = static_cast<int>(spaces / SPACES_PER_LEVEL);
  size_t id_end = line.find(' ', spaces);
  if (id_end == std::string::npos) return false;
  size_t flags_end = line.find(' ', id_end + 1);
  std::string flags = line.substr(id_end + 1, flags_end == std::string::npos ? std::string::npos : flags_end - id_end - 1);
  return number_of(line.substr(spaces, id_end - spaces), item.id) && number_of(flags, item.flags);
}

void write_item(void* file, const std::vector<MenuSourceItem>& items, size_t& at) {
  const MenuSourceItem& item = items[at++];
  WriteSection(file, SECTION_SIMPLEGUI);
  WriteData(file, FIELD_SIMPLEGUI_FLAGS, 4, &item.flags);
  WriteData(file, FIELD_SIMPLEGUI_FUNCTION, 4, &item.id);
  while (at < items.size() && items[at].depth > item.depth) write_item(file, items, at);
  WriteSectionEnd(file);
}

}  // namespace

std::vector<MenuSourceItem> read_menu_source(const std::string& path, std::vector<std::string>& problems) {
  std::vector<MenuSourceItem> items;
  for (const NumberedLine& line : content_lines(path, problems)) {
    int number = line.number;
    MenuSourceItem item = {number, 0, 0, 0};
    if (!parse_item(line.text, item)) {
      problems.push_back(problem_at(path, number, "not \"id flags\" after an even indent"));
      continue;
    }
    int deepest = items.empty() ? 0 : items.back().depth + 1;
    if (item.depth > deepest || (item.depth == 0 && !items.empty())) {
      problems.push_back(problem_at(path, number, "no parent at that depth, or a second root"));
      continue;
    }
    items.push_back(item);
  }
  if (items.empty()) problems.push_back(path + ": no menu items");
  return items;
}

std::string write_menu_file(const std::vector<MenuSourceItem>& items, const WCHAR* folder) {
  if (items.empty()) return "menu.ucp has no items";
  WCHAR* path = settings_file_path(folder, u"menu.ucp");
  if (path == nullptr) return "menu.ucp: no path";
  void* file = FastOpenFileWrite(path, 0);
  DeleteString(&path);
  if (file == FAST_FILE_INVALID) return "menu.ucp cannot be created";
  WriteToFile(file, "UCP!", 4);
  WriteSection(file, SECTION_MENU_UCP);
  DWORD version = SETTINGS_FILE_VERSION;
  WriteData(file, FIELD_FILE_VERSION, 4, &version);
  size_t at = 0;
  write_item(file, items, at);
  WriteSectionEnd(file);
  return FastCloseFileWrite(file) == 1 ? std::string() : "menu.ucp not written";
}
