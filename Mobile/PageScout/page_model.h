// The page model: the records of the attached document in document order, a cursor on one of
// them, and the browser's child windows that form controls are matched with. `build` makes the
// records by walking the document (mshtml_walk.cpp, compact_walk.cpp).
#pragma once

#include <windows.h>

#include <compact_dom.h>
#include <mshtml.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com_ref.h"
#include "element_record.h"

// How the type of input elements is read: not yet known (2), read from the attribute (0), or
// inferred from the element's interfaces for good after a type could not be read (1).
enum InputTypeMode : LONG { INPUT_TYPE_READ = 0, INPUT_TYPE_INFERRED = 1, INPUT_TYPE_UNKNOWN = 2 };

// Elements nested deeper than this (frames count as a level) are not walked: hostile pages
// cannot exhaust the stack.
constexpr int PAGE_WALK_DEPTH_LIMIT = 100;

// A descendant window of the browser and its class name.
struct ChildWindow {
  HWND window;
  std::u16string className;
};

class PageModel {
 public:
  PageModel() = default;
  PageModel(const PageModel&) = delete;
  PageModel& operator=(const PageModel&) = delete;

  bool move_first();
  bool move_last();
  bool move_next();
  bool move_previous();
  // The first record, then n on; false on the last record when the list is shorter.
  bool move_to_index(LONG n);
  // Moves to the record at that position of the list (used by anchors).
  void move_to_record(size_t position) { cursor_ = position; }

  // The current record's fields; false on an empty list. Interfaces get a new reference.
  bool text(std::u16string& out) const;
  bool compact_element(ICompactElement** out) const;
  bool html_element(IHTMLElement** out) const;
  bool html_element2(IHTMLElement2** out) const;
  bool rect(RECT& out) const;
  bool tag_id(LONG& out) const;
  bool tag_name(std::u16string& out) const;
  bool tag_source(std::u16string& out) const;
  bool window(HWND& out) const;
  bool kind(LONG& out) const;
  bool bold(LONG& out) const;
  bool italic(LONG& out) const;
  bool font_size(LONG& out) const;
  bool colour(COLORREF& out) const;
  bool child_count(LONG& out) const;
  bool sequence(LONG& out) const;
  bool href(std::u16string& out) const;
  bool target(std::u16string& out) const;
  bool alt(std::u16string& out) const;

  // Destroys every record.
  void clear();
  // Clears and walks the attached document; true when it had a root element to walk.
  bool build();

  // The document of the flavour in use (the other one null) and the browser window: collects
  // the window's descendants for the control matching and marks the input-type mode known.
  void attach(ComRef<ICompactDocument> compact, ComRef<IHTMLDocument2> html, HWND browser_window);

  const std::vector<std::unique_ptr<ElementRecord>>& elements() const { return elements_; }
  const ElementRecord* current() const { return elements_.empty() ? nullptr : elements_[cursor_].get(); }
  ICompactDocument* compact_document() const { return compactDocument.get(); }
  IHTMLDocument2* html_document() const { return htmlDocument.get(); }
  HWND browser_window() const { return browserWindow; }
  const std::vector<ChildWindow>& child_windows() const { return childWindows; }

  // The window that shows a form control of the compact flavour (INPUT or SELECT): the next
  // child window of the control's class from the read position on, or 0.
  HWND control_window(ICompactElement* element, int tag);
  // The type of an input element of either flavour (also SELECT in the compact one).
  std::optional<std::u16string> input_type(const ElementRecord& record);
  std::optional<std::u16string> compact_input_type(ICompactElement* element);

  LONG inputTypeMode = INPUT_TYPE_UNKNOWN;

  // Used by the walks.
  ElementRecord& append_record(std::unique_ptr<ElementRecord> record);
  // Removes the records whose flag is set (one flag a record) and numbers the rest again.
  void remove_records(const std::vector<bool>& removed);

 private:
  ComRef<ICompactDocument> compactDocument;
  ComRef<IHTMLDocument2> htmlDocument;
  HWND browserWindow = nullptr;
  std::vector<ChildWindow> childWindows;
  size_t childWindowPosition = 0;
  std::vector<std::unique_ptr<ElementRecord>> elements_;
  size_t cursor_ = 0;
  LONG nextSequence = 0;
};

// Walks of the two flavours (each builds the records of one document into the model).
bool build_mshtml_model(PageModel& model, IHTMLDocument2* document);
bool build_compact_model(PageModel& model, ICompactDocument* document);
