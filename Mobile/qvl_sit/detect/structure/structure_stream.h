// The structure stream: a binary dump of the application list, a snapshot situation with its
// window records and display container copy, and an image of the screen, written to the
// maintenance client or to "\structs.bin". Records begin with {kind, identity}; an object's
// identity is its address, and a link is written as the identity of the object it points to.
#pragma once

#include <windows.h>

class DETINFO;
class Situation;

enum STREAM_RECORD_KIND : DWORD {
  STREAM_APPLICATION = 1,
  STREAM_PROCESS_ENTRY = 2,
  STREAM_WINDOW_RECORD = 3,
  STREAM_SITUATION = 5,
  STREAM_CONTAINER = 7,
  STREAM_CARET_REGION = 8,
  STREAM_OBJECT_LIST = 9,
  STREAM_SOLID = 10,
  STREAM_IMAGE_PIECE = 11,
  STREAM_CHARACTER_LIST = 12,
  STREAM_CHARACTER = 13,
  STREAM_TEXT_STYLE = 14,
  STREAM_FONT = 15,
  STREAM_IMAGE = 16,
};

constexpr DWORD STREAM_HEADER_BYTES = 360;
constexpr DWORD STREAM_SYSC_BYTES = 340;
constexpr DWORD STREAM_IMAGE_HEADER_BYTES = 52;

// One stream: its file (or none) or the client, the objects already written, and whether a
// write to the client failed (the stream then ends).
struct STRUCT_STREAM {
  void* file;
  int to_client;
  int client_failed;
  const void** written;
  DWORD written_count;
  DWORD written_capacity;
};

// 1 when the bytes went to the stream's file or client.
int stream_write(void* stream, const void* bytes, DWORD count);
int stream_word(void* stream, DWORD word);
int stream_link(void* stream, const void* object);
int stream_rect(void* stream, const RECT& rect);
int stream_narrow_text(void* stream, const char* text);
int stream_wide_text(void* stream, const WCHAR* text);
int stream_region(void* stream, HRGN region);
int stream_header(void* stream, DWORD kind, const void* object);
// True the first time an object is offered in this stream (it is then remembered).
bool stream_first_time(void* stream, const void* object);

// Writes a detection record with its children: window records as kind 3, shape records nothing.
void stream_detection_record(DETINFO* record, void* stream);
// The display container copy with its carets, object lists and characters.
void stream_container(void* stream, class Container* container);
// The screen image from the live screen, width x height.
void stream_screen_image(void* stream, int width, int height);

// Makes the detection thread's snapshot step write its stream through StreamOutput.
void install_structure_stream_link();
