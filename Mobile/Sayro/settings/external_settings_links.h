// The external settings interface and the settings import in the reader window's settings
// links.
#pragma once

struct READER_SETTINGS_LINKS;
void fill_external_settings_links(READER_SETTINGS_LINKS* links);
