// Whole records through their field tables: the layout from the table, reading one field
// into its place with its dump line, and the names of the section ids.
#include "tagged_file_dump.h"
#include "tagged_file_internal.h"

namespace {

// A row's room in the record: its raw size, or 4 for the pointer types.
WORD size_of_row(const ATLAS_LINE& row) {
  int low_byte = row.type & 0xFF;
  return static_cast<WORD>(low_byte < stored_raw_limit ? low_byte : 4);
}

int read_field(void* handle, void* destination, int expected, DWORD flags, WORD id,
               const char* key) {
  BYTE stored = 0;
  int taken = read_value(fast_file_of(handle), destination, expected, flags, &stored);
  if (dump != nullptr) dump_field(id, key, destination, expected, taken != 0, stored);
  return taken;
}

}  // namespace

int SetupStructure(ATLAS_LINE* table, int rows) {
  WORD offset = 0;
  for (int row = 0; row < rows; ++row) {
    table[row].offset = offset;
    offset = static_cast<WORD>(offset + size_of_row(table[row]));
  }
  return offset;
}

int ReadSectionData(void* handle, void* destination, int expected, DWORD flags, WORD id,
                    const char* key) {
  DataBlock_len = 0;
  return read_field(handle, destination, expected, flags, id, key);
}

int ReadSetData(void* handle, WORD id, const ATLAS_LINE* table, int rows, void* record) {
  for (int row = 0; row < rows; ++row) {
    const ATLAS_LINE& line = table[row];
    if (line.id != id || id == 0) continue;
    read_field(handle, static_cast<BYTE*>(record) + line.offset, line.type, line.flags, id,
               line.key);
    return 1;
  }
  return 0;
}

const WCHAR* section_names[] = {
    u"",                  u"OUTPUTATLAS_V501", u"DETECTATLAS_V501", u"OUTPUTMAP",
    u"DETECTMAP",         u"OLDATLASRULE (obsolete)", u"CLASSRULE (obsolete)", u"MAPRULE",
    u"HOOKAREA1",         u"UCP_V501",         u"SYNTH_UCP",        u"BRAILLE_UCP",
    u"HOTKEYS_OLD",       u"VOICE",            u"LANG_ADJUST",      u"DETECTFILTER",
    u"MSAADETRULE",       u"WINDETRULE",       u"SHAPEDETRULE",     u"ATLASLOG",
    u"ATLASRULE",         u"OSMCONTOURRULE",   u"OSMBEAMRULE",      u"OSMCOLOURRULE",
    u"OSMINVERTRULE",     u"OPERATION",        u"ACTION",           u"AREASTATUSRULE",
    u"OSMFLOATRULE",      u"GRAPHICDETRULE",   u"DETRULETARGET",    u"MULTIOPERATION",
    u"TEXTFILTER",        u"SITDETRULE",       u"TEST_MSTRING",     u"TEST_MCHAR",
    u"OBJRULE",           u"VIRTUALOBJECT",    u"CONTROL_ACTION",   u"GRAPHICATLAS",
    u"HOTKEYS",           u"BRAILLE_SCP",      u"OUTPUTATLAS",      u"DETECTATLAS",
    u"SYSTEM_UCP",        u"UCP",              u"COLOUR_SCHEME",    u"STATE_VERB",
    u"AREA_VERBOSITY",    u"VAL_VERB",         u"VERBOSITY",        u"BRAILLE_VERBOSITY",
    u"DETECTFILTERCP",    u"",                 u"",                 u"ACTION_KEYTEST",
    u"KEYBOARD",          u"WINDETCHILDRULE",  u"SIMPLEGUI",        u"MENU_UCP",
    u"SYNTH_SCP",
};
int section_names_len = sizeof section_names / sizeof section_names[0];
static_assert(sizeof section_names / sizeof section_names[0] == 61);
