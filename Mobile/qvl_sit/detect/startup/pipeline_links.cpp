#include "pipeline_links.h"

#include "applications.h"
#include "area.h"
#include "det_rule.h"
#include "detection_stages.h"
#include "rule_rects.h"
#include "wininfo.h"

void virtual_object_rectangle(const VirtualObject* object, Area* parent, DIALOG_DATA* data, RECT* out) {
  OBJRULE_convert(out, &object->rectangle, &parent->loc.rectangle, data, 0);
}

int own_or_agent_application(Area* area) {
  if (area->application != nullptr && (area->application->flags & APPLIC_OWN) != 0) return 1;
  const WININFO* record = area->window_record;
  return record != nullptr && record->process != nullptr && record->process->agent != nullptr ? 1 : 0;
}

void fill_pipeline_links(DETECTION_STAGES* stages) {
  stages->object_rectangle = virtual_object_rectangle;
  stages->own_or_agent_application = own_or_agent_application;
}
