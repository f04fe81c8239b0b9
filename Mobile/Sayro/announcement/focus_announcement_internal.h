// Shared between the files of the focus announcement.
#pragma once

#include <windows.h>

class Area;
class Focus;
class ReaderSituation;
class TextRuns;
class UString;

// The focus whose areas end the situation's chain: the reading cursor while it is read, else the
// chosen focus. A control reader among them decides the sameness of the areas it made.
Focus* focus_read(const ReaderSituation* situation);

// Two chain entries at the same index (a of the new situation, b of the previous) are alike.
bool chain_entries_alike(ReaderSituation* now, ReaderSituation* before, Area* a, Area* b,
                         long dx, long dy, bool own_sameness);
// The area is the container that detection made of a check or radio control around the
// situation's focus area, its drawn box: the box is the control read, by its label and state.
bool frames_focus_box(const ReaderSituation* situation, const Area* area);
// The focus item and table labels of the two situations speak differently.
bool situation_texts_differ(ReaderSituation* now, ReaderSituation* before);
// The characters in the situation's typed word buffer.
DWORD typed_word_count(const ReaderSituation* situation);
// Prompt text_delete over the characters first..end of the runs (nothing without runs).
void say_deleted_text(UString* utterance, TextRuns* runs, long first, long end);
// In reading mode 1, after a reading-cursor movement within a line: says what its movement unit
// asks (the character, the word, the line's edge) and consumes the unit; false for any other
// announcement.
bool speak_cursor_move_within_line(ReaderSituation* situation, UString* utterance);
