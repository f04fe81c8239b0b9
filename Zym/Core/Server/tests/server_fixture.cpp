#include "server_fixture.h"

#include <cstring>

#include "kernel/internal/clock.h"

namespace server_test {

namespace {

std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

void ServerTest::SetUp() {
  root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("zym_server");
  zym_reset_server();
  server.instance = GetModuleHandleW(nullptr);
  wcscpy(server.folder, SERVER_FOLDER);
  ASSERT_TRUE(zym_register_unit_class(server.instance));
  ASSERT_EQ(ZYM_OK, zym_open_common_block(view_));
  server.block = view_.block;
  int slot = zym_first_free_slot(view_.block);
  ASSERT_GE(slot, 0);
  zym_link_client(view_.block, slot);
  client_offset = static_cast<DWORD>(slot * sizeof(ZYM_CLIENT));
  channel = new ZYM_CHANNEL();
  zym_hold_client(slot, nullptr, channel, GetCurrentThreadId(), GetCurrentProcessId());
  server_window = CreateWindowExW(0, ZYM_UNIT_CLASS, u"server", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  server.instance, nullptr);
  server.window = server_window;
}

void ServerTest::TearDown() {
  for_each_node<Unit>(server.units, [](Unit* unit) { delete unit; });
  for_each_node<driver>(server.drivers, [](driver* known) { delete known; });
  for (HMODULE library : held_libraries_) FreeLibrary(library);
  if (server_window != nullptr) DestroyWindow(server_window);
  pump();
  zym_unlink_client(view_.block, client_offset);
  delete channel;
  zym_close_common_block(view_);
  zym_unregister_unit_class(server.instance);
  zym_reset_server();
  host::clock::use_virtual(false);
  root_.reset();
}

void ServerTest::install_library(const std::string& subfolder, const std::string& library) {
  ASSERT_TRUE(root_->install(library, std::string(SERVER_FOLDER_ON_ROOT) + "/" + subfolder))
      << library;
}

void ServerTest::write_description(const std::string& relative_path, const std::string& keys) {
  root_->write_file(std::string(SERVER_FOLDER_ON_ROOT) + "/" + relative_path,
                    "[ZYM Driver]\r\n" + keys);
}

void ServerTest::install_driver(const std::string& subfolder, const std::string& library,
                                const std::string& extra_keys) {
  install_library(subfolder, library);
  write_description(subfolder + "/" + subfolder + ".sdi",
                    "name=" + subfolder + "\r\ndriver=" + library + "\r\n" + extra_keys);
}

void ServerTest::write_settings(const std::string& contents) {
  root_->write_file(std::string(SERVER_FOLDER_ON_ROOT) + "/ZYMDriver.ini", contents);
}

std::u16string ServerTest::library_path(const std::string& subfolder,
                                        const std::string& library) {
  return std::u16string(SERVER_FOLDER) + widen(subfolder) + u"\\" + widen(library);
}

TestDriverState* ServerTest::state_of(const std::string& subfolder, const std::string& library) {
  std::u16string path = library_path(subfolder, library);
  HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) return nullptr;
  held_libraries_.push_back(module);
  auto control = reinterpret_cast<TestDriverControlEntry>(
      reinterpret_cast<void (*)()>(GetProcAddressW(module, u"TestDriverControl")));
  return control != nullptr ? control() : nullptr;
}

int ServerTest::count_calls(const TestDriverState* state, const char* name) {
  int count = 0;
  for (int i = 0; i < state->call_count; ++i)
    if (strcmp(state->calls[i].name, name) == 0) ++count;
  return count;
}

std::vector<std::string> ServerTest::call_names(const TestDriverState* state) {
  std::vector<std::string> names;
  for (int i = 0; i < state->call_count; ++i) names.emplace_back(state->calls[i].name);
  return names;
}

driver* ServerTest::find_driver(const WCHAR* display_name) {
  driver* found = nullptr;
  for_each_node<driver>(server.drivers, [&](driver* known) {
    if (wcscmp(known->display_name(), display_name) == 0) found = known;
  });
  return found;
}

int ServerTest::listed_drivers() {
  int count = 0;
  for_each_node<driver>(server.drivers, [&](driver*) { ++count; });
  return count;
}

driver* ServerTest::make_driver(const std::string& subfolder, const std::string& library,
                                DWORD close_seconds) {
  install_library(subfolder, library);
  std::u16string path = library_path(subfolder, library);
  std::u16string name = widen(subfolder);
  return driver::Create(name.c_str(), path.c_str(), &server.drivers, close_seconds, false, true, 0);
}

Unit* ServerTest::make_unit(driver* owner, DWORD type, DWORD number) {
  return Unit::Create(owner, number, &server.units, type);
}

LRESULT ServerTest::request_at(Unit* unit, DWORD code, LPARAM offset, UINT message) {
  header().code = code;
  return SendMessageW(unit->window(), message, 0, offset);
}

LRESULT ServerTest::request(Unit* unit, DWORD code, UINT message) {
  return request_at(unit, code, client_offset, message);
}

void ServerTest::pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace server_test
