// An area: one typed region of the analysed screen (a window, a dialog, a list, a button, a
// run of text), a node of the containment tree that detection builds for a situation. It
// shares its filter (open count), its application (reference count) and its extra record
// (count); the detection records it refers to belong to the situation or the map.
#pragma once

#include <windows.h>

#include "area_extra.h"
#include "area_types.h"
#include "class_pools.h"
#include "location.h"
#include "tree.h"

class Applic;
class Area;
class DetectFilter;
class DETINFO;
class WININFO;
class SHAPEINFO;
class DetRule;
class MSTRING;

// Area flags (the `flags` word) that this library sets or reads.
enum AREA_FLAG : DWORD {
  AREA_FLAG_SCROLL_POSITION = 0x100000,  // "Scr ": the area has an extra position
  AREA_FLAG_SCROLLED = 0x800000,         // "ScrleD ", set with the extra position
  AREA_FLAG_INHERITED = 0x40000,         // "PrRuls "
};

// Filter flag: areas of the filter take the rules of each map of the chain.
constexpr DWORD FILTER_FLAG_PER_MAP_RULES = 2;

// Flags2 bits of this Part.
enum AREA_FLAG2 : DWORD {
  AREA_FLAG2_MONITOR_ACTION = 0x10,
  AREA_FLAG2_BRAILLE_HOOK_ACTION = 0x20,
  AREA_FLAG2_INHERITED = 0x40000,
  AREA_FLAG2_NOT_OWNER = 0x20000,  // neither filter nor application reference is owned
  AREA_FLAG2_NEW_AREA = 0x100000,
};

// Visibility: which location holds what is seen.
enum AREA_VISIBILITY : DWORD {
  AREA_FULLY_VISIBLE = 1,
  AREA_NOT_VISIBLE = 2,
  AREA_PARTLY_VISIBLE = 4,
};

// One of the four link orders.
struct AREA_LINK {
  Area* line_start;
  Area* next;
  Area* prev;
  Area* first_child;
  RECT bounds;
  DWORD link_flags;  // bit 0: starts a line (in order 2 an object)
};
static_assert(sizeof(AREA_LINK) == 36);

// The dialog data of a window: its client origin and dialog-unit scale.
struct DIALOG_DATA {
  long origin_x;
  long origin_y;
  long unit_x;
  long unit_y;
};

class Area : public Tree, public ClassPooled<Area, POOL_AREA> {
 public:
  // Unlinked, with the defaults and `context_count` context words, all 0.
  explicit Area(unsigned long context_count);
  // As above, then takes from the model the inherited bits of flags and flags2, the
  // ime_on_top state and a copy of its context words.
  explicit Area(const Area* model);
  // The copy behind copy_area, made as the last child of `parent` (null: unlinked). The three
  // texts are not copied.
  Area(const Area* source, Area* parent);
  ~Area() override;
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;

  // type = t with its row; the row's default flags are ORed in.
  void SetType(AREA_TYPE t);
  // 1 when this area or an ancestor has type t; the static forms take a null area too.
  int in_area(AREA_TYPE t) const { return in_area(this, t); }
  static int in_area(const Area* area, AREA_TYPE t);
  // This area or the first following sibling of type t; null when none.
  Area* find_type(AREA_TYPE t) { return find_type(this, t); }
  static Area* find_type(Area* area, AREA_TYPE t);
  // The dialog data of the window that holds the area (left as given when none).
  void get_dialog_data(DIALOG_DATA* data);
  // Stores the extra (scroll) position, making the extra record on demand.
  void extra_pos(long x, long y);
  void extra_pos(long p0, long p1, long p2, long p3, const RECT* r);

  // 1 when both areas read alike for a monitor: texts, the monitored states, the values, and
  // their segments one for one.
  int compare_monitor_marker(Area* other);
  // The smallest area at the location: down the children that contain it (link order 0,
  // or tree order), then the first child inside it, else the deepest overlapping one.
  Area* locate_smallest_object(location* where);
  Area* locate_smallest_object_in_tree(location* where);
  // Draws the area's outline for inspection in its type's pen (see draw_rect_outline).
  void Display(HDC dc, int mode, int dx, int dy, int scale);
  // Adds to `out` the boxes of the text characters inside `within` whose colour matches.
  void get_fore_colour_loc(unsigned long colour, location* out, location* within);
  // Adds every character colour that neither filter's colour rule holds to `into`'s rule.
  void get_colourrules(DetectFilter* into, DetectFilter* other, location* where,
                       location* within);
  DetRule* get_rule() const { return rule; }
  // The record that made the area: the shape record for a shape area, the window record for an
  // area without a detector, else whichever is set.
  DETINFO* get_detinfo() const;

  Area* parent_area() const { return static_cast<Area*>(parent); }
  Area* next_area() const { return static_cast<Area*>(next); }
  Area* first_child_area() const { return static_cast<Area*>(first_child); }
  // True when the area is `outer` or lies inside it.
  bool lies_within(const Area* outer) const {
    for (const Area* a = this; a != nullptr; a = a->parent_area())
      if (a == outer) return true;
    return false;
  }
  // The location that the visibility selects; null when not visible.
  const location* seen_location() const;

  DWORD pending = 0;
  DWORD relation = 0;
  DWORD marks = 0;
  AREA_LINK links[4] = {};
  WININFO* window_info = nullptr;
  DWORD window_exact = 1;
  location loc = {};
  location visible_loc = {};
  DWORD visibility = AREA_FULLY_VISIBLE;
  DWORD flags = 0;
  DWORD flags2 = 0;
  DWORD marker = 0;
  long marker_shift = 0;
  DWORD detector = 4;  // 0 window, 1 accessibility, 2 shape, 3 document, 4 area logic
  AREA_INFO* type_info = &area_data[INVALID];
  Applic* application = nullptr;
  AreaExtra* extra = nullptr;
  DetectFilter* filter = nullptr;
  DETINFO* detection_info = nullptr;
  WININFO* window_record = nullptr;
  SHAPEINFO* shape_record = nullptr;
  DETINFO* placing_record = nullptr;
  DetRule* rule = nullptr;
  WININFO* shape_window = nullptr;
  HWND window = nullptr;
  AREA_TYPE type = INVALID;
  DWORD value_struct[7] = {0xFE000000, 0, 0, 0, 0, 0, 0};
  BYTE copy_byte = 0;
  WCHAR* label = nullptr;
  BYTE states[AREA_STATES] = {};
  MSTRING* text = nullptr;
  MSTRING* second_text = nullptr;
  MSTRING* tag = nullptr;
  WCHAR* help = nullptr;
  long help_prompt_offset = -1;
  DWORD confidence = 0;
  WCHAR* function = nullptr;
  DWORD context_count = 0;
  DWORD* context_words = nullptr;
  DWORD monitor_action = 0;
  DWORD braille_hook_action = 0;
  Area* next_action_area = nullptr;
  Area* labelled_control = nullptr;
  Area* labels_after = nullptr;
  Area* labels_before = nullptr;
  DWORD label_work[2] = {};

  // Walks of the link orders (k = 0..3); each gives null where the walk ends.
  Area* first_segment_on_line(int k);
  Area* next_segment_on_line(int k);
  Area* prev_segment_on_line(int k);
  Area* last_segment(int k);
  Area* sort_parent(int k);
  Area* first_line(int k);
  Area* first_segment_in_object(int k);
  Area* next_line(int k);
  Area* prev_line(int k);
  Area* next_line_in_object(int k);
  Area* next_segment_in_object(int k);
  Area* next_object(int k);
  Area* prev_object(int k);
  Area* next_segment(int k);
  Area* last_line_in_same_column();
  int number_of_lines_in_column();
  Area* find_first_type_in_loc(AREA_TYPE t, location* loc, int k);
  Area* find_next_type_in_loc(AREA_TYPE t, location* loc, int k, Area* from);
  // Takes the area out of all four orders; its own links stay as they are.
  void sort_disconnect();
  // Builds the reading order (order 2) below the area.
  void create_nav_sort(int request, int default_sort);
  // The reading order, within `scope` (null: the whole tree).
  Area* next_vf(Area* scope);
  Area* prev_vf(Area* scope);
  Area* first_child_vf();
  Area* next_vf_object(Area* scope);
  Area* prev_vf_object(Area* scope);
  int is_first_in_textlink();
  // Records how far the area's content scrolled against `previous` in its extra position.
  void determine_scroll(Area* previous, unsigned long scroll_flags);
  // Labels the reader's element areas from this one on (its subtree and the siblings after
  // it) with the element rules, among the text lines of `scope`.
  void label_dom_areas(Area* scope);
  // The text line of `scope` that the built-in rule of `kind` (0..3) finds as this area's
  // label; null when none. The area keeps its own label links.
  Area* get_label(Area* scope, int kind);

 private:
  void set_context(DWORD count, const DWORD* words);
  // The extra record, made on demand, with the position flags set; null when memory is out.
  AreaExtra* extra_for_position();
};

// An area made by the reader from a model area: it owns neither its filter nor its
// application reference. Null when memory is out.
Area* new_Area(const Area* model);
// Destroys the area (and its subtree) when the pointer is not null, and clears it.
void delete_Area(Area** area);

// The abbreviations of the flag bits 0-25 set in a or b, in bit order. The text lives in a
// buffer of the calling thread that its next call overwrites.
const char* flags_desc(unsigned long a, unsigned long b);

// What the areas need of the applications: taking and dropping a counted reference. The
// applications' own counting unless another is installed (null: the applications' own).
struct APPLIC_REFERENCES {
  void (*hold)(Applic* application);
  void (*release)(Applic* application);
};
void set_applic_references(const APPLIC_REFERENCES* references);
// The area takes a counted reference to the application and drops its old one.
void set_area_application(Area* area, Applic* application);

// What the dialog data need of the window records: a record's window location, its first
// child and next sibling, and its dialog data. Installed by the window detector.
struct WINDOW_RECORD_ACCESS {
  const location* (*window_location)(WININFO* record);
  WININFO* (*first_child)(WININFO* record);
  WININFO* (*next_sibling)(WININFO* record);
  void (*dialog_data)(WININFO* record, DIALOG_DATA* data);
};
void set_window_record_access(const WINDOW_RECORD_ACCESS* access);
