// A keyboard driver's library for the tests: letters and digits on the US layout.
#include <windows.h>

EXTERN_C SHORT QvlVkKeyScan(WCHAR character) {
  constexpr SHORT SHIFT = 0x100;
  if (character >= u'a' && character <= u'z') return static_cast<SHORT>(character - u'a' + 'A');
  if (character >= u'A' && character <= u'Z') return static_cast<SHORT>(SHIFT | character);
  if (character >= u'0' && character <= u'9') return static_cast<SHORT>(character);
  return -1;
}
