#include "reader_start_calls.h"

namespace {
const READER_START_CALLS monitor_calls = {Init_winhook, Close_winhook, Set_Reader, get_import_filename,
                                          reload_import_done};
}

READER_START_CALLS reader_start_calls = monitor_calls;

void reset_reader_start_calls() { reader_start_calls = monitor_calls; }
