#include "home_plugins.h"

#include <oleauto.h>

#include "com/internal/com_object.h"

namespace shell {
namespace {

constexpr const char16_t* home_key = u"ControlPanel\\Home";
constexpr const char16_t* state_key = u"ControlPanel\\Home\\PluginState";
constexpr UINT_PTR first_timer_id = 0x4800;  // plug-in i's timer is first_timer_id + i

// The environment object handed to every plug-in; it lives as long as the home window's
// plug-ins and counts references only for the plug-ins' sake.
class Environment : public host::com::ReferenceCounted<IHomePluginEnvironment> {
 public:
  explicit Environment(HomePlugins& owner) : owner_(owner) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    return host::com::answer_query(riid, object, this, {&IID_IHomePluginEnvironment});
  }
  STDMETHODIMP InvalidatePlugin(HPLUGIN plugin, DWORD) override { return owner_.invalidate(plugin); }
  STDMETHODIMP SetPluginTimer(HPLUGIN plugin, UINT milliseconds) override { return owner_.set_timer(plugin, milliseconds); }
  STDMETHODIMP GetSchemeColor(HPLUGIN, LPCWSTR name, COLORREF* colour) override {
    return owner_.scheme_colour(name, colour);
  }

 private:
  HomePlugins& owner_;
};

std::u16string read_scheme_path() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, home_key, 0, 0, &key) != ERROR_SUCCESS) return {};
  WCHAR path[MAX_PATH] = {};
  DWORD size = sizeof(path) - sizeof(WCHAR), type = 0;
  LONG read = RegQueryValueExW(key, u"Scheme", nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS && type == REG_SZ ? std::u16string(path) : std::u16string();
}

void report(const std::u16string& text) { OutputDebugStringW((u"Home: " + text + u"\r\n").c_str()); }

BSTR make_text(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// The value of a node's attribute, empty when it has none.
std::u16string attribute_of(IXMLDOMNode* node, const std::u16string& name) {
  IXMLDOMNamedNodeMap* attributes = nullptr;
  std::u16string value;
  if (node->get_attributes(&attributes) != S_OK) return value;
  BSTR wanted = make_text(name);
  IXMLDOMNode* item = nullptr;
  if (attributes->getNamedItem(wanted, &item) == S_OK) {
    VARIANT text;
    VariantInit(&text);
    if (item->get_nodeValue(&text) == S_OK && text.vt == VT_BSTR) value.assign(text.bstrVal, SysStringLen(text.bstrVal));
    VariantClear(&text);
    item->Release();
  }
  SysFreeString(wanted);
  attributes->Release();
  return value;
}

// The scheme's plug-in nodes in document order; the document is given back to the caller.
IXMLDOMNodeList* scheme_plugins(const std::u16string& path, IXMLDOMDocument*& document) {
  document = nullptr;
  if (path.empty() || FAILED(CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                              reinterpret_cast<void**>(&document)))) {
    if (!path.empty()) report(u"no XML documents for the scheme");
    return nullptr;
  }
  document->put_async(VARIANT_FALSE);
  document->put_validateOnParse(VARIANT_FALSE);
  document->put_resolveExternals(VARIANT_FALSE);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = make_text(path);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  document->load(source, &loaded);
  VariantClear(&source);
  IXMLDOMNodeList* list = nullptr;
  BSTR query = make_text(u"//plugin");
  if (loaded != VARIANT_TRUE || document->selectNodes(query, &list) != S_OK) {
    report(u"the scheme " + path + u" cannot be read");
    list = nullptr;
  }
  SysFreeString(query);
  return list;
}

std::vector<BYTE> read_state(const std::u16string& name) {
  std::vector<BYTE> bytes;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, state_key, 0, 0, &key) != ERROR_SUCCESS) return bytes;
  DWORD size = 0, type = 0;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
    bytes.resize(size);
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) bytes.clear();
  }
  RegCloseKey(key);
  return bytes;
}

void write_state(const std::u16string& name, const std::vector<BYTE>& bytes) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, state_key, 0, nullptr, 0, 0, nullptr, &key, nullptr) != ERROR_SUCCESS) return;
  RegSetValueExW(key, name.c_str(), 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

// Gives the plug-in its kept state, when it keeps one and there is any.
void load_state(IHomePlugin* plugin, const std::u16string& name) {
  std::vector<BYTE> bytes = read_state(name);
  IPersistStream* persist = nullptr;
  if (bytes.empty() || FAILED(plugin->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)))) return;
  IStream* stream = nullptr;
  if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
    ULONG written = 0;
    LARGE_INTEGER start{};
    if (SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) &&
        SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) && FAILED(persist->Load(stream)))
      report(u"a plug-in could not load its state " + name);
    stream->Release();
  }
  persist->Release();
}

void save_state(IHomePlugin* plugin, const std::u16string& name) {
  IPersistStream* persist = nullptr;
  if (FAILED(plugin->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)))) return;
  IStream* stream = nullptr;
  if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
    STATSTG status{};
    LARGE_INTEGER start{};
    if (SUCCEEDED(persist->Save(stream, TRUE)) && SUCCEEDED(stream->Stat(&status, 1)) &&
        SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) {
      std::vector<BYTE> bytes(static_cast<size_t>(status.cbSize.QuadPart));
      ULONG read = 0;
      if (bytes.empty() || (SUCCEEDED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) &&
                            read == bytes.size()))
        write_state(name, bytes);
    } else {
      report(u"a plug-in could not save its state " + name);
    }
    stream->Release();
  }
  persist->Release();
}

struct NamedColour {
  const char16_t* name;
  COLORREF colour;
};
constexpr NamedColour scheme_colours[] = {
    {u"COLOR_HOMEHIGHLIGHT", RGB(0, 112, 192)},     {u"COLOR_HOMEHIGHLIGHTTEXT", RGB(255, 255, 255)},
    {u"COLOR_HOMERULE", RGB(128, 160, 192)},        {u"COLOR_STARTICONBACKGROUND", RGB(0, 48, 96)},
    {u"COLOR_HOMETEXT", RGB(255, 255, 255)},        {u"COLOR_HOMEBACKGROUND", RGB(0, 48, 96)}};

}  // namespace

HomePlugins::HomePlugins(HWND home) : home_(home), environment_(new Environment(*this)) {}

HomePlugins::~HomePlugins() {
  unload();
  environment_->Release();
  if (com_started_) CoUninitialize();
}

void HomePlugins::load(int top, bool reset) {
  unload();
  top_ = top;
  if (!com_started_) com_started_ = SUCCEEDED(CoInitializeEx(nullptr, 0));
  IXMLDOMDocument* document = nullptr;
  IXMLDOMNodeList* nodes = scheme_plugins(read_scheme_path(), document);
  if (nodes != nullptr) {
    IXMLDOMNode* node = nullptr;
    while (nodes->nextNode(&node) == S_OK) {
      add(node, top);
      node->Release();
    }
    nodes->Release();
  }
  if (document != nullptr) document->Release();
  for (size_t i = 0; i < plugins_.size() && selected_ < 0; ++i)
    if (plugins_[i].selectable) selected_ = static_cast<int>(i);
  for (size_t i = 0; reset && i < plugins_.size(); ++i) {
    HOMEPLUGINEVENT event{};
    event.code = HPE_RESET;
    send(i, event);
  }
  InvalidateRect(home_, nullptr, TRUE);
}

// SetSite, Initialize, GetHeight, GetSelectability, then the kept state: the plug-in's order.
void HomePlugins::add(IXMLDOMNode* node, int& top) {
  std::u16string clsid_text = attribute_of(node, u"clsid");
  CLSID clsid{};
  IHomePlugin* plugin = nullptr;
  if (FAILED(CLSIDFromString(clsid_text.c_str(), &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IHomePlugin, reinterpret_cast<void**>(&plugin)))) {
    report(u"the plug-in " + clsid_text + u" cannot be made");
    return;
  }
  HPLUGIN handle = static_cast<HPLUGIN>(plugins_.size() + 1);
  int height = 0;
  BOOL selectable = FALSE;
  if (FAILED(plugin->SetSite(environment_)) || FAILED(plugin->Initialize(handle, node)) ||
      FAILED(plugin->GetHeight(&height)) || FAILED(plugin->GetSelectability(&selectable)) || height < 0) {
    report(u"the plug-in " + clsid_text + u" failed to start");
    plugin->SetSite(nullptr);
    plugin->Release();
    return;
  }
  std::u16string name = attribute_of(node, u"name");
  Plugin entry{plugin, clsid_text + (name.empty() ? u"" : u" " + name), height, selectable != FALSE, {}};
  RECT client{};
  GetClientRect(home_, &client);
  entry.rect = {0, top, client.right, top + height};
  top += height;
  load_state(plugin, entry.state_name);
  plugins_.push_back(entry);
}

void HomePlugins::unload() {
  for (size_t i = 0; i < plugins_.size(); ++i) {
    KillTimer(home_, first_timer_id + i);
    save_state(plugins_[i].object, plugins_[i].state_name);
    plugins_[i].object->SetSite(nullptr);
    plugins_[i].object->Release();
  }
  plugins_.clear();
  selected_ = -1;
}

int HomePlugins::bottom() const { return plugins_.empty() ? top_ : plugins_.back().rect.bottom; }

void HomePlugins::paint(HDC dc, int width) {
  for (size_t i = 0; i < plugins_.size(); ++i) {
    plugins_[i].rect.right = width;
    HOMEPLUGINEVENT event{};
    event.code = HPE_PAINT;
    event.paint.dc = dc;
    event.paint.selected = static_cast<int>(i) == selected_;
    event.paint.rect = plugins_[i].rect;
    send(i, event);
  }
}

bool HomePlugins::on_key(UINT key) {
  if (plugins_.empty()) return false;
  if (key == VK_UP || key == VK_DOWN) {
    move_selection(key == VK_UP ? -1 : 1);
    return true;
  }
  if (selected_ < 0 || (key != VK_LEFT && key != VK_RIGHT && key != VK_RETURN)) return false;
  HOMEPLUGINEVENT event{};
  event.code = key == VK_RETURN ? HPE_ACTION : HPE_KEY;
  if (event.code == HPE_KEY) event.key = static_cast<WORD>(key);
  send(selected_, event);
  return true;
}

void HomePlugins::move_selection(int step) {
  for (int i = selected_ + step; i >= 0 && i < static_cast<int>(plugins_.size()); i += step) {
    if (!plugins_[i].selectable) continue;
    if (selected_ >= 0) InvalidateRect(home_, &plugins_[selected_].rect, FALSE);
    selected_ = i;
    InvalidateRect(home_, &plugins_[selected_].rect, FALSE);
    return;
  }
}

bool HomePlugins::on_timer(UINT_PTR id) {
  if (id < first_timer_id || id >= first_timer_id + plugins_.size()) return false;
  KillTimer(home_, id);
  HOMEPLUGINEVENT event{};
  event.code = HPE_TIMER;
  send(id - first_timer_id, event);
  return true;
}

void HomePlugins::on_screen_change() {
  for (size_t i = 0; i < plugins_.size(); ++i) {
    HOMEPLUGINEVENT event{};
    event.code = HPE_RESET_SCREEN;
    send(i, event);
  }
}

void HomePlugins::send(size_t index, HOMEPLUGINEVENT& event) { plugins_[index].object->OnEvent(&event); }

HomePlugins::Plugin* HomePlugins::find(HPLUGIN plugin) {
  return plugin >= 1 && plugin <= plugins_.size() ? &plugins_[plugin - 1] : nullptr;
}

HRESULT HomePlugins::invalidate(HPLUGIN plugin) {
  Plugin* found = find(plugin);
  if (found == nullptr) return E_INVALIDARG;
  InvalidateRect(home_, &found->rect, FALSE);
  return S_OK;
}

HRESULT HomePlugins::set_timer(HPLUGIN plugin, UINT milliseconds) {
  if (find(plugin) == nullptr) return E_INVALIDARG;
  return SetTimer(home_, first_timer_id + plugin - 1, milliseconds, nullptr) != 0 ? S_OK : E_FAIL;
}

HRESULT HomePlugins::scheme_colour(LPCWSTR name, COLORREF* colour) const {
  if (name == nullptr || colour == nullptr) return E_INVALIDARG;
  for (const NamedColour& entry : scheme_colours)
    if (_wcsicmp(entry.name, name) == 0) {
      *colour = entry.colour;
      return S_OK;
    }
  return E_INVALIDARG;
}

}  // namespace shell
