// The library's maps are saved by their own passes: a change asks for nothing more.
#include "atlas_change_hook.h"

void atlas_marked_changed(Atlas*) {}
