// Installs the external settings interface and the settings import into the reader window's
// settings links (the other links of that record stay as their owners set them).
#pragma once

void install_external_settings_links();
