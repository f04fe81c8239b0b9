// The window of an object that a container shows.
#pragma once

#include "oaidl.h"

EXTERN_C const IID IID_IOleWindow;

interface IOleWindow : public IUnknown {
  STDMETHOD(GetWindow)(HWND* phwnd) PURE;
  STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) PURE;
};
typedef IOleWindow* LPOLEWINDOW;
