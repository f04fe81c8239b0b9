// Where the installer and the probe display driver leave what the display interceptor needs:
// the driver's entry table in the graphics process and the graphics engine's callbacks.
#pragma once

#include <windows.h>

// HKEY_LOCAL_MACHINE: the driver's entry table, written by the installer.
#define GDI_TABLE_KEY TEXT("SOFTWARE\\Quorvel\\GDI\\Table")
#define GDI_TABLE_VERSION_VALUE TEXT("EV")
#define GDI_TABLE_LENGTH_VALUE TEXT("TL")
#define GDI_TABLE_ADDRESS_VALUE TEXT("DA")

// HKEY_LOCAL_MACHINE: the engine's callbacks, written by the probe driver.
#define GDI_CALLBACKS_KEY TEXT("SOFTWARE\\Quorvel\\GDI\\Drivers")
#define GDI_CALLBACKS_ALL_VALUE TEXT("ALL")
#define GDI_CALLBACKS_CODE_VALUE TEXT("CHK")

// HKEY_LOCAL_MACHINE: the display driver's file name ("Display", else "MainDisplay").
#define GDI_DRIVERS_KEY TEXT("System\\GDI\\Drivers")

// The table record's version and the table's size: 29 entries of 4 bytes.
constexpr DWORD gdi_table_version = 2;
constexpr DWORD gdi_table_entries = 29;
constexpr DWORD gdi_table_length = gdi_table_entries * 4;

// The callback record holds the engine's first 13 callbacks.
constexpr int gdi_callback_count = 13;

// The nine callbacks kept as single values, with their index in the engine's table.
struct GdiCallbackValue {
  LPCWSTR name;
  int index;
};
constexpr GdiCallbackValue gdi_callback_values[] = {
    {TEXT("CS"), 2},  {TEXT("CE"), 3},  {TEXT("CB"), 11}, {TEXT("DS"), 9}, {TEXT("DD"), 10},
    {TEXT("CP"), 12}, {TEXT("PS"), 5},  {TEXT("PE"), 6},  {TEXT("GB"), 7}};
constexpr int gdi_callback_value_count = 9;
static_assert(sizeof(gdi_callback_values) / sizeof(gdi_callback_values[0]) ==
              gdi_callback_value_count);
