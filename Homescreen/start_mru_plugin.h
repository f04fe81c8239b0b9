// The start-MRU plug-in object that the home screen makes: the plug-in interface (its site, its
// settings node, its height, its events) and IPersistStream for the state the home screen keeps.
#pragma once

#include <homescreen.h>
#include <objidl.h>

#include "com_object.h"
#include "com_ref.h"

namespace homescreen {

// The calling process's live plug-in objects plus server locks (DllCanUnloadNow).
LONG& object_count();

// Longest persisted name accepted by Load, terminator included.
constexpr ULONG persisted_name_limit = 1024;

class StartMruPlugin final : public ComObject<IHomePlugin, IPersistStream> {
 public:
  // Counted among the live objects of the library from its making to its deletion.
  StartMruPlugin();
  ~StartMruPlugin() override;

  // IUnknown (counted by ComObject)
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  // IObjectWithSite and the plug-in interface
  STDMETHODIMP SetSite(IUnknown* site) override;
  STDMETHODIMP GetSite(REFIID riid, void** site) override;
  STDMETHODIMP Initialize(HPLUGIN plugin, IXMLDOMNode* settings) override;
  STDMETHODIMP GetHeight(int* height) override;
  STDMETHODIMP GetSelectability(BOOL* selectable) override;
  STDMETHODIMP OnEvent(HOMEPLUGINEVENT* event) override;
  // IPersistStream
  STDMETHODIMP GetClassID(CLSID* clsid) override;
  STDMETHODIMP IsDirty() override;
  STDMETHODIMP Load(IStream* stream) override;
  STDMETHODIMP Save(IStream* stream, BOOL clear_dirty) override;
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

  // What Load read (null when nothing was loaded) and the handle it read.
  const WCHAR* persisted_name() const { return persisted_name_; }
  HPLUGIN plugin_handle() const { return plugin_; }

 private:
  void on_key(WORD key);
  void on_action();
  void on_paint(const HOMEPLUGINEVENT& event);
  void on_reset();
  void on_timer();
  void invalidate();
  void set_timer(DWORD milliseconds);
  COLORREF scheme_colour(const WCHAR* name);

  ComRef<IHomePluginEnvironment> site_;
  WCHAR* persisted_name_ = nullptr;
  VARIANT settings_name_;
  ULONG persisted_size_ = 0;
  HPLUGIN plugin_ = 0;
};

// How a full reload treats the scheme file: read it always (the reset events), or only when its
// path is not the one read last (the timer).
enum class SchemeRead { always, when_changed };

// The full reload: the list, the scheme's height and the metrics.
void full_reload(SchemeRead scheme = SchemeRead::always);

}  // namespace homescreen
