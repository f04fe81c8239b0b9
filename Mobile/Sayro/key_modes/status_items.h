// The phone and power status items (0..25) spoken by the operations engine's status type.
// Reader thread only.
#pragma once

#include <windows.h>

class UString;

constexpr DWORD STATUS_ITEM_COUNT = 26;
constexpr DWORD STATUS_ITEM_DOWNLOAD_PROGRESS = 25;

// 1 when something was (without an utterance: would have been) said, else 0.
int say_status_item(DWORD item, UString* utterance);

// say_status_item in the action executor.
struct ACTION_EXECUTOR_LINKS;
void fill_status_item_links(ACTION_EXECUTOR_LINKS* executor);
