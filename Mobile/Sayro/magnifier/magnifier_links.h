// The magnifier's place in the reader: installs its entries in the reader's links tables.
#pragma once

// Called by the program's wiring, after the tables it adds to are installed.
void connect_magnifier();
