// Pages into element trees: libxml2's HTML parser (network off, no external entities) reads the
// source, and its tree is copied into ours with tag names in capitals and white space runs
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

// Each run of white space one blank, in place.
void collapse(std::u16string& text) {
  size_t kept = 0;
  bool in_space = false;
  for (char16_t c : text) {
    bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
    if (space && in_space) continue;
    text[kept++] = space ? u' ' : c;
    in_space = space;
  }
  text.resize(kept);
}

bool under_white_space_keeper(const Node* node) {
  for (; node != nullptr; node = node->parent)
    if (keeps_white_space(node->tag)) return true;
  return false;
}

class TreeCopier {
 public:
  explicit TreeCopier(DocumentCore* core) : core_(core) {}

  // False when the tree nests deeper than the limit.
  bool copy_children(xmlNode* from, Node* to, int depth) {
    for (xmlNode* child = from->children; child != nullptr; child = child->next) {
      Node* node = copy(child, to, depth);
      if (too_deep_) return false;
      if (node != nullptr && node->kind == NodeKind::element && !copy_children(child, node, depth + 1))
        return false;
    }
    return true;
  }

  Node* copy(xmlNode* from, Node* parent, int depth) {
    Node* node = nullptr;
    switch (from->type) {
      case XML_ELEMENT_NODE:
        if (depth >= html_document_depth_limit) {
          too_deep_ = true;
          return nullptr;
        }
        node = core_->make_node(NodeKind::element);
        node->tag = upper_case(from_utf8(from->name));
        for (xmlAttr* a = from->properties; a != nullptr; a = a->next) {
          xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
          node->attributes.push_back({from_utf8(a->name), from_utf8(value)});
          xmlFree(value);
        }
        break;
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        node = core_->make_node(NodeKind::text);
        node->text = from_utf8(from->content);
        if (!under_white_space_keeper(parent)) collapse(node->text);
        break;
      case XML_COMMENT_NODE:
        node = core_->make_node(NodeKind::comment);
        node->tag = u"!";
        node->text = from_utf8(from->content);
        break;
      default:
        return nullptr;
    }
    node->parent = parent;
    parent->children.push_back(node);
    return node;
  }

 private:
  DocumentCore* core_;
  bool too_deep_ = false;
};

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
  htmlDocPtr doc = nullptr;
  if (!utf8.empty())
    doc = htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                         HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER);
  xmlNode* top = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
  if (top != nullptr) {
    TreeCopier copier(core);
    root = add_element(core, nullptr, u"");
    Node* copied = copier.copy(top, root, 0);
    bool within_limit = copied != nullptr && copier.copy_children(top, copied, 1);
    root->children.clear();
    root = copied;
    if (root != nullptr) root->parent = nullptr;
    xmlFreeDoc(doc);
    if (!within_limit) return html_document_too_deep;
  } else if (doc != nullptr) {
    xmlFreeDoc(doc);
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
