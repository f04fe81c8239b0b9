// An owned interface pointer of the phone's COM clients: released when it goes, asked for another
// interface with `query`. Strings leave BSTRs through `take_text`.
#pragma once

#include <oleauto.h>
#include <unknwn.h>

#include <string>

template <class Interface>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef& other) : p_(other.p_) { add_ref(); }
  ComRef(ComRef&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ~ComRef() { reset(); }
  ComRef& operator=(ComRef other) noexcept {
    Interface* kept = p_;
    p_ = other.p_;
    other.p_ = kept;
    return *this;
  }
  // Keeps `p` with a reference of its own.
  static ComRef shared(Interface* p) {
    ComRef ref;
    ref.p_ = p;
    ref.add_ref();
    return ref;
  }
  void reset() {
    if (p_ != nullptr) p_->Release();
    p_ = nullptr;
  }
  Interface* get() const { return p_; }
  Interface* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For calls that hand out a new reference.
  Interface** out() {
    reset();
    return &p_;
  }
  // The pointer with a new reference, for callers that own what they get.
  Interface* handed_out() const {
    add_ref();
    return p_;
  }

 private:
  void add_ref() const {
    if (p_ != nullptr) p_->AddRef();
  }
  Interface* p_ = nullptr;
};

// The object's interface `iid`, or null.
template <class Wanted>
ComRef<Wanted> query(IUnknown* object, const IID& iid) {
  ComRef<Wanted> result;
  if (object != nullptr && FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(result.out())))) result.reset();
  return result;
}

// A BSTR's text (empty for null), freeing it.
inline std::u16string take_text(BSTR text) {
  std::u16string copy = text != nullptr ? std::u16string(text, SysStringLen(text)) : std::u16string();
  SysFreeString(text);
  return copy;
}

// The text a string getter answers; a failed call counts as an empty answer.
template <class Object, class Getter>
std::u16string read_text(Object* object, Getter getter) {
  if (object == nullptr) return {};
  BSTR text = nullptr;
  if (FAILED((object->*getter)(&text))) {
    SysFreeString(text);
    return {};
  }
  return take_text(text);
}
