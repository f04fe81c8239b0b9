// The situations' area trees as text for another program (sit_view.h).
#include <sit_view.h>

#include <string.h>

#include <string>

#include "area.h"
#include "detection_lock.h"
#include "reader_contract.h"
#include "mstring.h"
#include "situation.h"

namespace {

void add_text(const MSTRING* text, std::string& out) {
  if (text == nullptr || text->length <= 0) return;
  out += " \"";
  for (int i = 0; i < text->length; ++i)
    out += text->text[i].code < 0x80 ? static_cast<char>(text->text[i].code) : '?';
  out += "\"";
}

void add_area_lines(const Area* area, int depth, std::string& out) {
  out.append(2 * static_cast<size_t>(depth), ' ');
  out += area->type_info->name != nullptr ? area->type_info->name : "?";
  add_text(area->text, out);
  for (int state = 0; state < AREA_STATES; ++state)
    if (area->states[state] != 0)
      out += " s" + std::to_string(state) + "=" + std::to_string(area->states[state]);
  out += "\n";
  for (const Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    add_area_lines(child, depth + 1, out);
}

// The tree into the caller's room; the whole tree's length. Under detect_lock.
int write_tree(const Situation* situation, char* text, int room) {
  std::string tree;
  if (situation != nullptr && situation->root != nullptr) add_area_lines(situation->root, 0, tree);
  if (text != nullptr && room > 0) {
    size_t kept = tree.size() < static_cast<size_t>(room) ? tree.size() : static_cast<size_t>(room) - 1;
    memcpy(text, tree.data(), kept);
    text[kept] = 0;
  }
  return static_cast<int>(tree.size());
}

bool shown(const Situation* situation, DWORD after) {
  return (situation->flags & SITUATION_DETECTION) != 0 && situation->root != nullptr &&
         static_cast<LONG>(situation->creation_tick - after) > 0;
}

}  // namespace

EXTERN_C int sit_view_tree(Situation* situation, char* text, int room) {
  detect_lock();
  int length = write_tree(situation, text, room);
  detect_unlock();
  return length;
}

namespace {

// The oldest situation shown after `after`; the caller holds detect_lock.
int write_next_held(DWORD after, DWORD* tick, char* text, int room) {
  const Situation* found = first_situation();
  while (found != nullptr && !shown(found, after)) found = found->next_situation();
  if (found == nullptr) return -1;
  if (tick != nullptr) *tick = found->creation_tick;
  return write_tree(found, text, room);
}

// As write_next_held, under detect_lock on the calling thread.
int write_next(DWORD after, DWORD* tick, char* text, int room) {
  detect_lock();
  int length = write_next_held(after, tick, text, room);
  detect_unlock();
  return length;
}

// A safety limit: a reader busy longer than this gives no situation this time.
constexpr UINT READER_ANSWER_LIMIT_MS = 5000;

}  // namespace

// On the reader's thread, which may answer from inside a call of its own that holds the process
// lock (a request through an application's agent, the view's question arriving meanwhile):
// waiting there for the detection, which may be waiting for that process lock, would stop both
// for good. While the detection holds its lock the answer is that no situation is shown yet; the
// view asks again after its next step.
EXTERN_C void sit_view_answer(SIT_VIEW_REQUEST* request) {
  if (request == nullptr) return;
  request->answered = TRUE;
  request->length = -1;
  if (!try_detect_lock()) return;
  request->length = write_next_held(request->after, request->tick, request->text, request->room);
  detect_unlock();
}

EXTERN_C int sit_view_next(DWORD after, DWORD* tick, char* text, int room) {
  HWND reader = ReaderWnd;
  if (reader == nullptr || GetWindowThreadProcessId(reader, nullptr) == GetCurrentThreadId())
    return write_next(after, tick, text, room);
  SIT_VIEW_REQUEST request = {after, tick, text, room, -1, FALSE};
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(reader, WM_READER_EVENT, RSIT_VIEW_SITUATION, reinterpret_cast<LPARAM>(&request),
                          SMTO_NORMAL, READER_ANSWER_LIMIT_MS, &result) == 0)
    return -1;
  return request.answered ? request.length : write_next(after, tick, text, room);
}
