// Type libraries in the host's text form, read from a module's "TYPELIB" resource, and their
// registration under HKEY_CLASSES_ROOT\TypeLib. The form names the library and its interfaces
// only: no methods are described.
#include <objbase.h>
#include <oleauto.h>

#include <atomic>
#include <string>
#include <vector>

#include "com/internal/com_object.h"
#include "com/internal/type_library_text.h"

namespace {

constexpr MEMBERID member_none = -1;
constexpr DWORD largest_text = 64 * 1024;

struct InterfaceEntry {
  std::u16string name;
  IID iid{};
  bool dual = false;
};

struct LibraryText {
  std::u16string name;
  std::u16string description;
  GUID libid{};
  WORD major = 0;
  WORD minor = 0;
  std::vector<InterfaceEntry> interfaces;
};

// Splits a line into words; a word in double quotes may hold blanks. False for an open quote.
bool split_words(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t end = line.find_first_of(" \t\r", i);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

bool read_guid(const std::string& text, GUID& guid) {
  return CLSIDFromString(widen(text).c_str(), &guid) == S_OK;
}

bool read_number(const std::string& text, WORD& value) {
  if (text.empty() || text.size() > 5) return false;
  DWORD number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number > 0xFFFF) return false;
  value = static_cast<WORD>(number);
  return true;
}

bool read_version(const std::string& text, WORD& major, WORD& minor) {
  size_t dot = text.find('.');
  return dot != std::string::npos && read_number(text.substr(0, dot), major) &&
         read_number(text.substr(dot + 1), minor);
}

bool is_printable(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// The text form: "library <name> {libid} <major>.<minor> "<description>"" first, then
// "interface <name> {iid} [dual]" lines.
bool parse_library(const std::string& text, LibraryText& library) {
  bool has_library = false;
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!is_printable(line.substr(0, line.find_last_not_of('\r') + 1))) return false;
    if (!split_words(line, words)) return false;
    if (words.empty() || words[0][0] == ';') continue;
    if (words[0] == "library") {
      if (has_library || words.size() != 5 || !read_guid(words[2], library.libid) ||
          !read_version(words[3], library.major, library.minor))
        return false;
      library.name = widen(words[1]);
      library.description = widen(words[4]);
      has_library = true;
    } else if (words[0] == "interface") {
      InterfaceEntry entry;
      if (!has_library || words.size() < 3 || words.size() > 4 || !read_guid(words[2], entry.iid)) return false;
      if (words.size() == 4 && words[3] != "dual") return false;
      entry.name = widen(words[1]);
      entry.dual = words.size() == 4;
      library.interfaces.push_back(entry);
    } else {
      return false;
    }
  }
  return has_library;
}

BSTR copy_string(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// IUnknown of an object that offers one interface: the host's counted references, deleted at
// the last release.
template <class Interface>
class OneInterfaceObject : public host::com::ReferenceCounted<Interface> {
 public:
  explicit OneInterfaceObject(const IID& offered) : offered_(offered) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return host::com::answer_query(riid, object, static_cast<Interface*>(this), {&offered_});
  }

 private:
  const IID& offered_;
};

class TextTypeLibrary;

class InterfaceTypeInfo final : public OneInterfaceObject<ITypeInfo> {
 public:
  InterfaceTypeInfo(TextTypeLibrary* library, UINT index);
  ~InterfaceTypeInfo() override;

  STDMETHODIMP GetTypeAttr(TYPEATTR** attributes) override;
  STDMETHODIMP GetTypeComp(ITypeComp**) override { return E_NOTIMPL; }
  STDMETHODIMP GetFuncDesc(UINT, FUNCDESC**) override { return TYPE_E_ELEMENTNOTFOUND; }
  STDMETHODIMP GetVarDesc(UINT, VARDESC**) override { return TYPE_E_ELEMENTNOTFOUND; }
  STDMETHODIMP GetNames(MEMBERID, BSTR*, UINT, UINT* count) override {
    if (count != nullptr) *count = 0;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHODIMP GetRefTypeOfImplType(UINT, HREFTYPE*) override { return TYPE_E_ELEMENTNOTFOUND; }
  STDMETHODIMP GetImplTypeFlags(UINT, INT*) override { return TYPE_E_ELEMENTNOTFOUND; }
  STDMETHODIMP GetIDsOfNames(LPOLESTR*, UINT, MEMBERID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(void*, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  STDMETHODIMP GetDocumentation(MEMBERID member, BSTR* name, BSTR* doc, DWORD* help_context,
                                BSTR* help_file) override;
  STDMETHODIMP GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return TYPE_E_ELEMENTNOTFOUND; }
  STDMETHODIMP GetRefTypeInfo(HREFTYPE, ITypeInfo**) override { return TYPE_E_ELEMENTNOTFOUND; }
  STDMETHODIMP AddressOfMember(MEMBERID, INVOKEKIND, void**) override { return TYPE_E_ELEMENTNOTFOUND; }
  STDMETHODIMP CreateInstance(IUnknown*, REFIID, void**) override { return TYPE_E_ELEMENTNOTFOUND; }
  STDMETHODIMP GetMops(MEMBERID, BSTR* mops) override {
    if (mops != nullptr) *mops = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetContainingTypeLib(ITypeLib** library, UINT* index) override;
  STDMETHODIMP_(void) ReleaseTypeAttr(TYPEATTR* attributes) override { delete attributes; }
  STDMETHODIMP_(void) ReleaseFuncDesc(FUNCDESC*) override {}
  STDMETHODIMP_(void) ReleaseVarDesc(VARDESC*) override {}

 private:
  TextTypeLibrary* library_;
  UINT index_;
};

class TextTypeLibrary final : public OneInterfaceObject<ITypeLib> {
 public:
  explicit TextTypeLibrary(LibraryText text) : OneInterfaceObject(IID_ITypeLib), text_(std::move(text)) {}

  const LibraryText& text() const { return text_; }

  STDMETHODIMP_(UINT) GetTypeInfoCount() override { return static_cast<UINT>(text_.interfaces.size()); }
  STDMETHODIMP GetTypeInfo(UINT index, ITypeInfo** info) override {
    if (info == nullptr) return E_INVALIDARG;
    *info = nullptr;
    if (index >= text_.interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
    *info = new InterfaceTypeInfo(this, index);
    return S_OK;
  }
  STDMETHODIMP GetTypeInfoType(UINT index, TYPEKIND* kind) override {
    if (kind == nullptr) return E_INVALIDARG;
    if (index >= text_.interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
    *kind = text_.interfaces[index].dual ? TKIND_DISPATCH : TKIND_INTERFACE;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override {
    if (info == nullptr) return E_INVALIDARG;
    *info = nullptr;
    for (UINT i = 0; i < text_.interfaces.size(); ++i)
      if (text_.interfaces[i].iid == guid) return GetTypeInfo(i, info);
    return TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHODIMP GetLibAttr(TLIBATTR** attributes) override {
    if (attributes == nullptr) return E_INVALIDARG;
    *attributes = new TLIBATTR{text_.libid, 0, SYS_WIN32, text_.major, text_.minor, 0};
    return S_OK;
  }
  STDMETHODIMP GetTypeComp(ITypeComp**) override { return E_NOTIMPL; }
  STDMETHODIMP GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* help_context, BSTR* help_file) override {
    if (index < -1 || index >= static_cast<INT>(text_.interfaces.size())) return TYPE_E_ELEMENTNOTFOUND;
    if (name != nullptr) *name = copy_string(index == -1 ? text_.name : text_.interfaces[index].name);
    if (doc != nullptr) *doc = index == -1 ? copy_string(text_.description) : nullptr;
    if (help_context != nullptr) *help_context = 0;
    if (help_file != nullptr) *help_file = nullptr;
    return S_OK;
  }
  STDMETHODIMP IsName(LPOLESTR name, ULONG, BOOL* found) override {
    if (name == nullptr || found == nullptr) return E_INVALIDARG;
    *found = FALSE;
    for (const InterfaceEntry& entry : text_.interfaces)
      if (_wcsicmp(entry.name.c_str(), name) == 0) *found = TRUE;
    return S_OK;
  }
  STDMETHODIMP FindName(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT* count) override {
    if (count != nullptr) *count = 0;
    return S_OK;
  }
  STDMETHODIMP_(void) ReleaseTLibAttr(TLIBATTR* attributes) override { delete attributes; }

 private:
  LibraryText text_;
};

InterfaceTypeInfo::InterfaceTypeInfo(TextTypeLibrary* library, UINT index)
    : OneInterfaceObject(IID_ITypeInfo), library_(library), index_(index) {
  library_->AddRef();
}

InterfaceTypeInfo::~InterfaceTypeInfo() { library_->Release(); }

STDMETHODIMP InterfaceTypeInfo::GetTypeAttr(TYPEATTR** attributes) {
  if (attributes == nullptr) return E_INVALIDARG;
  const LibraryText& text = library_->text();
  const InterfaceEntry& entry = text.interfaces[index_];
  auto* made = new TYPEATTR{};
  made->guid = entry.iid;
  made->memidConstructor = made->memidDestructor = member_none;
  made->typekind = entry.dual ? TKIND_DISPATCH : TKIND_INTERFACE;
  // The method table: IUnknown's three entries, and IDispatch's four more for a dual one.
  made->cbSizeVft = static_cast<WORD>((entry.dual ? 7 : 3) * sizeof(void*));
  made->cbAlignment = 4;
  made->wTypeFlags = entry.dual ? TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE : 0;
  made->wMajorVerNum = text.major;
  made->wMinorVerNum = text.minor;
  *attributes = made;
  return S_OK;
}

STDMETHODIMP InterfaceTypeInfo::GetDocumentation(MEMBERID member, BSTR* name, BSTR* doc, DWORD* help_context,
                                                 BSTR* help_file) {
  if (member != member_none) return TYPE_E_ELEMENTNOTFOUND;
  if (name != nullptr) *name = copy_string(library_->text().interfaces[index_].name);
  if (doc != nullptr) *doc = nullptr;
  if (help_context != nullptr) *help_context = 0;
  if (help_file != nullptr) *help_file = nullptr;
  return S_OK;
}

STDMETHODIMP InterfaceTypeInfo::GetContainingTypeLib(ITypeLib** library, UINT* index) {
  if (library != nullptr) {
    *library = library_;
    library_->AddRef();
  }
  if (index != nullptr) *index = index_;
  return S_OK;
}

// "\Windows\server.dll\2": the module and the resource id 2; without a number, id 1.
void split_resource_number(const std::u16string& path, std::u16string& module, WORD& id) {
  module = path;
  id = 1;
  size_t slash = path.find_last_of(u'\\');
  if (slash == std::u16string::npos || slash + 1 >= path.size()) return;
  std::string digits(path.begin() + slash + 1, path.end());
  WORD number = 0;
  if (path.substr(slash + 1).find_first_not_of(u"0123456789") != std::u16string::npos ||
      !read_number(digits, number))
    return;
  module = path.substr(0, slash);
  id = number;
}

std::u16string guid_text(const GUID& guid) {
  OLECHAR text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

std::u16string hex_text(DWORD value) {
  static const char16_t digits[] = u"0123456789abcdef";
  std::u16string text;
  do {
    text.insert(text.begin(), digits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return text;
}

std::u16string version_key(const GUID& libid, WORD major, WORD minor) {
  return u"TypeLib\\" + guid_text(libid) + u"\\" + hex_text(major) + u"." + hex_text(minor);
}

bool write_string(const std::u16string& key_name, const std::u16string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key_name.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  LONG result = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace

HRESULT host::com::type_library_from_text(const std::string& text, ITypeLib** library) {
  if (library == nullptr) return E_INVALIDARG;
  *library = nullptr;
  LibraryText read;
  if (text.size() > largest_text || !parse_library(text, read)) return TYPE_E_INVDATAREAD;
  *library = new TextTypeLibrary(std::move(read));
  return S_OK;
}

extern "C" {

HRESULT WINAPI LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib) {
  if (szFile == nullptr || pptlib == nullptr) return E_INVALIDARG;
  *pptlib = nullptr;
  std::u16string module_path;
  WORD id = 1;
  split_resource_number(szFile, module_path, id);
  HMODULE module = LoadLibraryW(module_path.c_str());
  if (module == nullptr) return TYPE_E_CANTLOADLIBRARY;
  std::string text;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), u"TYPELIB");
  DWORD size = found != nullptr ? SizeofResource(module, found) : 0;
  const char* bytes = found != nullptr ? static_cast<const char*>(LockResource(LoadResource(module, found))) : nullptr;
  if (bytes != nullptr && size <= largest_text) text.assign(bytes, size);
  FreeLibrary(module);
  if (found == nullptr) return TYPE_E_CANTLOADLIBRARY;
  if (bytes == nullptr || size > largest_text) return TYPE_E_INVDATAREAD;
  return host::com::type_library_from_text(text, pptlib);
}

HRESULT WINAPI RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
  if (ptlib == nullptr || szFullPath == nullptr || *szFullPath == 0) return E_INVALIDARG;
  TLIBATTR* attributes = nullptr;
  if (FAILED(ptlib->GetLibAttr(&attributes)) || attributes == nullptr) return TYPE_E_INVALIDSTATE;
  TLIBATTR library = *attributes;
  ptlib->ReleaseTLibAttr(attributes);
  BSTR name = nullptr;
  BSTR description = nullptr;
  if (FAILED(ptlib->GetDocumentation(-1, &name, &description, nullptr, nullptr))) return TYPE_E_INVALIDSTATE;
  std::u16string title = description != nullptr && SysStringLen(description) > 0 ? description
                         : name != nullptr                                         ? name
                                                                                   : u"";
  SysFreeString(name);
  SysFreeString(description);
  std::u16string key = version_key(library.guid, library.wMajorVerNum, library.wMinorVerNum);
  bool written = write_string(key, title) &&
                 write_string(key + u"\\" + hex_text(library.lcid) + u"\\win32", szFullPath) &&
                 write_string(key + u"\\FLAGS", hex_text(library.wLibFlags)) &&
                 write_string(key + u"\\HELPDIR", szHelpDir != nullptr ? szHelpDir : u"");
  return written ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT WINAPI UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID, SYSKIND) {
  std::u16string library_key = u"TypeLib\\" + guid_text(libID);
  std::u16string version = version_key(libID, wVerMajor, wVerMinor);
  if (RegDeleteKeyW(HKEY_CLASSES_ROOT, version.c_str()) != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
  // The library's key goes with its last version.
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, library_key.c_str(), 0, 0, &key) == ERROR_SUCCESS) {
    DWORD subkeys = 0;
    LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (result == ERROR_SUCCESS && subkeys == 0) RegDeleteKeyW(HKEY_CLASSES_ROOT, library_key.c_str());
  }
  return S_OK;
}

}  // extern "C"
