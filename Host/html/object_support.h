// Pieces shared by the COM objects of both flavours: reference counting on the document's
// core, the lock taken by every member, member failures of the test mode, the result helpers.
#pragma once

#include <oleauto.h>

#include <initializer_list>

#include "com/internal/com_object.h"
#include "html/dispatch_table.h"
#include "html/flavour_objects.h"

namespace host::html {

// Every member starts with this: the test mode's failure for (interface, member), if any,
// before any lock is taken.
#define HTML_MEMBER(interface_name, member)                                                 \
  do {                                                                                      \
    if (any_member_failures)                                                                \
      if (HRESULT failure = member_failure(interface_name, member)) return failure;         \
  } while (0)

// The IDispatch members that need no type information (the host's COM base).
#define HTML_NO_TYPE_INFO                                                                             \
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return com::no_type_info_count(count); }     \
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return com::no_type_info(info); }

// IUnknown's counting for objects that count their references on the document's core_.
#define HTML_COUNTED_ON_CORE                                           \
  STDMETHODIMP_(ULONG) AddRef() override { return core_->add_ref(); } \
  STDMETHODIMP_(ULONG) Release() override { return core_->release(); }

// IDispatch by the class's `members` table, without type information.
#define HTML_DISPATCH_BY_TABLE                                                                    \
  HTML_NO_TYPE_INFO                                                                               \
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {   \
    return dispatch_ids(this, members, names, count, ids);                                        \
  }                                                                                               \
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,   \
                      EXCEPINFO*, UINT*) override {                                               \
    return dispatch_invoke(this, members, id, flags, params, result);                             \
  }

// Hands out an interface with a new reference.
template <class Interface>
HRESULT hand_out(Interface* object, void** out) {
  object->AddRef();
  *out = object;
  return S_OK;
}

template <class Interface>
HRESULT hand_out_typed(Interface* object, Interface** out) {
  if (out == nullptr) return E_POINTER;
  *out = object;
  if (object != nullptr) object->AddRef();
  return S_OK;
}

// An interface an object offers (when `offered`) by one of its parts.
using com::InterfaceOffer;

// QueryInterface over an object's offers (the host's COM base); every object of the documents is
// reached by dispatch, so IDispatch answers as IUnknown does, with the first part.
inline HRESULT answer_query(REFIID riid, void** out, std::initializer_list<InterfaceOffer> offers) {
  return com::answer_query(IsEqualGUID(riid, IID_IDispatch) ? IID_IUnknown : riid, out, offers);
}

// A small object with its own reference count (the host's COM base) that keeps its document
// alive.
template <class Base>
class CountedObject : public com::ReferenceCounted<Base> {
 public:
  explicit CountedObject(DocumentCore* core) : core_(core) { core_->add_ref(); }
  ~CountedObject() override { core_->release(); }

 protected:
  DocumentCore* core_;
};

// Answers of members: a string copy, an attribute's text (null when it is absent), a number.
inline HRESULT string_answer(const std::u16string& text, BSTR* p) { return to_bstr(text, p); }

inline HRESULT attribute_answer(const Node& node, const char16_t* name, BSTR* p) {
  if (p == nullptr) return E_POINTER;
  const std::u16string* value = node.attribute(name);
  *p = nullptr;
  return value != nullptr ? to_bstr(*value, p) : S_OK;
}

inline HRESULT number_answer(LONG value, LONG* p) {
  if (p == nullptr) return E_POINTER;
  *p = value;
  return S_OK;
}

// The index a collection's `item` was asked for: a number in `name`, or -1.
LONG item_index(const VARIANT& name);
// The nodes a collection holds now.
std::vector<Node*> collection_items(DocumentCore* core, CollectionKind kind, Node* owner,
                                    const std::u16string& tag_filter);
// A collection's items, taken again only when the tree changed. Use with the core's lock held.
class CollectionItems {
 public:
  CollectionItems(CollectionKind kind, Node* owner, std::u16string filter)
      : kind_(kind), owner_(owner), filter_(std::move(filter)) {}
  const std::vector<Node*>& of(DocumentCore* core) {
    if (!taken_ || version_ != core->tree_version) {
      items_ = collection_items(core, kind_, owner_, filter_);
      version_ = core->tree_version;
      taken_ = true;
    }
    return items_;
  }
  CollectionKind kind() const { return kind_; }
  Node* owner() const { return owner_; }
  const std::u16string& filter() const { return filter_; }

 private:
  CollectionKind kind_;
  Node* owner_;
  std::u16string filter_;
  std::vector<Node*> items_;
  unsigned version_ = 0;
  bool taken_ = false;
};

// The item of `name` (index, or id or name attribute with `index` choosing among them).
Node* collection_item(const std::vector<Node*>& items, const VARIANT& name, const VARIANT& index);

}  // namespace host::html
