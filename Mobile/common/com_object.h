// COM plumbing of the phone's in-process servers: the reference count, QueryInterface over a
// table of the interfaces an object offers, and the class factory with its class-object entry.
// Header only: each server compiles in its own copy.
#pragma once

#include <oaidl.h>
#include <objbase.h>
#include <unknwn.h>

#include <initializer_list>
#include <new>

// One row of an object's interface table: the interface's id and the part of the object that
// answers it; a row that is not `offered` is left out (an interface offered only in some states).
struct ComInterface {
  const IID& iid;
  IUnknown* part;
  bool offered = true;
};

// QueryInterface over an object's table: IUnknown answers with the first row's part (the
// object's identity), every other id with the part of its row, with a new reference.
// E_POINTER without an out pointer; E_NOINTERFACE, the out pointer cleared, for any other id.
inline HRESULT com_query(REFIID riid, void** object, std::initializer_list<ComInterface> table) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  IUnknown* part = nullptr;
  if (IsEqualGUID(riid, IID_IUnknown)) {
    part = table.begin()->part;
  } else {
    for (const ComInterface& row : table)
      if (row.offered && IsEqualGUID(riid, row.iid)) {
        part = row.part;
        break;
      }
  }
  if (part == nullptr) return E_NOINTERFACE;
  part->AddRef();
  *object = part;
  return S_OK;
}

// The reference count of an object that offers `Interfaces`: it is made with one reference and
// deleted at its last release. The class answers QueryInterface with com_query.
template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  LONG references_ = 1;
};

// IDispatch's type information members, for objects that have none: a count of 0 (E_INVALIDARG
// without a place for it, as the member's documentation answers), no type information.
inline HRESULT com_no_type_info_count(UINT* count) {
  if (count == nullptr) return E_INVALIDARG;
  *count = 0;
  return S_OK;
}
inline HRESULT com_no_type_info(ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

// The class factory of `Object` (made by its default constructor, with one reference; no
// aggregation). LockServer counts the module's locks in `locks`, which its unload check reads.
template <class Object>
class ComClassFactory final : public ComObject<IClassFactory> {
 public:
  explicit ComClassFactory(LONG* locks) : locks_(locks) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return com_query(riid, object, {{IID_IClassFactory, this}});
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    Object* made = new (std::nothrow) Object;
    if (made == nullptr) return E_OUTOFMEMORY;
    HRESULT result = made->QueryInterface(riid, object);
    made->Release();
    return result;
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock) InterlockedIncrement(locks_);
    else InterlockedDecrement(locks_);
    return S_OK;
  }

 private:
  LONG* locks_;
};

// DllGetClassObject of a server of one class: the class factory of `Object` when `clsid` is
// `served`. E_INVALIDARG without an out pointer (the entry's documented answer);
// CLASS_E_CLASSNOTAVAILABLE for another class.
template <class Object>
HRESULT com_class_object(REFCLSID clsid, const CLSID& served, REFIID riid, void** object, LONG* locks) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (!IsEqualGUID(clsid, served)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) ComClassFactory<Object>(locks);
  if (factory == nullptr) return E_OUTOFMEMORY;
  HRESULT result = factory->QueryInterface(riid, object);
  factory->Release();
  return result;
}
