#include "object_list.h"

#include <stdlib.h>

#include <algorithm>

#include "model_status.h"

namespace {

// Bucket arrays larger than this are refused, as memory that is not there.
constexpr int64_t MAX_BUCKET_BYTES = 64 * 1024 * 1024;

// The bucket of `index` in an array of `count` entries, or null outside it.
Object** bucket_at(Object** buckets, int32_t count, int32_t index) {
  if (buckets == nullptr || index < 0 || index >= count) return nullptr;
  return &buckets[index];
}

void push_chain(Object** bucket, Object* object, Object* Object::*link) {
  if (bucket == nullptr) return;
  object->*link = *bucket;
  *bucket = object;
}

void pull_chain(Object** bucket, Object* object, Object* Object::*link) {
  if (bucket == nullptr) return;
  Object** place = bucket;
  while (*place != nullptr && *place != object) place = &((*place)->*link);
  if (*place == object) *place = object->*link;
  object->*link = nullptr;
}

}  // namespace

ObjectList::ObjectList(int32_t width, int32_t height, Container* container)
    : left_buckets(nullptr),
      right_buckets(nullptr),
      top_buckets(nullptr),
      bottom_buckets(nullptr),
      first(nullptr),
      width(width),
      height(height),
      container(container),
      change_bits(0),
      marker_count(0) {
  int64_t entries = (int64_t{width} + height + 2) * 2;
  int64_t bytes = entries * static_cast<int64_t>(sizeof(Object*));
  void* block = nullptr;
  if (width >= 0 && height >= 0 && bytes <= MAX_BUCKET_BYTES)
    block = calloc(static_cast<size_t>(entries), sizeof(Object*));
  if (block == nullptr) {
    note_model_out_of_memory();
    return;
  }
  left_buckets = static_cast<Object**>(block);
  right_buckets = left_buckets + width + 1;
  top_buckets = right_buckets + width + 1;
  bottom_buckets = top_buckets + height + 1;
}

ObjectList::~ObjectList() {
  while (first != nullptr) delete first;
  free(left_buckets);
}

void ObjectList::clear_buckets() {
  if (!has_indexes()) return;
  // One block holds the four bucket arrays, the left one first.
  std::fill_n(left_buckets, (width + height + 2) * 2, nullptr);
}

// Links from the oldest object to the newest, so that every chain lists the newest first.
void ObjectList::BuildIndexes() {
  clear_buckets();
  if (!has_indexes() || first == nullptr) return;
  Object* object = first;
  while (object->next != nullptr) object = object->next;
  for (; object != nullptr; object = object->prev) link_edges(object);
}

Object* ObjectList::GetFirst() { return first; }

void ObjectList::link_edges(Object* object) {
  push_chain(bucket_at(left_buckets, width + 1, object->left), object, &Object::left_link);
  push_chain(bucket_at(right_buckets, width + 1, object->right), object, &Object::right_link);
  push_chain(bucket_at(top_buckets, height + 1, object->top), object, &Object::top_link);
  push_chain(bucket_at(bottom_buckets, height + 1, object->bottom), object, &Object::bottom_link);
}

void ObjectList::unlink_edges(Object* object) {
  pull_chain(bucket_at(left_buckets, width + 1, object->left), object, &Object::left_link);
  pull_chain(bucket_at(right_buckets, width + 1, object->right), object, &Object::right_link);
  pull_chain(bucket_at(top_buckets, height + 1, object->top), object, &Object::top_link);
  pull_chain(bucket_at(bottom_buckets, height + 1, object->bottom), object, &Object::bottom_link);
}

namespace {

// Moves one edge of the object to a new value, and the object to the front of its new chain.
void move_edge(Object** buckets, int32_t count, Object* object, int32_t Object::*edge,
               Object* Object::*link, int32_t value) {
  if (object->*edge == value) return;
  pull_chain(bucket_at(buckets, count, object->*edge), object, link);
  object->*edge = value;
  push_chain(bucket_at(buckets, count, value), object, link);
}

}  // namespace

void ObjectList::set_edges(Object* object, const RECT* rect) {
  move_edge(left_buckets, width + 1, object, &Object::left, &Object::left_link, rect->left);
  move_edge(right_buckets, width + 1, object, &Object::right, &Object::right_link, rect->right);
  move_edge(top_buckets, height + 1, object, &Object::top, &Object::top_link, rect->top);
  move_edge(bottom_buckets, height + 1, object, &Object::bottom, &Object::bottom_link,
            rect->bottom);
}

void ObjectList::link_first(Object* object) {
  object->list = this;
  object->prev = nullptr;
  object->next = first;
  if (first != nullptr) first->prev = object;
  first = object;
}

void ObjectList::unlink(Object* object) {
  if (pass_next_ == object) pass_next_ = object->next;
  if (object->prev != nullptr)
    object->prev->next = object->next;
  else if (first == object)
    first = object->next;
  if (object->next != nullptr) object->next->prev = object->prev;
  object->next = nullptr;
  object->prev = nullptr;
}
