// The structure stream's writer and its order: header, applications, situation, end record,
// screen image.
#include "structure_stream.h"

#include <cstring>
#include <new>

#include "applications_internal.h"
#include "container.h"
#include "detection_thread.h"
#include "detinfo.h"
#include "list2.h"
#include "list3.h"
#include "remote_server_internal.h"
#include "situation.h"
#include "system_colours.h"
#include "tagged_files.h"
#include "tree2.h"

namespace {

STRUCT_STREAM& as_stream(void* stream) { return *static_cast<STRUCT_STREAM*>(stream); }

int stream_header_record(void* stream, Situation* situation) {
  Applic* first = first_application();
  Applic* last = static_cast<Applic*>(applications.list.last);
  int written = stream_word(stream, REMOTE_FORMAT_VERSION) & stream_link(stream, first) &
                stream_link(stream, last) & stream_link(stream, &applications.list) &
                stream_link(stream, situation);
  return written & stream_write(stream, &sysc, STREAM_SYSC_BYTES);
}
static_assert(5 * 4 + STREAM_SYSC_BYTES == STREAM_HEADER_BYTES, "stream header");

void stream_process_entry(void* stream, ApplicProcess* entry) {
  stream_header(stream, STREAM_PROCESS_ENTRY, entry);
  entry->StreamSave(stream);
  stream_link(stream, entry->owner);
  stream_word(stream, entry->flags);
}

void stream_application(void* stream, Applic* application) {
  stream_header(stream, STREAM_APPLICATION, application);
  application->StreamSave(stream);
  stream_write(stream, application->module_path, sizeof application->module_path);
  stream_word(stream, application->flags);
  stream_narrow_text(stream, application->file_name);
  stream_write(stream, application->file_version, sizeof application->file_version);
  stream_wide_text(stream, application->company);
  stream_wide_text(stream, application->description);
  stream_wide_text(stream, application->product);
  stream_wide_text(stream, application->command_line);
  stream_word(stream, application->language);
  stream_link(stream, application->processes.first);
  stream_link(stream, application->processes.last);
  stream_link(stream, &application->processes);
  stream_word(stream, static_cast<DWORD>(reinterpret_cast<UINT_PTR>(&application->processes)) + 4);
  for (ApplicProcess* entry = application->first_process(); entry != nullptr; entry = entry->next_entry())
    stream_process_entry(stream, entry);
}

void stream_applications(void* stream) {
  process_lock();
  for (Applic* application = first_application(); application != nullptr;
       application = application->next_applic())
    stream_application(stream, application);
  process_unlock();
}

void stream_situation(void* stream, Situation* situation) {
  stream_header(stream, STREAM_SITUATION, situation);
  stream_word(stream, situation->caret_shown);
  stream_rect(stream, situation->caret_rect);
  stream_rect(stream, situation->caret_loc.rectangle);
  stream_region(stream, situation->caret_loc.region);
  stream_word(stream, static_cast<DWORD>(situation->pixels_per_inch_x));
  stream_word(stream, static_cast<DWORD>(situation->pixels_per_inch_y));
  stream_link(stream, situation->window_root);
  stream_word(stream, 0);
  stream_link(stream, situation->display_copy);
  stream_link(stream, situation->display_container);
  if (situation->window_root != nullptr) situation->window_root->stream(stream);
  if (situation->display_copy != nullptr) stream_container(stream, situation->display_copy);
}

// The stream's end: the file is put in place, the list of written objects freed.
void close_stream(STRUCT_STREAM& stream) {
  if (stream.file != nullptr) FastCloseFileWrite(stream.file);
  delete[] stream.written;
  stream.written = nullptr;
}

// Mode 846: the client is told that a stream follows, and may send again once it is.
bool open_client_stream(STRUCT_STREAM& stream) {
  if (!remote_client_connected()) return false;
  static const REMOTE_ANSWER follows = {REMOTE_LINK_MAGIC, REMOTE_STREAM_FOLLOWS};
  stream.to_client = 1;
  if (!queue_remote_send(&follows, sizeof follows, 1)) return false;
  return true;
}

}  // namespace

int stream_write(void* stream, const void* bytes, DWORD count) {
  STRUCT_STREAM& to = as_stream(stream);
  if (to.file != nullptr) return WriteToFile(to.file, bytes, count) != 0 ? 1 : 0;
  if (!to.to_client || to.client_failed) return 0;
  if (queue_remote_send(bytes, count, 0)) return 1;
  to.client_failed = 1;  // a client that stops reading ends the stream at once
  return 0;
}

int stream_word(void* stream, DWORD word) { return stream_write(stream, &word, sizeof word); }

int stream_link(void* stream, const void* object) {
  return stream_word(stream, static_cast<DWORD>(reinterpret_cast<UINT_PTR>(object)));
}

int stream_rect(void* stream, const RECT& rect) { return stream_write(stream, &rect, sizeof rect); }

int stream_narrow_text(void* stream, const char* text) {
  if (text == nullptr) return stream_word(stream, 0);
  DWORD count = static_cast<DWORD>(std::strlen(text)) + 1;
  return stream_word(stream, count) & stream_write(stream, text, count);
}

int stream_wide_text(void* stream, const WCHAR* text) {
  if (text == nullptr) return stream_word(stream, 0);
  DWORD count = (static_cast<DWORD>(wcslen(text)) + 1) * sizeof(WCHAR);
  return stream_word(stream, count) & stream_write(stream, text, count);
}

int stream_region(void* stream, HRGN region) {
  DWORD count = region == nullptr ? 0 : GetRegionData(region, 0, nullptr);
  BYTE* data = count >= sizeof(RGNDATAHEADER) ? new (std::nothrow) BYTE[count] : nullptr;
  if (data == nullptr || GetRegionData(region, count, reinterpret_cast<RGNDATA*>(data)) != count) {
    delete[] data;
    return stream_word(stream, 0);
  }
  int written = stream_word(stream, count) & stream_write(stream, data, count);
  delete[] data;
  return written;
}

int stream_header(void* stream, DWORD kind, const void* object) {
  return stream_word(stream, kind) & stream_link(stream, object);
}

bool stream_first_time(void* stream, const void* object) {
  STRUCT_STREAM& to = as_stream(stream);
  for (DWORD i = 0; i < to.written_count; ++i)
    if (to.written[i] == object) return false;
  if (to.written_count == to.written_capacity) {
    DWORD capacity = to.written_capacity == 0 ? 64 : to.written_capacity * 2;
    const void** grown = new (std::nothrow) const void*[capacity];
    if (grown == nullptr) return true;  // written again rather than lost
    if (to.written_count > 0) std::memcpy(grown, to.written, to.written_count * sizeof *grown);
    delete[] to.written;
    to.written = grown;
    to.written_capacity = capacity;
  }
  to.written[to.written_count++] = object;
  return true;
}

int List2::StreamSave(void* stream) {
  stream_link(stream, next);
  stream_link(stream, prev);
  stream_link(stream, tail_address);
  stream_link(stream, head_address);
  return 1;
}

int List3::StreamSave(void* stream) {
  stream_link(stream, next);
  stream_link(stream, prev);
  stream_link(stream, list);
  return 1;
}

int Tree2::StreamSave(void* stream) {
  stream_link(stream, parent);
  stream_link(stream, next);
  stream_link(stream, prev);
  stream_link(stream, first_child);
  stream_link(stream, last_child);
  stream_word(stream, level);
  return 1;
}

extern "C" void StreamOutput(Situation* situation, unsigned long mode) {
  STRUCT_STREAM stream = {};
  if (mode == STREAM_TO_CLIENT) {
    if (!open_client_stream(stream)) return;
  } else if (mode == STREAM_TO_FILE) {
    stream.file = FastOpenFileWrite(STREAM_FILE_NAME, 0);
    if (stream.file == nullptr || stream.file == FAST_FILE_INVALID) return;
  } else {
    return;
  }
  if (situation != nullptr && stream_header_record(&stream, situation)) {
    stream_applications(&stream);
    stream_situation(&stream, situation);
    int ended = stream_word(&stream, 0) & stream_word(&stream, 0);
    Container* copy = situation->display_copy;
    if (ended && copy != nullptr) stream_screen_image(&stream, copy->width, copy->height);
  }
  close_stream(stream);
}

void install_structure_stream_link() {
  DETECTION_THREAD_LINKS links = detection_thread_links();
  links.stream_output = StreamOutput;
  set_detection_thread_links(&links);
}
