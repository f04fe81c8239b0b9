#include "document_state.h"

#include <algorithm>

#include "page_text.h"

ProcessWide<bool, false> mshtmlFlavour;

void note_document_interfaces(bool offers_compact, bool offers_mshtml) {
  if (offers_mshtml && !offers_compact) mshtmlFlavour = true;
}

namespace {

// The name of an anchor element of either flavour; empty for any other element.
std::u16string anchor_name(const ElementRecord& record) {
  if (record.compactElement) {
    auto anchor = query<ICompactAnchor>(record.compactElement.get(), IID_ICompactAnchor);
    return read_text(anchor.get(), &ICompactAnchor::get_name);
  }
  auto anchor = query<IHTMLAnchorElement>(record.htmlElement.get(), IID_IHTMLAnchorElement);
  return read_text(anchor.get(), &IHTMLAnchorElement::get_name);
}

std::optional<RECT> current_rect(IHTMLElement2* element) {
  ComRef<IHTMLRect> box;
  RECT rect{};
  if (element == nullptr || FAILED(element->getBoundingClientRect(box.out())) || !box ||
      FAILED(box->get_right(&rect.right)) || FAILED(box->get_bottom(&rect.bottom))) {
    return std::nullopt;
  }
  return rect;
}

// The body's scroll extent.
SIZE body_extent(IHTMLDocument2* document) {
  SIZE size{0, 0};
  ComRef<IHTMLElement> body;
  if (FAILED(document->get_body(body.out()))) return size;
  ComRef<IHTMLElement2> body2 = query<IHTMLElement2>(body.get(), IID_IHTMLElement2);
  if (!body2) return size;
  if (FAILED(body2->get_scrollWidth(&size.cx))) size.cx = 0;
  if (FAILED(body2->get_scrollHeight(&size.cy))) size.cy = 0;
  return size;
}

}  // namespace

void DocumentState::reset() {
  model_.clear();
  compatible = 0;
  compatibleScanned = 0;
  hasDocument = 0;
  if (mshtmlFlavour) {
    htmlSpokenText.release();
  } else {
    compactSpokenText.release();
  }
}

void DocumentState::attach_compact(ICompactDocument* document, HWND window) {
  if (document == nullptr) return;
  compactDocument = ComRef<ICompactDocument>::shared(document);
  htmlDocument.reset();
  browserWindow = window;
  model_.attach(compactDocument, {}, window);
  build_model();
  go_to_url_anchor();
}

void DocumentState::attach_mshtml(IHTMLDocument2* document, HWND window) {
  if (document == nullptr) return;
  htmlDocument = ComRef<IHTMLDocument2>::shared(document);
  compactDocument.reset();
  browserWindow = window;
  RECT frame{};
  if (GetWindowRect(window, &frame)) {
    windowTop = viewTop = frame.top;
    viewBottom = frame.bottom;
    viewLeft = frame.left;
    viewRight = frame.right;
  }
  model_.attach({}, htmlDocument, window);
  build_model();
  measure_page();
  go_to_url_anchor();
}

void DocumentState::build_model() {
  if (browserWindow == nullptr) return;
  compatibleScanned = 0;
  hasDocument = model_.build() ? 1 : 0;
}

void DocumentState::measure_page() {
  SIZE extent = body_extent(htmlDocument.get());
  for (const auto& record : model_.elements()) {
    if (std::optional<RECT> rect = current_rect(record->htmlElement2.get())) {
      extent.cx = std::max(extent.cx, rect->right);
      extent.cy = std::max(extent.cy, rect->bottom);
    }
  }
  // The browser scrolls its window over the content only, so a page shorter than the window
  // is as large as the window: were it the screen's size, the view would move past where the
  // browser can scroll and pointer events would land beside their targets.
  pageWidth = std::max(extent.cx, viewRight - viewLeft);
  pageHeight = std::max(extent.cy, viewBottom - viewTop);
}

void DocumentState::go_to_url_anchor() {
  model_.move_first();
  std::optional<std::u16string> address = url();
  size_t hash = address ? address->rfind(u'#') : std::u16string::npos;
  if (hash != std::u16string::npos) go_to_anchor(std::u16string_view(*address).substr(hash + 1));
}

void DocumentState::go_to_anchor(std::u16string_view name) {
  const auto& records = model_.elements();
  for (size_t position = 0; position < records.size(); ++position) {
    const ElementRecord& record = *records[position];
    std::u16string anchor = anchor_name(record);
    bool named_here = std::any_of(record.anchorNames.begin(), record.anchorNames.end(),
                                  [&](const std::u16string& passed) { return equal_ignoring_case(passed, name); });
    if (named_here || (!anchor.empty() && equal_ignoring_case(anchor, name))) {
      model_.move_to_record(position);
      return;
    }
  }
  model_.move_first();
}

std::optional<std::u16string> DocumentState::title() const {
  if (compactDocument) return read_text(compactDocument.get(), &ICompactDocument::get_title);
  if (htmlDocument) return read_text(htmlDocument.get(), &IHTMLDocument2::get_title);
  return std::nullopt;
}

std::optional<std::u16string> DocumentState::url() const {
  if (compactDocument) return compact_document_url(compactDocument.get());
  if (htmlDocument) return mshtml_document_url(htmlDocument.get());
  return std::nullopt;
}
