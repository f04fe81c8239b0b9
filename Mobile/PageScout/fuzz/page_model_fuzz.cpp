// libFuzzer target of the page model: arbitrary bytes parsed as a page (byte 0: bit 0 chooses
// the compact flavour, bit 1 writes LI without end tags, bit 2 makes input types unreadable),
// attached in a browser window with form-control child windows, built, and every record read
// through the cursor. The records must be numbered in order and each be a text or an element.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <host/html_documents.h>
#include <host/html_switches.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string_view>

#include "document_state.h"
#include "page_model.h"

namespace {

LRESULT CALLBACK plain_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND make_window(const char16_t* class_name, HWND parent) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = plain_procedure;
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_VISIBLE;
  return CreateWindowW(class_name, u"", style, 0, 20, 240, 280, parent, nullptr, nullptr, nullptr);
}

// The browser window, made once, with a few windows of each control class.
HWND browser_window() {
  static HWND browser = [] {
    HWND window = make_window(u"page_fuzz_browser", nullptr);
    for (const char16_t* name : {u"ATL:EDIT", u"ATL:sbedit", u"ATL:BUTTON", u"ATL:COMBOBOX", u"ATL:LISTBOX"}) {
      make_window(name, window);
      make_window(name, window);
    }
    return window;
  }();
  return browser;
}

void check(bool condition) {
  if (!condition) abort();
}

void read_every_record(DocumentState& state, PageModel& model) {
  if (!state.move_first()) {
    check(model.elements().empty() || !state.has_document());
    return;
  }
  LONG expected = 0;
  do {
    LONG sequence = -1, kind = -1;
    std::u16string text, href;
    RECT rect;
    check(state.sequence(sequence) && sequence == expected++);
    check(state.kind(kind) && (kind == RECORD_TEXT || kind == RECORD_ELEMENT));
    check(state.text(text) && state.href(href) && state.rect(rect));
    model.input_type(*model.current());
  } while (state.move_next());
  check(static_cast<size_t>(expected) == model.elements().size());
  state.go_to_anchor(u"a");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  host::HtmlDocumentOptions options;
  options.flavour = (data[0] & 1) != 0 ? host::HtmlFlavour::compact : host::HtmlFlavour::mshtml;
  options.li_end_tags = (data[0] & 2) == 0;
  options.url = u"https://www.example.com/page.htm#a";
  if ((data[0] & 4) != 0) host::fail_html_member("ICompactInput", "get_type");
  IUnknown* document = nullptr;
  std::string_view html(reinterpret_cast<const char*>(data + 1), size - 1);
  if (SUCCEEDED(host::create_html_document_from_string(html, options, &document))) {
    PageModel model;
    DocumentState state(model);
    state.reset();
    ComRef<ICompactDocument> compact = query<ICompactDocument>(document, IID_ICompactDocument);
    ComRef<IHTMLDocument2> mshtml = query<IHTMLDocument2>(document, IID_IHTMLDocument2);
    if (compact) state.attach_compact(compact.get(), browser_window());
    if (mshtml) state.attach_mshtml(mshtml.get(), browser_window());
    read_every_record(state, model);
    state.reset();
    document->Release();
  }
  host::clear_html_member_failures();
  return 0;
}
