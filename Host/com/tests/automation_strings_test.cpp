// Automation strings: the copy with its byte length before it, null in and out, and the counts
// of strings live and made that tests read; VARIANTs cleared of what they own; GUIDs as text.
#include <host/automation_strings.h>
#include <objbase.h>
#include <oleauto.h>
#include <string.h>

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(AutomationStrings, CopyCarriesItsByteLengthBeforeTheCharactersAndEndsWithZero) {
  long before = host::live_automation_strings();
  long made = host::automation_strings_made();
  const OLECHAR text[] = u"Ring tone";
  BSTR copy = SysAllocString(text);
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(text, copy);
  EXPECT_EQ(0, memcmp(text, copy, sizeof text));
  DWORD bytes = 0;
  memcpy(&bytes, reinterpret_cast<char*>(copy) - sizeof(DWORD), sizeof bytes);
  EXPECT_EQ(9u * sizeof(OLECHAR), bytes);
  EXPECT_EQ(before + 1, host::live_automation_strings());
  EXPECT_EQ(made + 1, host::automation_strings_made());
  SysFreeString(copy);
  EXPECT_EQ(before, host::live_automation_strings());
  EXPECT_EQ(made + 1, host::automation_strings_made()) << "a freed string was still made";
}

TEST(AutomationStrings, EmptyTextGivesAnEmptyStringOfLengthZero) {
  BSTR empty = SysAllocString(u"");
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0, empty[0]);
  DWORD bytes = 1;
  memcpy(&bytes, reinterpret_cast<char*>(empty) - sizeof(DWORD), sizeof bytes);
  EXPECT_EQ(0u, bytes);
  SysFreeString(empty);
}

TEST(AutomationStrings, NullTextGivesNullAndFreeingNullDoesNothing) {
  long before = host::live_automation_strings();
  long made = host::automation_strings_made();
  EXPECT_EQ(nullptr, SysAllocString(nullptr));
  SysFreeString(nullptr);
  EXPECT_EQ(before, host::live_automation_strings());
  EXPECT_EQ(made, host::automation_strings_made());
}

TEST(AutomationStrings, ACountedCopyKeepsItsEndMarksInsideAndANullSourceGivesZeros) {
  long before = host::live_automation_strings();
  const OLECHAR text[] = u"a\0b";
  BSTR copy = SysAllocStringLen(text, 3);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(3u, SysStringLen(copy));
  EXPECT_EQ(std::u16string(u"a\0b", 3), std::u16string(copy, 3));
  EXPECT_EQ(0, copy[3]);
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  ASSERT_NE(nullptr, zeros);
  EXPECT_EQ(2u, SysStringLen(zeros));
  EXPECT_EQ(std::u16string(3, u'\0'), std::u16string(zeros, 3));
  EXPECT_EQ(0u, SysStringLen(nullptr));
  long made = host::automation_strings_made();
  EXPECT_EQ(nullptr, SysAllocStringLen(nullptr, 0x7FFFFFFF)) << "a length beyond the length word";
  EXPECT_EQ(made, host::automation_strings_made()) << "a refused string is not made";
  SysFreeString(copy);
  SysFreeString(zeros);
  EXPECT_EQ(before, host::live_automation_strings());
}

// An object that counts its references, for VARIANTs that hold an interface.
class CountedObject final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  ULONG references = 1;
};

TEST(Variants, ClearingFreesTheStringReleasesTheInterfaceAndEmptiesTheVariant) {
  long before = host::live_automation_strings();
  VARIANT text;
  VariantInit(&text);
  EXPECT_EQ(VT_EMPTY, text.vt);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"name");
  EXPECT_EQ(S_OK, VariantClear(&text));
  EXPECT_EQ(VT_EMPTY, text.vt);
  EXPECT_EQ(before, host::live_automation_strings());

  CountedObject object;
  for (VARTYPE type : {VARTYPE(VT_UNKNOWN), VARTYPE(VT_DISPATCH)}) {
    SCOPED_TRACE(type);
    object.AddRef();
    VARIANT held;
    VariantInit(&held);
    held.vt = type;
    held.punkVal = &object;
    EXPECT_EQ(S_OK, VariantClear(&held));
    EXPECT_EQ(1u, object.references);
    EXPECT_EQ(VT_EMPTY, held.vt);
  }

  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BYREF | VT_BSTR;
  BSTR owned_elsewhere = SysAllocString(u"kept");
  reference.byref = &owned_elsewhere;
  EXPECT_EQ(S_OK, VariantClear(&reference));
  EXPECT_EQ(before + 1, host::live_automation_strings()) << "a reference owns nothing";
  SysFreeString(owned_elsewhere);
}

TEST(Variants, ATypeAVariantCannotHoldAndNullAreRefused) {
  VARIANT odd;
  VariantInit(&odd);
  odd.vt = 0x0FFF;
  EXPECT_EQ(DISP_E_BADVARTYPE, VariantClear(&odd));
  EXPECT_EQ(0x0FFF, odd.vt);
  EXPECT_EQ(E_INVALIDARG, VariantClear(nullptr));
}

TEST(GuidText, AGuidIsWrittenInCapitalsInBracesAndReadBackInEitherCase) {
  const GUID guid = {0x93AFDD66, 0xD450, 0x42F5, {0x99, 0x97, 0x1E, 0x58, 0xC5, 0x58, 0x22, 0x92}};
  OLECHAR text[39];
  EXPECT_EQ(0, StringFromGUID2(guid, text, 38)) << "no room for the end mark";
  ASSERT_EQ(39, StringFromGUID2(guid, text, 39));
  EXPECT_EQ(std::u16string(u"{93AFDD66-D450-42F5-9997-1E58C5582292}"), text);
  CLSID read{};
  ASSERT_EQ(S_OK, CLSIDFromString(u"{93afdd66-d450-42f5-9997-1e58c5582292}", &read));
  EXPECT_TRUE(IsEqualGUID(guid, read));

  const char16_t* broken[] = {u"93AFDD66-D450-42F5-9997-1E58C5582292", u"{93AFDD66-D450-42F5-9997-1E58C558229}",
                              u"{93AFDD66-D450-42F5-9997-1E58C55822920}", u"{93AFDD66+D450-42F5-9997-1E58C5582292}",
                              u"{93AFDD66-D450-42F5-9997-1E58C558229G}", u""};
  for (const char16_t* text_case : broken) {
    SCOPED_TRACE(std::string(text_case, text_case + std::char_traits<char16_t>::length(text_case)));
    EXPECT_EQ(CO_E_CLASSSTRING, CLSIDFromString(text_case, &read));
  }
}

}  // namespace
