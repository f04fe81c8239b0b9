// The host's COM base: QueryInterface over an object's table and over one part's list of ids,
// the reference count that deletes at the last release, IDispatch without type information and
// the class factory of a host class.
#include <gtest/gtest.h>

#include <ocidl.h>
#include <objidl.h>

#include "com/internal/com_object.h"

namespace {

using host::com::answer_query;
using host::com::ClassFactory;
using host::com::ReferenceCounted;

int live_objects = 0;

// An object of two parts; IPersist is offered only while `persists`.
class TwoParts final : public ReferenceCounted<IObjectWithSite, IPersist> {
 public:
  TwoParts() { ++live_objects; }
  ~TwoParts() override { --live_objects; }
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return answer_query(riid, object,
                        {{IID_IObjectWithSite, static_cast<IObjectWithSite*>(this)},
                         {IID_IPersist, static_cast<IPersist*>(this), persists}});
  }
  STDMETHODIMP SetSite(IUnknown*) override { return S_OK; }
  STDMETHODIMP GetSite(REFIID, void** site) override {
    if (site != nullptr) *site = nullptr;
    return E_FAIL;
  }
  STDMETHODIMP GetClassID(CLSID* clsid) override {
    if (clsid == nullptr) return E_POINTER;
    *clsid = CLSID{};
    return S_OK;
  }
  bool persists = true;
};

// An object of one part that answers two ids.
class OnePart final : public ReferenceCounted<IPersistStream> {
 public:
  OnePart() { ++live_objects; }
  ~OnePart() override { --live_objects; }
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return answer_query(riid, object, this, {&IID_IPersist, &IID_IPersistStream});
  }
  STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
  STDMETHODIMP IsDirty() override { return S_FALSE; }
  STDMETHODIMP Load(IStream*) override { return E_NOTIMPL; }
  STDMETHODIMP Save(IStream*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
};

class HostComObject : public testing::Test {
 protected:
  void SetUp() override { live_objects = 0; }
  void TearDown() override { EXPECT_EQ(0, live_objects) << "every object made was deleted"; }
};

TEST_F(HostComObject, QueryInterfaceAnswersFromTheTableAndIUnknownWithTheFirstPart) {
  auto* two = new TwoParts;
  auto* one = new OnePart;
  void* const site_part = static_cast<IObjectWithSite*>(two);
  void* const persist_part = static_cast<IPersist*>(two);
  void* const one_part = static_cast<IPersistStream*>(one);
  IUnknown* const asked = static_cast<IObjectWithSite*>(two);
  struct Row {
    const char* what;
    IUnknown* object;
    const IID& iid;
    bool persists;
    HRESULT result;
    void* answer;
  } rows[] = {
      {"IUnknown: the first part", asked, IID_IUnknown, true, S_OK, site_part},
      {"the first row", asked, IID_IObjectWithSite, true, S_OK, site_part},
      {"the second row", asked, IID_IPersist, true, S_OK, persist_part},
      {"a row not offered now", asked, IID_IPersist, false, E_NOINTERFACE, nullptr},
      {"an interface not in the table", asked, IID_IPersistStream, true, E_NOINTERFACE, nullptr},
      {"one part: IUnknown", one, IID_IUnknown, true, S_OK, one_part},
      {"one part: its first id", one, IID_IPersist, true, S_OK, one_part},
      {"one part: its second id", one, IID_IPersistStream, true, S_OK, one_part},
      {"one part: another id", one, IID_IObjectWithSite, true, E_NOINTERFACE, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    two->persists = row.persists;
    void* answer = reinterpret_cast<void*>(1);
    EXPECT_EQ(row.result, row.object->QueryInterface(row.iid, &answer));
    EXPECT_EQ(row.answer, answer) << "a refusal clears the out pointer";
    if (answer != nullptr) static_cast<IUnknown*>(answer)->Release();
  }
  EXPECT_EQ(E_POINTER, two->QueryInterface(IID_IUnknown, nullptr));
  EXPECT_EQ(E_POINTER, one->QueryInterface(IID_IPersist, nullptr));
  EXPECT_EQ(0u, two->Release()) << "every answer's reference was given back";
  EXPECT_EQ(0u, one->Release());
}

TEST_F(HostComObject, TheObjectIsDeletedAtItsLastReleaseWhicheverPartReleases) {
  auto* object = new TwoParts;
  IPersist* persist = nullptr;
  ASSERT_EQ(S_OK, object->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)));
  EXPECT_EQ(1u, object->Release());
  EXPECT_EQ(1, live_objects);
  EXPECT_EQ(0u, persist->Release());
  EXPECT_EQ(0, live_objects);
}

HRESULT make_one_part(REFIID riid, void** object) {
  auto* made = new OnePart;
  HRESULT result = made->QueryInterface(riid, object);
  made->Release();
  return result;
}

TEST_F(HostComObject, TheClassFactoryMakesObjectsAndRefusesAggregation) {
  ClassFactory factory(make_one_part);
  IClassFactory* asked = nullptr;
  ASSERT_EQ(S_OK, factory.QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&asked)));
  EXPECT_EQ(&factory, asked);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_NOINTERFACE, factory.QueryInterface(IID_IPersist, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(CLASS_E_NOAGGREGATION, factory.CreateInstance(&factory, IID_IUnknown, &object));
  EXPECT_EQ(E_POINTER, factory.CreateInstance(nullptr, IID_IUnknown, nullptr));
  EXPECT_EQ(E_NOINTERFACE, factory.CreateInstance(nullptr, IID_IObjectWithSite, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(0, live_objects) << "an object made for an interface it lacks is deleted again";
  ASSERT_EQ(S_OK, factory.CreateInstance(nullptr, IID_IPersistStream, &object));
  EXPECT_EQ(1, live_objects);
  static_cast<IPersistStream*>(object)->Release();
  EXPECT_EQ(S_OK, factory.LockServer(TRUE));
  EXPECT_EQ(S_OK, factory.LockServer(FALSE));
}

TEST_F(HostComObject, AnObjectWithoutTypeInformationSaysSo) {
  UINT count = 7;
  EXPECT_EQ(S_OK, host::com::no_type_info_count(&count));
  EXPECT_EQ(0u, count);
  EXPECT_EQ(E_INVALIDARG, host::com::no_type_info_count(nullptr));
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(E_NOTIMPL, host::com::no_type_info(&info));
  EXPECT_EQ(nullptr, info);
}

}  // namespace
