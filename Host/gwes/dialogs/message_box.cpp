// MessageBoxW answered from the script of host/message_box_script.h.
// FIXME: no message box window appears on the screen yet.
#include <host/message_box_script.h>

#include "kernel/internal/recorder.h"

#include <deque>
#include <mutex>

namespace host {
namespace {

struct Script {
  std::mutex lock;
  std::deque<int> answers;
  Recorder<MessageBoxCall> calls;
};

Script& script() {
  static auto* s = new Script;
  return *s;
}

// The default button of a message box type: the first, second or third of its buttons.
int default_answer(UINT type) {
  static const int buttons[6][3] = {{IDOK, IDOK, IDOK},       {IDOK, IDCANCEL, IDCANCEL},
                                    {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
                                    {IDYES, IDNO, IDNO},      {IDRETRY, IDCANCEL, IDCANCEL}};
  UINT kind = type & MB_TYPEMASK;
  UINT which = (type & MB_DEFMASK) >> 8;
  if (kind > 5) kind = 0;
  return buttons[kind][which > 2 ? 0 : which];
}

std::u16string text_of(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

void script_message_box_answers(const std::vector<int>& answers) {
  std::lock_guard guard(script().lock);
  script().answers.assign(answers.begin(), answers.end());
}

std::vector<MessageBoxCall> take_message_box_calls() {
  return script().calls.take();
}

}  // namespace host

extern "C" int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  using namespace host;
  int answer = default_answer(uType);
  {
    std::lock_guard guard(script().lock);
    if (!script().answers.empty()) {
      answer = script().answers.front();
      script().answers.pop_front();
    }
  }
  script().calls.add({hWnd, text_of(lpText), text_of(lpCaption), uType, answer});
  return answer;
}
