// Tidying up after a batch of records: pending fills merged, changed lists joined, and (when
// the situation library asks) caret regions that are only inverted image pieces dropped.
#include "caret_regions.h"
#include "container.h"
#include "content_operations.h"
#include "damaged_region.h"
#include "model_root.h"

namespace {

void gather_and_join(Container* container, ObjectList* list) {
  if ((list->change_bits & 1) == 0) return;
  container->change_bits |= list->change_bits;
  list->BuildIndexes();
  list->Join();
}

// An inverted image piece of the main list has exactly the region's rectangle.
bool is_inverted_piece(Container* container, const crsr_rgn* region) {
  const RECT& r = region->rect;
  for (Object* object = container->objects.Locate_object_topleft(r.left, r.top, nullptr);
       object != nullptr; object = container->objects.Locate_object_topleft(r.left, r.top, object))
    if (object->kind() == OBJECT_KIND_IMAGE && object->right == r.right &&
        object->bottom == r.bottom)
      return true;
  return false;
}

void remove_inverted_piece_carets(Container* container) {
  for (crsr_rgn* region = container->carets; region != nullptr;) {
    crsr_rgn* following = region->next;
    if (is_inverted_piece(container, region)) delete_crsr_rgn(region);
    region = following;
  }
}

}  // namespace

int Amalgamate_containers() {
  if (model == nullptr) return 0;
  for (OsmList* node = model->containers; node != nullptr; node = node->next) {
    auto* container = static_cast<Container*>(node);
    flush_pending_fills(container);
    gather_and_join(container, &container->objects);
    gather_and_join(container, &container->overlay);
    CharacterList& characters = container->characters;
    if ((characters.change_bits & 1) != 0) {
      container->change_bits |= characters.change_bits;
      characters.change_bits = 0;
    }
    if (remove_SAPI_cursors != 0 && container->caret_changes != 0)
      remove_inverted_piece_carets(container);
  }
  unite_damaged_rects();  // the pending fills flushed above damaged the display
  return 1;
}
