// In-process COM servers on the simulated phone: the registration that the device's installer
// does for a self-registering module, and classes that the host itself serves (registered under
// HKEY_CLASSES_ROOT\CLSID like any server, made without loading a module).
#pragma once

#include <objbase.h>

#include <string>

namespace host {

// Loads the module (a device path) into the calling process, calls its DllRegisterServer (or
// DllUnregisterServer) and frees it again. The module's answer, or CO_E_DLLNOTFOUND when it
// cannot be loaded, CO_E_ERRORINDLL when it has no such export.
HRESULT register_server_module(const std::u16string& device_path);
HRESULT unregister_server_module(const std::u16string& device_path);

// A class of the host: CoGetClassObject asks `get_class_object` for it when the class's
// InprocServer32 names a file called `server_file` ("msxml.dll"), in any folder. Adding a
// class id again replaces it.
void add_host_class(const CLSID& clsid, const std::u16string& server_file, LPFNGETCLASSOBJECT get_class_object);
void remove_host_class(const CLSID& clsid);
// Writes the keys of every host class: CLSID\{clsid}\InprocServer32 = "\Windows\<server_file>"
// with ThreadingModel "Both". S_OK, or REGDB_E_WRITEREGDB.
HRESULT register_host_classes();

}  // namespace host
