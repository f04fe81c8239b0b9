// The document cursor: moves by objects and lines over small area trees.
#include <gtest/gtest.h>

#include "document_focus.h"
