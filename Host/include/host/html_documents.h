// HTML documents of the simulated browser: a page of the device root or a string, parsed by
// libxml2's HTML parser into the host's element tree and offered through one of the two
// document object models (mshtml.h or compact_dom.h). Nothing runs scripts, loads style sheets
// or reaches a network.
//
// Serialisation (innerHTML, outerHTML; the page readers skip children by these lengths):
// - Tag names in capitals (also tagName and nodeName); attribute names as the parser gives
//   them (lower case), in source order, every value in double quotes; an attribute written
//   without a value gets an empty one.
// - Text escapes "&" "<" ">" as "&amp;" "&lt;" "&gt;" and U+00A0 as "&nbsp;"; attribute values
//   also '"' as "&quot;". White space runs in text collapse to one blank when the document is
//   made, except inside PRE, TEXTAREA, SCRIPT and STYLE.
// - BR, IMG, INPUT, HR, META, LINK, AREA, BASE, COL and PARAM have no end tag; every other
//   element has one, except LI when the document is made with `li_end_tags` false.
// - A comment is an element of tag name "!" in children collections, with empty inner HTML
//   and inner text, and serialises as "<!--text-->". SCRIPT and STYLE keep their text, as
//   written, in their inner HTML and add nothing to any inner text.
// Inner text: the text of the element with blocks (P, DIV, H1 to H6, LI, TR, TABLE, UL, OL,
// and others that stack) separated by CR LF and a BR as CR LF; U+00A0 stays as it is. What
// the page does not show adds nothing to the inner text of an element around it.
//
// Geometry: a small layout of the host's own from the document and the view's width: blocks
// stack, text flows into lines of the "Phone Sans" face (16 pixels), images take their width
// and height attributes (24 x 24 otherwise), form controls fixed sizes, table cells share their
// row, list items are indented by 20 pixels, an inline "position:absolute" with "left" and
// "top" places an element there. Not shown, with an empty box at the origin: an element with an
// inline "display:none", a NOSCRIPT (as in the phone's browser, which has scripting on, though
// no script runs here), the head's elements, SCRIPT, STYLE, hidden inputs, and all they hold.
// An inline element without content has no width and a line's height.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <functional>
#include <string>

namespace host {

enum class HtmlFlavour { mshtml, compact };

struct HtmlDocumentOptions {
  HtmlFlavour flavour = HtmlFlavour::mshtml;
  LONG view_width = 240;
  LONG view_height = 280;
  LONG screen_width = 240;
  LONG screen_height = 320;
  bool li_end_tags = true;  // false: LI serialises without its end tag
  std::u16string url;       // the document's address; a file's is "file://" and its path
  bool without_title = false;  // the document reports an empty title whatever it holds
};

// Errors beyond those of the file system (ERROR_FILE_NOT_FOUND, ... as HRESULTs).
constexpr HRESULT html_document_too_large = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
constexpr HRESULT html_document_too_deep = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
constexpr size_t html_document_size_limit = 4u << 20;  // bytes of source
constexpr int html_document_depth_limit = 200;         // nested elements

// A new document from a file of the device root (frames are read relative to its folder) or
// from UTF-8 text, given as its IUnknown (the caller owns one reference): S_OK, E_POINTER
// for a null result, E_INVALIDARG for a null path, the file system's error, or the two above.
HRESULT create_html_document_from_file(const char16_t* device_path, const HtmlDocumentOptions& options,
                                       IUnknown** document);
HRESULT create_html_document_from_string(std::string_view utf8, const HtmlDocumentOptions& options,
                                         IUnknown** document);

// What the browser is told when an anchor (or anything inside one) is clicked: the href made
// absolute against the document's address, and the target as written.
using HtmlLinkObserver = std::function<void(const std::u16string& href, const std::u16string& target)>;
// Sets the observer of a document (null clears it); false when `document` is not one.
bool set_html_link_observer(IUnknown* document, HtmlLinkObserver observer);

// What the browser is told when a form is sent by its submit button: the form's action made
// absolute against the document's address, the method, and the form's fields encoded as a
// browser sends them ("application/x-www-form-urlencoded", UTF-8): for GET as the address's
// query (in place of the action's own), for POST as the body.
struct HtmlFormSubmission {
  std::u16string address;
  bool post = false;
  std::string body;  // POST only
  std::u16string target;
};
using HtmlFormObserver = std::function<void(const HtmlFormSubmission& submission)>;
// Sets the form observer of a document (null clears it); false when `document` is not one.
bool set_html_form_observer(IUnknown* document, HtmlFormObserver observer);

// The focused element (its IUnknown with a new reference, or null) and the selection in it, as
// character indexes of its value (start == end: the caret).
bool html_focus(IUnknown* document, IUnknown** element, LONG* selection_start, LONG* selection_end);
// Sets the selection of the focused text field or text area (clamped to its value); false when
// nothing that takes text has the focus.
bool set_html_selection(IUnknown* document, LONG selection_start, LONG selection_end);

// A line of a text area's value as laid out (lines split at CR LF only): its base line in
// document coordinates and the height of its text. False for a line it does not have.
bool html_text_area_line(IUnknown* element, LONG line, LONG* base_line, LONG* text_height);

// The view's scroll position.
bool html_scroll_position(IUnknown* document, LONG* x, LONG* y);

}  // namespace host
