// What marking a map changed does beyond its flags and times, given by the program that
// builds the map base: the library does nothing more; the reader asks for a save pass when
// one of its output maps changed.
#pragma once

class Atlas;

void atlas_marked_changed(Atlas* map);
