// Pages into element trees: the browser's own reader (markup_parser.h) builds our tree at once,
// with tag names in capitals and white space runs collapsed. Documents come from a file of the
// device root or from a string; frames read their source file relative to their document's folder.
#include <host/device_root.h>

#include <fstream>
#include <sstream>

#include "html/flavour_objects.h"
#include "html/markup_parser.h"

namespace host::html {
namespace {

constexpr int frame_depth_limit = 8;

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

HRESULT parse_into(DocumentCore* core, std::string_view utf8) {
  if (utf8.size() > html_document_size_limit) return html_document_too_large;
  Node* root = nullptr;
  if (!utf8.empty()) {
    HRESULT parsed = parse_page(core, utf8, &root);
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
