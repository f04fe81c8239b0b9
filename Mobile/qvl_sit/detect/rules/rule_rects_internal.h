// For tests: the screen's pixels per inch are read once and kept; this forgets them so the next
// conversion reads the screen again.
#pragma once

void forget_screen_pixels_per_inch();
