#include "object_test_support.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <tuple>

namespace object_test {

bool operator==(const PLACED& a, const PLACED& b) {
  return EqualRect(&a.rect, &b.rect) && a.kind == b.kind && a.colour == b.colour;
}

std::ostream& operator<<(std::ostream& out, const RECT& rect) {
  return out << "(" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom
             << ")";
}

std::ostream& operator<<(std::ostream& out, const PLACED& placed) {
  return out << placed.rect << " kind " << placed.kind << " colour 0x" << std::hex
             << placed.colour << std::dec;
}

Solid* ObjectListTest::solid(LONG left, LONG top, LONG right, LONG bottom, uint32_t colour) {
  RECT rect{left, top, right, bottom};
  return new Solid(&rect, &list, colour);
}

Bitmap* ObjectListTest::piece(LONG left, LONG top, LONG right, LONG bottom, Base_bitmap* image,
                              int32_t source_x, int32_t source_y) {
  RECT rect{left, top, right, bottom};
  return new Bitmap(&rect, &list, image, source_x, source_y, BITMAP_IMAGE_COLOUR, 0xCC);
}

Marker* ObjectListTest::marker(LONG left, LONG top, LONG right, LONG bottom, int32_t type) {
  RECT rect{left, top, right, bottom};
  return new_Marker(&rect, type, 0, &list);
}

Base_bitmap* ObjectListTest::image(uint32_t second_checksum, uint32_t first_checksum) {
  auto* made = new Base_bitmap(7, 40, 20, 16, first_checksum, second_checksum);
  made->acquire();  // the test's own reference
  images_.push_back(made);
  return made;
}

void ObjectListTest::TearDown() {
  for (Base_bitmap* made : images_) Base_bitmap::release(made);
}

namespace {

uint32_t colour_of(const Object* object) {
  switch (object->kind()) {
    case OBJECT_KIND_SOLID:
      return static_cast<const Solid*>(object)->colour;
    case OBJECT_KIND_MARKER:
      return static_cast<uint32_t>(static_cast<const Marker*>(object)->type);
    default:
      return static_cast<const Bitmap*>(object)->colour;
  }
}

}  // namespace

std::vector<PLACED> placed_objects(const ObjectList& list) {
  std::vector<PLACED> placed;
  for (Object* object = list.first; object != nullptr; object = object->next)
    placed.push_back(PLACED{object->rect(), object->kind(), colour_of(object)});
  std::sort(placed.begin(), placed.end(), [](const PLACED& a, const PLACED& b) {
    return std::tie(a.rect.top, a.rect.left, a.rect.bottom, a.rect.right) <
           std::tie(b.rect.top, b.rect.left, b.rect.bottom, b.rect.right);
  });
  return placed;
}

std::vector<RECT> rects_newest_first(const ObjectList& list) {
  std::vector<RECT> rects;
  for (Object* object = list.first; object != nullptr; object = object->next)
    rects.push_back(object->rect());
  return rects;
}

namespace {

struct CHAIN {
  const char* name;
  Object** buckets;
  int count;
  Object* Object::*link;
  int32_t Object::*edge;
};

// Every chain entry has the bucket's edge and belongs to the list; every object is reached
// through each of its edges exactly once.
void check_chain(const ObjectList& list, const CHAIN& chain, std::ostringstream& faults) {
  int reached = 0;
  for (int index = 0; index < chain.count; ++index) {
    for (Object* n = chain.buckets[index]; n != nullptr; n = n->*chain.link) {
      ++reached;
      if (n->*chain.edge != index) faults << chain.name << " bucket " << index << " holds "
                                          << n->rect() << "; ";
      Object* o = list.first;
      while (o != nullptr && o != n) o = o->next;
      if (o == nullptr) faults << chain.name << " holds an object not in the list; ";
    }
  }
  int objects = 0;
  for (Object* o = list.first; o != nullptr; o = o->next) ++objects;
  if (reached != objects) faults << chain.name << " chains hold " << reached << " of " << objects
                                 << " objects; ";
}

}  // namespace

std::string chain_faults(const ObjectList& list) {
  if (!list.has_indexes()) return "no indexes";
  std::ostringstream faults;
  const CHAIN chains[] = {
      {"left", list.left_buckets, list.width + 1, &Object::left_link, &Object::left},
      {"right", list.right_buckets, list.width + 1, &Object::right_link, &Object::right},
      {"top", list.top_buckets, list.height + 1, &Object::top_link, &Object::top},
      {"bottom", list.bottom_buckets, list.height + 1, &Object::bottom_link, &Object::bottom},
  };
  for (const CHAIN& chain : chains) check_chain(list, chain, faults);
  return faults.str();
}

}  // namespace object_test
