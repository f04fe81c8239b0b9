// A home screen plug-in for the shell's tests: every call it gets is a line of debug output
// ("plugin: ..."). Its height and selectability come from its scheme node's "height" and
// "selectable" attributes; a key event asks for a repaint, the action key sets its timer
// (100 ms) and reports two scheme colours; its state is the text "<name> actions=<count>".
#include <windows.h>
#include <homescreen.h>
#include <oleauto.h>

#include <atomic>
#include <string>

namespace {

// {C5A1E0D2-4B7F-4E11-9A3C-5D6E7F809112}
const CLSID test_plugin_class = {0xC5A1E0D2, 0x4B7F, 0x4E11, {0x9A, 0x3C, 0x5D, 0x6E, 0x7F, 0x80, 0x91, 0x12}};

void log(const std::u16string& text) { OutputDebugStringW((u"plugin: " + text + u"\n").c_str()); }

std::u16string number(long value) {
  WCHAR text[16];
  wsprintfW(text, u"%ld", value);
  return text;
}

std::u16string attribute(IXMLDOMNode* node, const char16_t* name) {
  IXMLDOMNamedNodeMap* map = nullptr;
  std::u16string value;
  if (node == nullptr || node->get_attributes(&map) != S_OK) return value;
  BSTR wanted = SysAllocString(name);
  IXMLDOMNode* item = nullptr;
  if (map->getNamedItem(wanted, &item) == S_OK) {
    VARIANT v;
    VariantInit(&v);
    if (item->get_nodeValue(&v) == S_OK && v.vt == VT_BSTR) value = v.bstrVal;
    VariantClear(&v);
    item->Release();
  }
  SysFreeString(wanted);
  map->Release();
  return value;
}

class TestPlugin : public IHomePlugin, public IPersistStream {
 public:
  virtual ~TestPlugin() {
    log(u"gone " + name_);
    if (site_ != nullptr) site_->Release();
  }
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = nullptr;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IObjectWithSite) || IsEqualGUID(riid, IID_IHomePlugin))
      *object = static_cast<IHomePlugin*>(this);
    else if (IsEqualGUID(riid, IID_IPersist) || IsEqualGUID(riid, IID_IPersistStream))
      *object = static_cast<IPersistStream*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP SetSite(IUnknown* site) override {
    log(site != nullptr ? u"SetSite" : u"SetSite none");
    if (site_ != nullptr) site_->Release();
    site_ = nullptr;
    return site != nullptr ? site->QueryInterface(IID_IHomePluginEnvironment, reinterpret_cast<void**>(&site_)) : S_OK;
  }
  STDMETHODIMP GetSite(REFIID riid, void** site) override {
    return site_ != nullptr ? site_->QueryInterface(riid, site) : E_FAIL;
  }
  STDMETHODIMP Initialize(HPLUGIN plugin, IXMLDOMNode* settings) override {
    handle_ = plugin;
    name_ = attribute(settings, u"name");
    height_ = _wtoi(attribute(settings, u"height").c_str());
    selectable_ = attribute(settings, u"selectable") != u"no";
    log(u"Initialize " + name_);
    return S_OK;
  }
  STDMETHODIMP GetHeight(int* height) override {
    log(u"GetHeight " + name_);
    *height = height_;
    return S_OK;
  }
  STDMETHODIMP GetSelectability(BOOL* selectable) override {
    log(u"GetSelectability " + name_);
    *selectable = selectable_;
    return S_OK;
  }
  STDMETHODIMP OnEvent(HOMEPLUGINEVENT* event) override {
    switch (event->code) {
      case HPE_KEY:
        log(u"key " + name_ + u" " + number(event->key));
        site_->InvalidatePlugin(handle_, HPI_REPAINT);
        break;
      case HPE_ACTION: {
        ++actions_;
        COLORREF highlight = 0, unknown = 0;
        HRESULT known = site_->GetSchemeColor(handle_, u"COLOR_HOMEHIGHLIGHT", &highlight);
        HRESULT refused = site_->GetSchemeColor(handle_, u"COLOR_NOSUCH", &unknown);
        WCHAR colours[64];
        wsprintfW(colours, u" highlight=%06lx %s", highlight, known == S_OK && refused == E_INVALIDARG ? u"unknown refused" : u"?");
        log(u"action " + name_ + colours);
        site_->SetPluginTimer(handle_, 100);
        break;
      }
      case HPE_PAINT:
        log(u"paint " + name_ + u" selected=" + number(event->paint.selected ? 1 : 0) + u" top=" +
            number(event->paint.rect.top) + u" bottom=" + number(event->paint.rect.bottom));
        break;
      case HPE_TIMER: log(u"timer " + name_); break;
      default: log(u"reset " + name_ + u" " + number(event->code)); break;
    }
    return S_OK;
  }
  STDMETHODIMP GetClassID(CLSID* id) override {
    *id = test_plugin_class;
    return S_OK;
  }
  STDMETHODIMP IsDirty() override { return S_OK; }
  STDMETHODIMP Load(IStream* stream) override {
    WCHAR text[64] = {};
    ULONG read = 0;
    HRESULT result = stream->Read(text, sizeof(text) - sizeof(WCHAR), &read);
    log(u"Load " + name_ + u" [" + std::u16string(text) + u"]");
    return FAILED(result) ? E_FAIL : S_OK;
  }
  STDMETHODIMP Save(IStream* stream, BOOL) override {
    std::u16string state = name_ + u" actions=" + number(actions_);
    log(u"Save " + name_);
    return stream->Write(state.c_str(), static_cast<ULONG>(state.size() * sizeof(WCHAR)), nullptr) == S_OK ? S_OK : E_FAIL;
  }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override {
    size->QuadPart = 0;
    return S_OK;
  }

 private:
  std::atomic<ULONG> references_{1};
  IHomePluginEnvironment* site_ = nullptr;
  HPLUGIN handle_ = 0;
  std::u16string name_;
  int height_ = 0;
  BOOL selectable_ = TRUE;
  long actions_ = 0;
};

class Factory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IClassFactory)) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* plugin = new TestPlugin;
    HRESULT result = plugin->QueryInterface(riid, object);
    plugin->Release();
    return result;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

}  // namespace

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object) {
  static Factory factory;
  if (!IsEqualGUID(clsid, test_plugin_class)) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(riid, object);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }

extern "C" BOOL WINAPI DllMain(HANDLE, DWORD, LPVOID) { return TRUE; }
