// A fresh model for each test of the model's content, text and caret operations, with small
// helpers to make containers and read their lists.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "container.h"
#include "model_root.h"

namespace osm_test {

constexpr DWORD sentinel_error = 0xDEADBEEF;

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(1, Init_model()); }
  void TearDown() override { Close_model(); }

  // A container of the model, first in its container list.
  Container* make_container(DWORD surface, int width, int height, int bits_per_pixel = 16,
                            int kind = 3) {
    return new Container(&model->containers, surface, kind, width, height, bits_per_pixel);
  }
};

// The rectangles of a list's objects, oldest first.
std::vector<RECT> object_rects(const ObjectList& list);
// The colours of a list's solids at each of the rectangles, -1 for a point no solid covers.
long colour_at(const ObjectList& list, int x, int y);
// Every object in the list, counted.
int object_count(const ObjectList& list);

}  // namespace osm_test
