// The phone's COM base: QueryInterface over an object's table (identity, each row, a row not
// offered, refusals), the reference count that deletes at the last release, the class factory
// and the class-object entry, and the owned pointer that releases what it holds.
#include <gtest/gtest.h>

#include <ocidl.h>
#include <objidl.h>

#include "com_object.h"
#include "com_ref.h"

namespace {

const CLSID test_class = {0x5B0E77A1, 0x2C4D, 0x4F10, {0x8A, 0x11, 0x3E, 0x52, 0x60, 0x7D, 0x91, 0x24}};
const CLSID other_class = {0x5B0E77A2, 0x2C4D, 0x4F10, {0x8A, 0x11, 0x3E, 0x52, 0x60, 0x7D, 0x91, 0x24}};

int live_objects = 0;

// An object of two parts: the site part answers IObjectWithSite (and IUnknown), the persist part
// IPersist, which it offers only while `persists`.
class TwoParts final : public ComObject<IObjectWithSite, IPersist> {
 public:
  TwoParts() { ++live_objects; }
  ~TwoParts() override { --live_objects; }
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return com_query(riid, object,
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
    *clsid = test_class;
    return S_OK;
  }
  bool persists = true;
};

class ComObjectTest : public testing::Test {
 protected:
  void SetUp() override { live_objects = 0; }
  void TearDown() override { EXPECT_EQ(0, live_objects) << "every object made was deleted"; }
};

TEST_F(ComObjectTest, QueryInterfaceAnswersFromTheTableAndIUnknownWithTheFirstPart) {
  auto* object = new TwoParts;
  void* const site_part = static_cast<IObjectWithSite*>(object);
  void* const persist_part = static_cast<IPersist*>(object);
  ASSERT_NE(site_part, persist_part) << "the two parts are different pointers";
  struct Row {
    const char* what;
    const IID& iid;
    bool persists;
    HRESULT result;
    void* answer;
  } rows[] = {
      {"IUnknown: the first part, the object's identity", IID_IUnknown, true, S_OK, site_part},
      {"the first row", IID_IObjectWithSite, true, S_OK, site_part},
      {"the second row", IID_IPersist, true, S_OK, persist_part},
      {"a row not offered now", IID_IPersist, false, E_NOINTERFACE, nullptr},
      {"an interface not in the table", IID_IClassFactory, true, E_NOINTERFACE, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    object->persists = row.persists;
    void* answer = reinterpret_cast<void*>(1);
    EXPECT_EQ(row.result, object->QueryInterface(row.iid, &answer));
    EXPECT_EQ(row.answer, answer) << "a refusal clears the out pointer";
    if (answer != nullptr) static_cast<IUnknown*>(answer)->Release();
  }
  EXPECT_EQ(E_POINTER, object->QueryInterface(IID_IUnknown, nullptr));
  EXPECT_EQ(0u, object->Release()) << "every answer's reference was given back";
}

TEST_F(ComObjectTest, TheObjectIsDeletedAtItsLastReleaseWhicheverPartReleases) {
  auto* object = new TwoParts;
  IPersist* persist = nullptr;
  ASSERT_EQ(S_OK, object->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)));
  EXPECT_EQ(3u, object->AddRef());
  EXPECT_EQ(2u, object->Release());
  EXPECT_EQ(1u, object->Release());
  EXPECT_EQ(1, live_objects);
  EXPECT_EQ(0u, persist->Release());
  EXPECT_EQ(0, live_objects);
}

TEST_F(ComObjectTest, TheClassObjectEntryServesOnlyItsClass) {
  LONG locks = 0;
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_INVALIDARG, com_class_object<TwoParts>(test_class, test_class, IID_IClassFactory, nullptr, &locks));
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, com_class_object<TwoParts>(other_class, test_class, IID_IClassFactory, &object, &locks));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(E_NOINTERFACE, com_class_object<TwoParts>(test_class, test_class, IID_IPersist, &object, &locks));
  EXPECT_EQ(nullptr, object);
  ComRef<IClassFactory> factory;
  ASSERT_EQ(S_OK, com_class_object<TwoParts>(test_class, test_class, IID_IClassFactory,
                                              reinterpret_cast<void**>(factory.out()), &locks));
  ASSERT_TRUE(factory);
  EXPECT_EQ(0, live_objects) << "the factory makes nothing until asked";
}

TEST_F(ComObjectTest, TheFactoryMakesObjectsRefusesAggregationAndCountsLocks) {
  LONG locks = 0;
  ComRef<IClassFactory> factory;
  ASSERT_EQ(S_OK, com_class_object<TwoParts>(test_class, test_class, IID_IClassFactory,
                                              reinterpret_cast<void**>(factory.out()), &locks));
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(factory.get(), IID_IUnknown, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IClassFactory, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(0, live_objects) << "an object made for an interface it lacks is deleted again";
  EXPECT_EQ(E_POINTER, factory->CreateInstance(nullptr, IID_IUnknown, nullptr));

  ComRef<IPersist> persist;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IPersist, reinterpret_cast<void**>(persist.out())));
  EXPECT_EQ(1, live_objects);
  CLSID clsid{};
  EXPECT_EQ(S_OK, persist->GetClassID(&clsid));
  EXPECT_TRUE(IsEqualGUID(clsid, test_class));
  persist.reset();
  EXPECT_EQ(0, live_objects);

  EXPECT_EQ(S_OK, factory->LockServer(TRUE));
  EXPECT_EQ(S_OK, factory->LockServer(TRUE));
  EXPECT_EQ(2, locks);
  factory->LockServer(FALSE);
  factory->LockServer(FALSE);
  EXPECT_EQ(0, locks);
}

TEST_F(ComObjectTest, TheOwnedPointerReleasesWhatItHoldsAndAsksForOtherInterfaces) {
  {
    ComRef<IObjectWithSite> site;
    *site.out() = new TwoParts;
    ComRef<IPersist> persist = query<IPersist>(site.get(), IID_IPersist);
    ASSERT_TRUE(persist);
    ComRef<IPersist> copy = persist;
    EXPECT_FALSE(query<IClassFactory>(site.get(), IID_IClassFactory)) << "an interface it lacks";
    EXPECT_FALSE(query<IPersist>(nullptr, IID_IPersist)) << "no object";
    EXPECT_EQ(1, live_objects);
  }
  EXPECT_EQ(0, live_objects) << "the three owned pointers released their references";
}

TEST_F(ComObjectTest, AnObjectWithoutTypeInformationSaysSo) {
  UINT count = 7;
  EXPECT_EQ(S_OK, com_no_type_info_count(&count));
  EXPECT_EQ(0u, count);
  EXPECT_EQ(E_INVALIDARG, com_no_type_info_count(nullptr));
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(E_NOTIMPL, com_no_type_info(&info));
  EXPECT_EQ(nullptr, info);
}

}  // namespace
