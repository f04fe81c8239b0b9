// Labels: each control area is given the text line that names it (its label), found by
// label-scan rules that say where a label is expected and how a candidate line is scored.
// The analysis runs once per detection cycle after the link orders are built; the reader
// labels its own element areas with its own rules and asks for the label of one area.
#pragma once

#include <oleauto.h>
#include <windows.h>

#include "label_info.h"

class Area;
class Situation;
struct DETECTION_STAGES;

// The points of a control and of a label line, by point number (0..12): words 2 and 3 name
// the two coordinates (0 left, 1 top, 2 right, 3 bottom) whose average is a line's x, words
// 4 and 5 those of its y; word 6 names a control's measuring edge, words 7 and 8 the two
// coordinates whose average is its centre along that edge. Words 0 and 1 are not read.
constexpr int LABEL_POINTS = 13;
extern DWORD label_lookup[LABEL_POINTS][9];

// The reader's rule-set table for its element areas (LABEL_KINDS sets of four rules); null:
// the built-in element rules.
extern label_info* label_scan_dom;

// What the reader keeps with its element rules: a rule table, three automation strings
// and a word. The strings are freed at unload.
struct wps_label_data {
  label_info rules[LABEL_KINDS * LABEL_RULES_PER_KIND];
  BSTR texts[3];
  DWORD word;
};
extern wps_label_data label_store;
// Frees the three strings of label_store and clears them.
void label_store_cleanup();

// The label analysis of an area and everything below it (link order 1).
void label_analysis(Area* area, Situation* situation);
// The pipeline's label stage: the analysis over the situation's root.
void label_stage(Situation* situation);
