// Item 112 of the spoken settings menu: starting and stopping the maintenance link, with a
// message box when a step fails.
#include <stdio.h>

#include "qvl_pro_s.h"
#include "prompt_formats.h"
#include "reader_windows.h"
#include "remote_link.h"
#include "settings_menu_internal.h"

namespace {

constexpr UINT REMOTE_ERROR_STYLE = MB_OK | MB_ICONEXCLAMATION;
constexpr DWORD STEP_TIMED_OUT = 0xFFFFFFFF;

struct RemoteOutcome {
  int title;  // 0: nothing to report
  DWORD step;
  unsigned long error;
};

DWORD wait_for_error(unsigned long* error) {
  return settings_menu_calls.remote_server_error(error, MENU_REMOTE_WAIT_MS);
}

void start_link(RemoteOutcome& outcome) {
  settings_menu_calls.start_remote_server(static_cast<int>(MENU_REMOTE_PORT));
  outcome.step = wait_for_error(&outcome.error);
  if (outcome.step != 0) outcome.title = PROMPT_REMOTE_CONNECT_ERROR_TITLE;
}

void report(const RemoteOutcome& outcome) {
  WCHAR text[MENU_TITLE_CHARACTERS] = {};
  if (outcome.step == STEP_TIMED_OUT) {
    const WCHAR* format = menu_prompt(PROMPT_REMOTE_TIMEOUT);
    if (prompt_format_fits(format, "d"))
      _snwprintf(text, MENU_TITLE_CHARACTERS - 1, format, static_cast<int>(MENU_REMOTE_TIMEOUT_TRIES));
  } else {
    const WCHAR* format = menu_prompt(PROMPT_REMOTE_ERROR);
    if (prompt_format_fits(format, "dX"))
      _snwprintf(text, MENU_TITLE_CHARACTERS - 1, format, static_cast<int>(outcome.step),
                 static_cast<unsigned>(outcome.error));
  }
  reader_message_box(menu_dialog().window(), text, menu_prompt(outcome.title),
                     menu_box_style(REMOTE_ERROR_STYLE));
}

}  // namespace

void switch_remote_link() {
  RemoteOutcome outcome = {0, 0, 0};
  switch (settings_menu_calls.remote_server_status()) {
    case REMOTE_STOPPED: start_link(outcome); break;
    case REMOTE_STARTING:
    case REMOTE_RUNNING:
      settings_menu_calls.stop_remote_server();
      outcome.step = wait_for_error(&outcome.error);
      if (outcome.step != 0) outcome.title = PROMPT_REMOTE_DISCONNECT_ERROR_TITLE;
      break;
    case REMOTE_STOPPING: {
      unsigned long error = 0;
      wait_for_error(&error);
      if (settings_menu_calls.remote_server_status() == REMOTE_STOPPING)
        outcome.title = PROMPT_REMOTE_CONNECT_ERROR_TITLE;
      int title = outcome.title;
      start_link(outcome);
      if (outcome.title == 0) outcome.title = title;
      break;
    }
    default: return;
  }
  if (outcome.title != 0) report(outcome);
}
