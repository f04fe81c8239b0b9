// The graphics calls of the platform: device contexts, objects, drawing, text, regions and the
// display. Split into parts by subject.
#pragma once

#include "platform/types.h"
#include "platform/rects.h"
#include "platform/regions.h"
#include "platform/gdi_objects.h"
#include "platform/gdi_fonts.h"
#include "platform/gdi_display.h"
#include "platform/gdi_drawing.h"
