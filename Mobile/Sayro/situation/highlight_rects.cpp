// The four highlight rectangles of a focus info: the character (or caret), the line, the
// object and the top window area.
#include "area.h"
#include "focus.h"
#include "focus_analysis.h"
#include "focus_info.h"
#include "reader_situation.h"
#include "text_runs.h"

namespace {

bool zero_rect(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

RECT grown(const RECT& r) { return {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}; }

DWORD reading_mode_now() {
  return current_situation != nullptr ? current_situation->reading_mode : READ_PHYSICAL_FOCUS;
}

void text_focus_rects(FocusInfo* fi) {
  Focus* focus = fi->focus;
  RECT focus_rect = focus != nullptr ? focus->loc.rectangle : RECT{};
  if (fi->focus_area != nullptr) fi->object_rect = fi->focus_area->loc.rectangle;
  TextRuns* runs = fi->text_runs;
  if (runs == nullptr) {
    fi->character_rect = focus_rect;
    fi->line_rect = fi->character_rect;
    if (fi->object_rect.right > fi->line_rect.right) fi->line_rect.right = fi->object_rect.right;
    fi->object_rect.top = fi->character_rect.top;
    fi->object_rect.bottom = fi->character_rect.bottom;
    return;
  }
  location line = {};
  runs->get_location(&line);
  fi->line_rect = line.rectangle;
  empty_loc(&line);
  fi->object_rect.top = fi->line_rect.top;
  fi->object_rect.bottom = fi->line_rect.bottom;
  if (runs->char_count <= 0) return;
  const MCHAR* c = runs->char_at(fi->caret_index);
  if (zero_rect(c->rect)) {
    Area* start = fi->line_start;
    if (start == nullptr || !((start->flags & 0x20000) || single_line(start))) return;
    fi->character_rect = focus != nullptr && loc_in_loc(&focus->loc, &start->loc)
                             ? focus_rect
                             : start->loc.rectangle;
    return;
  }
  if (reading_mode_now() == READ_READING_CURSOR || zero_rect(focus_rect)) {
    fi->character_rect = c->rect;
    if (c->code == RUN_GAP) fi->character_rect.right = c->rect.left + 1;
    return;
  }
  fi->character_rect = focus_rect;
}

void area_focus_rects(FocusInfo* fi) {
  fi->character_rect = fi->loc.rectangle;
  Area* area = fi->focus_area;
  if (area == nullptr) {
    fi->object_rect = fi->loc.rectangle;
    return;
  }
  const RECT& own = area->loc.rectangle;
  switch (area->type) {
    case CHECKCONTROL:
    case RADIOCONTROL:
    case GRAPHIC:
    case SYMBOL:
    case TRACKBAR:
    case ANIMATION:
    case DRAWING:
    case PROGRESS:
      fi->object_rect = own;
      break;
    case WORKSPACE:
      if (fi->focus_kind == FOCUS_KIND_CONTROL && fi->focus != nullptr &&
          loc_in_loc(&fi->focus->loc, &area->loc))
        fi->character_rect = fi->focus->loc.rectangle;
      else
        fi->object_rect = fi->focus_kind == FOCUS_KIND_CONTROL ? own : fi->loc.rectangle;
      break;
    case LISTBOX:
      // The object is the focused item (the focus location, a row inside the list), so that
      // the focus highlight marks the row; the whole list when the focus is not inside it.
      fi->object_rect = own;
      if (!location_empty(&fi->loc) && loc_in_loc(&fi->loc, &area->loc)) fi->object_rect = fi->loc.rectangle;
      if (selection_byte(area) == 1 && !location_empty(&area->loc))
        fi->object_rect = fi->character_rect = grown(own);
      break;
    case BUTTON:
      fi->object_rect = fi->character_rect = grown(own);
      break;
    case CHECKBOX:
    case RADIO:
      fi->object_rect = own;
      if (is_checkable_container(area->parent_area())) {
        fi->character_rect.left = area->parent_area()->loc.rectangle.left;
        fi->object_rect = fi->character_rect;
      }
      break;
    default:
      fi->object_rect = fi->loc.rectangle;
      break;
  }
}

}  // namespace

void set_highlight_rects(FocusInfo* fi) {
  fi->area_rect = fi->top_window_area != nullptr ? fi->top_window_area->loc.rectangle : RECT{};
  fi->character_rect = fi->line_rect = fi->object_rect = {};
  Area* area = fi->focus_area;
  if (area != nullptr && (area->flags & AREA_NO_HIGHLIGHT)) return;
  if (fi->focus_kind == FOCUS_KIND_TEXT)
    text_focus_rects(fi);
  else if (fi->focus_kind == FOCUS_KIND_AREA || fi->focus_kind == FOCUS_KIND_CONTROL)
    area_focus_rects(fi);
}
