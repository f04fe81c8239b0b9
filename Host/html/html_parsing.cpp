// Pages into element trees: libxml2's HTML parser (network off, no external entities) reads the
// source, and its events build our tree at once, with tag names in capitals and white space runs
// collapsed. Documents come from a file of the device root or from a string; frames read their
// source file relative to their document's folder.
#include <host/device_root.h>
#include "xml/libxml_calls.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "html/flavour_objects.h"
#include "kernel/internal/unicode_text.h"

namespace host::html {
namespace {

constexpr int frame_depth_limit = 8;

std::u16string from_utf8(const xmlChar* text) {
  if (text == nullptr) return {};
  return host::text::utf16_from_utf8(reinterpret_cast<const char*>(text));
}

bool under_white_space_keeper(const Node* node) {
  for (; node != nullptr; node = node->parent)
    if (keeps_white_space(node->tag)) return true;
  return false;
}

// Builds the element tree straight from the parser's events, as libxml2's own tree builder
// places the nodes: the first element is the root; an element, text or comment goes into the
// element open at the time; text that follows text in the same element joins it (script and
// style contents join only each other), and anything else in between keeps them apart. What
// stands outside every element is not kept, except an element started after the root closed,
// which joins the root when nothing (a document type, a comment) stands before the root.
class TreeBuilder {
 public:
  TreeBuilder(DocumentCore* core, htmlParserCtxtPtr parser) : core_(core), parser_(parser) {}

  Node* root() const { return root_; }
  bool too_deep() const { return too_deep_; }

  void start_element(const xmlChar* name, const xmlChar** attributes) {
    end_text();
    Node* parent = open_.empty() ? nullptr : open_.back().node;
    bool kept = parent != nullptr;
    int depth = kept ? open_.back().depth + 1 : 0;
    if (parent == nullptr && open_.empty()) {
      if (root_ == nullptr) {
        kept = true;
        if (!top_level_seen_) root_first_ = true;
        top_level_seen_ = true;
      } else if (root_first_ && !type_declared_) {
        kept = true;
        parent = root_;
        depth = 1;
      }
    }
    if (kept && depth >= html_document_depth_limit) {
      too_deep_ = true;
      xmlStopParser(parser_);
      kept = false;
    }
    Node* node = kept ? element(name, attributes, parent) : nullptr;
    if (node != nullptr && root_ == nullptr) root_ = node;
    open_.push_back({node, depth});
  }

  void end_element() {
    end_text();
    if (!open_.empty()) open_.pop_back();
  }

  // `raw`: a script's or style's contents.
  void text(const xmlChar* characters, int length, bool raw) {
    Node* parent = open_.empty() ? nullptr : open_.back().node;
    if (parent == nullptr || length <= 0) return;
    if (text_parent_ != parent || text_raw_ != raw) {
      end_text();
      text_parent_ = parent;
      text_raw_ = raw;
    }
    text_.append(reinterpret_cast<const char*>(characters), static_cast<size_t>(length));
  }

  void comment(const xmlChar* value) {
    end_text();
    Node* parent = open_.empty() ? nullptr : open_.back().node;
    if (open_.empty()) top_level_seen_ = true;
    if (parent == nullptr) return;
    Node* node = append(NodeKind::comment, parent);
    node->tag.push_back(u'!');  // "!"; assigning the literal trips a false -Wrestrict of GCC 12
    node->text = from_utf8(value);
  }

  // A processing instruction is not kept, but it stands between texts.
  void instruction() {
    end_text();
    if (open_.empty()) top_level_seen_ = true;
  }

  void document_type() {
    end_text();
    type_declared_ = true;
  }

  // The text gathered so far becomes a node.
  void end_text() {
    if (text_parent_ == nullptr) return;
    Node* node = append(NodeKind::text, text_parent_);
    if (under_white_space_keeper(text_parent_)) host::text::utf16_from_utf8(text_, node->text);
    else collapsed_text(node->text);
    text_.clear();
    text_parent_ = nullptr;
  }

 private:
  struct Open {
    Node* node;  // null when the element is not kept
    int depth;
  };

  Node* append(NodeKind kind, Node* parent) {
    Node* node = core_->make_node(kind);
    node->parent = parent;
    if (parent != nullptr) parent->children.push_back(node);
    return node;
  }

  // The gathered text in UTF-16 with each run of white space one blank: as converting it whole
  // and collapsing, in one pass over the characters.
  void collapsed_text(std::u16string& out) {
    out.resize(text_.size());  // never fewer bytes of UTF-8 than code units of UTF-16
    char16_t* to = out.data();
    bool in_space = false;
    for (size_t at = 0; at < text_.size();) {
      auto byte = static_cast<unsigned char>(text_[at]);
      if (byte > ' ' && byte < 0x80) {  // most characters: an ASCII letter, digit or mark
        *to++ = static_cast<char16_t>(byte);
        in_space = false;
        ++at;
        continue;
      }
      if (byte >= 0x80) {  // a run of other characters than ASCII, converted as a whole
        size_t end = at;
        while (end < text_.size() && static_cast<unsigned char>(text_[end]) >= 0x80) ++end;
        host::text::utf16_from_utf8(std::string_view(text_).substr(at, end - at), wide_);
        to = std::copy(wide_.begin(), wide_.end(), to);
        in_space = false;
        at = end;
        continue;
      }
      ++at;
      bool space = byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
      if (!space || !in_space) *to++ = space ? u' ' : static_cast<char16_t>(byte);
      in_space = space;
    }
    out.resize(static_cast<size_t>(to - out.data()));
  }

  Node* element(const xmlChar* name, const xmlChar** attributes, Node* parent) {
    Node* node = append(NodeKind::element, parent);
    node->tag = upper_case(from_utf8(name));
    for (const xmlChar** at = attributes; at != nullptr && at[0] != nullptr; at += 2) {
      // A boolean attribute written without a value has its own name for one ("checked").
      const xmlChar* value = at[1] == nullptr && htmlIsBooleanAttr(at[0]) ? at[0] : at[1];
      node->attributes.push_back({from_utf8(at[0]), from_utf8(value)});
    }
    return node;
  }

  DocumentCore* core_;
  htmlParserCtxtPtr parser_;
  Node* root_ = nullptr;
  std::vector<Open> open_;
  bool too_deep_ = false;
  bool top_level_seen_ = false;  // an element, comment or instruction outside every element
  bool root_first_ = false;      // the root came before any comment or instruction outside it
  bool type_declared_ = false;
  std::string text_;  // the text being gathered, as the parser gives it
  std::u16string wide_;
  Node* text_parent_ = nullptr;
  bool text_raw_ = false;
};

// The builder of the parse under way on this thread.
thread_local TreeBuilder* building = nullptr;

void on_start_element(void*, const xmlChar* name, const xmlChar** attributes) {
  building->start_element(name, attributes);
}
void on_end_element(void*, const xmlChar*) { building->end_element(); }
void on_characters(void*, const xmlChar* characters, int length) {
  building->text(characters, length, false);
}
void on_raw_text(void*, const xmlChar* characters, int length) {
  building->text(characters, length, true);
}
void on_comment(void*, const xmlChar* value) { building->comment(value); }
void on_instruction(void*, const xmlChar*, const xmlChar*) { building->instruction(); }
void on_document_type(void*, const xmlChar*, const xmlChar*, const xmlChar*) { building->document_type(); }

// The tree of `utf8`, built from the parser's events: its root in `root` (null when the page
// holds no element); E_OUTOFMEMORY when the parser could not be made.
HRESULT parse_events(DocumentCore* core, std::string_view utf8, Node** root) {
  htmlParserCtxtPtr context = htmlNewParserCtxt();
  if (context == nullptr) return E_OUTOFMEMORY;
  xmlSAXHandler& events = *context->sax;
  events = xmlSAXHandler{};
  events.startElement = on_start_element;
  events.endElement = on_end_element;
  events.characters = on_characters;
  events.cdataBlock = on_raw_text;
  events.comment = on_comment;
  events.processingInstruction = on_instruction;
  events.internalSubset = on_document_type;
  TreeBuilder builder(core, context);
  building = &builder;
  htmlDocPtr doc = htmlCtxtReadMemory(context, utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                      HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER);
  builder.end_text();
  building = nullptr;
  if (doc != nullptr) xmlFreeDoc(doc);
  htmlFreeParserCtxt(context);
  if (builder.too_deep()) return html_document_too_deep;
  *root = builder.root();
  return S_OK;
}

Node* add_element(DocumentCore* core, Node* parent, const char16_t* tag) {
  Node* node = core->make_node(NodeKind::element);
  node->tag = tag;
  node->parent = parent;
  if (parent != nullptr) parent->children.push_back(node);
  return node;
}

void initialise_all(Node* node) {
  initialise_form_state(node);
  for (Node* child : node->children) initialise_all(child);
}

std::once_flag parser_started;

HRESULT parse_into(DocumentCore* core, std::string_view utf8) {
  if (utf8.size() > html_document_size_limit) return html_document_too_large;
  if (libxml() == nullptr) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  std::call_once(parser_started, [] { xmlInitParser(); });
  Node* root = nullptr;
  if (!utf8.empty()) {
    HRESULT parsed = parse_events(core, utf8, &root);
    if (FAILED(parsed)) return parsed;
  }
  // Every document has an HTML root and a BODY (or a FRAMESET), as the browser's have.
  if (root == nullptr || !root->is(u"HTML")) {
    Node* html = add_element(core, nullptr, u"HTML");
    if (root != nullptr) {
      root->parent = html;
      html->children.push_back(root);
    }
    root = html;
  }
  core->set_root(root);
  if (core->body() == nullptr) add_element(core, root, u"BODY");
  initialise_all(root);
  return S_OK;
}

std::u16string folder_of(const std::u16string& device_path) {
  size_t slash = device_path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string(u"\\") : device_path.substr(0, slash + 1);
}

HRESULT read_device_file(const std::u16string& device_path, std::string& contents) {
  std::string linux_path;
  if (!resolve_device_path(device_path, linux_path)) return HRESULT_FROM_WIN32(GetLastError());
  std::ifstream file(linux_path, std::ios::binary | std::ios::ate);
  if (!file) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  std::streamoff size = file.tellg();
  if (size < 0) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  if (static_cast<unsigned long long>(size) > html_document_size_limit) return html_document_too_large;
  contents.resize(static_cast<size_t>(size));
  file.seekg(0);
  file.read(contents.data(), size);
  return file ? S_OK : HRESULT_FROM_WIN32(ERROR_READ_FAULT);
}

HRESULT make_document(std::string_view utf8, const HtmlDocumentOptions& options, const std::u16string& folder,
                      DocumentCore** made) {
  auto* core = new DocumentCore(options, folder);
  HRESULT result = parse_into(core, utf8);
  if (FAILED(result)) {
    core->release();
    return result;
  }
  if (options.flavour == HtmlFlavour::mshtml) attach_mshtml_objects(core);
  else attach_compact_objects(core);
  *made = core;
  return S_OK;
}

// The device path of a frame's source: absolute when it starts with a slash, else relative.
std::u16string frame_path(const std::u16string& folder, std::u16string source) {
  if (source.rfind(u"file://", 0) == 0) source.erase(0, 7);
  for (char16_t& c : source)
    if (c == u'/') c = u'\\';
  if (!source.empty() && source[0] == u'\\') return source;
  return folder + source;
}

}  // namespace

DocumentCore* frame_document(Node* frame) {
  if (frame->frame_read) return frame->frame;
  frame->frame_read = true;
  DocumentCore* parent = frame->document;
  HtmlDocumentOptions options = parent->options();
  std::string contents;
  std::u16string source = frame->attribute_or_empty(u"src");
  std::u16string path = frame_path(parent->folder(), source);
  bool readable = !source.empty() && parent->frame_depth < frame_depth_limit &&
                  SUCCEEDED(read_device_file(path, contents));
  if (!readable) contents.clear();
  options.url = readable ? u"file://" + path : u"about:blank";
  DocumentCore* core = nullptr;
  if (FAILED(make_document(contents, options, folder_of(path), &core))) {
    contents.clear();
    make_document(contents, options, folder_of(path), &core);
  }
  if (core != nullptr) core->frame_depth = parent->frame_depth + 1;
  frame->frame = core;  // holds the core's first reference
  return core;
}

}  // namespace host::html

namespace host {

using html::DocumentCore;

HRESULT create_html_document_from_file(const char16_t* device_path, const HtmlDocumentOptions& options,
                                       IUnknown** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  if (device_path == nullptr) return E_INVALIDARG;
  std::u16string path(device_path);
  std::string contents;
  HRESULT result = html::read_device_file(path, contents);
  if (FAILED(result)) return result;
  HtmlDocumentOptions with_url = options;
  if (with_url.url.empty()) with_url.url = u"file://" + path;
  DocumentCore* core = nullptr;
  result = html::make_document(contents, with_url, html::folder_of(path), &core);
  if (FAILED(result)) return result;
  *document = core->document_object;  // the core's first reference is the caller's
  return S_OK;
}

HRESULT create_html_document_from_string(std::string_view utf8, const HtmlDocumentOptions& options,
                                         IUnknown** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  DocumentCore* core = nullptr;
  HRESULT result = html::make_document(utf8, options, u"\\", &core);
  if (FAILED(result)) return result;
  *document = core->document_object;
  return S_OK;
}

}  // namespace host
