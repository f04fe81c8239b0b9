// The field tables of the map and settings records, laid out once at the library's start-up
// in the order the map files hold them.
#include "library_startup.h"

#include "action.h"
#include "atlas_rule_fields.h"
#include "det_rule_fields.h"
#include "detect_filter.h"
#include "focus_rule.h"
#include "focus_rule_families.h"
#include "map_files.h"
#include "operation.h"
#include "shape_detrule.h"
#include "sit_detrule.h"
#include "tagged_files.h"
#include "test_mstring_fields.h"

namespace {

#define TABLE(lines) {lines, static_cast<int>(sizeof(lines) / sizeof(lines[0]))}

// The common rule part (the rule's description), the shape rule's three fields, the object
// rule's limits and the window rule's own flags word have no table: the map files read and
// write them field by field. The beam rule's offsets are rows of the beam rule's own table.
const MAP_TABLE tables[] = {
    TABLE(dac_lines),
    TABLE(detectfiltercp_lines),
    TABLE(detruletarget_lines),
    window_rule_map_table(),
    TABLE(graphic_detrule_lines),
    TABLE(sit_detrule_lines),
    TABLE(virtualobject_lines),
    TABLE(test_mstring_flag_lines),
    TABLE(test_mchar_lines),
    TABLE(atlas_rule_lines),
    TABLE(atlas_log_lines),
    TABLE(focusrule_lines),
    TABLE(osmcontourrule_lines),
    TABLE(osminvertrule_lines),
    TABLE(areastatusrule_lines),
    TABLE(osmbeamrule_lines),
    TABLE(osmcolourrule_lines),
    TABLE(osmfloatrule_lines),
    TABLE(action_lines),
    TABLE(operation_lines),
    TABLE(operation_attribute_lines),
    TABLE(operation_multiple_lines),
    TABLE(operation_marker_lines),
    TABLE(operation_area_lines),
    TABLE(operation_keytest_lines),
    TABLE(operation_wait_lines),
    TABLE(action_keytest_lines),
};

}  // namespace

int map_table_count() { return static_cast<int>(sizeof(tables) / sizeof(tables[0])); }

const MAP_TABLE* map_tables() { return tables; }

void setup_map_tables() {
  for (const MAP_TABLE& table : tables) SetupStructure(table.lines, table.rows);
}
