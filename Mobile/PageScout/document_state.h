// The document state: the attached document of either flavour, the browser window with its view
// and the page's extent, and the facade through which the handlers read the page model (every
// read answers "no document" until a build found a root element).
#pragma once

#include <windows.h>

#include <compact_dom.h>
#include <exdisp.h>
#include <mshtml.h>

#include <optional>
#include <string>

#include "com_ref.h"
#include "page_model.h"
#include "process_wide.h"

// Set the first time a loaded document offers IHTMLDocument2 and no compact document; never
// cleared. The process's own; clear at load.
extern ProcessWide<bool, false> mshtmlFlavour;
void note_document_interfaces(bool offers_compact, bool offers_mshtml);

// The elements of the compatible-page channel in one flavour.
template <class Element>
struct SpokenTextElements {
  ComRef<Element> readDOM, spokenText, newSpokenText;
  void release() {
    readDOM.reset();
    spokenText.reset();
    newSpokenText.reset();
  }
};

class DocumentState {
 public:
  explicit DocumentState(PageModel& model) : model_(model) {}
  DocumentState(const DocumentState&) = delete;
  DocumentState& operator=(const DocumentState&) = delete;

  // Clears the model and the flags; the document stays until another is attached.
  void reset();
  // Attach a document shown in `window` and build its model (no build for window 0); the cursor
  // goes to the anchor the URL names, else the first record.
  void attach_compact(ICompactDocument* document, HWND window);
  void attach_mshtml(IHTMLDocument2* document, HWND window);

  std::optional<std::u16string> title() const;
  std::optional<std::u16string> url() const;
  // The first anchor named `name` (ignoring case) becomes current; else the first record.
  void go_to_anchor(std::u16string_view name);

  // The facade of the page model: false ("no document") while hasDocument is 0.
  bool has_document() const { return hasDocument != 0; }
  bool move_first() { return has_document() && model_.move_first(); }
  bool move_last() { return has_document() && model_.move_last(); }
  bool move_next() { return has_document() && model_.move_next(); }
  bool move_previous() { return has_document() && model_.move_previous(); }
  bool move_to_index(LONG n) { return has_document() && model_.move_to_index(n); }
  bool text(std::u16string& out) const { return has_document() && model_.text(out); }
  bool compact_element(ICompactElement** out) const { return has_document() && model_.compact_element(out); }
  bool html_element(IHTMLElement** out) const { return has_document() && model_.html_element(out); }
  bool html_element2(IHTMLElement2** out) const { return has_document() && model_.html_element2(out); }
  bool rect(RECT& out) const { return has_document() && model_.rect(out); }
  bool tag_id(LONG& out) const { return has_document() && model_.tag_id(out); }
  bool tag_name(std::u16string& out) const { return has_document() && model_.tag_name(out); }
  bool tag_source(std::u16string& out) const { return has_document() && model_.tag_source(out); }
  bool window(HWND& out) const { return has_document() && model_.window(out); }
  bool kind(LONG& out) const { return has_document() && model_.kind(out); }
  bool bold(LONG& out) const { return has_document() && model_.bold(out); }
  bool italic(LONG& out) const { return has_document() && model_.italic(out); }
  bool font_size(LONG& out) const { return has_document() && model_.font_size(out); }
  bool colour(COLORREF& out) const { return has_document() && model_.colour(out); }
  bool child_count(LONG& out) const { return has_document() && model_.child_count(out); }
  bool sequence(LONG& out) const { return has_document() && model_.sequence(out); }
  bool href(std::u16string& out) const { return has_document() && model_.href(out); }
  bool target(std::u16string& out) const { return has_document() && model_.target(out); }
  bool alt(std::u16string& out) const { return has_document() && model_.alt(out); }

  PageModel& model() { return model_; }

  ComRef<ICompactDocument> compactDocument;
  ComRef<IHTMLDocument2> htmlDocument;
  HWND browserWindow = nullptr;
  // The browser that shows the document: the activation handlers navigate and scroll through it.
  ComRef<IWebBrowser2> browser;
  LONG windowTop = 0;
  LONG viewTop = 0, viewBottom = 0, viewLeft = 0, viewRight = 0;
  LONG pageWidth = 0, pageHeight = 0;
  LONG hasDocument = 0;
  SpokenTextElements<ICompactElement> compactSpokenText;
  SpokenTextElements<IHTMLElement> htmlSpokenText;
  LONG compatible = 0;
  std::u16string capturedText;
  LONG compatibleScanned = 0;

 private:
  void build_model();
  void measure_page();
  void go_to_url_anchor();

  PageModel& model_;
};

// The URL of a document of each flavour (empty when it cannot be read).
std::u16string mshtml_document_url(IHTMLDocument2* document);
std::u16string compact_document_url(ICompactDocument* document);
