// The walk of an MSHTML-flavour document: elements' texts and text runs into records, skipping
// hidden, off-view and empty-alt elements, what is hidden from assistive technology
// ("aria-hidden") and elements with nothing to say. A link or a heading is one record with its
// whole text, a form control one record with its label, a formula one record with its text.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "control_labels.h"
#include "element_table.h"
#include "page_model.h"
#include "page_structure.h"
#include "page_text.h"
#include "walk_common.h"
#include "walk_scan.h"

namespace {

bool is_text_tag(int id) {
  switch (id) {
    case TAG_B: case TAG_DIV: case TAG_EM: case TAG_I: case TAG_LABEL: case TAG_LI: case TAG_P:
    case TAG_SMALL: case TAG_SPAN: case TAG_STRONG: case TAG_TD: case TAG_TH:
      return true;
    default:
      return id >= TAG_H1 && id <= TAG_H6;
  }
}

// Whether a tag name is one of `names` (capitals, in order), whatever its case: a search in the
// list rather than a look at each name, as every element asks.
template <size_t N>
bool is_listed_name(std::u16string_view tag_name, const std::u16string_view (&names)[N]) {
  constexpr size_t longest = 16;
  if (tag_name.empty() || tag_name.size() > longest) return false;
  char16_t capitals[longest];
  for (size_t i = 0; i < tag_name.size(); ++i) capitals[i] = ascii_upper(tag_name[i]);
  return std::binary_search(std::begin(names), std::end(names), std::u16string_view(capitals, tag_name.size()));
}

// Elements that hold text of the page as a paragraph does, though the table has no text tag for
// them (or no row at all): their texts are text records, read by Down.
constexpr std::u16string_view text_container_names[] = {
    u"ABBR", u"ACRONYM", u"ADDRESS", u"ARTICLE", u"ASIDE", u"BIG", u"BLOCKQUOTE", u"BODY", u"CAPTION",
    u"CENTER", u"CITE", u"CODE", u"DD", u"DEL", u"DETAILS", u"DFN", u"DT", u"FIGCAPTION", u"FIGURE",
    u"FONT", u"FOOTER", u"HEADER", u"INS", u"KBD", u"LEGEND", u"MAIN", u"MARK", u"NAV", u"PRE", u"Q", u"S",
    u"SAMP", u"SECTION", u"STRIKE", u"SUB", u"SUMMARY", u"SUP", u"TIME", u"TT", u"U", u"VAR"};
static_assert(std::is_sorted(std::begin(text_container_names), std::end(text_container_names)));

bool is_text_container(std::u16string_view tag_name) { return is_listed_name(tag_name, text_container_names); }

constexpr int TAG_NOSCRIPT = 59;
constexpr int TAG_STYLE = 76;

bool is_silent_tag(int id) {
  return id == TAG_BR || id == TAG_FORM || id == TAG_SCRIPT || id == TAG_UNKNOWN || id == TAG_STYLE ||
         id == TAG_NOSCRIPT;
}

// The browser reports what it does not show as an empty rectangle at the origin, and what lies
// above or left of the page with a negative edge.
bool is_visible(const std::optional<RECT>& rect) {
  return rect && rect->left >= 0 && rect->top >= 0 && (rect->right > rect->left || rect->bottom > rect->top);
}

// Whether inner HTML holds a start tag of one of the names (capitals, as the browser writes them).
bool holds_tag(std::u16string_view html, std::initializer_list<std::u16string_view> names) {
  for (size_t open = find_char(html, u'<'); open != std::u16string_view::npos; open = find_char(html, u'<', open + 1)) {
    size_t end = open + 1;
    while (end < html.size() && html[end] != u'>' && html[end] != u'/' && !is_white(html[end])) ++end;
    std::u16string_view name = html.substr(open + 1, end - open - 1);
    for (std::u16string_view wanted : names)
      if (equal_ignoring_case(name, wanted)) return true;
  }
  return false;
}

std::optional<RECT> bounding_rect(IHTMLElement2* element) {
  ComRef<IHTMLRect> box;
  if (element == nullptr || FAILED(element->getBoundingClientRect(box.out())) || !box) return std::nullopt;
  RECT rect{};
  if (FAILED(box->get_left(&rect.left)) || FAILED(box->get_top(&rect.top)) || FAILED(box->get_right(&rect.right)) ||
      FAILED(box->get_bottom(&rect.bottom))) {
    return std::nullopt;
  }
  return rect;
}

// An image with no alternative text (none, empty or blank) has nothing to say: a spacer, an
// arrow before a link, a decoration.
bool is_empty_alt_image(IHTMLElement* element, int id) {
  if (id != TAG_IMG) return false;
  std::optional<std::u16string> alt = attribute_text(element, u"alt");
  return !alt || shows_nothing(*alt);
}

bool is_hidden_input(IHTMLElement* element, std::u16string_view tag) {
  return tag == u"INPUT" && attribute_text(element, u"type") == u"hidden";
}

// Whether an element's inner HTML holds the markup of elements or comments, so that it is no
// leaf: a "<" there opens a tag or a comment, while a "<" of a text is written "&lt;". A script's
// or style's own text is written as it stands.
bool holds_markup(std::u16string_view html, std::u16string_view tag) {
  return find_char(html, u'<') != std::u16string_view::npos && !equal_ignoring_case(tag, u"SCRIPT") &&
         !equal_ignoring_case(tag, u"STYLE");
}

// Whether the start tag of an element's source (from its "<") names "aria-hidden": when it does
// not, the element has no such attribute and need not be asked. Unknown without a source.
bool may_be_aria_hidden(std::u16string_view source) {
  if (!source.starts_with(u'<')) return true;
  return contains_ignoring_case(source.substr(0, source.find(u'>')), u"aria-hidden");
}

// Elements that say something without a text: images (their alternative text or address),
// form controls (their label and value), frames and objects, and a META, which can declare
// a compatible page.
bool speaks_without_text(int id) {
  switch (id) {
    case TAG_APPLET: case TAG_AREA: case TAG_BUTTON: case TAG_FRAME: case TAG_IFRAME: case TAG_IMG:
    case TAG_INPUT: case TAG_META: case TAG_OBJECT: case TAG_SELECT: case TAG_TEXTAREA:
      return true;
    default:
      return false;
  }
}

bool is_control_tag(int id) { return id == TAG_INPUT || id == TAG_SELECT || id == TAG_TEXTAREA || id == TAG_BUTTON; }

// The name of an anchor that only marks a place ("<a name=...></a>"), or empty.
std::u16string anchor_name_of(IHTMLElement* element) {
  ComRef<IHTMLAnchorElement> anchor = query<IHTMLAnchorElement>(element, IID_IHTMLAnchorElement);
  return anchor ? read_text(anchor.get(), &IHTMLAnchorElement::get_name) : std::u16string();
}

// `text` (the inner text of `root`) without the inner texts of the descendants that pass the
// test; their own descendants are not visited.
template <class Test>
std::u16string without_texts_of(IHTMLElement* root, std::u16string text, Test test) {
  std::vector<ComRef<IHTMLElement>> pending{ComRef<IHTMLElement>::shared(root)};
  for (size_t visited = 0; !pending.empty() && visited < 10000; ++visited) {
    ComRef<IHTMLElement> at = std::move(pending.back());
    pending.pop_back();
    ComRef<IDispatch> children_dispatch;
    if (FAILED(at->get_children(children_dispatch.out())) || !children_dispatch) continue;
    ComRef<IHTMLElementCollection> children =
        query<IHTMLElementCollection>(children_dispatch.get(), IID_IHTMLElementCollection);
    for (LONG i = 0, count = collection_length(children.get()); i < count; ++i) {
      ComRef<IHTMLElement> child = query<IHTMLElement>(collection_item(children.get(), i).get(), IID_IHTMLElement);
      if (!child) continue;
      if (!test(child.get())) {
        pending.push_back(std::move(child));
        continue;
      }
      std::u16string inner = read_text(child.get(), &IHTMLElement::get_innerText);
      size_t found = inner.empty() ? std::u16string::npos : text.find(inner);
      if (found != std::u16string::npos) text.replace(found, inner.size(), u" ");
    }
  }
  return text;
}

// The text a formula says: its "alttext", else its own characters without the annotations
// (the formula's source in another notation) it carries.
std::u16string formula_text(IHTMLElement* math, const std::u16string& inner_text) {
  std::u16string alt = shown_text(attribute_text(math, u"alttext").value_or(u""));
  if (!alt.empty()) return alt;
  return shown_text(without_texts_of(math, inner_text, [](IHTMLElement* element) {
    return starts_with_ignoring_case(read_text(element, &IHTMLElement::get_tagName), u"ANNOTATION");
  }));
}

// Whether the first image with an alternative text comes before the first shown character of
// the inner HTML.
bool image_comes_first(std::u16string_view html) {
  bool in_tag = false;
  for (size_t at = 0; at < html.size(); ++at) {
    char16_t c = html[at];
    if (in_tag) {
      in_tag = c != u'>';
      continue;
    }
    if (c == u'<') {
      if (starts_with_ignoring_case(html.substr(at), u"<IMG")) return true;
      in_tag = true;
      continue;
    }
    if (!is_white(c)) return false;
  }
  return false;
}

// Whether `text` is the end tag of `tag` ("</" tag ">"), whatever the case of its name.
bool is_end_tag(std::u16string_view text, std::u16string_view tag) {
  return text.size() == tag.size() + 3 && text[0] == u'<' && text[1] == u'/' && text.back() == u'>' &&
         equal_ignoring_case(text.substr(2, tag.size()), tag);
}

// Whether `stretch`, what the scan passed over for a child in its parent's inner HTML, is the
// child's outer HTML: its start tag, its inner HTML and its end tag (or none, when no end tag
// follows). Then the child need not write itself out once more.
bool is_whole_child(std::u16string_view stretch, std::u16string_view following, size_t start_tag_length,
                    std::u16string_view tag, std::u16string_view inner) {
  if (tag == u"!" || start_tag_length > stretch.size()) return false;
  const size_t end_tag_length = tag.size() + 3;
  std::u16string_view rest = stretch.substr(start_tag_length);
  if (inner.empty()) {
    bool end_tag_follows = following.size() >= end_tag_length && is_end_tag(following.substr(0, end_tag_length), tag);
    return (rest.empty() && !end_tag_follows) || is_end_tag(rest, tag);
  }
  // The inner HTML is mostly a view of this very stretch: then there is nothing to compare.
  return rest.size() == inner.size() + end_tag_length && (rest.data() == inner.data() || rest.starts_with(inner)) &&
         is_end_tag(rest.substr(inner.size()), tag);
}

// Elements written without an end tag.
constexpr std::u16string_view no_end_tag_names[] = {
    u"AREA", u"BASE", u"BASEFONT", u"BGSOUND", u"BR",   u"COL",  u"EMBED", u"FRAME",  u"HR",    u"IMG",
    u"INPUT", u"ISINDEX", u"KEYGEN", u"LI",   u"LINK", u"META", u"PARAM", u"SOURCE", u"TRACK", u"WBR"};
static_assert(std::is_sorted(std::begin(no_end_tag_names), std::end(no_end_tag_names)));

bool has_no_end_tag(std::u16string_view tag) { return is_listed_name(tag, no_end_tag_names); }

// Whether `html` starts with the tag name `name` (after "<" or "</").
bool starts_with_tag_name(std::u16string_view html, std::u16string_view name) {
  if (html.empty() || name.empty() || ascii_upper(html[0]) != ascii_upper(name[0])) return false;  // a quick test first
  if (!starts_with_ignoring_case(html, name)) return false;
  char16_t after = html.size() > name.size() ? html[name.size()] : u'>';
  return after == u'>' || after == u'/' || is_white(after);
}

// A child's inner HTML as its parent's holds it: from the end of the child's start tag (at
// `after_tag`) to its own end tag, found by counting the tags of its name; nothing when that
// cannot be told for sure: an element without an end tag, or a comment, script or style on the
// way, whose text may hold tags.
std::optional<std::u16string_view> inner_html_within(std::u16string_view html, size_t after_tag,
                                                     std::u16string_view tag) {
  if (tag.empty() || tag == u"!" || tag.starts_with(u"/") || has_no_end_tag(tag) || after_tag > html.size())
    return std::nullopt;
  int open_tags = 1;
  for (size_t at = find_char(html, u'<', after_tag); at != std::u16string_view::npos;
       at = find_char(html, u'<', at + 1)) {
    std::u16string_view name = html.substr(at + 1);
    bool closing = name.starts_with(u'/');
    if (closing) name.remove_prefix(1);
    if (name.starts_with(u'!') || starts_with_tag_name(name, u"SCRIPT") || starts_with_tag_name(name, u"STYLE"))
      return std::nullopt;
    if (!starts_with_tag_name(name, tag)) continue;
    open_tags += closing ? -1 : 1;
    if (open_tags == 0) return html.substr(after_tag, at - after_tag);
  }
  return std::nullopt;
}

void turn_wrap_off(IHTMLElement* element) {
  ComRef<IHTMLTextAreaElement> area = query<IHTMLTextAreaElement>(element, IID_IHTMLTextAreaElement);
  if (!area) return;
  BSTR off = SysAllocString(u"off");
  area->put_wrap(off);
  SysFreeString(off);
}

DocumentAddress address_of(IHTMLDocument2* document) {
  DocumentAddress address;
  address.domain = read_text(document, &IHTMLDocument2::get_domain);
  ComRef<IHTMLWindow2> window;
  ComRef<IHTMLLocation> location;
  if (SUCCEEDED(document->get_parentWindow(window.out())) && window &&
      SUCCEEDED(window->get_location(location.out()))) {
    address.url = read_text(location.get(), &IHTMLLocation::get_href);
  }
  return address;
}

// One element being walked: what its records share.
struct WalkedElement {
  ComRef<IHTMLElement> element;
  ComRef<IHTMLElement2> element2;
  std::u16string tagName;
  std::u16string_view source;  // from its first "<"
  int id;
  std::optional<RECT> rect;
  bool emptyAltImage;
  LONG childCount = 0;
};

class MshtmlWalk {
 public:
  MshtmlWalk(PageModel& model, DocumentAddress address, IHTMLDocument2* document)
      : model_(model), address_(std::move(address)), labels_(document) {}

  // Item 0 of the document's collection, or of its body-filtered one; false when there is none.
  bool walk_document(IHTMLDocument2* document, bool body_only, int depth);
  // The names of empty anchors at the end of the page go to the last record.
  void finish();

 private:
  void walk(IHTMLElement* element, const std::u16string& tag_name, std::u16string_view source,
            std::u16string_view html, int depth);
  void scan(const WalkedElement& walked, IHTMLElementCollection* children, std::u16string_view html, int depth);
  void walk_child(IDispatch* item, std::u16string_view html, size_t open, size_t& position, int depth, bool& aligned);
  void record_leaf(const WalkedElement& walked, std::u16string text);
  bool record_whole(const WalkedElement& walked, const std::u16string& text, std::u16string_view html);
  void record_control(const WalkedElement& walked);
  bool record_code_lines(const WalkedElement& walked, std::u16string_view html);
  void record_formula(const WalkedElement& walked, const std::u16string& text);
  void flush(const WalkedElement& walked, std::u16string& run);
  ElementRecord& append(const WalkedElement& walked, LONG kind, std::u16string text);

  PageModel& model_;
  DocumentAddress address_;
  ControlLabels labels_;
  std::vector<std::u16string> anchors_;  // names of the empty anchors passed over since the last record
};

bool MshtmlWalk::walk_document(IHTMLDocument2* document, bool body_only, int depth) {
  ComRef<IHTMLElementCollection> all;
  if (document == nullptr || FAILED(document->get_all(all.out())) || !all) return false;
  if (body_only) {
    VARIANT body_tag;
    VariantInit(&body_tag);
    body_tag.vt = VT_BSTR;
    body_tag.bstrVal = SysAllocString(u"body");
    ComRef<IDispatch> bodies;
    HRESULT result = all->tags(body_tag, bodies.out());
    VariantClear(&body_tag);
    all = SUCCEEDED(result) ? query<IHTMLElementCollection>(bodies.get(), IID_IHTMLElementCollection)
                            : ComRef<IHTMLElementCollection>();
  }
  if (collection_length(all.get()) < 1) return false;
  ComRef<IHTMLElement> root = query<IHTMLElement>(collection_item(all.get(), 0).get(), IID_IHTMLElement);
  if (!root) return false;
  // The root by its own tag, so that the texts standing in the body itself (between inline
  // formulas or links outside any paragraph) are read as a paragraph's are. Its inner HTML is
  // read once; its elements' are stretches of it.
  std::u16string html = clean_text(read_text(root.get(), &IHTMLElement::get_innerHTML));
  walk(root.get(), read_text(root.get(), &IHTMLElement::get_tagName), u"", html, depth);
  return true;
}

// `html` is the element's inner HTML, cleaned, as whoever found the element has it.
void MshtmlWalk::walk(IHTMLElement* element, const std::u16string& tag_name, std::u16string_view source,
                      std::u16string_view html, int depth) {
  size_t first_open = source.find(u'<');
  std::u16string_view from_tag = first_open != std::u16string_view::npos ? source.substr(first_open) : u"";
  if (depth > PAGE_WALK_DEPTH_LIMIT || (may_be_aria_hidden(from_tag) && is_aria_hidden(element))) return;
  int id = tag_id(tag_name);
  bool formula = equal_ignoring_case(tag_name, u"MATH");
  bool markup = holds_markup(html, tag_name);
  // The inner text tells a leaf, and a formula, link or heading says it; an element holding
  // markup is no leaf, and else its text is not needed.
  bool says_text = formula || id == TAG_A || (id >= TAG_H1 && id <= TAG_H6);
  std::u16string text = markup && !says_text ? std::u16string() : read_text(element, &IHTMLElement::get_innerText);
  WalkedElement walked{ComRef<IHTMLElement>::shared(element),
                       query<IHTMLElement2>(element, IID_IHTMLElement2),
                       tag_name,
                       from_tag,
                       id,
                       {},
                       false};
  if (walked.id == TAG_TEXTAREA) turn_wrap_off(element);
  walked.rect = bounding_rect(walked.element2.get());
  walked.emptyAltImage = is_empty_alt_image(element, walked.id);
  // A leaf (its inner text its whole inner HTML) holds no element or comment: its children need
  // not be asked for.
  bool leaf = !is_control_tag(walked.id) && !formula && !markup && same_text(text, html);
  ComRef<IHTMLElementCollection> children;
  if (!leaf) {
    children = children_of(element);
    walked.childCount = collection_length(children.get());
  }
  if (is_control_tag(walked.id)) {
    record_control(walked);
    return;
  }
  if (equal_ignoring_case(tag_name, u"PRE") && record_code_lines(walked, html)) return;
  if (formula) {
    record_formula(walked, text);
    return;
  }
  if (leaf) {
    record_leaf(walked, std::move(text));
    return;
  }
  if (record_whole(walked, text, html)) return;
  scan(walked, children.get(), html, depth);
}

// Whether the link is a heading's own permalink: a sign alone ("¶", "#", "§") that links to a
// place on the page, inside a heading. The heading says what it links to; it takes no stop.
bool is_heading_permalink(const WalkedElement& walked, const std::u16string& shown) {
  if (!is_separator_text(shown)) return false;
  std::u16string href = trim_text(source_attribute(walked.source, SourceAttribute::href).value_or(u""));
  if (!href.starts_with(u'#')) return false;
  ComRef<IHTMLElement> at = ComRef<IHTMLElement>::shared(walked.element.get());
  for (int depth = 0; at && depth < 4; ++depth) {
    ComRef<IHTMLElement> parent;
    if (FAILED(at->get_parentElement(parent.out())) || !parent) return false;
    int id = tag_id(read_text(parent.get(), &IHTMLElement::get_tagName));
    if (id >= TAG_H1 && id <= TAG_H6) return true;
    at = std::move(parent);
  }
  return false;
}

void MshtmlWalk::record_leaf(const WalkedElement& walked, std::u16string text) {
  bool text_element = is_text_tag(walked.id) || is_text_container(walked.tagName);
  // A META shows nothing, but one in the body declares a compatible page.
  bool visible = is_visible(walked.rect) || equal_ignoring_case(walked.tagName, u"META");
  if (!visible || walked.emptyAltImage || (is_silent_tag(walked.id) && !text_element)) return;
  // An element with nothing to say (an empty anchor, a link that shows nothing, an empty
  // cell) is passed over; an anchor's name goes with the next record, where a link to it lands.
  if (shows_nothing(text) && !speaks_without_text(walked.id)) {
    if (walked.id == TAG_A) {
      std::u16string name = anchor_name_of(walked.element.get());
      if (!name.empty()) anchors_.push_back(std::move(name));
    }
    return;
  }
  if (walked.id == TAG_A && is_heading_permalink(walked, shown_text(text))) return;
  ElementRecord* record = nullptr;
  // The text is the leaf's own: its no-break spaces become plain ones where they stand.
  make_spaces_plain(text);
  if (text_element) {
    record = &append(walked, RECORD_TEXT, trim_text(text));
  } else {
    record = &append(walked, RECORD_ELEMENT, std::move(text));
  }
  record->tagSource = walked.source;
  record->childCount = 0;
}

// A link or a heading that holds no other link, control or frame is one record with its whole
// text as the page shows it, so that a move says it once and whole; a link without text gives
// the alternative text of its first image that has one. True when the element is done: recorded,
// or showing nothing at all.
bool MshtmlWalk::record_whole(const WalkedElement& walked, const std::u16string& text,
                              std::u16string_view inner_html) {
  bool link = walked.id == TAG_A, heading = walked.id >= TAG_H1 && walked.id <= TAG_H6;
  if ((!link && !heading) || !is_visible(walked.rect)) return false;
  std::u16string html = without_comments(inner_html);
  if (holds_tag(html, {u"A", u"INPUT", u"SELECT", u"TEXTAREA", u"BUTTON", u"IFRAME", u"FRAME", u"OBJECT"}))
    return false;
  std::u16string shown = shown_text(
      html.find(u"aria-hidden") == std::u16string::npos ? text : without_texts_of(walked.element.get(), text, is_aria_hidden));
  if (link) {
    // The alternative text of an image in the link is part of what the link says, before or
    // after its text as the image stands, unless the text already says it.
    std::u16string alt = first_image_alt(html);
    if (shown.empty()) shown = alt;
    else if (!alt.empty() && !contains_ignoring_case(shown, alt))
      shown = image_comes_first(html) ? alt + u" " + shown : shown + u" " + alt;
    // A link that shows only a sign hidden from assistive technology (an icon) is named by its
    // aria-label, else its title.
    for (const char16_t* name : {u"aria-label", u"title"})
      if (shown.empty()) shown = shown_text(attribute_text(walked.element.get(), name).value_or(u""));
  }
  if (shown.empty()) return !holds_tag(html, {u"IMG"});
  if (link && is_heading_permalink(walked, shown)) return true;
  ElementRecord& record = append(walked, link ? RECORD_ELEMENT : RECORD_TEXT, std::move(shown));
  record.tagSource = walked.source;
  record.childCount = walked.childCount;
  return true;
}

// A code block keeps its lines: each line it shows is a record of its own, so that the last word
// of a line and the first of the next are not said as one. A block that holds a link, a control
// or a formula is walked as any other; one of a single line too.
bool MshtmlWalk::record_code_lines(const WalkedElement& walked, std::u16string_view html) {
  if (!is_visible(walked.rect) ||
      holds_tag(html, {u"A", u"INPUT", u"SELECT", u"TEXTAREA", u"BUTTON", u"IFRAME", u"FRAME", u"OBJECT", u"MATH"}))
    return false;
  std::u16string text = read_text(walked.element.get(), &IHTMLElement::get_innerText);
  if (html.find(u"aria-hidden") != std::u16string_view::npos)
    text = without_texts_of(walked.element.get(), std::move(text), is_aria_hidden);
  if (text.find(u'\n') == std::u16string::npos) return false;
  for (size_t start = 0; start <= text.size();) {
    size_t end = std::min(text.find(u'\n', start), text.size());
    std::u16string line = shown_text(std::u16string_view(text).substr(start, end - start));
    if (!line.empty()) {
      ElementRecord& record = append(walked, RECORD_TEXT, std::move(line));
      record.tagSource = walked.source;
      record.childCount = walked.childCount;
      record.lineOfElement = true;
    }
    start = end + 1;
  }
  return true;
}

// A form control is one record whose text is its label (a select box without its options, which
// are not on the page until it opens; a button with its whole caption).
void MshtmlWalk::record_control(const WalkedElement& walked) {
  if (!is_visible(walked.rect)) return;
  ElementRecord& record = append(walked, RECORD_ELEMENT, labels_.label_of(walked.element.get(), walked.id));
  record.tagSource = walked.source;
  record.childCount = walked.childCount;
}

// A formula is one text record: its alternative text or its own characters.
void MshtmlWalk::record_formula(const WalkedElement& walked, const std::u16string& text) {
  if (!is_visible(walked.rect)) return;
  std::u16string said = formula_text(walked.element.get(), text);
  if (said.empty()) return;
  ElementRecord& record = append(walked, RECORD_TEXT, std::move(said));
  record.tagSource = walked.source;
  record.childCount = walked.childCount;
}

void MshtmlWalk::scan(const WalkedElement& walked, IHTMLElementCollection* children, std::u16string_view html,
                      int depth) {
  std::u16string run;
  LONG next_child = 0;
  size_t position = 0;
  // Whether the scan stands where the children's own markup does: each "<" it meets opens the
  // next child. A frame, or a child that writes itself otherwise than the parent has it, can
  // leave it elsewhere.
  bool aligned = true;
  while (position < html.size()) {
    if (html[position] != u'<') {
      size_t tag = std::min(find_char(html, u'<', position), html.size());
      run.append(html.substr(position, tag - position));
      position = tag;
      continue;
    }
    if (!run.empty()) flush(walked, run);
    size_t open = position;
    position = past_next_close(html, position);
    if (next_child < walked.childCount) {
      walk_child(collection_item(children, next_child).get(), html, open, position, depth, aligned);
    }
    ++next_child;
  }
  flush(walked, run);
}

// A child's inner and outer HTML are the stretches of its parent's where the scan is aligned and
// they stand there whole; else the child writes them, and the scan stays aligned only where the
// stretch it passed over is what the child wrote.
void MshtmlWalk::walk_child(IDispatch* item, std::u16string_view html, size_t open, size_t& position, int depth,
                            bool& aligned) {
  if (ComRef<IHTMLElement> child = query<IHTMLElement>(item, IID_IHTMLElement)) {
    std::u16string tag = read_text(child.get(), &IHTMLElement::get_tagName);
    std::u16string read_inner, read_outer;  // what the child writes, where the parent's HTML cannot tell
    size_t after_tag = position;
    bool starts_here = aligned && starts_with_tag_name(html.substr(open + 1), tag);
    // The stretch the scan passes over for the child with that inner HTML, and whether it is whole.
    auto stretch_for = [&](std::u16string_view inner) {
      position = skip_child(html, after_tag, tag, inner.size());
      return html.substr(open, position - open);
    };
    auto whole = [&](std::u16string_view stretch, std::u16string_view inner) {
      return starts_here && is_whole_child(stretch, html.substr(position), after_tag - open, tag, inner);
    };
    std::optional<std::u16string_view> inner;
    std::u16string_view outer;
    if (starts_here) inner = inner_html_within(html, after_tag, tag);
    if (inner && !whole(outer = stretch_for(*inner), *inner)) inner.reset();
    if (!inner) {
      inner = read_inner = clean_text(read_text(child.get(), &IHTMLElement::get_innerHTML));
      outer = stretch_for(*inner);
      if (!whole(outer, *inner)) {
        read_outer = clean_text(read_text(child.get(), &IHTMLElement::get_outerHTML));
        aligned = aligned && outer == read_outer;
        outer = read_outer;
      }
    }
    if (!tag.starts_with(u"/") && !is_hidden_input(child.get(), tag)) walk(child.get(), tag, outer, *inner, depth + 1);
    return;
  }
  aligned = false;
  if (ComRef<IHTMLWindow2> frame = query<IHTMLWindow2>(item, IID_IHTMLWindow2)) {
    ComRef<IHTMLDocument2> document;
    position = skip_child(html, position, tag_text_at(html, open), 0);
    if (FAILED(frame->get_document(document.out())) || !document) return;
    DocumentAddress outer_address = std::exchange(address_, address_of(document.get()));
    walk_document(document.get(), false, depth + 1);
    address_ = std::move(outer_address);
  }
}

void MshtmlWalk::flush(const WalkedElement& walked, std::u16string& run) {
  bool silent = is_silent_tag(walked.id) && !is_text_container(walked.tagName);
  if (!is_blank_run(run) && !shows_nothing(run) && !walked.emptyAltImage && !silent && is_visible(walked.rect)) {
    // A run without references is trimmed as it stands, without a copy first.
    std::u16string text =
        find_char(run, u'&') == std::u16string::npos ? trim_text(run) : trim_text(with_markup_characters(run));
    append(walked, RECORD_TEXT, std::move(text)).childCount = walked.childCount;
  }
  run.clear();
}

// The tag of the heading a span or label stands directly in, for its text: a heading that holds
// a link or a control is no record of its own, and its text, in a span of its own, is said as
// the heading ("<h2><span>History</span> <a>edit</a></h2>"). Else the element's own tag.
LONG text_tag(const WalkedElement& walked) {
  if (walked.id != TAG_SPAN && walked.id != TAG_LABEL) return walked.id;
  ComRef<IHTMLElement> parent = parent_of(walked.element.get());
  if (!parent) return walked.id;
  int parent_id = tag_id(read_text(parent.get(), &IHTMLElement::get_tagName));
  return parent_id >= TAG_H1 && parent_id <= TAG_H6 ? parent_id : walked.id;
}

ElementRecord& MshtmlWalk::append(const WalkedElement& walked, LONG kind, std::u16string text) {
  auto record = std::make_unique<ElementRecord>();
  record->kind = kind;
  record->text = std::move(text);
  record->htmlElement = walked.element;
  record->htmlElement2 = walked.element2;
  record->rect = *walked.rect;
  record->tagName = walked.tagName;
  record->tagId = kind == RECORD_TEXT ? text_tag(walked) : walked.id;
  record->window = model_.browser_window();
  record->anchorNames = std::move(anchors_);
  anchors_.clear();
  read_source_attributes(*record, walked.source, address_);
  return model_.append_record(std::move(record));
}

void MshtmlWalk::finish() {
  if (anchors_.empty() || model_.elements().empty()) return;
  auto& names = model_.elements().back()->anchorNames;
  names.insert(names.end(), anchors_.begin(), anchors_.end());
  anchors_.clear();
}

}  // namespace

std::u16string mshtml_document_url(IHTMLDocument2* document) { return address_of(document).url; }

bool build_mshtml_model(PageModel& model, IHTMLDocument2* document) {
  MshtmlWalk walk(model, address_of(document), document);
  bool walked = walk.walk_document(document, true, 0);
  walk.finish();
  label_from_neighbours(model);
  pass_over_separators(model);
  return walked;
}
