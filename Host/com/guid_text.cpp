// GUIDs as the registry writes them: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <objbase.h>

namespace {

constexpr int guid_text_length = 38;

int hex_value(OLECHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The GUID's 16 bytes in the order of its text: Data1..Data3 as numbers, then Data4's bytes.
struct TextOrder {
  BYTE bytes[16];
};

TextOrder text_order(const GUID& guid) {
  TextOrder order{};
  for (int i = 0; i < 4; ++i) order.bytes[i] = static_cast<BYTE>(guid.Data1 >> (24 - 8 * i));
  order.bytes[4] = static_cast<BYTE>(guid.Data2 >> 8);
  order.bytes[5] = static_cast<BYTE>(guid.Data2);
  order.bytes[6] = static_cast<BYTE>(guid.Data3 >> 8);
  order.bytes[7] = static_cast<BYTE>(guid.Data3);
  for (int i = 0; i < 8; ++i) order.bytes[8 + i] = guid.Data4[i];
  return order;
}

// Where each byte's two digits begin in the text.
constexpr int digit_positions[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};

}  // namespace

extern "C" {

int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
  if (lpsz == nullptr || cchMax < guid_text_length + 1) return 0;
  static const char16_t digits[] = u"0123456789ABCDEF";
  TextOrder order = text_order(rguid);
  const char16_t frame[] = u"{........-....-....-....-............}";
  for (int i = 0; i <= guid_text_length; ++i) lpsz[i] = frame[i];
  for (int i = 0; i < 16; ++i) {
    lpsz[digit_positions[i]] = digits[order.bytes[i] >> 4];
    lpsz[digit_positions[i] + 1] = digits[order.bytes[i] & 0xF];
  }
  return guid_text_length + 1;
}

HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid) {
  if (lpsz == nullptr || pclsid == nullptr) return E_INVALIDARG;
  for (int i = 0; i < guid_text_length; ++i)
    if (lpsz[i] == 0) return CO_E_CLASSSTRING;
  if (lpsz[guid_text_length] != 0 || lpsz[0] != u'{' || lpsz[37] != u'}') return CO_E_CLASSSTRING;
  static const int dashes[] = {9, 14, 19, 24};
  for (int dash : dashes)
    if (lpsz[dash] != u'-') return CO_E_CLASSSTRING;
  BYTE bytes[16];
  for (int i = 0; i < 16; ++i) {
    int high = hex_value(lpsz[digit_positions[i]]);
    int low = hex_value(lpsz[digit_positions[i] + 1]);
    if (high < 0 || low < 0) return CO_E_CLASSSTRING;
    bytes[i] = static_cast<BYTE>(high * 16 + low);
  }
  GUID guid{};
  guid.Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
  guid.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
  guid.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) guid.Data4[i] = bytes[8 + i];
  *pclsid = guid;
  return S_OK;
}

HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, IID* lpiid) { return CLSIDFromString(lpsz, lpiid); }

}  // extern "C"
