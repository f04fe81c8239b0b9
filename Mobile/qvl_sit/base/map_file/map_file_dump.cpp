// The text dump of a map file: the section lines and skip notes of the reader, the profile
// editor's lines for actions and focus rules, and the dump of one file beside it.
#include <new>

#include <wchar.h>

#include "action.h"
#include "atlas_files.h"
#include "atlas_rule.h"
#include "detect_atlas.h"
#include "focus_rule.h"
#include "map_file_reader.h"
#include "map_files.h"
#include "tagged_file_dump.h"

namespace {

const WCHAR* section_name(WORD id) {
  if (id < section_names_len && section_names[id][0] != 0) return section_names[id];
  return u"Unknown";
}

const WCHAR* described(PROFILE_DESCRIPTION describe, const void* object) {
  const WCHAR* text = describe != nullptr ? describe(object) : nullptr;
  return text != nullptr ? text : u"";
}

bool profile_dump() { return dump != nullptr && profile_editor.active; }

// folder\name with the extension (from the last dot) replaced by ".txt".
WCHAR* dump_path_of(const WCHAR* folder, const WCHAR* name) {
  WCHAR* path = build_atlas_path(folder, name);
  if (path == nullptr) return nullptr;
  size_t length = wcslen(path);
  WCHAR* dot = wcsrchr(path + wcslen(folder) + 1, u'.');
  size_t stem = dot != nullptr ? static_cast<size_t>(dot - path) : length;
  auto* dump_path = new (std::nothrow) WCHAR[stem + 5];
  if (dump_path != nullptr) {
    wcsncpy(dump_path, path, stem);
    wcscpy(dump_path + stem, u".txt");
  }
  free_atlas_path(&path);
  return dump_path;
}

}  // namespace

void dump_section_line(WORD id, int depth) { dump_text_line(depth, u"%04d %s\r\n", id, section_name(id)); }

void dump_section_skipped(int depth) { dump_text_line(depth, u"**ERROR** Section Skipped!\r\n"); }

void dump_field_skipped(WORD id) { dump_text_line(dumpindent, u"%04d = **ERROR** Data Skipped!\r\n", id); }

void dump_action_read(const Action* action) {
  if (!profile_dump()) return;
  dump_text_line(dumpindent, u"ACTION=%s (%s)\r\n", described(profile_editor.describe_action, action),
             action->name != nullptr ? action->name : u"");
  if (action->first_operation() == nullptr) dump_text_line(dumpindent, u"  EMPTY ACTION!!\r\n");
  for (Operation* operation = action->first_operation(); operation != nullptr; operation = operation->next_operation())
    dump_text_line(dumpindent, u"  %s\r\n", described(profile_editor.describe_operation, operation));
}

void dump_focus_rule_read(const FocusRule* rule) {
  if (profile_dump()) dump_text_line(dumpindent, u"(%s)\r\n", described(profile_editor.describe_focus_rule, rule));
}

int dump_detect_atlasfile(const WCHAR* name, const WCHAR* folder, DWORD kinds) {
  if (!is_plain_map_file_name(name) || folder == nullptr || dump != nullptr) return 0;
  WCHAR* path = dump_path_of(folder, name);
  if (path == nullptr) return 0;
  void* file = FastOpenFileWrite(path, 0);
  delete[] path;
  if (file == FAST_FILE_INVALID) return 0;
  dump = file;
  dump_text_line(0, u"File: %s\r\n", name);
  Detect_Atlas* map = load_detect_atlas_file(folder, name, kinds, 0, nullptr);
  delete map;
  dump = nullptr;
  return FastCloseFileWrite(file);
}
