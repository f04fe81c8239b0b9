// The element tree under both document object models: nodes with their attributes and live
// form state, owned by one DocumentCore that also keeps the document's lock, its view and
// its COM objects. Every COM object of a document counts its references on the core.
#pragma once

#include <host/html_documents.h>
#include <oaidl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace host::html {

enum class NodeKind { element, text, comment };

struct Attribute {
  std::u16string name;
  std::u16string value;
};

// Without member initialisers, so that a list of laid-out words (which hold boxes) grows by
// moving bytes; a box is given its values where it is made.
struct Box {
  LONG left, top, width, height;
  LONG right() const { return left + width; }
  LONG bottom() const { return top + height; }
};

// A COM object that stands for a node (or for a document's window or itself); deleted with
// the core.
class NodeObject {
 public:
  virtual ~NodeObject() = default;
};

class DocumentCore;
struct StyleSheet;
struct PieceIndex;

// An element's own "visibility" (inline style or style sheets): "hidden" or "collapse", "visible",
// or none, when it takes its parent's.
enum class Visibility { inherited, hidden, visible };

struct Node {
  NodeKind kind = NodeKind::element;
  std::u16string tag;   // capitals; "!" for a comment
  std::u16string text;  // of a text or comment node
  std::vector<Attribute> attributes;
  Node* parent = nullptr;
  std::vector<Node*> children;
  DocumentCore* document = nullptr;

  // Live form state.
  std::u16string value;
  bool checked = false;
  LONG selected_index = -1;
  std::u16string wrap;

  // The document of a FRAME or IFRAME (a reference held), read when first asked for.
  DocumentCore* frame = nullptr;
  bool frame_read = false;

  Box box{};
  // What the style rules said of the element, kept while the tree and the attributes stay
  // as they were (style_rules.cpp).
  struct StyleCache {
    unsigned tree_version = ~0u, attribute_version = ~0u;
    bool display_none = false;
    Visibility visibility = Visibility::inherited;
  };
  mutable StyleCache style_cache;
  std::unique_ptr<NodeObject> object;  // the element's object of the document's flavour
  std::unique_ptr<NodeObject> style;   // its style object (compact flavour)

  bool is_element() const { return kind == NodeKind::element; }
  // A view, so that a literal's length is known where it is written and a differing length
  // answers at once.
  bool is(std::u16string_view name) const { return kind == NodeKind::element && tag == name; }
  const std::u16string* attribute(std::u16string_view name) const;
  std::u16string attribute_or_empty(std::u16string_view name) const;
  void set_attribute(std::u16string_view name, const std::u16string& value);
};

class DocumentCore {
 public:
  DocumentCore(const HtmlDocumentOptions& options, std::u16string folder);
  ~DocumentCore();

  ULONG add_ref() { return ++references_; }
  ULONG release();

  std::recursive_mutex& lock() { return lock_; }
  Node* make_node(NodeKind kind);
  Node* root() const { return root_; }
  void set_root(Node* root) { root_ = root; }
  Node* body() const;
  Node* find_first(const char16_t* tag) const;

  const HtmlDocumentOptions& options() const { return options_; }
  const std::u16string& folder() const { return folder_; }
  std::u16string title() const;
  std::u16string domain() const;

  // The document's own objects (made by the flavour's code at creation).
  IUnknown* document_object = nullptr;  // its IUnknown
  std::unique_ptr<NodeObject> document_holder;
  std::unique_ptr<NodeObject> window_holder;
  IDispatch* window_dispatch = nullptr;  // the window as a frame item

  int frame_depth = 0;  // 0 for a page, 1 for its frames' documents, ...

  // Focus, selection, scroll and the link observer.
  Node* focused = nullptr;
  LONG selection_start = 0, selection_end = 0;
  LONG scroll_x = 0, scroll_y = 0;
  HtmlLinkObserver link_observer;
  HtmlFormObserver form_observer;

  // Counts changes of the tree's shape, so that collections know when to look again.
  unsigned tree_version = 0;
  // Counts changes of attributes made after the page was read (style rules look again).
  unsigned attribute_version = 0;

  // Told (under the lock) whenever what the view shows may have changed.
  std::function<void()> view_observer;
  void notify_view() {
    if (view_observer) view_observer();
  }

  // A word (or a PRE line) of text as laid out, with the text node it came from. The text is a
  // view of the node's, which stays as the page was read while the core lives; kept as a pointer
  // and a length so that the layout's list of words grows by moving bytes.
  struct TextPiece {
    const char16_t* characters;
    size_t length;
    Box box;
    const Node* node;
    std::u16string_view text() const { return {characters, length}; }
  };
  const std::vector<TextPiece>& text_pieces() const { return text_pieces_; }

  // Layout, redone when the tree or the form state changed.
  void invalidate_layout() {
    layout_valid_ = false;
    notify_view();
  }
  void ensure_layout();
  // Counts the layouts made, so that what is derived from one knows when it is out of date.
  unsigned layout_count() const { return layout_count_; }
  // The view's index of the laid-out page's pieces by position (page_view.cpp), kept across
  // paints while the layout, the tree and the attributes stand.
  std::shared_ptr<PieceIndex> piece_index;
  LONG content_width() const { return content_width_; }
  LONG content_height() const { return content_height_; }
  void scroll_to(LONG x, LONG y);

  // The rules of the page's style sheets that say what is hidden (style_rules.cpp), read again
  // when the tree changed.
  const StyleSheet& style_sheet();

 private:
  std::atomic<ULONG> references_{1};
  std::recursive_mutex lock_;
  HtmlDocumentOptions options_;
  std::u16string folder_;
  // The nodes, made in blocks so that a large page costs few allocations; a node stays where it
  // was made while the core lives.
  static constexpr size_t nodes_per_block = 64;
  std::vector<std::unique_ptr<Node[]>> node_blocks_;
  size_t nodes_in_last_block_ = nodes_per_block;
  Node* root_ = nullptr;
  bool layout_valid_ = false;
  unsigned layout_count_ = 0;
  std::vector<TextPiece> text_pieces_;
  LONG content_width_ = 0, content_height_ = 0;
  std::shared_ptr<StyleSheet> sheet_;
  unsigned sheet_version_ = 0;
};

// Holds a core's lock for a scope.
using CoreLock = std::lock_guard<std::recursive_mutex>;

// Tree questions.
bool is_void_element(const std::u16string& tag);
bool is_block_element(const std::u16string& tag);
bool keeps_white_space(const std::u16string& tag);  // PRE, TEXTAREA, SCRIPT, STYLE
bool is_frame_element(const Node& node);
// The children that show in a children collection: elements and comments.
std::vector<Node*> element_children(const Node& node);
// Every element and comment under `node` in document order (`node` itself first when asked).
void collect_descendants(Node* node, bool include_self, std::vector<Node*>& out);
Node* enclosing(Node* node, const char16_t* tag);  // itself or the nearest ancestor
std::u16string lower_case(std::u16string text);
std::u16string upper_case(std::u16string text);

// Form state.
std::u16string input_type(const Node& input);  // lower case; "text" when missing or unknown
// What an INPUT's type makes of it: a button, a text field, a check box or radio button.
enum class InputKind { none, button, text, option_button };
InputKind input_kind(const std::u16string& type);
bool is_text_field(const Node& node);           // text or password INPUT, or TEXTAREA
std::vector<Node*> select_options(Node* select);
void initialise_form_state(Node* node);
void click_node(Node* node);
// Sends the form of a submit button (an INPUT of type submit or image, a BUTTON that submits) to
// the document's form observer; false when the node is no such button, is in no form, or no
// observer listens.
bool submit_form_of(Node* node);
// The form's fields as a browser sends them, `submitter` the button that sends it.
std::string encoded_form_fields(Node* form, const Node* submitter);
void focus_node(Node* node);
void set_checked(Node* node, bool checked);
std::u16string option_text(const Node& option);

// Serialisation (see host/html_documents.h).
std::u16string inner_html(const Node& node);
std::u16string outer_html(const Node& node);
std::u16string inner_text(const Node& node);

// Inline style declarations ("font-size" ...), in source order.
std::u16string style_property(const Node& node, std::u16string_view css_name);
void set_style_property(Node* node, std::u16string_view css_name, const std::u16string& value);

// Not shown by the page, nor what it holds: a NOSCRIPT, an element with the "hidden" attribute,
// or one whose "display" is "none" (its inline style or the page's style sheets).
bool is_display_none(const Node& node);
Visibility own_visibility(const Node& node);
// Whether the element is hidden by "visibility" (its own or an ancestor's, unless an element in
// between is "visible" again). It still takes its room on the page.
bool is_visibility_hidden(const Node& node);

// The width of a text in the layout's face.
LONG layout_text_width(std::u16string_view text);
constexpr LONG layout_font_height = 16;

// A text area's line as laid out: its base line (document coordinates) and text height.
bool text_area_line_metrics(Node* area, LONG line, LONG* base_line, LONG* text_height);

// An href or src as an absolute address against the document's URL.
std::u16string resolved_address(const DocumentCore& document, const std::u16string& address);

// Frames: the document of a frame element, read once relative to its document's folder.
DocumentCore* frame_document(Node* frame);

// Automation strings: a BSTR copy (E_OUTOFMEMORY when it cannot be made).
HRESULT to_bstr(const std::u16string& text, BSTR* out);

}  // namespace host::html
