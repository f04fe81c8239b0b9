// MessageBoxW answered from the script of host/message_box_script.h.
// FIXME: no message box window appears on the screen yet.
#include "kernel/internal/call_trace.h"
#include <host/message_box_script.h>

#include "gwes/internal/answer_script.h"

namespace host {
namespace {

AnswerScript<int, MessageBoxCall>& script() {
  static auto* s = new AnswerScript<int, MessageBoxCall>;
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

void script_message_box_answers(const std::vector<int>& answers) { script().set(answers); }

std::vector<MessageBoxCall> take_message_box_calls() { return script().take_calls(); }

}  // namespace host

extern "C" int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  host::trace_call("MessageBoxW", [&] { return host::trace_text(lpText); });
  using namespace host;
  int answer = script().next(default_answer(uType));
  script().record({hWnd, text_of(lpText), text_of(lpCaption), uType, answer});
  return answer;
}
