// The identifiers of the test server (com_test_server.dll): one class it serves, one class it
// is registered for but does not serve, its interface and its type library.
#pragma once

#include <objbase.h>

// {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E41}
inline constexpr CLSID CLSID_TestValue = {0x5C3F0E41, 0x7A2B, 0x4D3C, {0x9E, 0x1F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x41}};
// {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E42}
inline constexpr CLSID CLSID_NotServed = {0x5C3F0E41, 0x7A2B, 0x4D3C, {0x9E, 0x1F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x42}};
// {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E43}
inline constexpr IID IID_ITestValue = {0x5C3F0E41, 0x7A2B, 0x4D3C, {0x9E, 0x1F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x43}};
// {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44}
inline constexpr GUID LIBID_TestServer = {0x5C3F0E41, 0x7A2B, 0x4D3C, {0x9E, 0x1F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x44}};

// The object's interface: a value that tells objects of different processes apart.
interface ITestValue : public IUnknown {
  STDMETHOD(GetValue)(LONG* value) PURE;
};
