#include "model_test_support.h"

#include "solid.h"

namespace osm_test {

std::vector<RECT> object_rects(const ObjectList& list) {
  std::vector<RECT> rects;
  for (Object* object = list.first; object != nullptr; object = object->next)
    rects.insert(rects.begin(), object->rect());
  return rects;
}

long colour_at(const ObjectList& list, int x, int y) {
  for (Object* object = list.first; object != nullptr; object = object->next)
    if (object->kind() == OBJECT_KIND_SOLID && x >= object->left && x < object->right &&
        y >= object->top && y < object->bottom)
      return static_cast<long>(static_cast<Solid*>(object)->colour);
  return -1;
}

int object_count(const ObjectList& list) {
  int count = 0;
  for (Object* object = list.first; object != nullptr; object = object->next) ++count;
  return count;
}

}  // namespace osm_test
