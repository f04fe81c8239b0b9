// The reader window's calls into the external settings interface and the settings import.
#include "external_settings_links.h"

#include "api32.h"
#include "reader_windows.h"
#include "reader_links.h"
#include "settings_import.h"

namespace {

int open_for_reader_window() { return api32_open(reader_windows.reader_window); }

void import_for_reader_window(const WCHAR* folder, const WCHAR* file_name) {
  import_settings_folder(folder, file_name);
}

}  // namespace

void fill_external_settings_links(READER_SETTINGS_LINKS* links) {
  links->api32_open = open_for_reader_window;
  links->api32_serve = api32_serve;
  links->api32_close = api32_close;
  links->import_settings_folder = import_for_reader_window;
}
