// The readable form of the area flags, for inspection.
#include <string.h>

#include "area.h"

namespace {

constexpr int NAMED_FLAG_BITS = 26;
const char* const flag_names[NAMED_FLAG_BITS] = {
    "Vis ",   "Incis ", "PartV ", "ScInc ",  "VObj ",  "VCon ",   "RootW ",  "RootO ", "AttOb ",
    "IgOb ",  "IgSrt ", "LaCnt ", "VGrp ",   "PartR ", "IsLbl ",  "LinkE ",  "FrcLbl ",
    "VfTab ", "PrRuls ", "InvCh ", "Scr ",   "VGraph ", "DocR ",  "ScrleD ", "IgScr ", "IgBrS ",
};

}  // namespace

const char* flags_desc(unsigned long a, unsigned long b) {
  // One buffer per thread: the detection thread and the reader's thread both ask.
  thread_local char text[192];
  text[0] = 0;
  unsigned long bits = a | b;
  for (int bit = 0; bit < NAMED_FLAG_BITS; ++bit)
    if (bits & (1ul << bit)) strcat(text, flag_names[bit]);
  return text;
}
