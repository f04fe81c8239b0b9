// Collections' contents, names compared for dispatch, addresses made absolute, and the way
// from an interface pointer back to its node.
#include "html/object_support.h"

namespace host::html {

const IID IID_INodeAccess = {0x6D1C2B7E, 0x4A0F, 0x4E57, {0x9B, 0x61, 0x2C, 0x48, 0x1D, 0x7A, 0x90, 0x11}};

bool same_name_ignoring_case(const char16_t* a, const char16_t* b) {
  auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (fold(*a) != fold(*b)) return false;
  return *a == *b;
}

LONG item_index(const VARIANT& name) {
  switch (name.vt) {
    case VT_I4: case VT_INT: return name.lVal;
    case VT_I2: return name.iVal;
    case VT_UI4: case VT_UINT: return name.ulVal > 0x7FFFFFFF ? -1 : static_cast<LONG>(name.ulVal);
    default: return -1;
  }
}

namespace {

void rows_of(Node* node, Node* table, std::vector<Node*>& out) {
  for (Node* child : node->children) {
    if (child->is(u"TR") && enclosing(child->parent, u"TABLE") == table) out.push_back(child);
    if (!child->is(u"TABLE")) rows_of(child, table, out);
  }
}

}  // namespace

std::vector<Node*> collection_items(DocumentCore* core, CollectionKind kind, Node* owner,
                                    const std::u16string& tag_filter) {
  std::vector<Node*> items;
  switch (kind) {
    case CollectionKind::children: items = element_children(*owner); break;
    case CollectionKind::all:
      if (owner != nullptr) collect_descendants(owner, true, items);
      else if (core->root() != nullptr) collect_descendants(core->root(), true, items);
      break;
    case CollectionKind::tags: break;
    case CollectionKind::options: items = select_options(owner); break;
    case CollectionKind::rows: rows_of(owner, owner, items); break;
  }
  if (tag_filter.empty()) return items;
  std::vector<Node*> filtered;
  std::u16string wanted = upper_case(tag_filter);
  for (Node* node : items)
    if (node->tag == wanted) filtered.push_back(node);
  return filtered;
}

Node* collection_item(const std::vector<Node*>& items, const VARIANT& name, const VARIANT& index) {
  if (name.vt == VT_BSTR) {
    if (name.bstrVal == nullptr) return nullptr;
    std::u16string wanted(name.bstrVal, SysStringLen(name.bstrVal));
    LONG skip = std::max<LONG>(0, item_index(index));
    for (Node* node : items) {
      const std::u16string* id = node->attribute(u"id");
      const std::u16string* own_name = node->attribute(u"name");
      if ((id != nullptr && *id == wanted) || (own_name != nullptr && *own_name == wanted))
        if (skip-- == 0) return node;
    }
    return nullptr;
  }
  LONG at = item_index(name);
  if (at < 0 || static_cast<size_t>(at) >= items.size()) return nullptr;
  return items[at];
}

Node* node_behind(IUnknown* object) {
  if (object == nullptr) return nullptr;
  INodeAccess* access = nullptr;
  if (FAILED(object->QueryInterface(IID_INodeAccess, reinterpret_cast<void**>(&access)))) return nullptr;
  Node* node = access->node();
  access->Release();
  return node;
}

DocumentCore* core_behind(IUnknown* object) {
  if (object == nullptr) return nullptr;
  INodeAccess* access = nullptr;
  if (FAILED(object->QueryInterface(IID_INodeAccess, reinterpret_cast<void**>(&access)))) return nullptr;
  DocumentCore* core = access->core();
  access->Release();
  return core;
}

std::u16string resolved_address(const DocumentCore& document, const std::u16string& address) {
  const std::u16string& url = document.options().url;
  if (address.find(u"://") != std::u16string::npos || address.find(u':') != std::u16string::npos ||
      url.empty())
    return address;
  // An empty reference names the document itself.
  if (address.empty() || address[0] == u'#') return url.substr(0, url.find(u'#')) + address;
  size_t scheme = url.find(u"://");
  if (!address.empty() && (address[0] == u'/' || address[0] == u'\\')) {
    if (scheme == std::u16string::npos) return address;
    size_t path = url.find_first_of(u"/\\", scheme + 3);
    return url.substr(0, path == std::u16string::npos ? url.size() : path) + address;
  }
  std::u16string base = url.substr(0, url.find_first_of(u"?#"));
  size_t last = base.find_last_of(u"/\\");
  if (last == std::u16string::npos || (scheme != std::u16string::npos && last < scheme + 3)) return base + u"/" + address;
  return base.substr(0, last + 1) + address;
}

}  // namespace host::html
