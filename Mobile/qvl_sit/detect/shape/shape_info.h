// The shape record: a control, frame, picture, symbol or run of text that an application drew
// straight onto a window, found by the shape detector in the off-screen model. Shape records
// nest in a tree below their shape window and make areas through the shape and graphic rules.
#pragma once

#include <windows.h>

#include "area_types.h"
#include "class_pools.h"
#include "detinfo.h"

class GraphicDetRule;
class MSTRING;
class ShapeDetRule;

// Shape kinds; each has a default area type (shape_default_type).
enum SHAPE_KIND : DWORD {
  SHAPE_GROUP = 1,
  SHAPE_TAB_ROW = 2,
  SHAPE_TAB_PAGE = 3,
  SHAPE_BUTTON = 4,
  SHAPE_PANEL = 5,
  SHAPE_OPEN_BOX = 6,
  SHAPE_SYMBOL_BUTTON = 7,
  SHAPE_TAB_SHEET = 8,
  SHAPE_SELECTED_TAB = 9,
  SHAPE_RADIO = 10,
  SHAPE_CHECKBOX = 11,
  SHAPE_TEXT = 12,
  SHAPE_HEADING_TABLE = 13,
  SHAPE_HEADING = 14,
  SHAPE_TABLE = 15,
  SHAPE_GRAPHIC = 16,
  SHAPE_CELL = 17,
  SHAPE_SYMBOL = 18,
  SHAPE_KINDS = 18,
  SHAPE_SYMBOL_CANDIDATE = 101,  // until the symbol recogniser decides
};

// The state bytes the shape and table detectors set (indexes into the record's states).
enum SHAPE_STATE : int {
  SHAPE_STATE_CHECKED = 0,
  SHAPE_STATE_GREYED = 1,
  SHAPE_STATE_FOCUS = 6,
  SHAPE_STATE_HEADING = 8,
  SHAPE_STATE_BUTTON = 9,
  SHAPE_STATE_SELECTED = 10,
  SHAPE_STATE_SYMBOL = 16,
};

// Bytes of a graphic's thumbnail: a reduced copy of the picture.
constexpr int SHAPE_THUMBNAIL_BYTES = 128;

// The default area type of a shape kind; CONTAINER for a kind outside 1..18.
AREA_TYPE shape_default_type(DWORD kind);

class SHAPEINFO : public DETINFO, public ClassPooled<SHAPEINFO, POOL_SHAPEINFO> {
 public:
  // Under `parent` (null: in no tree) with both rule arrays of the map count (the parent's
  // when there is one), zeroed; no point. The arrays stay null when memory is out.
  SHAPEINFO(DETINFO* parent, DWORD map_count);
  // Frees the text, the thumbnail, the name and both rule arrays.
  ~SHAPEINFO() override;

  void stream(void* out) override;
  DWORD detector() override { return 2; }
  AREA_TYPE default_area_type() override { return shape_default_type(kind); }
  void make_area(Area* parent, DetRuleTarget* target) override;
  void match_rules() override;
  int same_as_shape(DETINFO* other) override;
  int same_as(DETINFO* other) override;
  DetRule* rule_in_force() override;
  DetRule* matched_rule() override;
  DetRuleTarget* target() override;
  DetRule* rule_for_area(Area* area) override;
  void no_operation() override {}
  void reset_matching() override;

  bool is_graphic() const { return kind == SHAPE_GRAPHIC; }
  bool has_point() const { return point.x != -1 || point.y != -1; }
  SHAPEINFO* parent_shape() const { return static_cast<SHAPEINFO*>(parent); }
  SHAPEINFO* first_child_shape() const { return static_cast<SHAPEINFO*>(first_child); }
  SHAPEINFO* next_shape() const { return static_cast<SHAPEINFO*>(Tree2::next); }

  ShapeDetRule** shape_rules = nullptr;  // per map of the base chain: the first that matched
  ShapeDetRule* matched_shape_rule = nullptr;
  DetRuleTarget* shape_target = nullptr;
  GraphicDetRule** graphic_rules = nullptr;  // per map, for graphic shapes
  GraphicDetRule* matched_graphic_rule = nullptr;
  DetRuleTarget* graphic_target = nullptr;
  DWORD kind = 0;
  MSTRING* text = nullptr;
  POINT point = {-1, -1};  // the model character that made a glyph shape
  WCHAR* name = nullptr;
  DWORD removed = 0;
  DWORD checksum = 0;
  DWORD checksum2 = 0;
  long x1 = 0;  // where the whole bitmap starts: the object's left minus its source x
  long y1 = 0;
  BYTE* thumbnail = nullptr;  // SHAPE_THUMBNAIL_BYTES from new[]
  SHAPEINFO* side_next = nullptr;  // link in a shape window's side list (texts, panels, graphics)

 private:
  void match_graphic_rules();
};
