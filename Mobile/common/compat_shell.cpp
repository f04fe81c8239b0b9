// Folder browsing, which the platform does not offer.
#include "compatibility.h"

LPVOID ce_SHBrowseForFolder(LPVOID) {
  MessageBoxW(nullptr, u"SHBrowseForFolder not supported", u"CE_SDK", MB_ICONEXCLAMATION);
  return nullptr;
}
