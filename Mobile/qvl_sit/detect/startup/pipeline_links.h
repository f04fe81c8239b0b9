// What the pipeline asks of the rules and the applications while it builds areas: the screen
// rectangle of a rule's virtual object, and whether an area belongs to the library's own
// application or to a process that has an agent.
#pragma once

#include <windows.h>

class Area;
struct DIALOG_DATA;
struct DETECTION_STAGES;
struct VirtualObject;

// The object's rule rectangle converted against the parent's location and dialog data; `out`
// is left as it is when the rectangle cannot be converted (an unknown mode, a zero scale).
void virtual_object_rectangle(const VirtualObject* object, Area* parent, DIALOG_DATA* data, RECT* out);
// 1 when the area's application is the library's own, or the process entry of its window record
// has an agent; else 0.
int own_or_agent_application(Area* area);

void fill_pipeline_links(DETECTION_STAGES* stages);
