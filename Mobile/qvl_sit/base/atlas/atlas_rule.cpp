// Application rules: made from an application, copied, compared, matched and written.
#include "atlas_rule.h"

#include "applications.h"
#include "detect_atlas.h"
#include "heap_strings.h"
#include "language_table.h"
#include "patterns.h"

namespace {

// The record's wide texts, for freeing, copying and comparing them together.
WCHAR* ATLAS_RULE_RECORD::* const rule_texts[] = {
    &ATLAS_RULE_RECORD::CompanyName,     &ATLAS_RULE_RECORD::CompanyNamePattern,
    &ATLAS_RULE_RECORD::FileDescription, &ATLAS_RULE_RECORD::FileDescriptionPattern,
    &ATLAS_RULE_RECORD::ProductName,     &ATLAS_RULE_RECORD::ProductNamePattern,
    &ATLAS_RULE_RECORD::CommandLine,     &ATLAS_RULE_RECORD::CommandLinePattern,
};

List2** rule_head_of(Atlas* map) { return map != nullptr ? &map->rules_head : nullptr; }
List2** rule_tail_of(Atlas* map) { return map != nullptr ? &map->rules_tail : nullptr; }

void mark_changed(Atlas* map) {
  if (map != nullptr) map->set_changed();
}

bool is_output_map(const Atlas* map) { return map != nullptr && (map->flags & ATLAS_OUTPUT) != 0; }

// Most significant words first.
int compare_versions(const ATLAS_RULE_VERSION& a, const ATLAS_RULE_VERSION& b) {
  if (a.VerMS != b.VerMS) return a.VerMS < b.VerMS ? -1 : 1;
  if (a.VerLS != b.VerLS) return a.VerLS < b.VerLS ? -1 : 1;
  return 0;
}

ATLAS_RULE_VERSION version_of(const Applic* application) {
  return {application->file_version[0], application->file_version[1]};
}

bool version_passes(const ATLAS_RULE_RECORD& rule, const Applic* application) {
  ATLAS_RULE_VERSION version = version_of(application);
  if (rule.flags & RULE_EXACT_VERSION) return compare_versions(version, rule.Exact) == 0;
  if (rule.flags & RULE_VERSION_RANGE)
    return compare_versions(rule.Min, version) <= 0 && compare_versions(version, rule.Max) <= 0;
  return true;
}

// An exact test under `exact` flags, else a pattern test under `pattern`, else a pass.
bool text_passes(DWORD flags, DWORD exact, DWORD pattern, const WCHAR* rule_text,
                 const WCHAR* rule_pattern, const WCHAR* text) {
  if (flags & exact) return compare_string(rule_text, text) != 0;
  if (flags & pattern) return text != nullptr && rule_pattern != nullptr &&
                              MatchPattern(text, rule_pattern, nullptr) != 0;
  return true;
}

bool command_line_passes(const ATLAS_RULE_RECORD& rule, const Applic* application) {
  if (rule.flags & RULE_COMMAND_LINE) return compare_i_string(rule.CommandLine, application->command_line) != 0;
  return text_passes(rule.flags, 0, RULE_COMMAND_LINE_PATTERN, nullptr, rule.CommandLinePattern,
                     application->command_line);
}

bool own_application_passes(const AtlasRule* rule, const Applic* application) {
  if (!is_output_map(rule->map)) return true;
  bool own_rule = (rule->record.flags & RULE_OWN_APPLICATION) != 0;
  bool own_application = (application->flags & APPLIC_OWN) != 0;
  return own_rule == own_application;
}

}  // namespace

AtlasRule::AtlasRule(Atlas* owner) : List2(rule_head_of(owner), rule_tail_of(owner)), map(owner) {}

AtlasRule::AtlasRule(const Applic* application, Atlas* owner) : AtlasRule(owner) { copy(application); }

AtlasRule::~AtlasRule() {
  mark_changed(map);
  free_texts();
}

void AtlasRule::free_texts() {
  DeleteString(&record.path);
  for (WCHAR* ATLAS_RULE_RECORD::*text : rule_texts) DeleteString(&(record.*text));
  DeleteString(&rule_path);
}

void AtlasRule::copy(const Applic* application) {
  SetString(&rule_path, application->module_path);
  SetString(&record.path, application->file_name);
  SetString(&record.CompanyName, application->company);
  SetString(&record.CompanyNamePattern, application->company);
  SetString(&record.FileDescription, application->description);
  SetString(&record.FileDescriptionPattern, application->description);
  SetString(&record.ProductName, application->product);
  SetString(&record.ProductNamePattern, application->product);
  SetString(&record.CommandLine, application->command_line);
  SetString(&record.CommandLinePattern, application->command_line);
  record.Exact = record.Min = record.Max = version_of(application);
  bool own = (application->flags & APPLIC_OWN) != 0 && is_output_map(map);
  record.flags = own ? RULE_OWN_APPLICATION : RULE_IDENTITY;
  record.language_id = 0;
  mark_changed(map);
}

AtlasRule* AtlasRule::copy(Atlas* target_map) const {
  AtlasRule* rule = new (std::nothrow) AtlasRule(target_map);
  if (rule != nullptr) rule->Overwrite(this);
  return rule;
}

void AtlasRule::Overwrite(const AtlasRule* other) {
  if (other == this) return;
  free_texts();
  record = other->record;
  record.path = nullptr;
  NewString_CopyNULL(&record.path, other->record.path);
  for (WCHAR* ATLAS_RULE_RECORD::*text : rule_texts) {
    record.*text = nullptr;
    NewString_CopyNULL(&(record.*text), other->record.*text);
  }
  NewString_CopyNULL(&rule_path, other->rule_path);
  mark_changed(map);
}

void AtlasRule::Save(void* file) const {
  WriteSection(file, ATLASRULE_SECTION);
  WriteSetData(file, atlas_rule_lines, ATLAS_RULE_LINE_COUNT, &record);
  WriteString(file, ATLAS_RULE_PATH_FIELD, rule_path);
  WriteSectionEnd(file);
}

int AtlasRule::compare(const AtlasRule* other) const {
  if (other == nullptr) return 0;
  if (!compare_i_string(rule_path, other->rule_path) || !compare_i_string(record.path, other->record.path))
    return 0;
  for (WCHAR* ATLAS_RULE_RECORD::*text : rule_texts)
    if (!compare_string(record.*text, other->record.*text)) return 0;
  const ATLAS_RULE_RECORD& a = record;
  const ATLAS_RULE_RECORD& b = other->record;
  return a.flags == b.flags && compare_versions(a.Exact, b.Exact) == 0 &&
         compare_versions(a.Min, b.Min) == 0 && compare_versions(a.Max, b.Max) == 0 &&
         a.language_id == b.language_id && a.console == b.console;
}

int AtlasRule::match(const Applic* application) {
  if (application == nullptr) return 0;
  if (record.flags == 0) {
    if (!compare_i_string(rule_path, application->module_path)) return 0;
    copy(application);
  }
  DWORD wanted = RULE_IDENTITY;
  if ((application->flags & APPLIC_OWN) != 0 && is_output_map(map)) wanted = RULE_OWN_APPLICATION;
  return record.flags == wanted ? atlas_rule_test(this, application) : 0;
}

const char* AtlasRule::atlas_rule_display_path() const {
  if (map == nullptr) return record.path;
  for (AtlasRule* other = map->first_atlas_rule(); other != nullptr; other = other->next_rule())
    if (other != this && compare_i_string(other->record.path, record.path)) return rule_path;
  return record.path;
}

int atlas_rule_test(const AtlasRule* rule, const Applic* application) {
  if (rule == nullptr || application == nullptr) return 0;
  const ATLAS_RULE_RECORD& r = rule->record;
  DWORD flags = r.flags;
  bool passes =
      version_passes(r, application) &&
      text_passes(flags, RULE_COMPANY, RULE_COMPANY_PATTERN, r.CompanyName, r.CompanyNamePattern,
                  application->company) &&
      text_passes(flags, RULE_DESCRIPTION, RULE_DESCRIPTION_PATTERN, r.FileDescription,
                  r.FileDescriptionPattern, application->description) &&
      text_passes(flags, RULE_PRODUCT | RULE_OWN_APPLICATION, RULE_PRODUCT_PATTERN, r.ProductName,
                  r.ProductNamePattern, application->product) &&
      ((flags & (RULE_PATH | RULE_PATH_TOO)) == 0 || compare_i_string(r.path, application->file_name)) &&
      command_line_passes(r, application) && own_application_passes(rule, application) &&
      (r.language_id == 0 || r.language_id == user_language());
  return passes ? 1 : 0;
}
