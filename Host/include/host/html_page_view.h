// What the browser's page view needs of a document (host/html_documents.h): the laid-out page
// as pieces to draw, the caret, the form controls with their boxes and state, pointer presses
// and keys that act on the document's own focus and form state, its frames, and an observer
// told whenever what the view shows may have changed. Coordinates are the document's; the
// view subtracts the scroll position (html_scroll_position).
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <functional>
#include <string>
#include <vector>

namespace host {

enum class HtmlPieceKind { text, text_field, password_field, text_area, button, check_box, radio_button,
                           select_box, list_box, image, rule, frame };

struct HtmlPiece {
  HtmlPieceKind kind = HtmlPieceKind::text;
  RECT box{};
  // A word of text; a field's value; a button's label; the chosen option of a select box (every
  // option of a list box, one a line, separated by LF); an image's alt text.
  std::u16string text;
  bool checked = false;  // check boxes and radio buttons
  bool focused = false;
  bool link = false;     // text inside an anchor with an href
};

// The pieces of the page in document order; empty for anything that is not a document.
std::vector<HtmlPiece> html_page_pieces(IUnknown* document);
// Those of them whose boxes reach into the rows [top, bottom) (document coordinates: a box's
// bottom below `top` and its top above `bottom`), in the same order: what a view that shows those
// rows draws. The page's pieces are indexed by their place once a layout and kept, so that this
// costs what is in the rows, not the page's size.
std::vector<HtmlPiece> html_page_pieces_in_rows(IUnknown* document, LONG top, LONG bottom);

// The caret in the focused text field or text area (2 pixels wide, a line high); false when
// no such field has the focus.
bool html_caret_rect(IUnknown* document, RECT* caret);

// A form control as the compact flavour's control windows show it, in document order.
struct HtmlFormControl {
  IUnknown* element = nullptr;  // a new reference; the caller releases it
  HtmlPieceKind kind = HtmlPieceKind::text_field;
  RECT box{};
  std::u16string value;         // a field's value or a button's label
  bool checked = false;
  std::vector<std::u16string> options;
  LONG selected_index = -1;
};
std::vector<HtmlFormControl> html_form_controls(IUnknown* document);

// Form state written by the browser's control windows; false when `element` is none of ours or
// not of the kind.
bool set_html_value(IUnknown* element, const std::u16string& value);
bool set_html_checked(IUnknown* element, bool checked);
bool set_html_selected_index(IUnknown* element, LONG index);

// A pointer press at a document point: a link is followed (the link observer hears it), a
// text field or text area takes the focus with the caret at the character under the point, a
// check box toggles, a radio button is selected, a select box takes the focus, a button is
// clicked; a press in a frame acts on the frame's document. False when nothing there acts;
// such a press takes the focus from whatever had it.
bool html_press_at(IUnknown* document, LONG x, LONG y);

// Keys on the focused text field or text area: a character is inserted at the caret (replacing
// the selection); VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT, VK_HOME, VK_END edit and move; VK_RETURN
// adds CR LF in a text area. On a focused select box VK_LEFT and VK_RIGHT choose the option
// before or after. False when the key did nothing.
bool html_type_character(IUnknown* document, char16_t character);
bool html_edit_key(IUnknown* document, UINT virtual_key);

// Moves the focus to the next (or previous) form control or link in document order, wrapping
// round; false when the page has none.
bool html_move_focus(IUnknown* document, bool forward);

// Told, on whatever thread changed the document and while it is locked, that the view may
// show something else now; null clears it. False when `document` is not one.
bool set_html_view_observer(IUnknown* document, std::function<void()> observer);

// The documents of the page's frames (each with a new reference), read when first asked for,
// in document order, frames inside frames after their parent.
std::vector<IUnknown*> html_frame_documents(IUnknown* document);
// The document's address as it was made.
std::u16string html_document_url(IUnknown* document);

}  // namespace host
