// libFuzzer target of the COM texts the host and the helper object read: the first byte
// chooses a registry script registered and then unregistered (0), a class-identifier text read
// and written back (1), or a type library in the host's text form, walked and registered (2).
// A class identifier that reads writes back as text that reads to the same identifier; a
// library that reads answers for each of its interfaces. Built by CMake
// under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <objbase.h>
#include <oleauto.h>

#include <host/registry_store.h>

#include <string>

#include "../../../tools/fuzz/seed_files.h"
#include "com/internal/type_library_text.h"
#include "page_scout_module.h"
#include "registrar.h"

namespace {

void registry_script(const std::string& text) {
  host::registry_reset();
  if (register_script(text, u"\\Windows\\PageScout.dll") == S_OK) unregister_script(text, u"\\Windows\\PageScout.dll");
}

void class_identifier(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t at = 0; at + 1 < size; at += 2) text += static_cast<char16_t>(data[at] | (data[at + 1] << 8));
  CLSID read{};
  if (CLSIDFromString(text.c_str(), &read) != S_OK) return;
  OLECHAR written[40] = {};
  if (StringFromGUID2(read, written, 40) != 39) __builtin_trap();
  CLSID again{};
  if (CLSIDFromString(written, &again) != S_OK || memcmp(&read, &again, sizeof read) != 0) __builtin_trap();
  OLECHAR short_buffer[39] = {};
  if (StringFromGUID2(read, short_buffer, 38) != 0) __builtin_trap();
}

void type_library(const std::string& text) {
  ITypeLib* library = nullptr;
  if (host::com::type_library_from_text(text, &library) != S_OK) return;
  host::registry_reset();
  UINT count = library->GetTypeInfoCount();
  for (UINT index = 0; index <= count; ++index) {
    ITypeInfo* info = nullptr;
    HRESULT found = library->GetTypeInfo(index, &info);
    if ((found == S_OK) != (index < count)) __builtin_trap();
    if (info == nullptr) continue;
    TYPEATTR* attributes = nullptr;
    if (info->GetTypeAttr(&attributes) == S_OK) info->ReleaseTypeAttr(attributes);
    BSTR name = nullptr;
    info->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
    SysFreeString(name);
    info->Release();
  }
  BSTR name = nullptr, description = nullptr;
  if (library->GetDocumentation(-1, &name, &description, nullptr, nullptr) != S_OK) __builtin_trap();
  SysFreeString(name);
  SysFreeString(description);
  TLIBATTR* attributes = nullptr;
  if (library->GetLibAttr(&attributes) == S_OK) {
    if (RegisterTypeLib(library, const_cast<LPOLESTR>(u"\\Windows\\PageScout.dll"), nullptr) == S_OK)
      UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum, 0, SYS_WIN32);
    library->ReleaseTLibAttr(attributes);
  }
  library->Release();
}

fuzz_seeds::Seed seed_of(const char* name, uint8_t mode, const std::string& text) {
  fuzz_seeds::Seed seed{name, {mode}};
  seed.bytes.insert(seed.bytes.end(), text.begin(), text.end());
  return seed;
}

fuzz_seeds::Seed wide_seed_of(const char* name, const std::u16string& text) {
  fuzz_seeds::Seed seed{name, {1}};
  for (char16_t unit : text) {
    seed.bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    seed.bytes.push_back(static_cast<unsigned char>(unit >> 8));
  }
  return seed;
}

}  // namespace

// Seeds: the helper object's own registry script and type library, the home screen plug-in's
// class identifier as its scheme names it, and two that do not read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_seeds::write_when_asked({
      seed_of("page_scout_script", 0, PAGE_SCOUT_REGISTRY_SCRIPT),
      seed_of("page_scout_library", 2, PAGE_SCOUT_TYPE_LIBRARY),
      wide_seed_of("plugin_class", u"{79EFB752-CB70-446D-B317-499723482B3D}"),
      wide_seed_of("lower_case_class", u"{93afdd66-d450-42f5-9997-1e58c5582292}"),
      wide_seed_of("cut_class", u"{93AFDD66-D450-42F5-9997"),
      seed_of("open_quote", 2, "library L {805175F7-C687-44E4-82C4-F2E2E501DC1A} 1.0 \"open\n"),
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: registry_script(text); break;
    case 1: class_identifier(data + 1, size - 1); break;
    default: type_library(text); break;
  }
  return 0;
}
