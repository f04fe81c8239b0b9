// The find dialog's resources, which the reader program's resource table carries.
#pragma once

#include <host/module_resources.h>

// Adds dialog 101 (the find dialog) and menu 202 (its menu bar of OK and Cancel).
void add_page_find_resources(host::resources::Table& table);
