#include "device_services.h"
#include "links_tables.h"

namespace {

int no_component_problem(HWND) { return 0; }
void nothing_to_do() {}
void no_task_switcher(int) {}

constexpr DEVICE_SERVICES defaults = {no_component_problem, no_component_problem, nothing_to_do,
                                      no_task_switcher};
DEVICE_SERVICES in_force = defaults;

template <class Entry>
Entry chosen(Entry given, Entry fallback) {
  return given != nullptr ? given : fallback;
}

}  // namespace

const DEVICE_SERVICES& device_services() { return in_force; }

void set_device_services(const DEVICE_SERVICES* services) {
  if (services == nullptr) {
    in_force = defaults;
    return;
  }
  in_force.check_core_component_versions =
      chosen(services->check_core_component_versions, defaults.check_core_component_versions);
  in_force.check_all_component_versions =
      chosen(services->check_all_component_versions, defaults.check_all_component_versions);
  in_force.apply_system_tweaks = chosen(services->apply_system_tweaks, defaults.apply_system_tweaks);
  in_force.show_task_switcher = chosen(services->show_task_switcher, defaults.show_task_switcher);
}

LINKS_TABLE device_services_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(DEVICE_SERVICES, check_core_component_versions),
      LINK_ENTRY_OF(DEVICE_SERVICES, check_all_component_versions),
      LINK_ENTRY_OF(DEVICE_SERVICES, apply_system_tweaks),
      LINK_ENTRY_OF(DEVICE_SERVICES, show_task_switcher)};
  return links_table("DEVICE_SERVICES", in_force, defaults, entries);
}
