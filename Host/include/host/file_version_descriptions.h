// The version resources of the phone's program files come from a text description: the
// phone's own in "file_versions.txt" at the device root (copied from data/file_versions.txt),
// or one that a test gives. Sections name a device path; lines give its resource:
//   [\Windows\contacts.exe]
//   version = 1.2.0.5
//   translation = 0409 04B0
//   string 0409 04B0 CompanyName = Sample Works
// A file without a section has no version resource.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Replaces every description by those of the text; the empty string, or the first bad line.
std::string describe_file_versions(std::string_view text);
// Reads "file_versions.txt" at the device root (none: no descriptions); as above.
std::string load_file_versions();

}  // namespace host
