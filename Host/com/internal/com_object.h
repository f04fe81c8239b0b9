// COM plumbing of the host's own objects (the documents, the browser object, streams, type
// information, the home screen's environment): the reference count, QueryInterface over a table
// of the interfaces an object offers, IDispatch without type information, and the class factory
// of a host class. Header only, so the programs of the host compile it in too.
#pragma once

#include <oaidl.h>
#include <objbase.h>
#include <unknwn.h>

#include <atomic>
#include <initializer_list>

namespace host::com {

// One row of an object's interface table: the interface's id and the part of the object that
// answers it; a row that is not `offered` is left out (an interface offered only in some states).
struct InterfaceOffer {
  const IID& iid;
  IUnknown* part;
  bool offered = true;
};

// QueryInterface over an object's table: IUnknown answers with the first row's part (the
// object's identity), every other id with the part of its row, with a new reference.
// E_POINTER without an out pointer; E_NOINTERFACE, the out pointer cleared, for any other id.
inline HRESULT answer_query(REFIID riid, void** out, std::initializer_list<InterfaceOffer> offers) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  IUnknown* part = nullptr;
  if (IsEqualGUID(riid, IID_IUnknown)) {
    part = offers.begin()->part;
  } else {
    for (const InterfaceOffer& offer : offers)
      if (offer.offered && IsEqualGUID(riid, offer.iid)) {
        part = offer.part;
        break;
      }
  }
  if (part == nullptr) return E_NOINTERFACE;
  part->AddRef();
  *out = part;
  return S_OK;
}

// The same for an object that answers IUnknown and each of `ids` with one part.
inline HRESULT answer_query(REFIID riid, void** out, IUnknown* part, std::initializer_list<const IID*> ids) {
  bool offered = false;
  for (const IID* id : ids) offered = offered || IsEqualGUID(riid, *id);
  return answer_query(riid, out, {{riid, part, offered}});
}

// The reference count of an object that offers `Interfaces`: made with one reference, deleted at
// its last release. The class answers QueryInterface with answer_query.
template <class... Interfaces>
class ReferenceCounted : public Interfaces... {
 public:
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ReferenceCounted() = default;
  virtual ~ReferenceCounted() = default;

 private:
  std::atomic<ULONG> references_{1};
};

// IDispatch's type information members, for objects that have none: a count of 0 (E_INVALIDARG
// without a place for it, as the member's documentation answers), no type information.
inline HRESULT no_type_info_count(UINT* count) {
  if (count == nullptr) return E_INVALIDARG;
  *count = 0;
  return S_OK;
}
inline HRESULT no_type_info(ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

// The class factory of a host class, which lives as long as the host (its references are not
// counted, and LockServer keeps nothing). `make` makes the object and asks it for `riid`.
class ClassFactory final : public IClassFactory {
 public:
  using Maker = HRESULT (*)(REFIID riid, void** object);
  explicit constexpr ClassFactory(Maker make) : make_(make) {}
  virtual ~ClassFactory() = default;

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return answer_query(riid, object, this, {&IID_IClassFactory});
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return make_(riid, object);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  Maker make_;
};

}  // namespace host::com
