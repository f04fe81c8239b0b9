// VARIANTs: emptied, and cleared of what they own.
#include <oleauto.h>

extern "C" {

void WINAPI VariantInit(VARIANTARG* pvarg) {
  if (pvarg == nullptr) return;
  pvarg->vt = VT_EMPTY;
  pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
  pvarg->llVal = 0;
}

HRESULT WINAPI VariantClear(VARIANTARG* pvarg) {
  if (pvarg == nullptr) return E_INVALIDARG;
  if (pvarg->vt & VT_BYREF) {  // a reference owns nothing
    VariantInit(pvarg);
    return S_OK;
  }
  switch (pvarg->vt) {
    case VT_BSTR:
      SysFreeString(pvarg->bstrVal);
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      if (pvarg->punkVal != nullptr) pvarg->punkVal->Release();
      break;
    case VT_EMPTY: case VT_NULL: case VT_I1: case VT_I2: case VT_I4: case VT_UI1: case VT_UI2:
    case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_R8: case VT_DATE: case VT_BOOL:
    case VT_ERROR:
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  VariantInit(pvarg);
  return S_OK;
}

}  // extern "C"
