// The screen reader on the phone: installed in its program folder, started after the boot as
// the phone's launcher would, and ended with its own "-q" at shutdown.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace phone {

// Where the setup puts the reader program.
constexpr char16_t reader_program_path[] = u"\\Program Files\\Pellor\\Sayro\\Sayro.exe";

bool reader_installed();
// Whether a reader shows its reader window (one the start-up list started, for instance).
bool reader_window_shown();
// Waits at most `limit_ms` for the reader window of a reader that the phone's boot started (its
// launcher); true when it came, false at once when neither the reader nor its launcher runs
// any more, or one of them shows a dialog (a start-up error's box), and no restart
// is pending. That reader is then the one stop_reader ends.
bool wait_for_reader_started_at_boot(DWORD limit_ms);
// Starts the reader with its command line (the arguments after the program, as a shortcut
// gives them) and waits for its reader window; an empty string, or what went wrong (the
// reader's exit code when it ended at start-up).
std::string start_reader(const std::function<void(const std::string&)>& log, const std::u16string& arguments = {});
// Ends a started reader through a second start with "-q"; a reader that does not end then is
// closed like any program.
void stop_reader();

}  // namespace phone
