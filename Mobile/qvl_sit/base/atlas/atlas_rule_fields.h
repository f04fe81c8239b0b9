// The records of an application rule (which applications a map is for) and of a map's edit
// log (who saved the map and when), with their field tables. The reader keeps copies of these
// tables to read its own maps; they must stay row for row equal to these.
#pragma once

#include <stddef.h>
#include <windows.h>

#include "tagged_files.h"

// A file version as its most and least significant words.
struct ATLAS_RULE_VERSION {
  DWORD VerLS;
  DWORD VerMS;
};

// Which parts of an application's identity must match, and how.
enum ATLAS_RULE_FLAG : DWORD {
  RULE_EXACT_VERSION = 0x1,
  RULE_VERSION_RANGE = 0x10000,
  RULE_COMPANY = 0x2,
  RULE_COMPANY_PATTERN = 0x20000,
  RULE_DESCRIPTION = 0x4,
  RULE_DESCRIPTION_PATTERN = 0x40000,
  RULE_PRODUCT = 0x8,
  RULE_PRODUCT_PATTERN = 0x80000,
  RULE_PATH = 0x10,
  RULE_PATH_TOO = 0x100000,
  RULE_COMMAND_LINE = 0x20,
  RULE_COMMAND_LINE_PATTERN = 0x200000,
  RULE_OWN_APPLICATION = 0x80000000,
  RULE_IDENTITY = 31,  // exact version, company, description, product and path
};

// The application identity of a rule; every field 0 or null by default.
struct ATLAS_RULE_RECORD {
  char* path;  // the program's file name
  DWORD flags;
  DWORD language_id;  // 0: any language
  ATLAS_RULE_VERSION Exact;
  ATLAS_RULE_VERSION Min;
  ATLAS_RULE_VERSION Max;
  WCHAR* CompanyName;
  WCHAR* CompanyNamePattern;
  WCHAR* FileDescription;
  WCHAR* FileDescriptionPattern;
  WCHAR* ProductName;
  WCHAR* ProductNamePattern;
  WCHAR* CommandLine;
  WCHAR* CommandLinePattern;
  BYTE console;  // 1: handled as a console application
  BYTE padding[3];
};
static_assert(sizeof(ATLAS_RULE_RECORD) == 72 && offsetof(ATLAS_RULE_RECORD, console) == 68);

// One entry of a map's edit log; every field 0 or null by default.
struct ATLAS_LOG_RECORD {
  WCHAR* name;
  WCHAR* filename;
  WCHAR* user;
  WCHAR* company;
  WCHAR* ver;
  SYSTEMTIME first;  // UTC
  SYSTEMTIME last;
  DWORD build;  // the editing program's build
};
static_assert(sizeof(ATLAS_LOG_RECORD) == 56 && offsetof(ATLAS_LOG_RECORD, build) == 52);

constexpr int ATLAS_RULE_LINE_COUNT = 19;
constexpr int ATLAS_LOG_LINE_COUNT = 8;
constexpr WORD ATLASLOG_SECTION = 19;
constexpr WORD ATLASRULE_SECTION = 20;
// The full module path a rule was made from, written after the record.
constexpr WORD ATLAS_RULE_PATH_FIELD = 1143;
// The build that this library writes into the log entries it makes.
constexpr DWORD ATLAS_LOG_BUILD = 2007;

extern ATLAS_LINE atlas_rule_lines[ATLAS_RULE_LINE_COUNT];
extern ATLAS_LINE atlas_log_lines[ATLAS_LOG_LINE_COUNT];
