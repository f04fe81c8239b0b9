// The settings lookup reaches the current map's identifier and its current record's settings
// through these entries, which read the settings objects when they are called.
#include "output_atlas.h"
#include "settings_schema.h"

namespace {

Output_Map* current_record(ReaderSettings* settings) {
  Output_Atlas* map = settings != nullptr ? settings->current_map : nullptr;
  return map != nullptr ? map->current : nullptr;
}

GUID* map_identifier(ReaderSettings* settings) {
  return settings->current_map != nullptr ? &settings->current_map->guid : nullptr;
}

OutputSettings* output_settings(ReaderSettings* settings) {
  Output_Map* record = current_record(settings);
  return record != nullptr ? &record->set : nullptr;
}

OutputSettings* dialog_twin_settings() {
  Output_Map* record = current_record(reader_settings);
  Output_Map* dialog_record = current_record(dialog_settings);
  if (record == nullptr || dialog_record == nullptr || dialog_record->twin != record) return nullptr;
  return &dialog_record->set;
}

}  // namespace

void fill_output_map_links(CURRENT_MAP_LINKS* links) {
  links->map_identifier = map_identifier;
  links->output_settings = output_settings;
  links->dialog_twin_output_settings = dialog_twin_settings;
}
