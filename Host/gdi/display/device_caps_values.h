// GetDeviceCaps values set through host::set_device_caps_value.
#pragma once

namespace host::gdi {

bool device_caps_value(int index, int& value);

}  // namespace host::gdi
