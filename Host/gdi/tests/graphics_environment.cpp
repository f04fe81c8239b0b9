#include "graphics_environment.h"

#include <host/device_root.h>
#include <host/display_settings.h>
#include <host/graphics_process.h>
#include <host/registry_store.h>
#include <testing/build_paths.h>

#include <gtest/gtest.h>

#include <unistd.h>

namespace gdi_test {
namespace {

namespace fs = std::filesystem;

const char* const installed_files[] = {"host_display.dll", "gdi_recorder.dll", "gdi_test_app.exe",
                                       "probe_display.dll"};

fs::path& root() {
  static fs::path folder;
  return folder;
}

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class GraphicsEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    root() = fs::temp_directory_path() / ("gdi_test_" + std::to_string(getpid()));
    fs::create_directories(root() / "Windows");
    for (const char* file : installed_files)
      fs::copy_file(fs::path(PHONE_BIN_DIR) / file, root() / "Windows" / file,
                    fs::copy_options::overwrite_existing);
    host::set_device_root(root().string());
    restart_graphics_process();
  }
  void TearDown() override {
    host::stop_graphics_process();
    fs::remove_all(root());
  }
};

const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new GraphicsEnvironment);

}  // namespace

fs::path device_root_folder() { return root(); }

void name_display_driver(const char16_t* value_name, const std::u16string& file) {
  host::registry_reset();
  std::string text = "[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"" +
                     narrow(value_name) + "\"=\"" + narrow(file) + "\"\n";
  ASSERT_TRUE(host::registry_seed(text).ok());
}

void restart_graphics_process() {
  host::stop_graphics_process();
  host::set_display_settings(host::DisplaySettings{});
  host::clear_device_caps_values();
  name_display_driver(u"Display", u"host_display.dll");
  ASSERT_TRUE(host::start_graphics_process()) << "error " << GetLastError();
}

host::Screen capture() {
  host::Screen screen;
  EXPECT_TRUE(host::capture_screen(screen));
  return screen;
}

void clear_screen() {
  ScreenDc screen;
  RECT all{0, 0, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
  FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

}  // namespace gdi_test
