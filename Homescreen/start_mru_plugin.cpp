#include "start_mru_plugin.h"

#include "XML/scheme_height.h"
#include "build_identity.h"
#include "row_drawing.h"
#include "start_mru_list.h"

#include <oleauto.h>
#include <ocidl.h>
#include <shellapi.h>

#include <host/process_local.h>

#include <new>

namespace homescreen {
namespace {

// Each process counts its own objects, as it has the library's data on the device: the
// shell's plug-in never keeps the library loaded in another process.
ProcessLocal<LONG> process_objects;


bool read_exactly(IStream* stream, void* data, ULONG size) {
  ULONG read = 0;
  return SUCCEEDED(stream->Read(data, size, &read)) && read == size;
}

bool write_exactly(IStream* stream, const void* data, ULONG size) {
  ULONG written = 0;
  return SUCCEEDED(stream->Write(data, size, &written)) && written == size;
}

void read_scheme_path(WCHAR* path, DWORD capacity_bytes) {
  path[0] = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Home", 0, 0, &key) != ERROR_SUCCESS) return;
  DWORD size = capacity_bytes - sizeof(WCHAR), type = 0;
  if (RegQueryValueExW(key, u"Scheme", nullptr, &type, reinterpret_cast<BYTE*>(path), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    size = 0;
  path[size / sizeof(WCHAR)] = 0;
  RegCloseKey(key);
}

// A height below 32 in the scheme switches to small icons for good. With `when_changed` the
// scheme is read only when its path is not the one read last: a scheme that changes reaches the
// plug-in as a reset (the home screen's settings change), which reads it again.
void apply_scheme_height(PluginState& state, SchemeRead scheme) {
  WCHAR path[scheme_path_chars + 1];
  read_scheme_path(path, sizeof(path));
  if (scheme == SchemeRead::when_changed && state.scheme_read && wcscmp(path, state.scheme_path) == 0) return;
  wcscpy(state.scheme_path, path);
  state.scheme_read = true;
  WCHAR height[257];
  scheme_plugin_height(path, height, 257);
  if (height[0] != 0 && _wtol(height) < 32) state.large_icons = false;
}

// What a paint draws and the height the home screen is given, apart from the list itself.
struct RowShape {
  bool list_loaded, large_icons;
  DWORD screen_width, slot_width, slot_count;
  SIZE large_icon, small_icon;
  bool operator==(const RowShape& other) const {
    return list_loaded == other.list_loaded && large_icons == other.large_icons &&
           screen_width == other.screen_width && slot_width == other.slot_width && slot_count == other.slot_count &&
           large_icon.cx == other.large_icon.cx && large_icon.cy == other.large_icon.cy &&
           small_icon.cx == other.small_icon.cx && small_icon.cy == other.small_icon.cy;
  }
};

RowShape row_shape(const PluginState& state) {
  return {state.list_loaded, state.large_icons, state.screen_width, state.slot_width,
          state.slot_count,  state.large_icon,  state.small_icon};
}

}  // namespace

LONG& object_count() { return *process_objects; }

void full_reload(SchemeRead scheme) {
  PluginState& state = plugin_state();
  for (int& advance : state.advances) advance = 2;
  state.selected_index = state.first_visible = state.slot_position = 0;
  read_start_mru(state);
  apply_scheme_height(state, scheme);
  // On the timer, a list still empty is not drawn and takes no keys: its metrics wait until a
  // program is listed (the paint measures them when they were never measured).
  if (scheme == SchemeRead::when_changed && !state.list_loaded) return;
  compute_metrics(state);
}

StartMruPlugin::StartMruPlugin() {
  InterlockedIncrement(&object_count());
  VariantInit(&settings_name_);
}

StartMruPlugin::~StartMruPlugin() {
  delete[] persisted_name_;
  VariantClear(&settings_name_);
  InterlockedDecrement(&object_count());
}

STDMETHODIMP StartMruPlugin::QueryInterface(REFIID riid, void** object) {
  auto* plugin = static_cast<IHomePlugin*>(this);
  auto* persist = static_cast<IPersistStream*>(this);
  return com_query(riid, object,
                   {{IID_IHomePlugin, plugin}, {IID_IObjectWithSite, plugin}, {IID_IPersist, persist},
                    {IID_IPersistStream, persist}});
}

STDMETHODIMP StartMruPlugin::SetSite(IUnknown* site) {
  site_.reset();
  if (site == nullptr) return S_OK;
  return site->QueryInterface(IID_IHomePluginEnvironment, reinterpret_cast<void**>(site_.out()));
}

STDMETHODIMP StartMruPlugin::GetSite(REFIID riid, void** site) {
  if (!site_) return E_FAIL;
  return site_->QueryInterface(riid, site);
}

STDMETHODIMP StartMruPlugin::Initialize(HPLUGIN plugin, IXMLDOMNode* settings) {
  if (settings == nullptr) return E_FAIL;
  ComRef<IXMLDOMNamedNodeMap> attributes;
  if (FAILED(settings->get_attributes(attributes.out())) || !attributes) return E_FAIL;
  BSTR name = SysAllocString(u"name");
  if (name == nullptr) return E_OUTOFMEMORY;
  ComRef<IXMLDOMNode> item;
  HRESULT result = attributes->getNamedItem(name, item.out());
  SysFreeString(name);
  if (result != S_OK || !item) return E_FAIL;
  VariantClear(&settings_name_);
  result = item->get_nodeValue(&settings_name_);
  if (FAILED(result)) return E_FAIL;
  if (settings_name_.vt == VT_BSTR) persisted_size_ = SysStringLen(settings_name_.bstrVal) * sizeof(WCHAR) + 2;
  plugin_ = plugin;
  return S_OK;
}

STDMETHODIMP StartMruPlugin::GetHeight(int* height) {
  if (height == nullptr) return E_POINTER;
  PluginState& state = plugin_state();
  if (state.large_icons) {
    LONG icon = state.large_icon.cy;
    *height = icon > 0 ? icon + 8 : 52;
    state.row_height = icon > 0 ? icon + 2 : 44;
  } else {
    LONG icon = state.small_icon.cy;
    *height = icon > 0 ? icon + 6 : 28;
    state.row_height = icon > 0 ? icon + 1 : 22;
  }
  return S_OK;
}

STDMETHODIMP StartMruPlugin::GetSelectability(BOOL* selectable) {
  if (selectable == nullptr) return E_POINTER;
  *selectable = TRUE;
  return S_OK;
}

STDMETHODIMP StartMruPlugin::OnEvent(HOMEPLUGINEVENT* event) {
  if (event == nullptr) return S_OK;
  switch (event->code) {
    case HPE_KEY: on_key(event->key); break;
    case HPE_ACTION: on_action(); break;
    case HPE_PAINT: on_paint(*event); break;
    case HPE_RESET:
    case HPE_RESET_SCREEN: on_reset(); break;
    case HPE_TIMER: on_timer(); break;
    default: break;
  }
  return S_OK;
}

void StartMruPlugin::on_key(WORD key) {
  PluginState& state = plugin_state();
  if (state.entry_count == 0 || !state.list_loaded) return;
  if (key == VK_LEFT) {
    if (state.selected_index > 0) --state.selected_index;
    if (state.slot_position == 0) {
      if (state.first_visible > 0) --state.first_visible;
    } else {
      --state.slot_position;
    }
  } else if (key == VK_RIGHT) {
    if (state.selected_index < state.entry_count - 1) {
      ++state.selected_index;
      if (state.slot_position == state.slot_count - 1) ++state.first_visible;
    }
    if (state.slot_position < state.slot_count - 1) ++state.slot_position;
  } else {
    return;
  }
  invalidate();
}

void StartMruPlugin::on_action() {
  PluginState& state = plugin_state();
  if (!state.list_loaded) return;
  WCHAR file[path_capacity + 1];
  swprintf(file, u"%s", state.entries[state.selected_index].path);
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof(info);
  info.lpVerb = u"Open";
  info.lpFile = file;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&info)) return;
  state.first_visible = state.slot_position = state.selected_index = 0;
  state.list_loaded = false;
  read_start_mru(state);
  invalidate();
}

// The row shows the programs as last used whenever the home screen paints it: a program opened
// from anywhere since the list was read (the shell's value changed) reloads it, the newest
// selected. The timers stay as they are: once loaded, they do not read the list.
void StartMruPlugin::on_paint(const HOMEPLUGINEVENT& event) {
  PluginState& state = plugin_state();
  if (state.list_loaded && start_mru_changed(state)) {
    full_reload();
    if (!state.list_loaded) state.timer_interval = load_timer_ms;
  }
  if (!state.list_loaded) {
    set_timer(load_timer_ms);
    return;
  }
  state.paint_dc = event.paint.dc;
  state.paint_rect = event.paint.rect;
  draw_row(state, event.paint.dc, event.paint.rect, event.paint.selected != FALSE,
           scheme_colour(u"COLOR_HOMEHIGHLIGHT"));
  COLORREF rule = scheme_colour(u"COLOR_HOMERULE");
  draw_rule(event.paint.dc, event.paint.rect, rule, scheme_colour(u"COLOR_STARTICONBACKGROUND"));
}

void StartMruPlugin::on_reset() {
  PluginState& state = plugin_state();
  state.list_loaded = false;
  state.timer_interval = load_timer_ms;
  full_reload();
  invalidate();
  set_timer(state.timer_interval);
}

void StartMruPlugin::on_timer() {
  PluginState& state = plugin_state();
  if (state.list_loaded) {
    state.timer_interval = loaded_timer_ms;
    set_timer(state.timer_interval);
    return;
  }
  RowShape before = row_shape(state);
  full_reload(SchemeRead::when_changed);
  if (!state.list_loaded && row_shape(state) == before) {
    // Still no list and nothing else changed: a repaint would draw the same nothing and set the
    // 500 ms timer, so the plug-in sets that timer without one (the idle home screen is not
    // repainted and read again twice a second).
    set_timer(load_timer_ms);
    return;
  }
  invalidate();
  set_timer(state.timer_interval);
}

void StartMruPlugin::invalidate() {
  if (site_) site_->InvalidatePlugin(plugin_, HPI_REPAINT);
}

void StartMruPlugin::set_timer(DWORD milliseconds) {
  if (site_) site_->SetPluginTimer(plugin_, milliseconds);
}

COLORREF StartMruPlugin::scheme_colour(const WCHAR* name) {
  COLORREF colour = 0;
  if (site_) site_->GetSchemeColor(plugin_, name, &colour);
  return colour;
}

STDMETHODIMP StartMruPlugin::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = plugin_class_id;
  return S_OK;
}

STDMETHODIMP StartMruPlugin::IsDirty() { return S_OK; }

// L, then a name of L bytes that ends with its terminator, then the handle. An L that is 0,
// odd or above the limit is refused, and the name is ended whatever the stream held.
STDMETHODIMP StartMruPlugin::Load(IStream* stream) {
  if (stream == nullptr) return E_POINTER;
  ULONG length = 0;
  if (!read_exactly(stream, &length, sizeof(length))) return E_FAIL;
  if (length == 0 || length % sizeof(WCHAR) != 0 || length > persisted_name_limit) return E_FAIL;
  WCHAR* name = new (std::nothrow) WCHAR[length / sizeof(WCHAR)];
  if (name == nullptr) return E_OUTOFMEMORY;
  HPLUGIN handle = 0;
  if (!read_exactly(stream, name, length) || !read_exactly(stream, &handle, sizeof(handle))) {
    delete[] name;
    return E_FAIL;
  }
  name[length / sizeof(WCHAR) - 1] = 0;
  delete[] persisted_name_;
  persisted_name_ = name;
  plugin_ = handle;
  return S_OK;
}

STDMETHODIMP StartMruPlugin::Save(IStream* stream, BOOL) {
  if (stream == nullptr) return E_POINTER;
  ULONG length = persisted_size_;
  const void* name = settings_name_.vt == VT_BSTR ? settings_name_.bstrVal : nullptr;
  if (name == nullptr) length = 0;
  if (!write_exactly(stream, &length, sizeof(length)) || (length != 0 && !write_exactly(stream, name, length)) ||
      !write_exactly(stream, &plugin_, sizeof(plugin_)))
    return E_FAIL;
  return S_OK;
}

STDMETHODIMP StartMruPlugin::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  size->QuadPart = 0;
  return S_OK;
}

}  // namespace homescreen
