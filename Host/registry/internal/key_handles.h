// Key handles: the predefined roots and the keys that RegOpenKeyExW and RegCreateKeyExW open.
// An open handle holds its key, so a key deleted while open is still there to report
// ERROR_KEY_DELETED.
#pragma once

#include "registry/internal/key_tree.h"

namespace host::registry {

// Lock held. The key behind `handle`, or null with `error` set: ERROR_INVALID_HANDLE for a
// handle that is not open, ERROR_KEY_DELETED for a key removed since it was opened.
KeyRef key_from_handle(HKEY handle, LONG& error);
// Lock held. A new handle on `key`.
HKEY open_key_handle(KeyRef key);
// Lock held. Closing a predefined root succeeds and changes nothing.
LONG close_key_handle(HKEY handle);

}  // namespace host::registry
