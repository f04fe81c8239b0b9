// The default actions: their readable source and "system.ucp", written by the reader's own
// settings writer.
#include "install_data.h"

#include <fstream>
#include <sstream>

#include "action.h"
#include "heap_strings.h"
#include "operation.h"
#include "area.h"
#include "area_types.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "settings_schema.h"

namespace {

constexpr int STEP_FIELDS = 9;

// A decimal number, empty for 0; false for anything else.
bool parse_number(const std::string& field, DWORD& number) {
  number = 0;
  if (field.empty()) return true;
  if (field.size() > 10 || field.find_first_not_of("0123456789") != std::string::npos) return false;
  unsigned long long parsed = std::stoull(field);
  if (parsed > 0xFFFFFFFFull) return false;
  number = static_cast<DWORD>(parsed);
  return true;
}

// The area types a search step names in its text, separated by blanks; false when it names
// none or an unknown one.
bool named_area_types(const std::string& text, std::vector<DWORD>& types) {
  types.clear();
  std::istringstream names(text);
  for (std::string name; names >> name;) {
    DWORD type = 0;
    if (!area_type_named(name, type)) return false;
    types.push_back(type);
  }
  return !types.empty();
}

// A search step: area types in the text, the direction (1 backwards, 2 forwards) in the
// parameter, the scope in the value.
bool is_area_search_step_sound(const DefaultActionStep& step) {
  std::vector<DWORD> types;
  return named_area_types(step.text, types) && (step.parameter == 1 || step.parameter == 2);
}

bool parse_step(const std::vector<std::string>& fields, DefaultActionStep& step) {
  if (fields.size() != STEP_FIELDS || !fields[8].empty()) return false;
  step.name = fields[1];
  step.text = fields[6];
  bool read = parse_number(fields[0], step.id) && parse_number(fields[2], step.restore) &&
              parse_number(fields[3], step.type) && parse_number(fields[4], step.parameter) &&
              parse_number(fields[5], step.value) && parse_number(fields[7], step.flags) &&
              step.id < ACTION_IDS && !fields[0].empty() && !fields[3].empty();
  return read && (step.type != OPERATION_AREA_KIND || is_area_search_step_sound(step));
}

WCHAR* new_text(const std::string& utf8) {
  if (utf8.empty()) return nullptr;
  std::u16string wide = utf8_to_utf16(utf8);
  WCHAR* text = nullptr;
  NewString(&text, wide.c_str());
  return text;
}

void append_step(Action* action, const DefaultActionStep& step) {
  Operation* operation = new Operation(&action->operations_head, &action->operations_tail);
  operation->op.id = step.type;
  operation->op.param = step.parameter;
  operation->op.value = step.value;
  operation->op.flags = step.flags;
  if (step.type != OPERATION_AREA_KIND) {
    operation->op.text = new_text(step.text);
    return;
  }
  std::vector<DWORD> types;
  named_area_types(step.text, types);
  operation->area.direction = step.parameter;
  operation->area.scope = step.value;
  // The type bytes, and the stored type bits that the settings file keeps of them.
  TYPE_FILTER stored = {};
  for (DWORD type : types) {
    operation->area.area_types[type] = 1;
    TYPE_FILTER own;
    set_type_filter(&own, stored_index_of_type(static_cast<int>(type)));
    or_type_filter(&stored, &own);
  }
  operation->area.bitfield[0] = stored.x[0];
  operation->area.bitfield[1] = stored.x[1];
}

}  // namespace

std::vector<DefaultActionStep> read_default_actions(const std::string& path,
                                                    std::vector<std::string>& problems) {
  std::vector<DefaultActionStep> steps;
  std::ifstream file(path);
  if (!file) {
    problems.push_back("cannot read " + path);
    return steps;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    std::string content = trimmed(line);
    if (content.empty() || content[0] == '#') continue;
    DefaultActionStep step{number, 0, {}, 0, 0, 0, 0, {}, 0};
    if (parse_step(fields_of(content, '|'), step))
      steps.push_back(step);
    else
      problems.push_back(path + " line " + std::to_string(number) + ": not a default action step");
  }
  return steps;
}

void build_default_actions(const std::vector<DefaultActionStep>& steps, List2** head, List2** tail) {
  Action* action = nullptr;
  for (const DefaultActionStep& step : steps) {
    if (action == nullptr || action->record.id != step.id) {
      action = new Action(head, tail);
      action->record = {step.id, step.restore};
      action->name = new_text(step.name);
    }
    append_step(action, step);
  }
}

std::string write_system_file(const std::vector<DefaultActionStep>& steps, const WCHAR* folder) {
  pool_startup();
  init_area_type_filters();
  setup_settings_tables();
  settings_folders = {nullptr, folder, 0, 1, 0};
  ReaderSettings* settings = new ReaderSettings;
  settings->global.system_language = INSTALLED_LANGUAGE;
  build_default_actions(steps, &settings->default_actions_head, &settings->default_actions_tail);
  write_system_ucp(u"system.ucp", settings);
  delete settings;
  settings_folders = {nullptr, nullptr, 0, 0, 0};
  WCHAR* path = settings_file_path(folder, u"system.ucp");
  bool written = path != nullptr && GetFileAttributesW(path) != 0xFFFFFFFF;
  DeleteString(&path);
  return written ? std::string() : "system.ucp not written";
}
