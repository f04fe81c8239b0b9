// Small hand-built area trees for the tests of the fix-up passes: named areas in a map whose
// filters admit every type for every detector, and the tree written out as text.
#pragma once

#include <map>
#include <string>

#include "area.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "mstring.h"
#include "situation.h"
#include "tree_fixups.h"

// An area the test made. The passes make plain areas, from the same pool: one may take the place
// of an area a pass deleted, and only this type tells the two apart.
class FixupArea final : public Area {
 public:
  using Area::Area;
};

class FixupTree {
 public:
  FixupTree() : situation(new Situation(0)) {
    init_area_type_filters();
    for (int t = ROOT; t < NUM_TYPES; ++t) {
      DetectFilter* filter = new DetectFilter(&map);
      filter->record.type = t;
      filter->record.detector = 0x17;  // every detector but the document detector
      for (TYPE_FILTER& set : filter->record.filt) set = all_area_types;
    }
    root = make(ROOT, RECT{0, 0, 240, 320});
    situation->root = root;
  }
  ~FixupTree() {
    situation->root = nullptr;
    delete_Area(&root);
    delete situation;
  }
  FixupTree(const FixupTree&) = delete;
  FixupTree& operator=(const FixupTree&) = delete;

  // An area of type t at r, the last child of parent (the root when none), made by the window
  // detector with its type's filter of the map.
  Area* add(const std::string& name, AREA_TYPE t, RECT r, Area* parent = nullptr) {
    Area* a = make(t, r);
    a->add_to_tail(parent != nullptr ? parent : root);
    names[a] = name;
    areas[name] = a;
    return a;
  }
  Area* operator[](const std::string& name) { return areas.at(name); }
  Area* button(const std::string& name, BYTE code, RECT r, Area* parent = nullptr) {
    Area* a = add(name, BUTTON, r, parent);
    area_state(a, AREA_STATE::button) = code;
    return a;
  }
  Area* text(const std::string& name, const char16_t* text, RECT r, Area* parent = nullptr) {
    Area* a = add(name, TEXT, r, parent);
    create_mstring(&a->text, text, &a->loc, 0, 0, 0);
    return a;
  }

  // "ROOT(LISTBOX:list(SCROLL(BUTTON:up! BUTTON:down!)))": the types, the names of the areas
  // the test made (still there: not an area a pass made where a deleted one was), "!" after a
  // hidden area.
  std::string tree(const Area* area = nullptr) const {
    if (area == nullptr) area = root;
    std::string out = area_data[area->type].name;  // the type number, not the kept record
    auto found = names.find(area);
    bool made_here = dynamic_cast<const FixupArea*>(area) != nullptr;
    if (found != names.end() && area != root && made_here) out += ":" + found->second;
    if ((area->flags & AREA_FLAG_HIDDEN) == AREA_FLAG_HIDDEN) out += "!";
    if (area->first_child == nullptr) return out;
    out += "(";
    for (const Area* c = area->first_child_area(); c != nullptr; c = c->next_area())
      out += (c == area->first_child_area() ? "" : " ") + tree(c);
    return out + ")";
  }

  Detect_Atlas map;
  Situation* situation;
  Area* root = nullptr;
  std::map<const Area*, std::string> names;
  std::map<std::string, Area*> areas;

 private:
  Area* make(AREA_TYPE t, RECT r) {
    Area* a = new FixupArea(1ul);
    a->SetType(t);
    a->detector = DETECTOR_WIN;
    a->confidence = 10;
    copy_loc(&a->loc, &r);
    a->filter = map.get_default_filter(t)->Open();
    return a;
  }
};

inline bool rect_is(const RECT& r, RECT expected) { return EqualRect(&r, &expected) != 0; }

// The plain text of an area's text ("" without one).
inline std::u16string plain(const MSTRING* text) {
  if (text == nullptr) return u"";
  std::u16string out;
  for (int i = 0; i < text->length; ++i) out += static_cast<char16_t>(text->Get(i)->code);
  return out;
}
