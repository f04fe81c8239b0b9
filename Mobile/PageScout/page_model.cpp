#include "page_model.h"

namespace {

template <class Interface>
bool hand_out(const ComRef<Interface>& ref, Interface** out) {
  *out = ref.handed_out();
  return true;
}

}  // namespace

bool PageModel::move_first() {
  if (elements_.empty()) return false;
  cursor_ = 0;
  return true;
}

bool PageModel::move_last() {
  if (elements_.empty()) return false;
  cursor_ = elements_.size() - 1;
  return true;
}

bool PageModel::move_next() {
  if (elements_.empty() || cursor_ + 1 >= elements_.size()) return false;
  ++cursor_;
  return true;
}

bool PageModel::move_previous() {
  if (elements_.empty() || cursor_ == 0) return false;
  --cursor_;
  return true;
}

bool PageModel::move_to_index(LONG n) {
  if (!move_first() || n < 0) return false;
  if (static_cast<size_t>(n) >= elements_.size()) {
    cursor_ = elements_.size() - 1;
    return false;
  }
  cursor_ = static_cast<size_t>(n);
  return true;
}

#define PAGE_MODEL_FIELD(method, type, field) \
  bool PageModel::method(type& out) const {   \
    if (current() == nullptr) return false;   \
    out = current()->field;                   \
    return true;                              \
  }
PAGE_MODEL_FIELD(text, std::u16string, text)
PAGE_MODEL_FIELD(rect, RECT, rect)
PAGE_MODEL_FIELD(tag_id, LONG, tagId)
PAGE_MODEL_FIELD(tag_name, std::u16string, tagName)
PAGE_MODEL_FIELD(tag_source, std::u16string, tagSource)
PAGE_MODEL_FIELD(window, HWND, window)
PAGE_MODEL_FIELD(kind, LONG, kind)
PAGE_MODEL_FIELD(bold, LONG, bold)
PAGE_MODEL_FIELD(italic, LONG, italic)
PAGE_MODEL_FIELD(font_size, LONG, fontSize)
PAGE_MODEL_FIELD(colour, COLORREF, colour)
PAGE_MODEL_FIELD(child_count, LONG, childCount)
PAGE_MODEL_FIELD(sequence, LONG, sequence)
PAGE_MODEL_FIELD(href, std::u16string, href)
PAGE_MODEL_FIELD(target, std::u16string, target)
PAGE_MODEL_FIELD(alt, std::u16string, alt)
#undef PAGE_MODEL_FIELD

bool PageModel::compact_element(ICompactElement** out) const {
  return current() != nullptr && hand_out(current()->compactElement, out);
}

bool PageModel::html_element(IHTMLElement** out) const {
  return current() != nullptr && hand_out(current()->htmlElement, out);
}

bool PageModel::html_element2(IHTMLElement2** out) const {
  return current() != nullptr && hand_out(current()->htmlElement2, out);
}

void PageModel::clear() {
  elements_.clear();
  cursor_ = 0;
}

bool PageModel::build() {
  clear();
  nextSequence = 0;
  if (htmlDocument) return build_mshtml_model(*this, htmlDocument.get());
  if (compactDocument) return build_compact_model(*this, compactDocument.get());
  return false;
}

void PageModel::remove_records(const std::vector<bool>& removed) {
  std::vector<std::unique_ptr<ElementRecord>> kept;
  std::vector<std::u16string> anchors;  // of removed records, for the next record kept
  for (size_t i = 0; i < elements_.size(); ++i) {
    ElementRecord& record = *elements_[i];
    if (i < removed.size() && removed[i]) {
      anchors.insert(anchors.end(), record.anchorNames.begin(), record.anchorNames.end());
      continue;
    }
    record.anchorNames.insert(record.anchorNames.begin(), anchors.begin(), anchors.end());
    anchors.clear();
    record.sequence = static_cast<LONG>(kept.size());
    kept.push_back(std::move(elements_[i]));
  }
  if (!kept.empty()) kept.back()->anchorNames.insert(kept.back()->anchorNames.end(), anchors.begin(), anchors.end());
  elements_ = std::move(kept);
  nextSequence = static_cast<LONG>(elements_.size());
  cursor_ = 0;
}

ElementRecord& PageModel::append_record(std::unique_ptr<ElementRecord> record) {
  record->sequence = nextSequence++;
  elements_.push_back(std::move(record));
  return *elements_.back();
}
