// The keyboard modes' entries where the rest of the reader reaches them: the operations
// engine's hot-key links, the deleted-text record that text entry's deletions are spoken from,
// and the options' prompt of a command row. The reader window's command links are the keyboard
// modes' own (fill_keyboard_mode_links).
#pragma once

struct OPERATIONS_ENGINE_LINKS;
struct TEXT_ENTRY_SPEECH;
struct OPTION_LINKS;

void fill_keyboard_links(OPERATIONS_ENGINE_LINKS* links);
void fill_keyboard_links(TEXT_ENTRY_SPEECH* speech);
void fill_keyboard_links(OPTION_LINKS* entries);
