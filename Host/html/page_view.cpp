// The page as the browser's view draws it: the layout's words and the boxes of images and form
// controls, the caret of the focused field, the form controls for the compact flavour's
// control windows, the view observer and the frames' documents.
#include <host/html_page_view.h>

#include <algorithm>

#include "html/compact_parts.h"
#include "html/mshtml_parts.h"
#include "html/shared_members.h"

namespace host {
namespace html {

IUnknown* element_object(Node* node) {
  IUnknown* object = node->document->options().flavour == HtmlFlavour::compact
                         ? static_cast<IUnknown*>(compact_element(node))
                         : static_cast<IUnknown*>(mshtml_element(node));
  object->AddRef();
  return object;
}

}  // namespace html

using namespace html;

namespace {

RECT rect_of(const Box& box) { return RECT{box.left, box.top, box.right(), box.bottom()}; }

bool is_link_text(const Node* text) {
  const Node* anchor = text->parent != nullptr ? enclosing(text->parent, u"A") : nullptr;
  return anchor != nullptr && anchor->attribute(u"href") != nullptr;
}

bool is_list_box(const Node& select) {
  const std::u16string* size = select.attribute(u"size");
  return size != nullptr && size->size() > 0 && (*size != u"1" && *size != u"0");
}

// The kind a drawn element has, or false for an element drawn through its contents only.
bool piece_kind(const Node& node, HtmlPieceKind& kind) {
  if (node.tag.size() < 2) return false;  // no name below is shorter: a P, an A, a B
  if (node.is(u"INPUT")) {
    std::u16string type = input_type(node);
    if (type == u"hidden") return false;
    if (type == u"password") kind = HtmlPieceKind::password_field;
    else if (type == u"checkbox") kind = HtmlPieceKind::check_box;
    else if (type == u"radio") kind = HtmlPieceKind::radio_button;
    else if (input_kind(type) == InputKind::button) kind = HtmlPieceKind::button;
    else if (type == u"image") kind = HtmlPieceKind::image;
    else kind = HtmlPieceKind::text_field;
  } else if (node.is(u"TEXTAREA")) {
    kind = HtmlPieceKind::text_area;
  } else if (node.is(u"SELECT")) {
    kind = is_list_box(node) ? HtmlPieceKind::list_box : HtmlPieceKind::select_box;
  } else if (node.is(u"IMG")) {
    kind = HtmlPieceKind::image;
  } else if (node.is(u"HR")) {
    kind = HtmlPieceKind::rule;
  } else if (is_frame_element(node)) {
    kind = HtmlPieceKind::frame;
  } else {
    return false;
  }
  return true;
}

std::u16string options_text(Node* select, HtmlPieceKind kind) {
  std::vector<Node*> options = select_options(select);
  if (kind == HtmlPieceKind::select_box) {
    LONG index = select->selected_index;
    return index >= 0 && index < static_cast<LONG>(options.size()) ? option_text(*options[index]) : std::u16string();
  }
  std::u16string all;
  for (size_t i = 0; i < options.size(); ++i) all += (i > 0 ? u"\n" : u"") + option_text(*options[i]);
  return all;
}

std::u16string piece_text(Node* node, HtmlPieceKind kind) {
  switch (kind) {
    case HtmlPieceKind::text_field:
    case HtmlPieceKind::password_field:
    case HtmlPieceKind::text_area:
    case HtmlPieceKind::button: return node->value;
    case HtmlPieceKind::select_box:
    case HtmlPieceKind::list_box: return options_text(node, kind);
    case HtmlPieceKind::image: return node->attribute_or_empty(u"alt");
    default: return {};
  }
}

std::vector<HtmlPiece> pieces_of(DocumentCore* core);

// What a frame shows: its document's pieces moved into the frame's box, those that fit.
void add_frame_contents(Node* frame, const RECT& box, std::vector<HtmlPiece>& out) {
  DocumentCore* inner = frame_document(frame);
  if (inner == nullptr) return;
  CoreLock lock(inner->lock());
  for (HtmlPiece piece : pieces_of(inner)) {
    OffsetRect(&piece.box, box.left - inner->scroll_x, box.top - inner->scroll_y);
    if (piece.box.left >= box.left && piece.box.top >= box.top && piece.box.right <= box.right &&
        piece.box.bottom <= box.bottom)
      out.push_back(piece);
  }
}

// The caret's x within a field's value, from the field's left edge.
LONG caret_offset(const Node& field, const std::u16string& line_before_caret) {
  if (field.is(u"INPUT") && input_type(field) == u"password")
    return layout_text_width(std::u16string(line_before_caret.size(), u'*'));
  return layout_text_width(line_before_caret);
}

}  // namespace

// The index of a laid-out page: its words and the elements drawn as pieces, in document order
// with their boxes, and for each band of rows the entries that reach into it, so that a paint
// looks at what is in view only. What an element shows (a field's value, a check box's state,
// the focus, a frame's contents) and whether a word is a link are read when it is drawn.
struct html::PieceIndex {
  struct Entry {
    const Node* element;  // null for a word
    size_t word;          // the word's place in the layout's text pieces
    RECT box;
  };
  // What it was made from: a new layout, a changed tree or changed attributes (a field's type)
  // make it again.
  unsigned layout_count = 0;
  unsigned tree_version = 0;
  unsigned attribute_version = 0;
  std::vector<Entry> entries;
  LONG first_band = 0;
  std::vector<std::vector<size_t>> bands;  // entry numbers, ascending
  std::vector<size_t> tall;                // entries over many bands, looked at on every paint
};

namespace {

constexpr int band_shift = 8;  // bands of 256 rows
constexpr LONG tall_bands = 64;

// The band of a row, rounded down also above the page (an arithmetic shift).
LONG band_of(LONG y) { return y >> band_shift; }

// The entries under `node` in document order: an element drawn as a piece stands for its
// contents (options, a text area's text); a text node for its words, which the layout made in
// the same order.
void index_children(const Node* node, const std::vector<DocumentCore::TextPiece>& words, size_t& next_word,
                    std::vector<PieceIndex::Entry>& out) {
  for (const Node* child : node->children) {
    if (child->kind == NodeKind::text) {
      for (; next_word < words.size() && words[next_word].node == child; ++next_word)
        out.push_back({nullptr, next_word, rect_of(words[next_word].box)});
      continue;
    }
    HtmlPieceKind kind;
    if (!child->is_element()) continue;
    if (piece_kind(*child, kind)) out.push_back({child, 0, rect_of(child->box)});
    else index_children(child, words, next_word, out);
  }
}

// The bands an entry reaches into: from its top to its bottom row (a box without height lies
// in the band of its top).
void place_in_bands(PieceIndex& index) {
  if (index.entries.empty()) return;
  LONG first = band_of(index.entries[0].box.top), last = first;
  for (const PieceIndex::Entry& entry : index.entries) {
    first = std::min(first, band_of(entry.box.top));
    last = std::max(last, band_of(std::max(entry.box.top, entry.box.bottom - 1)));
  }
  index.first_band = first;
  index.bands.assign(static_cast<size_t>(last - first + 1), {});
  for (size_t i = 0; i < index.entries.size(); ++i) {
    const RECT& box = index.entries[i].box;
    LONG top = band_of(box.top), bottom = band_of(std::max(box.top, box.bottom - 1));
    if (bottom - top >= tall_bands) {
      index.tall.push_back(i);
      continue;
    }
    for (LONG band = top; band <= bottom; ++band) index.bands[static_cast<size_t>(band - first)].push_back(i);
  }
}

// The index of a document whose lock is held, made again when what it was made from changed.
const PieceIndex& piece_index_of(DocumentCore* core) {
  core->ensure_layout();
  std::shared_ptr<PieceIndex>& kept = core->piece_index;
  if (kept && kept->layout_count == core->layout_count() && kept->tree_version == core->tree_version &&
      kept->attribute_version == core->attribute_version)
    return *kept;
  auto index = std::make_shared<PieceIndex>();
  index->layout_count = core->layout_count();
  index->tree_version = core->tree_version;
  index->attribute_version = core->attribute_version;
  size_t next_word = 0;
  index->entries.reserve(core->text_pieces().size());  // at least an entry a word
  index_children(core->root(), core->text_pieces(), next_word, index->entries);
  // Words the walk did not meet (none, as the layout goes in document order) are still drawn.
  for (; next_word < core->text_pieces().size(); ++next_word)
    index->entries.push_back({nullptr, next_word, rect_of(core->text_pieces()[next_word].box)});
  place_in_bands(*index);
  kept = std::move(index);
  return *kept;
}

// An entry as the view draws it, with what a frame shows after the frame.
void add_piece(DocumentCore* core, const PieceIndex::Entry& entry, std::vector<HtmlPiece>& out) {
  HtmlPiece piece;
  piece.box = entry.box;
  if (entry.element == nullptr) {
    const DocumentCore::TextPiece& word = core->text_pieces()[entry.word];
    piece.text = word.text();
    piece.link = is_link_text(word.node);
    out.push_back(std::move(piece));
    return;
  }
  Node* element = const_cast<Node*>(entry.element);
  if (!piece_kind(*element, piece.kind)) return;
  piece.text = piece_text(element, piece.kind);
  piece.checked = element->checked;
  piece.focused = element->document->focused == element;
  out.push_back(piece);
  if (piece.kind == HtmlPieceKind::frame) add_frame_contents(element, piece.box, out);
}

// The pieces of a document whose lock is held.
std::vector<HtmlPiece> pieces_of(DocumentCore* core) {
  std::vector<HtmlPiece> pieces;
  if (core->root() == nullptr) return pieces;
  const PieceIndex& index = piece_index_of(core);
  for (const PieceIndex::Entry& entry : index.entries) add_piece(core, entry, pieces);
  return pieces;
}

// The view's test of what it draws.
bool reaches_rows(const RECT& box, LONG top, LONG bottom) { return box.bottom > top && box.top < bottom; }

// The pieces of a document whose lock is held that reach into rows [top, bottom).
std::vector<HtmlPiece> pieces_in_rows(DocumentCore* core, LONG top, LONG bottom) {
  std::vector<HtmlPiece> pieces;
  if (core->root() == nullptr) return pieces;
  const PieceIndex& index = piece_index_of(core);
  std::vector<size_t> near(index.tall);
  // The bands from the top row to the bottom one; for rows given bottom first, what meets them
  // lies across the row above `bottom`.
  LONG first = std::max(band_of(std::min(top, bottom - 1)), index.first_band);
  LONG last = std::min(band_of(std::max(top, bottom - 1)), index.first_band + static_cast<LONG>(index.bands.size()) - 1);
  for (LONG band = first; band <= last; ++band) {
    const std::vector<size_t>& in_band = index.bands[static_cast<size_t>(band - index.first_band)];
    near.insert(near.end(), in_band.begin(), in_band.end());
  }
  std::sort(near.begin(), near.end());
  near.erase(std::unique(near.begin(), near.end()), near.end());
  for (size_t i : near) {
    if (!reaches_rows(index.entries[i].box, top, bottom)) continue;
    size_t from = pieces.size();
    add_piece(core, index.entries[i], pieces);
    if (pieces.size() <= from + 1) continue;
    // A frame's contents lie inside its box, yet only those in the rows are wanted.
    pieces.erase(std::remove_if(pieces.begin() + static_cast<std::ptrdiff_t>(from) + 1, pieces.end(),
                                [&](const HtmlPiece& piece) { return !reaches_rows(piece.box, top, bottom); }),
                 pieces.end());
  }
  return pieces;
}

}  // namespace

std::vector<HtmlPiece> html_page_pieces(IUnknown* document) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr) return {};
  CoreLock lock(core->lock());
  return pieces_of(core);
}

std::vector<HtmlPiece> html_page_pieces_in_rows(IUnknown* document, LONG top, LONG bottom) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr) return {};
  CoreLock lock(core->lock());
  return pieces_in_rows(core, top, bottom);
}

bool html_caret_rect(IUnknown* document, RECT* caret) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr || caret == nullptr) return false;
  CoreLock lock(core->lock());
  Node* field = core->focused;
  if (field == nullptr || !is_text_field(*field)) return false;
  core->ensure_layout();
  std::u16string before = field->value.substr(0, std::min<size_t>(core->selection_end, field->value.size()));
  size_t line_start = before.rfind(u"\r\n");
  LONG line = 0;
  for (size_t at = before.find(u"\r\n"); at != std::u16string::npos; at = before.find(u"\r\n", at + 2)) ++line;
  std::u16string on_line = line_start == std::u16string::npos ? before : before.substr(line_start + 2);
  LONG left = field->box.left + 2 + caret_offset(*field, on_line);
  LONG top = field->box.top + 2 + line * layout_font_height;
  *caret = RECT{left, top, left + 2, top + layout_font_height};
  return true;
}

std::vector<HtmlFormControl> html_form_controls(IUnknown* document) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr || core->root() == nullptr) return {};
  CoreLock lock(core->lock());
  core->ensure_layout();
  std::vector<Node*> all;
  collect_descendants(core->root(), true, all);
  std::vector<HtmlFormControl> controls;
  for (Node* node : all) {
    HtmlPieceKind kind;
    if (!(node->is(u"INPUT") || node->is(u"SELECT") || node->is(u"TEXTAREA")) || !piece_kind(*node, kind)) continue;
    if (kind == HtmlPieceKind::image) continue;
    HtmlFormControl control;
    control.element = element_object(node);
    control.kind = kind;
    control.box = rect_of(node->box);
    control.value = node->value;
    control.checked = node->checked;
    for (Node* option : select_options(node)) control.options.push_back(option_text(*option));
    control.selected_index = node->selected_index;
    controls.push_back(std::move(control));
  }
  return controls;
}

bool set_html_value(IUnknown* element, const std::u16string& value) {
  Node* node = node_behind(element);
  if (node == nullptr || !(node->is(u"INPUT") || node->is(u"TEXTAREA"))) return false;
  CoreLock lock(node->document->lock());
  if (node->value != value) set_field_value(node, value);
  return true;
}

bool set_html_checked(IUnknown* element, bool checked) {
  Node* node = node_behind(element);
  if (node == nullptr || !node->is(u"INPUT")) return false;
  CoreLock lock(node->document->lock());
  set_checked(node, checked);
  return true;
}

bool set_html_selected_index(IUnknown* element, LONG index) {
  Node* node = node_behind(element);
  if (node == nullptr || !node->is(u"SELECT")) return false;
  CoreLock lock(node->document->lock());
  LONG count = static_cast<LONG>(select_options(node).size());
  node->selected_index = index >= 0 && index < count ? index : -1;
  node->document->notify_view();
  return true;
}

bool set_html_view_observer(IUnknown* document, std::function<void()> observer) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr) return false;
  CoreLock lock(core->lock());
  core->view_observer = std::move(observer);
  return true;
}

namespace {

void collect_frames(DocumentCore* core, std::vector<IUnknown*>& out);

// The frames' documents at and under `node` in document order, each followed by its own frames'.
void collect_frames_at(Node* node, std::vector<IUnknown*>& out) {
  if (node->kind != NodeKind::element) return;
  if (is_frame_element(*node)) {
    DocumentCore* frame = frame_document(node);
    if (frame != nullptr && frame->document_object != nullptr) {
      frame->document_object->AddRef();
      out.push_back(frame->document_object);
      CoreLock lock(frame->lock());
      collect_frames(frame, out);
    }
  }
  for (Node* child : node->children) collect_frames_at(child, out);
}

void collect_frames(DocumentCore* core, std::vector<IUnknown*>& out) {
  if (core->root() != nullptr) collect_frames_at(core->root(), out);
}

}  // namespace

std::vector<IUnknown*> html_frame_documents(IUnknown* document) {
  std::vector<IUnknown*> frames;
  DocumentCore* core = core_behind(document);
  if (core == nullptr) return frames;
  CoreLock lock(core->lock());
  collect_frames(core, frames);
  return frames;
}

std::u16string html_document_url(IUnknown* document) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr) return {};
  CoreLock lock(core->lock());
  return core->options().url;
}

}  // namespace host
