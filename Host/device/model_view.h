// What the off-screen model holds, shown beside the screenshots: while the phone has no reader,
// the phone loads the model library, opens its link to the display interceptor and keeps the
// model current after each scenario step; while the reader runs, it reads the model that the
// situation library keeps. Either way it prints the text line by line, the highlighted line
// marked. The model is read only through the library's exports.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace phone {

// Runs the interceptor's installer, which records the display driver's table and the engine's
// callbacks (the situation library's start-up then loads the interceptor itself); true when
// it ran to its end.
bool run_interceptor_installer();
// Runs the installer and loads the display interceptor into the graphics process (for a test
// that opens its own link to it); "" or what went wrong.
std::string start_interceptor();
void stop_interceptor();
// Runs the installer, loads the interceptor into the graphics process and opens the link;
// "" or what went wrong.
std::string start_model_view();
// The view of the model that the situation library keeps while the reader runs: the model
// library is loaded for its view functions only, and no second link to the interceptor is
// opened (its records have one consumer); "" or what went wrong.
std::string start_library_model_view();
void stop_model_view();

// One text row of the model: its baseline, its extent, whether it lies on the system's
// highlight colour, and its text (texts apart on the row separated by a space).
struct ModelRow {
  long baseline;
  long left;
  long right;
  bool highlighted;
  std::string text;
};

// Applies the records waiting and returns the display's text rows, top to bottom.
std::vector<ModelRow> model_rows();
// The same rows as lines: a highlighted row starts with "> ", others with "  ".
std::vector<std::string> model_lines();

}  // namespace phone
