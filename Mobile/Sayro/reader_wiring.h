// The reader program's wiring: installs every links table with the program's real functions.
#pragma once

// Called once, at the start of the program's entry, before anything runs through a table.
void wire_reader();
