// The label of a form control (MSHTML flavour), which its record's text holds so that the
// control is said with its whole label: "aria-label"; a LABEL whose "for" names the control's
// id, else a LABEL around it (its text without the text of a select box or text area inside);
// a button's value or its own text, an image button's alternative text; then "title" and
// "placeholder". The text standing next to a control that has none of these is taken after
// the walk (`label_from_neighbours`).
#pragma once

#include <mshtml.h>

#include <map>
#include <optional>
#include <string>

#include "com_ref.h"

class PageModel;

class ControlLabels {
 public:
  explicit ControlLabels(IHTMLDocument2* document) : document_(document) {}

  // The label of a control of the tag (INPUT, SELECT, TEXTAREA, BUTTON) as the page shows it on
  // one line; empty when the control has none of its own.
  std::u16string label_of(IHTMLElement* control, int tag_id);

 private:
  std::u16string for_label(const std::u16string& id);

  IHTMLDocument2* document_;
  std::optional<std::map<std::u16string, std::u16string>> labelsFor_;  // by the id they name
};

// An attribute's text as written, or nothing when absent or unreadable.
std::optional<std::u16string> attribute_text(IHTMLElement* element, const char16_t* name);

// Hidden from assistive technology ("aria-hidden" true), with all it holds, though the page
// shows it: no part of a record's text nor of a label.
bool is_aria_hidden(IHTMLElement* element);

// The alternative text of the first image in inner HTML that has a non-empty one.
std::u16string first_image_alt(std::u16string_view html);

// The text of an element as the page shows it on one line, without the text of the select
// boxes and text areas inside it, nor what is hidden from assistive technology.
std::u16string text_without_controls(IHTMLElement* element);

// Gives a control record whose text is empty the text that stands next to it in the records
// (MSHTML flavour): for a check box or radio button the text after it, for another control
// the text before it, when that text is short and stands in the control's own parent, beside
// it in the same parent, is a LABEL element beside the wrapper of the field in one group, or
// stands in the cell before the control's cell in the same table row.
void label_from_neighbours(PageModel& model);
