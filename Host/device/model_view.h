// What the off-screen model holds, shown beside the screenshots while the phone has no reader:
// the phone opens the model's link to the display interceptor, keeps the model current after
// each scenario step and prints its text line by line, the highlighted line marked.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace phone {

// Runs the installer, loads the interceptor into the graphics process and opens the link;
// "" or what went wrong.
std::string start_model_view();
void stop_model_view();

// Applies the records waiting and returns the display's text rows, top to bottom; a
// highlighted row (drawn on the system's highlight colour) starts with "> ", others with "  ".
std::vector<std::string> model_lines();

}  // namespace phone
