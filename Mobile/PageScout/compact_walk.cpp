// The walk of a compact-flavour document: every leaf element and every text run into records,
// with the style of runs and the child window of form controls. Tag names come from the
// parent's source text, which this flavour's elements do not report otherwise.
#include <utility>

#include "element_table.h"
#include "page_model.h"
#include "page_text.h"
#include "text_style.h"
#include "walk_common.h"
#include "walk_scan.h"

namespace {

LONG leaf_kind(int id) {
  return id == TAG_B || id == TAG_I || id == TAG_SPAN || id == TAG_DIV ? RECORD_TEXT : RECORD_ELEMENT;
}

DocumentAddress address_of(ICompactDocument* document) {
  return {read_text(document, &ICompactDocument::get_URL), read_text(document, &ICompactDocument::get_domain)};
}

ComRef<ICompactCollection> children_of(ICompactElement* element) {
  ComRef<ICompactCollection> children;
  if (FAILED(element->get_children(children.out()))) children.reset();
  return children;
}

struct WalkedElement {
  ICompactElement* element;
  const std::u16string& tagName;
  std::u16string_view source;
  int id;
  LONG childCount;
};

class CompactWalk {
 public:
  CompactWalk(PageModel& model, DocumentAddress address) : model_(model), address_(std::move(address)) {}

  // Item 0 of the document's element collection; false when there is none.
  bool walk_document(ICompactDocument* document, int depth);

 private:
  void walk(ICompactElement* element, const std::u16string& tag_name, std::u16string_view source, int depth);
  void scan(const WalkedElement& walked, ICompactCollection* children, const std::u16string& html, int depth);
  void walk_child(IDispatch* item, std::u16string_view html, size_t open, size_t& position, size_t& source_start,
                  int depth);
  void flush(const WalkedElement& walked, std::u16string& run, bool with_style);
  ElementRecord& append(const WalkedElement& walked, LONG kind, std::u16string text);

  PageModel& model_;
  DocumentAddress address_;
};

bool CompactWalk::walk_document(ICompactDocument* document, int depth) {
  ComRef<ICompactCollection> all;
  if (document == nullptr || FAILED(document->get_all(all.out())) || collection_length(all.get()) < 1) return false;
  ComRef<ICompactElement> root = query<ICompactElement>(collection_item(all.get(), 0).get(), IID_ICompactElement);
  if (!root) return false;
  walk(root.get(), u"", u"", depth);
  return true;
}

void CompactWalk::walk(ICompactElement* element, const std::u16string& tag_name, std::u16string_view source,
                       int depth) {
  if (depth > PAGE_WALK_DEPTH_LIMIT) return;
  std::u16string html = read_text(element, &ICompactElement::get_innerHTML);
  std::u16string text = read_text(element, &ICompactElement::get_innerText);
  ComRef<ICompactCollection> children = children_of(element);
  WalkedElement walked{element, tag_name, source, tag_id(tag_name), collection_length(children.get())};
  if (text == html) {
    if (walked.id == TAG_SCRIPT) return;  // a script's code is never read out
    ElementRecord& record = append(walked, leaf_kind(walked.id), text);
    record.tagSource = source;
    record.childCount = 0;
    return;
  }
  scan(walked, children.get(), html, depth);
}

void CompactWalk::scan(const WalkedElement& walked, ICompactCollection* children, const std::u16string& html,
                       int depth) {
  std::u16string run;
  LONG next_child = 0;
  size_t position = 0;
  size_t source_start = 0;
  while (position < html.size()) {
    if (html[position] != u'<') {
      run += html[position++];
      continue;
    }
    if (!run.empty()) flush(walked, run, true);
    size_t open = position;
    position = past_next_close(html, position);
    if (next_child < walked.childCount) {
      walk_child(collection_item(children, next_child).get(), html, open, position, source_start, depth);
    }
    ++next_child;
  }
  flush(walked, run, false);
}

void CompactWalk::walk_child(IDispatch* item, std::u16string_view html, size_t open, size_t& position,
                             size_t& source_start, int depth) {
  if (ComRef<ICompactElement> child = query<ICompactElement>(item, IID_ICompactElement)) {
    std::u16string tag = tag_text_at(html, open);
    size_t inner_length = read_text(child.get(), &ICompactElement::get_innerHTML).size();
    position = skip_child(html, position, tag, inner_length);
    std::u16string_view source = html.substr(source_start, position - source_start);
    source_start = position;
    walk(child.get(), tag, source, depth + 1);
    return;
  }
  ComRef<ICompactWindow> frame = query<ICompactWindow>(item, IID_ICompactWindow);
  if (!frame) return;
  position = skip_child(html, position, tag_text_at(html, open), 0);
  source_start = position;
  ComRef<ICompactDocument> document;
  if (FAILED(frame->get_document(document.out())) || !document) return;
  DocumentAddress outer_address = std::exchange(address_, address_of(document.get()));
  walk_document(document.get(), depth + 1);
  address_ = std::move(outer_address);
}

void CompactWalk::flush(const WalkedElement& walked, std::u16string& run, bool with_style) {
  if (!is_blank_run(run) && walked.id != TAG_SCRIPT) {
    ElementRecord& record = append(walked, RECORD_TEXT, run);
    record.childCount = walked.childCount;
    if (with_style) read_text_style(walked.element, record);
  }
  run.clear();
}

ElementRecord& CompactWalk::append(const WalkedElement& walked, LONG kind, std::u16string text) {
  auto record = std::make_unique<ElementRecord>();
  record->kind = kind;
  record->text = std::move(text);
  record->compactElement = ComRef<ICompactElement>::shared(walked.element);
  record->tagName = walked.tagName;
  record->tagId = walked.id;
  record->window = model_.control_window(walked.element, walked.id);
  read_source_attributes(*record, walked.source, address_);
  return model_.append_record(std::move(record));
}

}  // namespace

std::u16string compact_document_url(ICompactDocument* document) { return address_of(document).url; }

bool build_compact_model(PageModel& model, ICompactDocument* document) {
  CompactWalk walk(model, address_of(document));
  return walk.walk_document(document, 0);
}
