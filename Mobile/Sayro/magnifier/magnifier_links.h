// The magnifier's place in the reader: its entries in the reader's links tables.
#pragma once

struct READER_DEVICE_LINKS;
struct FOCUS_STAGE_LINKS;
struct OPERATIONS_ENGINE_LINKS;
struct ACTION_EXECUTOR_LINKS;
struct NAVIGATION_LINKS;
struct CONTINUOUS_READING_LINKS;
struct SETTINGS_MENU_CALLS;

void fill_magnifier_links(READER_DEVICE_LINKS* device);
void fill_magnifier_links(FOCUS_STAGE_LINKS* stages);
void fill_magnifier_links(OPERATIONS_ENGINE_LINKS* engine);
void fill_magnifier_links(ACTION_EXECUTOR_LINKS* actions);
void fill_magnifier_links(NAVIGATION_LINKS* navigation);
void fill_magnifier_links(CONTINUOUS_READING_LINKS* reading);
void fill_magnifier_links(SETTINGS_MENU_CALLS* calls);
