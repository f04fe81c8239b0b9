// An application map's file name and its section in the map file.
#include "map_base.h"
#include "output_atlas.h"
#include "tagged_files.h"

namespace {

constexpr WORD OUTPUT_ATLAS_SECTION = 42;

}  // namespace

void Output_Atlas::SetFilename() {
  // FIXME: the file name from the map's name and a new identity come with the map files.
}

int Output_Atlas::Save(void* file) {
  WriteSection(file, OUTPUT_ATLAS_SECTION);
  write_atlas_header(this, file);
  // FIXME: the identifier and one section per record come with the map files.
  WriteSectionEnd(file);
  return fileerror(file) ? 0 : 1;
}
