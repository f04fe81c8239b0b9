// A type library read from the host's text form, as LoadTypeLib reads a module's "TYPELIB"
// resource: "library <name> {libid} <major>.<minor> "<description>"" first, then
// "interface <name> {iid} [dual]" lines.
#pragma once

#include <oleauto.h>

#include <string>

namespace host::com {

// A new library (one reference) in `library`; TYPE_E_INVDATAREAD, with null, for a text that
// does not read or is longer than 64 KB.
HRESULT type_library_from_text(const std::string& text, ITypeLib** library);

}  // namespace host::com
