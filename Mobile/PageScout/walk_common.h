// What the two walks share besides the scan: reading a collection's items, the attributes an
// A or IMG record takes from its source, the document's address for completing hrefs, and the
// pass that takes the separators between links out of the records.
#pragma once

#include <oleauto.h>

#include <string>

#include "com_ref.h"
#include "element_record.h"

class PageModel;

// An index as a collection's item argument.
VARIANT index_variant(LONG index);

// Item `index` of a collection of either flavour (null when it has none or the call fails).
template <class Collection>
ComRef<IDispatch> collection_item(Collection* collection, LONG index) {
  ComRef<IDispatch> item;
  if (collection == nullptr || FAILED(collection->item(index_variant(index), index_variant(0), item.out()))) {
    item.reset();
  }
  return item;
}

template <class Collection>
LONG collection_length(Collection* collection) {
  LONG length = 0;
  if (collection == nullptr || FAILED(collection->get_length(&length)) || length < 0) return 0;
  return length;
}

// The document's address and domain, which complete root-relative hrefs.
struct DocumentAddress {
  std::u16string url;
  std::u16string domain;
};

// href and target of an A record, alt of an IMG record, from the source text.
void read_source_attributes(ElementRecord& record, std::u16string_view source, const DocumentAddress& address);

// A text with nothing to say of its own: not empty, and every character punctuation, a symbol
// or white space ("|", "] [", " / ", "·", ">"). "2 > 1" or "A+" say something.
bool is_separator_text(std::u16string_view text);
// A separator made only of the marks that stand beside a single link in navigation: brackets,
// bars, slashes, arrows, guillemets, bullets and dashes (not sentence punctuation: ".", ",",
// "!", "?", ";").
bool is_navigation_mark_text(std::u16string_view text);
// A separator made only of the marks that end or divide a sentence: ".", ",", ";", ":", "!",
// "?", the ellipsis and their CJK forms.
bool is_sentence_mark_text(std::u16string_view text);
// Whether the text is quotation marks alone.
bool is_quote_mark_text(std::u16string_view text);

// Takes out the text records that only separate links: a separator text with a link record (or
// a record inside a link) on both sides, navigation marks with a link on one side, or a
// sentence's marks alone after a link (the full stop of the sentence the link ends). A text
// with words beside a link loses the words of navigation marks alone on the link's side (the
// page's own name after a breadcrumb's last ">"). Records on either side count in the model's
// order; the first and last have nothing beyond them.
void pass_over_separators(PageModel& model);
