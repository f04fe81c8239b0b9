// Test switches of the clipboard: make the next opens or hand-overs fail, as when another
// program holds the clipboard or memory runs out.
#pragma once

namespace host {

// The next `count` OpenClipboard calls fail with ERROR_ACCESS_DENIED.
void fail_next_clipboard_opens(int count);
// The next `count` SetClipboardData calls fail with ERROR_NOT_ENOUGH_MEMORY; the block stays
// the caller's.
void fail_next_clipboard_handovers(int count);
// Closes the clipboard, frees its data and clears the switches.
void reset_clipboard();

}  // namespace host
