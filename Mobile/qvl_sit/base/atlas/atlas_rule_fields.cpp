// The field tables of application rules and edit-log entries, in the order the records are
// written. The offsets are given as the records lay out; SetupStructure computes the same.
#include "atlas_rule_fields.h"

#define RULE_FIELD(id, type, member, key) \
  {id, 0, type, offsetof(ATLAS_RULE_RECORD, member), 0, -1, 0, 0, key}
#define LOG_FIELD(id, type, member, key) \
  {id, 0, type, offsetof(ATLAS_LOG_RECORD, member), 0, -1, 0, 0, key}

ATLAS_LINE atlas_rule_lines[ATLAS_RULE_LINE_COUNT] = {
    RULE_FIELD(1214, field_narrow_string, path, "path"),
    RULE_FIELD(1210, 4, flags, "flags"),
    RULE_FIELD(1675, 4, language_id, "language_id"),
    RULE_FIELD(1390, 4, Exact.VerLS, "Exact.VerLS"),
    RULE_FIELD(1389, 4, Exact.VerMS, "Exact.VerMS"),
    RULE_FIELD(1207, 4, Min.VerLS, "Min.VerLS"),
    RULE_FIELD(1206, 4, Min.VerMS, "Min.VerMS"),
    RULE_FIELD(1209, 4, Max.VerLS, "Max.VerLS"),
    RULE_FIELD(1208, 4, Max.VerMS, "Max.VerMS"),
    RULE_FIELD(1211, field_wide_string, CompanyName, "CompanyName"),
    RULE_FIELD(1391, field_wide_string, CompanyNamePattern, "CompanyNamePattern"),
    RULE_FIELD(1212, field_wide_string, FileDescription, "FileDescription"),
    RULE_FIELD(1392, field_wide_string, FileDescriptionPattern, "FileDescriptionPattern"),
    RULE_FIELD(1213, field_wide_string, ProductName, "ProductName"),
    RULE_FIELD(1393, field_wide_string, ProductNamePattern, "ProductNamePattern"),
    RULE_FIELD(2827, field_wide_string, CommandLine, "CommandLine"),
    RULE_FIELD(2828, field_wide_string, CommandLinePattern, "CommandLinePattern"),
    RULE_FIELD(1844, 1, console, "console"),
    {0, 0, 3, offsetof(ATLAS_RULE_RECORD, padding), 0, -1, 0, 0, nullptr},
};

ATLAS_LINE atlas_log_lines[ATLAS_LOG_LINE_COUNT] = {
    LOG_FIELD(1380, field_wide_string, name, "name"),
    LOG_FIELD(1386, field_wide_string, filename, "filename"),
    LOG_FIELD(1381, field_wide_string, user, "user"),
    LOG_FIELD(1382, field_wide_string, company, "company"),
    LOG_FIELD(1383, field_wide_string, ver, "ver"),
    LOG_FIELD(1384, 16, first, "SYSTEMTIME first"),
    LOG_FIELD(1385, 16, last, "SYSTEMTIME last"),
    LOG_FIELD(1724, 4, build, "build"),
};
