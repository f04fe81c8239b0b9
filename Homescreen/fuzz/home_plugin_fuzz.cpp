// libFuzzer target of the plug-in as the home screen drives it: the scheme file and the "Start
// MRU" value come from the input, the plug-in is initialised with each plug-in node of the
// scheme, saved and loaded back, then sent the events the rest of the input names (keys, paint,
// reset, timer) with the scheme's height read on each reload. Built by CMake
// under PHONE_FUZZ (cmake/fuzz_targets.cmake).
//
// Input: two files as tools/fuzz/placed_files.h reads them (placement 0: the scheme file, 1:
// the "Start MRU" value, any other: left out); every byte after them is one event.
#include <stddef.h>
#include <stdint.h>

#include <windows.h>
#include <homescreen.h>
#include <oleauto.h>

#include <host/com_servers.h>
#include <host/graphics_process.h>
#include <host/memory_streams.h>
#include <host/registry_store.h>

#include <string>
#include <vector>

#include "../../tools/fuzz/placed_files.h"
#include "plugin_state.h"
#include "row_drawing.h"
#include "start_mru_plugin.h"
#include "testing/device_root_fixture.h"

namespace {

constexpr size_t most_nodes = 4;
constexpr size_t most_events = 64;

// The home screen's side: it accepts every request and answers a colour.
class QuietEnvironment : public IHomePluginEnvironment {
 public:
  virtual ~QuietEnvironment() = default;
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IHomePluginEnvironment)) return E_NOINTERFACE;
    *object = static_cast<IHomePluginEnvironment*>(this);
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP InvalidatePlugin(HPLUGIN, DWORD) override { return S_OK; }
  STDMETHODIMP SetPluginTimer(HPLUGIN, UINT) override { return S_OK; }
  STDMETHODIMP GetSchemeColor(HPLUGIN, LPCWSTR, COLORREF* colour) override {
    *colour = RGB(0, 48, 96);
    return S_OK;
  }
};

// The drawing itself is the host's; the row's walk over the entries is the plug-in's.
BOOL no_text(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT, const int*) { return TRUE; }
BOOL no_blit(HDC, int, int, int, int, HDC, int, int, DWORD) { return TRUE; }
BOOL no_pattern(HDC, int, int, int, int, DWORD) { return TRUE; }
BOOL no_icon(HIMAGELIST, int, HDC, int, int, UINT) { return TRUE; }

struct Phone {
  host::testing::TemporaryDeviceRoot root{"home_plugin_fuzz"};
  HDC dc = nullptr;
  Phone() {
    root.install("host_display.dll");
    host::registry_reset();
    host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"Display\"=\"host_display.dll\"\n");
    if (!host::start_graphics_process()) __builtin_trap();
    CoInitializeEx(nullptr, 0);
    host::register_host_classes();
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    SelectObject(dc, CreateCompatibleBitmap(screen, 240, 80));
    ReleaseDC(nullptr, screen);
    homescreen::drawing_calls() = {no_text, no_blit, no_pattern, no_icon};
  }
};

void set_value(const char16_t* key_name, const char16_t* name, DWORD type, const std::string* bytes) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key_name, 0, nullptr, 0, 0, nullptr, &key, nullptr) != ERROR_SUCCESS) return;
  if (bytes == nullptr)
    RegDeleteValueW(key, name);
  else
    RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes->data()), static_cast<DWORD>(bytes->size()));
  RegCloseKey(key);
}

// The scheme's plug-in nodes, as the home screen hands each its own; empty when it does not load.
std::vector<IXMLDOMNode*> plugin_nodes(IXMLDOMDocument** document) {
  std::vector<IXMLDOMNode*> nodes;
  *document = nullptr;
  if (FAILED(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                              reinterpret_cast<void**>(document))))
    return nodes;
  VARIANT path;
  VariantInit(&path);
  path.vt = VT_BSTR;
  path.bstrVal = SysAllocString(u"\\scheme.xml");
  VARIANT_BOOL loaded = VARIANT_FALSE;
  HRESULT result = (*document)->load(path, &loaded);
  VariantClear(&path);
  if (result != S_OK || loaded != VARIANT_TRUE) return nodes;
  BSTR query = SysAllocString(u"//plugin");
  IXMLDOMNodeList* list = nullptr;
  if ((*document)->selectNodes(query, &list) == S_OK && list != nullptr) {
    IXMLDOMNode* node = nullptr;
    while (nodes.size() < most_nodes && list->nextNode(&node) == S_OK && node != nullptr) nodes.push_back(node);
    list->Release();
  }
  SysFreeString(query);
  return nodes;
}

// Initialise with the node, save, and load what was saved into a second plug-in: the name that
// comes back is the one the node gave, whole.
void initialise_and_keep(homescreen::StartMruPlugin* plugin, IXMLDOMNode* node, HPLUGIN handle) {
  if (plugin->Initialize(handle, node) != S_OK) return;
  IStream* saved = host::make_memory_stream({});
  if (plugin->Save(saved, TRUE) == S_OK) {
    std::vector<BYTE> bytes;
    if (!host::memory_stream_bytes(saved, bytes) || bytes.size() < 8) __builtin_trap();
    ULONG length = 0;
    memcpy(&length, bytes.data(), sizeof length);
    if (bytes.size() != sizeof length + length + sizeof(HPLUGIN)) __builtin_trap();
    IStream* again = host::make_memory_stream(bytes);
    auto* copy = new homescreen::StartMruPlugin;
    HRESULT loaded = copy->Load(again);
    if (length != 0 && length <= homescreen::persisted_name_limit) {
      if (loaded != S_OK || copy->plugin_handle() != handle) __builtin_trap();
      const WCHAR* name = copy->persisted_name();
      if (memcmp(name, bytes.data() + sizeof length, length) != 0) __builtin_trap();
    }
    copy->Release();
    again->Release();
  }
  saved->Release();
}

void send_events(homescreen::StartMruPlugin* plugin, HDC dc, const uint8_t* data, size_t size) {
  for (size_t at = 0; at < size && at < most_events; ++at) {
    HOMEPLUGINEVENT event{};
    switch (data[at] % 6) {
      case 0: event.code = HPE_KEY; event.key = VK_LEFT; break;
      case 1: event.code = HPE_KEY; event.key = VK_RIGHT; break;
      case 2:
      case 3:
        event.code = HPE_PAINT;
        event.paint.dc = dc;
        event.paint.selected = data[at] % 6 == 2;
        event.paint.rect = {0, 20, 240, 20 + (data[at] >> 3)};
        break;
      case 4: event.code = (data[at] & 8) != 0 ? HPE_RESET_SCREEN : HPE_RESET; break;
      default: event.code = HPE_TIMER; break;
    }
    plugin->OnEvent(&event);
    const homescreen::PluginState& state = homescreen::plugin_state();
    if (state.entry_count != 0 && state.selected_index >= state.entry_count) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Phone* phone = new Phone;
  std::vector<fuzz_files::PlacedFile> files = fuzz_files::placed_files(data, size, 0, 2);
  size_t events = 0;
  const std::string* scheme = nullptr;
  const std::string* start_mru = nullptr;
  for (const fuzz_files::PlacedFile& file : files) {
    events += 3 + file.bytes.size();
    if (file.placement == 0 && scheme == nullptr) scheme = &file.bytes;
    if (file.placement == 1 && start_mru == nullptr) start_mru = &file.bytes;
  }
  if (files.size() < 2) events = size;
  phone->root.write_file("scheme.xml", scheme != nullptr ? *scheme : std::string());
  std::string scheme_path(reinterpret_cast<const char*>(u"\\scheme.xml"), sizeof(u"\\scheme.xml"));
  set_value(u"ControlPanel\\Home", u"Scheme", REG_SZ, scheme != nullptr ? &scheme_path : nullptr);
  set_value(u"System\\State\\Shell", u"Start MRU", REG_BINARY, start_mru);
  homescreen::reset_plugin_state();

  QuietEnvironment environment;
  auto* plugin = new homescreen::StartMruPlugin;
  plugin->SetSite(&environment);
  int height = 0;
  plugin->GetHeight(&height);
  IXMLDOMDocument* document = nullptr;
  std::vector<IXMLDOMNode*> nodes = plugin_nodes(&document);
  HPLUGIN handle = 7;
  for (IXMLDOMNode* node : nodes) {
    initialise_and_keep(plugin, node, handle++);
    node->Release();
  }
  if (document != nullptr) document->Release();
  send_events(plugin, phone->dc, data + events, size - events);
  plugin->GetHeight(&height);
  plugin->SetSite(nullptr);
  plugin->Release();
  return 0;
}
