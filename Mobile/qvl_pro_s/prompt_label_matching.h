// Which prompt line each label of the table takes: the lines are indexed by the label they
// carry once, then each label is looked up, so loading a file costs one pass over its lines and
// one look-up per label.
#pragma once

#include "prompt_lines.h"

// Gives each label in number order the first untaken line that carries it, searching from the
// line after the one the previous label took and wrapping round (a file in label order is
// matched in one sweep). Writes the line's index, or -1, to `line_of_label[number]` for every
// label of the table; false when memory runs out.
template <class Char>
bool match_prompt_labels(const PromptLine<Char>* lines, int line_count, int* line_of_label);
