// Small trees of named areas for the link-order and reading-order tests, and their orders
// written out as text.
#pragma once

#include <map>
#include <string>

#include "area.h"
#include "link_orders.h"
#include "situation.h"

class LayoutTree {
 public:
  LayoutTree() : situation(new Situation(0)) {}
  ~LayoutTree() {
    delete_Area(&root);
    delete situation;
  }
  LayoutTree(const LayoutTree&) = delete;
  LayoutTree& operator=(const LayoutTree&) = delete;

  // An area of type t at r, the last child of parent (the root when the tree has none yet).
  Area* add(const std::string& name, AREA_TYPE t, RECT r, Area* parent = nullptr) {
    Area* a = new Area(0ul);
    a->SetType(t);
    a->flags = 0;
    a->loc.rectangle = r;
    if (root == nullptr)
      root = a;
    else
      a->add_to_tail(parent != nullptr ? parent : root);
    names[a] = name;
    areas[name] = a;
    return a;
  }
  Area* operator[](const std::string& name) { return areas.at(name); }
  std::string name(const Area* a) const { return a == nullptr ? "-" : names.at(a); }

  void build() {
    build_line_orders(situation, root);
    build_screen_order(situation, root);
  }
  // Order k below parent: the areas in next order, "|" before every further line start.
  std::string lines(Area* parent, int k) const {
    std::string out;
    for (Area* a = parent->links[k].first_child; a != nullptr; a = a->links[k].next) {
      if (!out.empty()) out += (a->links[k].link_flags & LINK_STARTS_LINE) ? " | " : " ";
      out += name(a);
    }
    return out;
  }
  // Order 1 below parent: its lines grouped into objects, "{L1 L2}{R1}".
  std::string objects(Area* parent) const {
    std::string out;
    Area* object = nullptr;
    for (Area* line = parent->links[1].first_child; line != nullptr; line = line->links[1].next) {
      if (line->first_line(1) != object) {
        if (object != nullptr) out += "}";
        out += "{";
        object = line->first_line(1);
      } else {
        out += " ";
      }
      out += name(line);
    }
    return object != nullptr ? out + "}" : out;
  }
  // The reading order within scope, forwards through next_vf.
  std::string reading(Area* scope) const {
    std::string out;
    for (Area* a = scope->next_vf(scope); a != nullptr; a = a->next_vf(scope))
      out += (out.empty() ? "" : " ") + name(a);
    return out;
  }

  Situation* situation;
  Area* root = nullptr;
  std::map<const Area*, std::string> names;
  std::map<std::string, Area*> areas;
};
