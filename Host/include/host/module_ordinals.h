// A deliverable's table of exports by ordinal, generated from its export list.
#pragma once

typedef struct HOST_MODULE_ORDINAL {
  unsigned short ordinal;
  const char* name;
} HOST_MODULE_ORDINAL;
