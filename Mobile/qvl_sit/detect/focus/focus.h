// A focus candidate: a place on the screen where the user's attention may be, found by a
// focus method (an outline, a bar, colours, an inversion, an area's state, a floating block)
// or made by the reader. The operations form the interface that the reader's own focus
// classes override; the defaults are what a focus that does not override one answers.
#pragma once

#include <windows.h>

#include "list3.h"
#include "location.h"
#include "mstring.h"

class Area;
class FocusRule;
class Situation;
class ReaderSituation;
class FocusInfo;
class VirtualFocus;
class UString;
class BString;
struct levels;
struct list_element;
struct sheet_list;

// One row of focus_method_info, indexed by method.
struct FOCUS_METHOD_INFO {
  DWORD type;        // 0 item, 1 cursor, 2 region
  DWORD priority;    // the smaller wins a tie
  DWORD confidence;  // default confidence of the method's rule
};
static_assert(sizeof(FOCUS_METHOD_INFO) == 12);

constexpr int FOCUS_METHODS = 15;
extern const FOCUS_METHOD_INFO focus_method_info[FOCUS_METHODS];

enum FOCUS_TYPE : DWORD { FOCUS_ITEM = 0, FOCUS_CURSOR = 1, FOCUS_REGION = 2 };

// State bits.
enum FOCUS_STATE : DWORD {
  FOCUS_SHOWN = 0x2,
  FOCUS_MERGE = 0x4,
  FOCUS_FILLED = 0x8,
  FOCUS_FROM_REGION = 0x10,
  FOCUS_CARET_BAR = 0x20,
  FOCUS_RECTANGLE_ONLY = 0x200,
};

// Choice flags.
enum FOCUS_CHOICE : DWORD {
  FOCUS_NEW = 0x1,
  FOCUS_CANDIDATE = 0x4,
  FOCUS_COVERED = 0x8,
};

// The focus rule's flag bits.
enum FOCUSRULE_FLAG : DWORD {
  RULE_MERGE = 0x1,
  RULE_FILL = 0x2,
  RULE_BAR = 0x4,
  RULE_RECTANGLE_ONLY = 0x8,
};

// CompareType of the reader's own foci starts here.
constexpr DWORD READER_FOCUS_TYPES = 100;

class Focus : public List3 {
 public:
  // Linked at the tail of the list (null: none); empty, state 2, confidence unset.
  Focus(unsigned long method, LIST3* list);
  // As above, then every field of the other focus (its region duplicated).
  Focus(const Focus* other, LIST3* list);
  // A copy starts outside any list; only the list operations link it.
  Focus(const Focus& other);
  Focus& operator=(const Focus& other);
  ~Focus() override;

  virtual int match(FocusRule* rule, location* where) = 0;
  virtual int Compare(Focus* other) = 0;
  virtual DWORD CompareType() = 0;
  virtual int move_live(ReaderSituation* situation, unsigned long how);
  virtual DWORD get_action_key(unsigned long key);
  virtual void SetupLocation(FocusInfo* info);
  virtual void ReportAreas();
  virtual Area* Determine_Control();
  virtual VirtualFocus* get_virtualfocus();
  virtual void FindPhysicalFocus(ReaderSituation* situation);
  virtual int additional_foci_info(unsigned short what, UString* text, BString* attributes,
                                   FocusInfo* info, Area* area, levels* level);
  virtual int get_text_sentence(MSTRING** text);
  virtual int get_text_paragraph(MSTRING** text);
  virtual int get_text_column_heading(UString* text, BString* attributes, FocusInfo* info,
                                      levels* level);
  virtual int get_text_row_heading(UString* text, BString* attributes, FocusInfo* info,
                                   levels* level);
  virtual int get_table_cells(UString* text, BString* attributes, int column, int row,
                              levels* level);
  virtual int activate(Area* area, unsigned long how);
  virtual DWORD document_colour();
  virtual int list_capabilities();
  virtual void create_list(list_element** first, list_element** last, unsigned long kind);
  virtual DWORD list_id(unsigned long kind);
  virtual int select_list_item(list_element* item, long x, long y);
  virtual int get_list_title(wchar_t** title);
  virtual int get_list_count();
  virtual int build_lists(sheet_list* lists);
  virtual int build_list_index(long index);
  virtual DWORD specialPreferences(int which);
  virtual bool getAutoTableHeading(bool rows, UString* text, void* data, const levels* level);

  DWORD focus_type() const;
  DWORD focus_pri() const;
  Focus* Next() const { return static_cast<Focus*>(next); }
  Focus* Prev() const { return static_cast<Focus*>(prev); }
  Focus* Head() const { return list != nullptr ? static_cast<Focus*>(list->first) : nullptr; }

  // Takes the rule's merge, rectangle-only and fill flags and its confidence.
  void set_status(FocusRule* rule);
  // Once: the location gains the inside of its outline.
  void fill();

  location loc = {};
  Area* area = nullptr;
  Area* object_area = nullptr;
  long reserved1 = -1;
  DWORD state = FOCUS_SHOWN;
  DWORD reserved2 = 0;
  DWORD method = 0;
  DWORD confidence = 0xFFFFFFFF;
  Focus* twin = nullptr;
  DWORD choice = 0;

 private:
  void copy_fields(const Focus& other);
};

// What a region method leaves instead of a focus: an element of the focus-region list.
class FocusRegion : public List3 {
 public:
  explicit FocusRegion(LIST3* list);
  FocusRegion(const location* where, Area* claimed_by, LIST3* list);
  FocusRegion(const FocusRegion* other, LIST3* list);
  ~FocusRegion() override;
  FocusRegion(const FocusRegion&) = delete;
  FocusRegion& operator=(const FocusRegion&) = delete;

  FocusRegion* next_region() const { return static_cast<FocusRegion*>(next); }

  location loc = {};
  Area* area = nullptr;
};

// The type column of a method; 2 (region, never chosen) for a method outside the table.
DWORD focus_method_type(DWORD method);

// Destroys the foci of the list of this type that meet the location with a smaller
// confidence; true when one with an equal or larger confidence meets it.
bool drop_weaker_foci(DWORD type, DWORD confidence, location* where, Focus* first);

// Outline filling: mode 1 fills (outline plus inside), mode 0 extracts (the inside only).
// The rectangle data is freed and cleared in every case; the gaps are emptied.
bool fill_outline(MY_RGNDATA** data, location* where, int mode, location* gaps);

// From the area, down the first child in tree order whose location contains the location.
Area* innermost_area(Area* from, location* where);
