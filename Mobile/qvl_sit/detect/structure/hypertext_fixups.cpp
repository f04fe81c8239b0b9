// The repairs of hypertext: links made of texts become text links that share one record,
// table cells are grouped into rows, and containers that only hold a run of text dissolve.
#include <new>

#include "area_tree.h"
#include "mstring.h"
#include "situation.h"
#include "structure_bits.h"
#include "tree_fixups.h"

namespace {

constexpr BYTE BOXED_BORDER = 2;

bool only_texts(const Area* link) {
  if (link->first_child == nullptr) return false;
  for (const Area* c = link->first_child_area(); c != nullptr; c = c->next_area())
    if (c->type != TEXT) return false;
  return true;
}

void make_text_link(Area* text, Area* link, AreaExtra* shared, DWORD link_number) {
  text->SetType(TEXTLINK);
  if (shared != nullptr) {
    release_area_extra(&text->extra);
    text->extra = shared;
    ++shared->count;
  }
  if (text->text != nullptr) text->text->set_link(static_cast<int>(link_number));
  if (text->second_text == nullptr && link->second_text != nullptr)
    set_mstring(&text->second_text, link->second_text);
  area_state(text, AREA_STATE::visited) = area_state(link, AREA_STATE::visited);
  if (area_state(link, AREA_STATE::border) == BOXED_BORDER)
    area_state(text, AREA_STATE::border) = BOXED_BORDER;
}

bool is_text_run_member(const Area* area) { return area->type == TEXT || area->type == TEXTLINK; }

// Edge to edge on one line: the same top and one's side at the other's.
bool edge_to_edge(const Area* a, const Area* b) {
  const RECT& r = a->loc.rectangle;
  const RECT& s = b->loc.rectangle;
  return r.top == s.top && (r.right == s.left || r.left == s.right);
}

// A leading run of texts edge to edge that covers every child or ends at another type.
bool text_run_dissolves(const Area* container) {
  const Area* c = container->first_child_area();
  if (c == nullptr || !is_text_run_member(c)) return false;
  for (const Area* next = c->next_area(); next != nullptr; c = next, next = next->next_area()) {
    if (!is_text_run_member(next)) return true;
    if (!edge_to_edge(c, next)) return false;
  }
  return true;
}

// A row of the cells from `first` to `last`: its box and the union of the cells.
Area* make_row(Area* table, Area* first, Area* last) {
  Area* row = make_area_like(first, CONTAINER);
  if (row == nullptr) return nullptr;
  row->flags |= AREA_FLAG_VOBJ;
  copy_loc(&row->loc, &first->loc);
  for (Area* c = first->next_area(); c != nullptr; c = c->next_area()) {
    location_combine_loc(&row->loc, &c->loc, RGN_OR);
    if (c == last) break;
  }
  const RECT& cell = last->loc.rectangle;
  const RECT& box = row->loc.rectangle;
  if (EqualRect(&cell, &box)) {
    RECT widened = {cell.left, cell.top, table->loc.rectangle.right, cell.bottom};
    empty_loc(&row->loc);
    init_loc(&row->loc, &widened);
  }
  create_mstring(&row->tag, u"Table Row", &row->loc, 0, 0, 0);
  return row;
}

void close_row(Area* table, Area* first, Area* last) {
  Area* row = make_row(table, first, last);
  if (row != nullptr) insert_area(table, &row);
}

}  // namespace

LINK_SPLIT split_link(Area* link, Situation* situation) {
  if (!only_texts(link)) return LINK_KEPT;
  AreaExtra* shared = new (std::nothrow) AreaExtra();
  if (shared != nullptr) shared->count = 0;
  bool every = link->second_text != nullptr;
  bool made = false;
  for (Area* c = link->first_child_area(); c != nullptr; c = c->next_area()) {
    if (every || !text_is_blank(c)) {
      make_text_link(c, link, shared, situation->text_link_counter);
      made = true;
    } else {
      hide_area(c);
    }
  }
  link->disconnect_item();
  delete_Area(&link);
  ++situation->text_link_counter;
  if (shared != nullptr && shared->count == 0) release_area_extra(&shared);
  return made ? LINK_TEXT_LINKS : LINK_SILENT;
}

void group_table_rows(Area* table) {
  Area* first = nullptr;
  Area* last = nullptr;
  Area* c = table->first_child_area();
  while (c != nullptr && c->type == CELL) {
    Area* next = c->next_area();
    if (first != nullptr && c->loc.rectangle.top == first->loc.rectangle.top) {
      last = c;
    } else {
      if (first != nullptr) close_row(table, first, last);
      first = last = c;
    }
    c = next;
  }
  // The run's last row is closed too, also when the cells are the table's last children.
  if (first != nullptr) close_row(table, first, last);
}

bool dissolve_container(Area* container) {
  Area* only = container->first_child_area();
  bool single = only != nullptr && only->next == nullptr && container->tag == nullptr;
  if (!single && !text_run_dissolves(container)) return false;
  container->disconnect_item();
  delete_Area(&container);
  return true;
}
