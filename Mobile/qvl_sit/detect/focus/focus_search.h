// The focus search of the detection pipeline, and what the pipeline compares of foci. The
// rule families' candidate lists are reset and rebuilt through operations they install.
#pragma once

#include <windows.h>

class Focus;
class List3;
class Situation;

struct FOCUS_CANDIDATES {
  // Makes every model candidate unclaimed again.
  void (*reset_focus_candidates)(Situation* situation);
  // Rebuilds the area-status candidates.
  void (*build_status_candidates)(Situation* situation);
  // A highlight bar gives back its caret regions before it is destroyed.
  void (*release_caret_regions)(Focus* bar, Situation* situation);
};

// Installs the operations (null: none); the record is copied.
void set_focus_candidates(const FOCUS_CANDIDATES* candidates);

// Destroys the foci and regions, searches the tree innermost first, merges the foci, marks
// the areas selected and focused, and notes the lists' last pipeline elements.
void focus_search(Situation* situation);

// The comparisons of the same-screen test.
long focus_compare_type(List3* focus);
int same_focus(List3* a, List3* b);
int same_focus_region(List3* a, List3* b);
