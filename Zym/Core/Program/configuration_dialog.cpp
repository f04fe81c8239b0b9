// The configuration dialog: the list of drivers, its sorting and its commands.
#include "zym_program.h"
#include "zym_program_dialogs.h"

namespace {

int kind_rank(const driver* owner) {
  bool synth = owner->is_synth();
  bool braille = owner->is_braille();
  if (synth && !braille) return 3;
  if (synth && braille) return 2;
  if (braille) return 1;
  return 0;
}

int by_kind(const driver* a, const driver* b) {
  int difference = kind_rank(b) - kind_rank(a);
  return difference != 0 ? difference : wcscmp(a->display_name(), b->display_name());
}

int by_enabled(const driver* a, const driver* b) {
  if (a->enabled() != b->enabled()) return a->enabled() ? -1 : 1;
  return by_kind(a, b);
}

int by_name(const driver* a, const driver* b) { return wcscmp(a->display_name(), b->display_name()); }

int by_units(const driver* a, const driver* b) {
  int difference = zym_units_of_driver(b) - zym_units_of_driver(a);
  return difference != 0 ? difference : by_kind(a, b);
}

using Comparison = int (*)(const driver*, const driver*);
constexpr Comparison COMPARISONS[] = {by_enabled, by_kind, by_name, by_units};

}  // namespace

int zym_compare_drivers(const driver* a, const driver* b, int column) {
  bool known = column >= 0 && column < static_cast<int>(sizeof(COMPARISONS) / sizeof(COMPARISONS[0]));
  return (known ? COMPARISONS[column] : by_kind)(a, b);
}

void zym_open_configuration_dialog() {
  // FIXME: build the configuration dialog's window (templates 101 and 114, the driver list
  // with check boxes, kind images, sorting and notifications, and its commands).
}

void zym_close_configuration_dialog() {
  ZymServer& server = zym_program();
  if (server.configuration_dialog == nullptr) return;
  zym_write_driver_settings();
  zym_destroy_configuration_dialog();
}

void zym_destroy_configuration_dialog() {
  ZymServer& server = zym_program();
  if (server.configuration_dialog != nullptr) DestroyWindow(server.configuration_dialog);
  server.configuration_dialog = nullptr;
}

void zym_refresh_driver_list() {}
