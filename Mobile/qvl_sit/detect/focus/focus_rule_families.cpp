#include "focus_rule_families.h"

#include <stddef.h>

namespace {

constexpr ATLAS_LINE line(WORD id, int width, size_t offset, const char* key, int limit2 = -1) {
  return {id, 0, width, static_cast<WORD>(offset), 0, 0, limit2, 0, key};
}

}  // namespace

ATLAS_LINE areastatusrule_lines[6] = {
    line(1516, 4, offsetof(AREASTATUSRULE_RECORD, flags), "flags"),
    line(1530, 4, offsetof(AREASTATUSRULE_RECORD, detector), "detector"),
    line(1517, 2, offsetof(AREASTATUSRULE_RECORD, min_height), "min_height"),
    line(1518, 2, offsetof(AREASTATUSRULE_RECORD, max_height), "max_height"),
    line(1519, 2, offsetof(AREASTATUSRULE_RECORD, min_width), "min_width"),
    line(1520, 2, offsetof(AREASTATUSRULE_RECORD, max_width), "max_width"),
};

#define BLIT_LINES(id1, id2, id3, id4, id5, id6, id7, id8)                    \
  {                                                                                            \
    line(id1, 4, offsetof(OSMBLITRULE_RECORD, flags), "flags"),                              \
        line(id2, 4, offsetof(OSMBLITRULE_RECORD, colour), "colour"),                       \
        line(id3, 1, offsetof(OSMBLITRULE_RECORD, rop), "rop"),                                \
        line(id4, 1, offsetof(OSMBLITRULE_RECORD, rop_type), "rop_type"),                 \
        line(id5, 2, offsetof(OSMBLITRULE_RECORD, min_height), "min_height"),                \
        line(id6, 2, offsetof(OSMBLITRULE_RECORD, max_height), "max_height"),                \
        line(id7, 2, offsetof(OSMBLITRULE_RECORD, min_width), "min_width"),                  \
        line(id8, 2, offsetof(OSMBLITRULE_RECORD, max_width), "max_width"),                  \
        line(0, 2, offsetof(OSMBLITRULE_RECORD, padding), "padding"),                          \
  }

// The outline and inverted rules share a layout; their ids differ.
ATLAS_LINE osmcontourrule_lines[9] = BLIT_LINES(1417, 1418, 1419, 1493, 1431, 1432, 1433, 1434);
ATLAS_LINE osminvertrule_lines[9] = BLIT_LINES(1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508);

ATLAS_LINE osmfloatrule_lines[10] = {
    line(1531, 4, offsetof(OSMFLOATRULE_RECORD, flags), "flags"),
    line(1532, 4, offsetof(OSMFLOATRULE_RECORD, colour_topleft), "colour.topleft"),
    line(1533, 4, offsetof(OSMFLOATRULE_RECORD, colour_bottomright), "colour.bottomright"),
    line(1534, 4, offsetof(OSMFLOATRULE_RECORD, colour_face), "colour.face"),
    line(1868, 1, offsetof(OSMFLOATRULE_RECORD, rtl), "rtl", 1),
    line(0, 3, offsetof(OSMFLOATRULE_RECORD, padding), "padding"),
    line(1535, 2, offsetof(OSMFLOATRULE_RECORD, min_height), "min_height"),
    line(1536, 2, offsetof(OSMFLOATRULE_RECORD, max_height), "max_height"),
    line(1537, 2, offsetof(OSMFLOATRULE_RECORD, min_width), "min_width"),
    line(1538, 2, offsetof(OSMFLOATRULE_RECORD, max_width), "max_width"),
};

ATLAS_LINE osmbeamrule_lines[13] = {
    line(1420, 4, offsetof(OSMBEAMRULE_RECORD, flags), "flags"),
    line(1422, 4, offsetof(OSMBEAMRULE_RECORD, colour), "colour"),
    line(1421, 1, offsetof(OSMBEAMRULE_RECORD, rop), "rop"),
    line(1494, 1, offsetof(OSMBEAMRULE_RECORD, rop_type), "rop_type"),
    line(1423, 2, offsetof(OSMBEAMRULE_RECORD, min_height), "min_height"),
    line(1424, 2, offsetof(OSMBEAMRULE_RECORD, max_height), "max_height"),
    line(1425, 2, offsetof(OSMBEAMRULE_RECORD, min_width), "min_width"),
    line(1426, 2, offsetof(OSMBEAMRULE_RECORD, max_width), "max_width"),
    line(0, 2, offsetof(OSMBEAMRULE_RECORD, padding), "padding"),
    line(1427, 4, offsetof(OSMBEAMRULE_RECORD, focus_flags), "flags"),
    line(1428, 4, offsetof(OSMBEAMRULE_RECORD, xoffset), "xoffset"),
    line(1429, 4, offsetof(OSMBEAMRULE_RECORD, yoffset), "yoffset"),
    line(1430, 4, offsetof(OSMBEAMRULE_RECORD, focus_min_height), "min_height"),
};

ATLAS_LINE osmcolourrule_lines[6] = {
    line(1495, 4, offsetof(OSMCOLOURRULE_RECORD, flags), "flags"),
    line(1496, 4, offsetof(OSMCOLOURRULE_RECORD, colour), "colour"),
    line(1497, 2, offsetof(OSMCOLOURRULE_RECORD, min_height), "min_height"),
    line(1498, 2, offsetof(OSMCOLOURRULE_RECORD, max_height), "max_height"),
    line(1499, 2, offsetof(OSMCOLOURRULE_RECORD, min_width), "min_width"),
    line(1500, 2, offsetof(OSMCOLOURRULE_RECORD, max_width), "max_width"),
};

const AREASTATUSRULE_RECORD AREAStatusRule::defaults = {0, 1, 5, 0, 1, 0};
const OSMBLITRULE_RECORD OSMContourRule::defaults = {0, 0x82000002, 0, 0x80, 3, 0, 3, 0, 0};
const OSMBLITRULE_RECORD OSMInvertRule::defaults = {0, 0, 0, 0x80, 5, 0, 2, 0, 0};
const OSMFLOATRULE_RECORD OSMFloatRule::defaults = {0, 0xC7000014, 0xC7000010, 0xC700000F, 0,
                                                    {0, 0, 0}, 3, 0, 3, 0};
const OSMBEAMRULE_RECORD OSMBeamRule::defaults = {0, 0x00FFFFFF, 0, 0x80, 1, 0, 1, 0, 0,
                                                  0, 0, 0, 1};
const OSMCOLOURRULE_RECORD OSMColourRule::defaults = {0, 0xC700000D, 1, 0, 1, 0};
