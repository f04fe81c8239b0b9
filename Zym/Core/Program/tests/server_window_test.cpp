// The server window in the test's process: clients, units, notifications, driver events,
// quitting and the driver settings file.
#include "program_fixture.h"

#include "ini_profile.h"

#include <fstream>
#include <sstream>

namespace program_test {
namespace {

std::string device_file(const WCHAR* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  char buffer[4096];
  DWORD read = 0;
  ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
  CloseHandle(file);
  return std::string(buffer, read);
}


DWORD WINAPI wait_for_event(LPVOID event) {
  WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
  return 0;
}

// A second thread of the test's process that stays until the fixture's end, as another client.
class OtherThread {
 public:
  OtherThread() {
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, wait_for_event, stop_, 0, &id_);
  }
  ~OtherThread() {
    SetEvent(stop_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(stop_);
  }
  DWORD id() const { return id_; }

 private:
  HANDLE stop_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD id_ = 0;
};

// The client's own view of a thread's channel, as the client library opens it by name.
class ClientChannel {
 public:
  explicit ClientChannel(DWORD thread_id) {
    WCHAR name[32];
    zym_channel_name(thread_id, name);
    mapping_ = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name);
    if (mapping_ != nullptr)
      view_ = static_cast<ZYM_CHANNEL*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  }
  ~ClientChannel() { close(); }
  void close() {
    if (view_ != nullptr) UnmapViewOfFile(view_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
    view_ = nullptr;
    mapping_ = nullptr;
  }
  ZYM_CHANNEL* view() const { return view_; }

 private:
  HANDLE mapping_ = nullptr;
  ZYM_CHANNEL* view_ = nullptr;
};

// True while some handle or view of the thread's channel is still open anywhere.
bool channel_exists(DWORD thread_id) {
  WCHAR name[32];
  zym_channel_name(thread_id, name);
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name);
  if (mapping == nullptr) return false;
  CloseHandle(mapping);
  return true;
}

DWORD word_of(const void* pointer) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(pointer)); }


TEST_F(ProgramTest, AttachAcceptsOnlyAThreadOfTheGivenProcessAndOnlyOnce) {
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_ATTACH, GetCurrentThreadId(), GetCurrentProcessId() + 1));
  DWORD offset = attach_client();
  ASSERT_NE(offset, ZYM_NO_OFFSET);
  ZYM_CLIENT* record = zym_record_at(server.block, offset);
  auto* channel = reinterpret_cast<ZYM_CHANNEL*>(static_cast<uintptr_t>(record->server_channel));
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(record->server_data, static_cast<DWORD>(reinterpret_cast<uintptr_t>(channel->data)));
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_ATTACH, GetCurrentThreadId(), GetCurrentProcessId()));

  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_DETACH, 0, offset));
  EXPECT_FALSE(zym_is_listed(server.block, offset));
  EXPECT_EQ(0, server.block->slot_in_use[offset / sizeof(ZYM_CLIENT)]);
}

TEST_F(ProgramTest, FullListLetsGoOfRecordsOfEndedProcesses) {
  // Twenty records of a process that does not run.
  for (int slot = 0; slot < ZYM_MAX_CLIENTS; ++slot) {
    server.block->clients[slot] = ZYM_CLIENT{};
    server.block->clients[slot].thread_id = 0x7000 + slot;
    server.block->clients[slot].process_id = 0x7FFF0000;
    zym_link_client(server.block, slot);
  }
  EXPECT_NE(attach_client(), ZYM_NO_OFFSET);
  int listed = 0;
  zym_find_client(server.block, [&](ZYM_CLIENT*) { ++listed; return false; });
  EXPECT_EQ(listed, 1);
}

TEST_F(ProgramTest, UnitsAreNumberedInTheCommonBlockAndCounted) {
  install_driver("Synth", "test_synth.dll");
  state_of("Synth", "test_synth.dll")->synth_units = 2;
  install_driver("Both", "test_single_braille.dll");
  SearchDriverFiles();
  InstallAllUnits(true);

  EXPECT_EQ(2, SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_COUNT, 0));
  EXPECT_EQ(1, SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_BRAILLE_COUNT, 0));
  // Numbered in the order of the unit list, newest first, with the parameter counts.
  std::vector<Unit*> synthesisers;
  for_each_node<Unit>(server.units, [&](Unit* unit) {
    if (unit->type() & UNIT_SERVES_SYNTH) synthesisers.push_back(unit);
  });
  ASSERT_EQ(synthesisers.size(), 2u);
  Unit* first = synthesisers[0];
  EXPECT_EQ(server.block->synth_windows[1], first->window());
  EXPECT_EQ(server.block->synth_param_counts[1], first->synth_description().param_count);
  EXPECT_EQ(server.block->synth_windows[2], synthesisers[1]->window());
  EXPECT_EQ(server.block->synth_windows[3], nullptr);
  EXPECT_NE(server.block->braille_windows[1], nullptr);
}

TEST_F(ProgramTest, QuitRequestIsRefusedWhileAClientIsAttachedAndDoneAfterItDetaches) {
  host::clock::use_virtual(true);
  DWORD offset = attach_client();
  EXPECT_EQ(1, SendMessageW(window, WM_ZYM_QUIT_REQUEST, 0, 0));
  EXPECT_FALSE(pump_until_quit(3));
  SendMessageW(window, WM_ZYM_DETACH, 0, offset);
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_QUIT_REQUEST, 0, 0));
  EXPECT_TRUE(pump_until_quit(2));
}

TEST_F(ProgramTest, QuitCommandAsksOnlyWithClientsAndNotWhenSilent) {
  host::clock::use_virtual(true);
  attach_client();
  host::script_message_box_answers({IDNO});
  SendMessageW(window, WM_COMMAND, ZYM_COMMAND_QUIT, 0);
  auto asked = host::take_message_box_calls();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].caption, u"Quit Zym");
  EXPECT_EQ(asked[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
  EXPECT_FALSE(pump_until_quit(3));

  SendMessageW(window, WM_COMMAND, ZYM_COMMAND_QUIT, 1);
  EXPECT_TRUE(host::take_message_box_calls().empty());
  EXPECT_TRUE(pump_until_quit(5));
  EXPECT_NE(std::find(notifications().begin(), notifications().end(), ZYM_NOTIFY_SERVER_QUITS),
            notifications().end());
}

TEST_F(ProgramTest, CrashedDriverIsMarkedItsUnitsMadeAgainAndTheUserTold) {
  install_driver("Synth", "test_synth.dll");
  SearchDriverFiles();
  InstallAllUnits(true);
  attach_client();
  driver* crashed = find_driver(u"Synth");
  ASSERT_NE(crashed, nullptr);
  SendMessageW(window, WM_ZYM_DRIVER_EVENT, 4, reinterpret_cast<LPARAM>(crashed));
  pump();

  EXPECT_EQ(crashed->type() & DRIVER_TYPE_CRASHED, static_cast<DWORD>(DRIVER_TYPE_CRASHED));
  auto asked = host::take_message_box_calls();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, u"The Synth driver has been disabled after repeated crashes.");
  EXPECT_EQ(asked[0].caption, u"ZYM Error");
  EXPECT_EQ(notifications(), (std::vector<WPARAM>{ZYM_NOTIFY_DRIVERS_DOWN, ZYM_NOTIFY_DRIVERS_BACK}));
  EXPECT_NE(server.block->synth_windows[1], nullptr);
}

TEST_F(ProgramTest, HardwareChangeClosesReinitialisesDetectsAndInstallsInOrder) {
  host::clock::use_virtual(true);
  install_driver("Synth", "test_synth.dll");
  SearchDriverFiles();
  InstallAllUnits(true);
  attach_client();
  TestDriverState* state = state_of("Synth", "test_synth.dll");
  state->call_count = 0;
  host::script_message_box_answers({IDOK, IDOK});
  SendMessageW(window, WM_ZYM_DRIVER_EVENT, 3, 0);
  EXPECT_EQ(zym_program().pending_event, 3u);
  pump();
  EXPECT_EQ(notifications(), (std::vector<WPARAM>{ZYM_NOTIFY_DRIVERS_DOWN}));
  pump_until_quit(3);

  auto asked = host::take_message_box_calls();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].caption, u"Hardware change stage 1");
  EXPECT_EQ(asked[1].text, u"Press enter when your new hardware is plugged in.");
  std::vector<std::string> calls = call_names(state);
  auto at = [&](const char* name) {
    return std::find(calls.begin(), calls.end(), name) - calls.begin();
  };
  EXPECT_LT(at("SyndCloseDown"), at("SyndInitialise"));
  EXPECT_LT(at("SyndInitialise"), static_cast<long>(calls.size()));
  EXPECT_EQ(notifications(), (std::vector<WPARAM>{ZYM_NOTIFY_DRIVERS_DOWN, ZYM_NOTIFY_DRIVERS_BACK}));
  EXPECT_EQ(zym_program().progress_dialog, nullptr);
  EXPECT_NE(server.block->synth_windows[1], nullptr);
}

TEST_F(ProgramTest, HardwareChangeCancelledAtTheFirstQuestionChangesNothing) {
  install_driver("Synth", "test_synth.dll");
  SearchDriverFiles();
  InstallAllUnits(true);
  HWND unit_window = server.block->synth_windows[1];
  host::script_message_box_answers({IDCANCEL});
  SendMessageW(window, WM_ZYM_DRIVER_EVENT, 3, 0);
  EXPECT_EQ(zym_program().progress_dialog, nullptr);
  EXPECT_EQ(server.block->synth_windows[1], unit_window);
}

TEST_F(ProgramTest, DriverSettingsFileListsKindsAndEnabledFlags) {
  install_driver("Synth", "test_synth.dll");
  install_driver("Dots", "test_single_braille.dll", "enabled=0\r\n");
  SearchDriverFiles();
  find_driver(u"Synth")->mark_type(DRIVER_TYPE_CRASHED);
  zym_write_driver_settings();
  std::string written = device_file(server.driver_settings_path);
  // Newest driver first: the list order.
  std::string first = find_driver(u"Synth") == static_cast<driver*>(server.drivers)
                          ? "test_synth=5\ntest_single_braille=0\n"
                          : "test_single_braille=0\ntest_synth=5\n";
  std::string enabled = find_driver(u"Synth") == static_cast<driver*>(server.drivers)
                            ? "test_synth=1\ntest_single_braille=0\n"
                            : "test_single_braille=0\ntest_synth=1\n";
  EXPECT_EQ(written, "[Type]\n" + first + "\n[Enabled]\n" + enabled);
}

TEST_F(ProgramTest, ConfigurationRequestsForUnitsReachTheUnitWindow) {
  install_driver("Synth", "test_synth.dll");
  SearchDriverFiles();
  InstallAllUnits(true);
  TestDriverState* state = state_of("Synth", "test_synth.dll");
  state->call_count = 0;
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_DRIVER, 1));
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_DRIVER, 60));
  pump();
  int configure_calls = 0;
  for (int i = 0; i < state->call_count; ++i)
    if (strcmp(state->calls[i].name, "SyndControl") == 0 && state->calls[i].argument == 3)
      ++configure_calls;
  EXPECT_EQ(configure_calls, 1);
  EXPECT_EQ(ZYM_PROTOCOL_BUILD, static_cast<DWORD>(SendMessageW(window, WM_ZYM_PING, 0, 0)));
}

TEST_F(ProgramTest, FoundClientsGetANewChannelAndRecordsWithoutOneGo) {
  DWORD offset = attach_client();
  ZYM_CLIENT* record = zym_record_at(server.block, offset);
  record->server_channel = 0;  // as a later server finds it
  zym_reset_found_clients();
  EXPECT_TRUE(zym_is_listed(server.block, offset));
  EXPECT_NE(record->server_channel, 0u);
  EXPECT_EQ(record->window, client_window);
  NotifyAllClients(ZYM_NOTIFY_SERVER_RESTARTED, 0);
  pump();
  EXPECT_EQ(notifications(), (std::vector<WPARAM>{ZYM_NOTIFY_SERVER_RESTARTED}));
}

// A client writes the words of another client's channel, its thread and process, and links
// that loop into its own record, hides the other from the list, then asks and detaches: the
// request reaches its own channel, the detach closes only its own channel, and the other
// client stays listed, served and notified.
TEST_F(ProgramTest, ForgedRecordOfADetachingClientClosesOnlyItsOwnChannel) {
  install_driver("Synth", "test_synth.dll");
  SearchDriverFiles();
  InstallAllUnits(true);
  TestDriverState* state = state_of("Synth", "test_synth.dll");
  HWND unit_window = server.block->synth_windows[1];
  ASSERT_NE(unit_window, nullptr);
  OtherThread other;
  ASSERT_NE(0, SendMessageW(window, WM_ZYM_ATTACH, other.id(), GetCurrentProcessId()));
  ZYM_CLIENT* kept = zym_client_of_thread(server.block, other.id());
  ASSERT_NE(kept, nullptr);
  DWORD kept_offset = zym_offset_of(server.block, kept);
  kept->window = client_window;
  kept->message = CLIENT_MESSAGE;
  const ZYM_CLIENT kept_before = *kept;
  DWORD forger_offset = attach_client();
  ASSERT_NE(forger_offset, ZYM_NO_OFFSET);
  ZYM_CLIENT* forger = zym_record_at(server.block, forger_offset);
  ClientChannel forger_channel(GetCurrentThreadId());
  ClientChannel kept_channel(other.id());
  ASSERT_NE(forger_channel.view(), nullptr);
  ASSERT_NE(kept_channel.view(), nullptr);

  ZYM_CHANNEL decoy{};
  forger->server_channel = word_of(&decoy);
  forger->server_data = word_of(decoy.data);
  forger->server_voice = word_of(decoy.voice);
  forger->server_mapping = kept->server_mapping;
  forger->thread_id = kept->thread_id;
  forger->process_id = 0x7FFF0000;
  forger->next = forger_offset;
  forger->previous = ZYM_NO_OFFSET;
  server.block->first_client = forger_offset;
  server.block->slot_in_use[kept_offset / sizeof(ZYM_CLIENT)] = 0;

  forger_channel.view()->header.result = 77;
  decoy.header.result = 77;
  int mutes = count_calls(state, "SyndMute");
  forger_channel.view()->header.code = ZYM_REQ_MUTE;
  EXPECT_EQ(0, SendMessageW(unit_window, WM_ZYM_SYNTH_REQUEST, 0, forger_offset));
  EXPECT_EQ(0u, forger_channel.view()->header.result);
  EXPECT_EQ(77u, decoy.header.result);
  forger->server_channel = kept->server_channel;  // now the other client's view

  forger_channel.close();
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_DETACH, 0, forger_offset));
  EXPECT_FALSE(channel_exists(GetCurrentThreadId()));
  EXPECT_FALSE(zym_is_listed(server.block, forger_offset));

  EXPECT_EQ(server.block->first_client, kept_offset);
  EXPECT_EQ(server.block->slot_in_use[kept_offset / sizeof(ZYM_CLIENT)], 1);
  EXPECT_EQ(kept->server_channel, kept_before.server_channel);
  EXPECT_EQ(kept->server_mapping, kept_before.server_mapping);
  kept_channel.view()->header.result = 77;
  kept_channel.view()->header.code = ZYM_REQ_MUTE;
  EXPECT_EQ(0, SendMessageW(unit_window, WM_ZYM_SYNTH_REQUEST, 0, kept_offset));
  EXPECT_EQ(0u, kept_channel.view()->header.result);
  EXPECT_EQ(mutes + 2, count_calls(state, "SyndMute"));
  NotifyAllClients(ZYM_NOTIFY_ARE_YOU_THERE, 0);
  pump();
  EXPECT_EQ(notifications(), (std::vector<WPARAM>{ZYM_NOTIFY_ARE_YOU_THERE}));

  kept_channel.close();
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_DETACH, 0, kept_offset));
  EXPECT_FALSE(channel_exists(other.id()));
  EXPECT_EQ(server.block->first_client, ZYM_NO_OFFSET);
}

// Offsets and indexes that name nothing the server holds change nothing; a forged process of
// a live client, or a list emptied by a client, does not make the server let it go.
TEST_F(ProgramTest, ForgedOffsetsIndexesAndProcessesAreRefused) {
  DWORD offset = attach_client();
  ASSERT_NE(offset, ZYM_NO_OFFSET);
  ZYM_CLIENT* record = zym_record_at(server.block, offset);
  const DWORD unheld = offset == 0 ? sizeof(ZYM_CLIENT) : 0;
  const DWORD forged_offsets[] = {5, unheld, ZYM_MAX_CLIENTS * sizeof(ZYM_CLIENT), ZYM_NO_OFFSET,
                                  offset + 4};
  server.block->slot_in_use[unheld / sizeof(ZYM_CLIENT)] = 1;  // a slot a client marked
  for (DWORD forged : forged_offsets) {
    SCOPED_TRACE(forged);
    EXPECT_EQ(0, SendMessageW(window, WM_ZYM_DETACH, 0, forged));
    EXPECT_TRUE(channel_exists(GetCurrentThreadId()));
    EXPECT_TRUE(zym_any_client_attached());
  }
  const DWORD forged_threads[] = {0, 0x7FFF1234};
  for (DWORD thread : forged_threads) {
    SCOPED_TRACE(thread);
    EXPECT_EQ(0, SendMessageW(window, WM_ZYM_ATTACH, thread, GetCurrentProcessId()));
  }

  record->process_id = 0x7FFF0000;  // a process that does not run
  server.block->first_client = ZYM_NO_OFFSET;
  EXPECT_EQ(0, zym_detach_dead_clients());
  EXPECT_EQ(1, SendMessageW(window, WM_ZYM_QUIT_REQUEST, 0, 0));
  EXPECT_TRUE(channel_exists(GetCurrentThreadId()));
  // A second attach of the same thread is still refused: the server knows it.
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_ATTACH, GetCurrentThreadId(), GetCurrentProcessId()));
}

// An earlier server's list that loops through one record gives that record one channel, and
// its detach leaves nothing of it open.
TEST_F(ProgramTest, FoundListThatLoopsGivesEachRecordOneChannel) {
  OtherThread other;
  const int slot = 3;
  ZYM_CLIENT& found = server.block->clients[slot];
  found = ZYM_CLIENT{};
  found.thread_id = other.id();
  found.process_id = GetCurrentProcessId();
  zym_link_client(server.block, slot);
  DWORD offset = zym_offset_of(server.block, &found);
  found.next = offset;
  zym_reset_found_clients();
  EXPECT_TRUE(channel_exists(other.id()));
  EXPECT_EQ(found.next, ZYM_NO_OFFSET);
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_DETACH, 0, offset));
  EXPECT_FALSE(channel_exists(other.id()));
  EXPECT_FALSE(zym_any_client_attached());
}

// A client that writes another window into the unit words does not redirect a configuration
// request: it reaches the server's own unit.
TEST_F(ProgramTest, ConfigurationRequestGoesToTheServersUnitNotToAForgedWindowWord) {
  install_driver("Synth", "test_synth.dll");
  SearchDriverFiles();
  InstallAllUnits(true);
  TestDriverState* state = state_of("Synth", "test_synth.dll");
  state->call_count = 0;
  server.block->synth_windows[1] = client_window;
  server.block->synth_windows[2] = client_window;
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_DRIVER, 1));
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_DRIVER, 2));
  EXPECT_EQ(0, SendMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_BRAILLE_DRIVER, 1));
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, client_window, WM_ZYM_CONFIG, WM_ZYM_CONFIG, PM_NOREMOVE));
  pump();
  int configure_calls = 0;
  for (int i = 0; i < state->call_count; ++i)
    if (strcmp(state->calls[i].name, "SyndControl") == 0 && state->calls[i].argument == 3)
      ++configure_calls;
  EXPECT_EQ(configure_calls, 1);
}

}  // namespace
}  // namespace program_test
