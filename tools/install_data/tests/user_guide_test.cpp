// The user's guide against what the phone installs: the key tables of docs/user-guide.md give,
// mode by mode, exactly the keys that the installed hot-key files bind and the names of the
// default actions ("system.ucp") they run; and the README names only paths that exist.
#include <gtest/gtest.h>

#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "action.h"
#include "area.h"
#include "boot.h"
#include "command_table.h"
#include "hotkey_files.h"
#include "install_data.h"
#include "key_names.h"
#include "keyboard_modes.h"
#include "keypad.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "settings_schema.h"

namespace {

// What a key runs in one hot-key mode: the default action's name, or NO_ACTION where the key
// runs no default action (the reader's own command, or an operation without an action).
constexpr char NO_ACTION[] = "—";
// The key tables by hot-key mode, then key name.
using KeyTables = std::map<int, std::map<std::string, std::string>>;

// The modes the guide must give: normal, reading cursor, the reader key's mode, the extended
// keys and the dials.
const std::set<int> REQUIRED_MODES = {0, 1, 16, 17, 19};

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> table_cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string body = trimmed(line);
  if (body.size() < 2 || body.front() != '|' || body.back() != '|') return cells;
  std::istringstream parts(body.substr(1, body.size() - 2));
  for (std::string cell; std::getline(parts, cell, '|');) cells.push_back(trimmed(cell));
  return cells;
}

std::vector<std::string> code_spans(const std::string& text) {
  std::vector<std::string> spans;
  for (size_t at = text.find('`'); at != std::string::npos;) {
    size_t end = text.find('`', at + 1);
    if (end == std::string::npos) break;
    spans.push_back(text.substr(at + 1, end - at - 1));
    at = text.find('`', end + 1);
  }
  return spans;
}

// The guide's key tables. A heading that ends in "(hot-key mode N)" opens mode N's tables, any
// other heading closes them; a row under it is "| `key` [or `key` ...] | action | what it does |
// what you hear |", the action being the default action's name or NO_ACTION.
KeyTables guide_key_tables(const std::string& guide, std::vector<std::string>& problems) {
  KeyTables tables;
  int mode = -1;
  std::istringstream lines(guide);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line.starts_with("#")) {
      mode = -1;
      size_t at = line.rfind("(hot-key mode ");
      if (at != std::string::npos) {
        mode = std::stoi(line.substr(at + 14));
        tables[mode];
      }
      continue;
    }
    std::vector<std::string> cells = table_cells(line);
    if (mode < 0 || cells.size() < 2 || cells[0] == "Key" || cells[0].starts_with("---")) continue;
    std::vector<std::string> keys = code_spans(cells[0]);
    if (keys.empty()) problems.push_back("line " + std::to_string(number) + ": a key row names no `key`");
    for (const std::string& key : keys) {
      if (!tables[mode].emplace(key, cells[1]).second)
        problems.push_back("line " + std::to_string(number) + ": key `" + key + "` twice in hot-key mode " +
                           std::to_string(mode));
    }
  }
  return tables;
}

std::string narrow(const WCHAR* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

// A key press by the name a scenario gives it, with its modifiers ("alt+a"); "scan N" for a key
// without a name on the phone.
std::string key_press_name(DWORD press) {
  std::string name;
  DWORD modifiers = press & KEY_MODIFIER_BITS;
  if (modifiers & KEY_CTRL_BITS) name += "ctrl+";
  if (modifiers & KEY_SHIFT_BITS) name += "shift+";
  if (modifiers & KEY_ALT_BITS) name += "alt+";
  if (modifiers & KEY_CUSTOM_MODIFIER_BIT) name += "custom+";
  DWORD scan = key_scan_code(press);
  if (scan == 0 && !name.empty()) return name.substr(0, name.size() - 1);  // a modifier alone
  UINT platform_scan = scan & 0x80 ? 0xE000 | (scan & 0x7F) : scan;  // the platform's 0xE0 prefix
  std::string key = phone::key_name_of(static_cast<uint8_t>(MapVirtualKeyW(platform_scan, 1)));
  return name + (key.empty() ? "scan " + std::to_string(scan) : key);
}

// What the command table, with the bindings of the hot-key files read, lists in each mode: as
// the reader builds its lists, rows in table order, of each row the bindings its working copy
// keeps (a second key of the files only where the reader lists it), a key kept by the first row
// that binds it.
KeyTables installed_key_tables(Action* const* actions) {
  KeyTables tables;
  const HOTKEY_COMMAND* rows = command_table();
  for (int mode = 0; mode < 32; ++mode) {
    for (int index = 0; index < COMMAND_TABLE_ROWS; ++index) {
      const HOTKEY_COMMAND& row = rows[index];
      if (((row.mode_mask >> mode) & 1) == 0 || (row.mode_mask & COMMAND_NEVER_LISTED) != 0) continue;
      if (row.flags & COMMAND_FLAG_DEFAULT) continue;
      for (LONG b = 0; b < listed_binding_count(row) && row.bindings != nullptr; ++b) {
        const DWORD* binding = row.bindings + b * BINDING_WORDS;
        if ((binding[0] >> mode) & 1) continue;
        if (hotkey_entry_of(row, binding).flags & BINDING_BRAILLE_ONLY) continue;
        const Action* action =
            row.kind == COMMAND_KIND_OPERATION && row.command < ACTION_IDS ? actions[row.command] : nullptr;
        tables[mode].emplace(key_press_name(binding[2]), action != nullptr ? narrow(action->name) : NO_ACTION);
      }
    }
  }
  return tables;
}

// Every difference between the guide's tables and the installed ones, one line each.
std::vector<std::string> guide_differences(const std::string& guide, const KeyTables& installed) {
  std::vector<std::string> problems;
  KeyTables documented = guide_key_tables(guide, problems);
  for (int mode : REQUIRED_MODES)
    if (!documented.contains(mode)) problems.push_back("no table of hot-key mode " + std::to_string(mode));
  std::set<std::string> documented_actions;
  for (const auto& [mode, keys] : documented) {
    const std::string where = "hot-key mode " + std::to_string(mode) + ": ";
    auto found = installed.find(mode);
    const std::map<std::string, std::string> none;
    const std::map<std::string, std::string>& bound = found != installed.end() ? found->second : none;
    for (const auto& [key, action] : keys) {
      documented_actions.insert(action);
      auto it = bound.find(key);
      if (it == bound.end())
        problems.push_back(where + "the guide gives `" + key + "` (" + action + "), which the installed keys do not bind");
      else if (it->second != action)
        problems.push_back(where + "`" + key + "` runs \"" + it->second + "\" as installed, the guide says \"" +
                           action + "\"");
    }
    for (const auto& [key, action] : bound)
      if (!keys.contains(key))
        problems.push_back(where + "`" + key + "` (" + action + ") is bound as installed and missing from the guide");
  }
  for (const auto& [mode, keys] : installed)
    for (const auto& [key, action] : keys)
      if (action != NO_ACTION && !documented_actions.contains(action))
        problems.push_back("the action \"" + action + "\" (`" + key + "` in hot-key mode " + std::to_string(mode) +
                           ") is in no table of the guide");
  return problems;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

std::filesystem::path source_path(const std::string& relative) {
  return std::filesystem::path(PHONE_SOURCE_DIR) / relative;
}

class UserGuide : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
    setup_settings_tables();
  }
  void SetUp() override {
    ASSERT_EQ(phone::install_installation_data(PHONE_BIN_DIR), "");
    reader_settings = new ReaderSettings;
    settings_folders = {nullptr, u"\\Windows\\Defaults", 0, 1, 0};
    ASSERT_EQ(read_ucp_file(u"system.ucp", u"\\Windows\\Defaults", SECTION_SYSTEM_UCP), UCP_READ);
    set_hotkey_command_table(command_table(), COMMAND_TABLE_ROWS);
    reset_key_names(true);
    ASSERT_EQ(read_hotkey_file(u"\\Windows\\Defaults\\kbd00044.hkA", 0, nullptr), 1);
    ASSERT_EQ(read_hotkey_file(u"\\Windows\\Defaults\\syv00044.hkA1", 0, nullptr), 1);
    installed_ = installed_key_tables(reader_settings->default_action_table);
    guide_ = read_text(source_path("docs/user-guide.md"));
    ASSERT_FALSE(guide_.empty()) << "docs/user-guide.md is read";
  }
  void TearDown() override {
    HOTKEY_COMMAND* rows = command_table();
    for (int index = 0; index < COMMAND_TABLE_ROWS; ++index) free_bindings(rows[index]);
    delete reader_settings;
    reader_settings = nullptr;
    settings_folders = {nullptr, nullptr, 0, 0, 0};
  }

  host::testing::TemporaryDeviceRoot root_{"user_guide"};
  KeyTables installed_;
  std::string guide_;
};

TEST_F(UserGuide, KeyTablesGiveExactlyTheInstalledKeysAndDefaultActions) {
  // The installed side holds what the guide is about: the reader key runs its action.
  ASSERT_TRUE(installed_.contains(0));
  EXPECT_EQ(installed_[0]["home"], "Reader key");
  EXPECT_EQ(installed_[16]["1"], "Say focus");
  std::vector<std::string> problems = guide_differences(guide_, installed_);
  EXPECT_TRUE(problems.empty()) << "docs/user-guide.md differs from the installed keys:" << joined(problems);
}

// The check itself: a key moved, an action renamed, a row dropped or added in a copy of the
// guide is each named.
TEST_F(UserGuide, AChangedCopyOfTheGuideIsNamedByItsDifference) {
  struct Case {
    const char* what;
    std::string from, to;
    std::string named;
  };
  const Case cases[] = {
      {"a key moved", "| `1` | Say focus |", "| `3` | Say focus |", "`3` runs \"Say time\""},
      // The hot-key file gives the digit a second key, which the reader does not list.
      {"a file's second key", "| `1` | Say focus |", "| `1` or `q` | Say focus |",
       "the guide gives `q` (Say focus), which the installed keys do not bind"},
      {"an action renamed", "| Say window title |", "| Say the title |", "the guide says \"Say the title\""},
      {"a row dropped", "| `hash` | Find text |", "| `talk` | Find text |", "`hash` (Find text) is bound"},
      {"a table's mode changed", "(hot-key mode 19)", "(hot-key mode 18)", "no table of hot-key mode 19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t at = guide_.find(c.from);
    ASSERT_NE(at, std::string::npos) << "the guide holds " << c.from;
    std::string changed = guide_;
    changed.replace(at, c.from.size(), c.to);
    std::vector<std::string> problems = guide_differences(changed, installed_);
    bool named = false;
    for (const std::string& problem : problems) named = named || problem.find(c.named) != std::string::npos;
    EXPECT_TRUE(named) << "expected a difference naming " << c.named << ", got:" << joined(problems);
  }
}

// Every repository path the README names (a command's first word, a `code` span's first word
// or a link's target) exists. Paths under out/ and build/ are what the commands make; device
// paths start with a backslash.
TEST(Readme, NamesOnlyPathsThatExist) {
  std::string readme = read_text(source_path("README.md"));
  ASSERT_FALSE(readme.empty());
  // A fenced block's lines are commands: their first word. Elsewhere each `code` span's first word.
  std::vector<std::string> paths;
  std::string prose;
  std::istringstream lines(readme);
  bool fenced = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("```")) {
      fenced = !fenced;
      continue;
    }
    if (!fenced) {
      prose += line + "\n";
      continue;
    }
    std::istringstream words(line);
    std::string word;
    if (words >> word && word.find('/') != std::string::npos) paths.push_back(word);
  }
  for (const std::string& span : code_spans(prose)) {
    std::string word = span.substr(0, span.find_first_of(" \t\n"));
    if (word.find('/') != std::string::npos) paths.push_back(word);
  }
  for (size_t at = readme.find("]("); at != std::string::npos; at = readme.find("](", at + 2)) {
    size_t end = readme.find(')', at);
    if (end != std::string::npos) paths.push_back(readme.substr(at + 2, end - at - 2));
  }
  std::vector<std::string> missing;
  size_t checked = 0;
  for (std::string path : paths) {
    if (path.starts_with("http") || path.starts_with("#") || path.starts_with("\\") ||
        path.starts_with("out/") || path.starts_with("build/"))
      continue;
    path = path.substr(0, path.find('#'));
    ++checked;
    if (!std::filesystem::exists(source_path(path))) missing.push_back(path);
  }
  EXPECT_GE(checked, 10u) << "the README names its commands, layout and documents by path";
  EXPECT_TRUE(missing.empty()) << "the README names paths that do not exist:" << joined(missing);
}

}  // namespace
