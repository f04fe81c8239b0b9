// What the two flavours' COM objects offer the rest of the host: making a document's objects,
// the object of a node, and the way back from any interface of ours to its node and core.
#pragma once

#include <atomic>

#include "html/dom_tree.h"

namespace host::html {

// A private interface every object of a document answers (by IID_INodeAccess), so that host
// calls can find the node and core behind an interface pointer.
extern const IID IID_INodeAccess;
interface INodeAccess : public IUnknown {
  virtual Node* node() = 0;  // null for a document or window
  virtual DocumentCore* core() = 0;
};

// Makes the document and window objects of the core in its flavour.
void attach_mshtml_objects(DocumentCore* core);
void attach_compact_objects(DocumentCore* core);

// The element object of a node in its document's flavour, with a new reference; lock held.
IUnknown* element_object(Node* node);

// The node and core behind an interface of ours; null when it is not one. No reference kept.
Node* node_behind(IUnknown* object);
DocumentCore* core_behind(IUnknown* object);

// Test switch: an error to answer for that member now, or 0 (may raise a fault instead).
HRESULT member_failure(const char* interface_name, const char* member);
// Whether any member is made to fail: every member asks, so that it is told in line.
extern std::atomic<bool> any_member_failures;

// A collection's items are taken when it is asked; the tree may change between calls.
enum class CollectionKind { children, all, tags, options, rows };

}  // namespace host::html
