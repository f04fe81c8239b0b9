#include "platform_events.h"

#include <windows.h>

#include <host/message_box_script.h>
#include <host/page_requests.h>
#include <host/restart_log.h>
#include <host/sound_log.h>

#include "kernel/internal/unicode_text.h"

namespace phone {
namespace {

using host::text::utf8_from_utf16;

std::string answer_name(int answer) {
  switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return std::to_string(answer);
  }
}

std::string at(DWORD time) { return " at " + std::to_string(time) + " ms"; }

void add_message_boxes(PlatformEvents& events) {
  for (const host::MessageBoxCall& box : host::take_message_box_calls())
    events.lines.push_back("message box \"" + utf8_from_utf16(box.caption) + "\": \"" +
                           utf8_from_utf16(box.text) + "\" answered " + answer_name(box.answer));
}

void add_sounds(PlatformEvents& events) {
  for (const host::SoundLogEntry& sound : host::take_sound_log()) {
    std::string flags = " flags " + std::to_string(sound.flags);
    if (sound.source == host::SoundSource::message_beep)
      events.lines.push_back("beep type " + std::to_string(sound.flags) + at(sound.time));
    else if (sound.sound.empty())
      events.lines.push_back("sound stopped" + at(sound.time));
    else
      events.lines.push_back("sound " + utf8_from_utf16(sound.sound) + flags + at(sound.time) +
                             (sound.duration_ms ? ", " + std::to_string(sound.duration_ms) + " ms long" : ", not played"));
  }
}

void add_restart_requests(PlatformEvents& events) {
  for (const host::RestartRequest& request : host::take_restart_requests()) {
    bool shell = request.kind == host::RestartKind::shell_restart;
    events.lines.push_back(std::string(shell ? "shell restart request flags " + std::to_string(request.flags)
                                             : "reboot control") + at(request.time));
    events.restart_requested = true;
  }
}

// "page request GET http://news/sent.html?name=Ann", and a POST's body after its address.
void add_page_requests(PlatformEvents& events) {
  for (const host::PageRequest& request : host::take_page_requests())
    events.lines.push_back(std::string("page request ") + (request.post ? "POST " : "GET ") +
                           utf8_from_utf16(request.address) + (request.post ? " body " + request.body : "") +
                           at(request.time));
}

}  // namespace

PlatformEvents take_platform_events() {
  PlatformEvents events;
  add_message_boxes(events);
  add_sounds(events);
  add_restart_requests(events);
  add_page_requests(events);
  return events;
}

}  // namespace phone
