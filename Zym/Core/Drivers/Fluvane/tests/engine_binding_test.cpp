// The engine binding against the host's engine and its recording mode: loading and starting,
// the language modules, failures, the callback, and the driver library without an engine.
#include "eci_engine.h"

#include "kernel/internal/clock.h"

#include <host/debug_sink.h>
#include <host/speech_engine_test_mode.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/device_root_fixture.h"

namespace {

namespace test_mode = host::speech_engine;
using Calls = std::vector<std::string>;

constexpr const char* driver_folder = "Program Files/Quorvel/Zym/Fluvane";
constexpr const char16_t* engine_key_path = u"SOFTWARE\\Quorvel\\ZYM\\EngineTest";

// A device over the engine alone, as the driver's own device is, with its sample rate to set.
class EngineDevice : public DriverDevice {
 public:
  EngineDevice() : DriverDevice(u"Engine test", 1), engine(new EciEngine(this, &sample_rate)) { add_port(engine); }
  BOOL ProbePort(DevicePort*, int) override { return TRUE; }
  void CreateUnit(int, DevicePort*) override { ++units_made; }

  DWORD sample_rate = 1;
  EciEngine* engine;
  int units_made = 0;
};

class EngineBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("engine_binding");
    ASSERT_TRUE(root_->install("Fluvane.dll", driver_folder));
    test_mode::reset_test_mode();
    host::debug_sink::clear();
  }
  void TearDown() override {
    device_.reset();
    driver_device = nullptr;
    if (driver_module != nullptr) FreeLibrary(driver_module);
    driver_module = nullptr;
    test_mode::reset_test_mode();
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, engine_key_path);
    root_.reset();
  }
  void install_engine() { ASSERT_TRUE(root_->install("eci.dll", driver_folder)); }
  void install_language_module() { ASSERT_TRUE(root_->install("test_language.syn", driver_folder)); }
  // The device, in the driver's folder, initialised once.
  EngineDevice& start_device() {
    driver_module = LoadLibraryW(u"\\Program Files\\Quorvel\\Zym\\Fluvane\\Fluvane.dll");
    EXPECT_NE(driver_module, nullptr);
    device_ = std::make_unique<EngineDevice>();
    driver_device = device_.get();
    device_->Initialise(engine_key_path, 0);
    return *device_;
  }
  static BOOL engine_loaded() { return GetModuleHandleW(u"eci.dll") != nullptr; }
  // The recorded calls with the instance's number written as #I.
  static Calls take_calls() {
    Calls calls = test_mode::take_calls();
    for (std::string& call : calls)
      for (size_t at = call.find("#1"); at != std::string::npos; at = call.find("#1", at)) call.replace(at, 2, "#I");
    return calls;
  }

  std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
  std::unique_ptr<EngineDevice> device_;
};

TEST_F(EngineBinding, OpenRegistersTheLanguageModulesThenStartsOneInstanceWithTheSettings) {
  install_engine();
  install_language_module();
  test_mode::record_calls(true);
  EngineDevice& device = start_device();
  EXPECT_EQ(host::debug_sink::take(), u"test_language.syn: register, engine loaded: no\n");
  EXPECT_EQ(take_calls(), (Calls{"eciNew()", "eciRegisterCallback(#I, callback, context)", "eciSetParam(#I, 5, 1)",
                                 "eciSetParam(#I, 0, 1)", "eciSetParam(#I, 2, 0)", "eciSetParam(#I, 3, 1)"}));
  EXPECT_TRUE(device.engine->is_ready());
  EXPECT_TRUE(device.engine->Probe(1));
  EXPECT_TRUE(device.engine->Reset());
  device.Detect(1);
  EXPECT_EQ(device.units_made, 1);
}

TEST_F(EngineBinding, TheSampleRateOfTheDeviceIsSetting5) {
  install_engine();
  test_mode::record_calls(true);
  driver_module = LoadLibraryW(u"\\Program Files\\Quorvel\\Zym\\Fluvane\\Fluvane.dll");
  device_ = std::make_unique<EngineDevice>();
  device_->sample_rate = 0;
  device_->Initialise(engine_key_path, 0);
  Calls calls = take_calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[2], "eciSetParam(#I, 5, 0)");
}

TEST_F(EngineBinding, ASecondOpenKeepsTheInstanceAndRegistersNothing) {
  install_engine();
  install_language_module();
  EngineDevice& device = start_device();
  EciHandle first = device.engine->instance();
  host::debug_sink::clear();
  test_mode::record_calls(true);
  device.Initialise(engine_key_path, 0);
  EXPECT_EQ(take_calls(), Calls{});
  EXPECT_EQ(host::debug_sink::take(), u"");
  EXPECT_EQ(device.engine->instance(), first);
}

TEST_F(EngineBinding, DestructionDeletesTheInstanceFreesTheEngineAndUnregistersTheModules) {
  install_engine();
  install_language_module();
  start_device();
  host::debug_sink::clear();
  test_mode::record_calls(true);
  device_.reset();
  EXPECT_EQ(take_calls(), Calls{"eciDelete(#I)"});
  EXPECT_FALSE(engine_loaded());
  EXPECT_EQ(host::debug_sink::take(), u"test_language.syn: unregister, engine loaded: no\n");
}

TEST_F(EngineBinding, AFailingEciNewIsReportedAndGivesNoUnit) {
  install_engine();
  test_mode::fail_call("eciNew");
  EngineDevice& device = start_device();
  EXPECT_EQ(host::debug_sink::take(), u"Fluvane: eciNew failed\n");
  EXPECT_FALSE(device.engine->is_ready());
  EXPECT_NE(device.engine->library(), nullptr);
  EXPECT_FALSE(device.engine->Stop());
  device.Detect(1);
  EXPECT_EQ(device.units_made, 0);
  EXPECT_EQ(device.Control(2, 0), 0u);
}

TEST_F(EngineBinding, AFolderWithoutTheEngineGivesNoUnitAndRegistersTheModulesOnlyOnce) {
  install_language_module();
  EngineDevice& device = start_device();
  device.Initialise(engine_key_path, 0);
  EXPECT_EQ(host::debug_sink::take(), u"test_language.syn: register, engine loaded: no\n");
  EXPECT_EQ(device.engine->library(), nullptr);
  EXPECT_FALSE(device.engine->Probe(0));
  EXPECT_EQ(device.Control(1, 0), 1u);
  EXPECT_EQ(device.Control(2, 0), 0u);
}

TEST_F(EngineBinding, AnEngineLackingAFunctionIsFreedAndGivesNoUnit) {
  std::filesystem::copy_file(host::testing::built_binaries() / "eci_incomplete.dll",
                             root_->path() / driver_folder / "eci.dll");
  EngineDevice& device = start_device();
  EXPECT_EQ(device.engine->library(), nullptr);
  EXPECT_FALSE(engine_loaded());
  device.Detect(1);
  EXPECT_EQ(device.units_made, 0);
}

TEST_F(EngineBinding, AFailedCallIsReportedWithItsStatusAndMessageAndCleared) {
  install_engine();
  EngineDevice& device = start_device();
  const EciFunctions& engine = device.engine->functions();
  host::debug_sink::clear();
  test_mode::fail_call("eciAddText");
  test_mode::record_calls(true);
  EXPECT_EQ(device.engine->CheckEngineResult(u"eciAddText", engine.eciAddText(device.engine->instance(), "Hi")), 0);
  EXPECT_EQ(host::debug_sink::take(),
            u"Fluvane: eciAddText: status 00000100, error: \"eciAddText: failure forced by the test mode\"\n");
  EXPECT_EQ(device.engine->last_status(), eci_status_forced);
  EXPECT_STREQ(device.engine->last_error(), "eciAddText: failure forced by the test mode");
  EXPECT_EQ(take_calls(), (Calls{"eciAddText(#I, \"Hi\")", "eciProgStatus(#I)", "eciErrorMessage(#I, buffer)",
                                 "eciClearErrors(#I)"}));
  EXPECT_EQ(engine.eciProgStatus(device.engine->instance()), 0);
  EXPECT_EQ(device.engine->CheckEngineResult(u"eciAddText", 5), 5);
  EXPECT_EQ(host::debug_sink::take(), u"");
}

TEST_F(EngineBinding, StopGoesThroughTheFailureCheck) {
  install_engine();
  EngineDevice& device = start_device();
  EXPECT_TRUE(device.engine->Stop());
  test_mode::fail_call("eciStop");
  EXPECT_FALSE(device.engine->Stop());
  EXPECT_NE(host::debug_sink::take().find(u"Fluvane: eciStop: status"), std::u16string::npos);
}

TEST_F(EngineBinding, WithoutAnEngineStopSucceedsAndResetFails) {
  EngineDevice& device = start_device();
  EXPECT_TRUE(device.engine->Stop());
  EXPECT_FALSE(device.engine->Reset());
  EXPECT_FALSE(device.engine->IsReady());
}

TEST_F(EngineBinding, TheVersionTextNamesTheEngineVersion) {
  install_engine();
  EngineDevice& device = start_device();
  char version[eci_version_size] = {};
  device.engine->functions().eciVersion(version);
  WCHAR text[64];
  device.engine->VersionText(text, 64);
  std::u16string expected = u"version ";
  for (const char* c = version; *c; ++c) expected += static_cast<char16_t>(*c);
  EXPECT_EQ(std::u16string(text), expected);
  device.engine->VersionText(text, 5);
  EXPECT_EQ(std::u16string(text), u"vers");
}

TEST_F(EngineBinding, TheCallbackKeepsTheLastIndexMarkOfMessage2Only) {
  EciEngine engine(nullptr, nullptr);
  struct Case {
    int message;
    long value;
    LONG mark_after;
  };
  const Case cases[] = {{2, 7, 7}, {0, 9, 7}, {1, 11, 7}, {3, 12, 7}, {2, 42, 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(EciEngine::engine_callback(nullptr, c.message, c.value, &engine), 1);
    EXPECT_EQ(engine.last_index_mark(), c.mark_after);
  }
  EXPECT_EQ(EciEngine::engine_callback(nullptr, 2, 5, nullptr), 1);
}

TEST_F(EngineBinding, TheEngineReportsIndexMarksThroughTheCallback) {
  install_engine();
  EngineDevice& device = start_device();
  const EciFunctions& engine = device.engine->functions();
  host::speech_engine::set_timed_silence(10);
  host::clock::use_virtual(true);
  EciHandle instance = device.engine->instance();
  engine.eciAddText(instance, "ab");
  engine.eciInsertIndex(instance, 33);
  engine.eciSynthesize(instance);
  for (int step = 0; step < 100 && engine.eciSpeaking(instance); ++step) host::clock::advance(10);
  host::clock::use_virtual(false);
  EXPECT_EQ(device.engine->last_index_mark(), 33);
}

// The driver library as the server meets it.
TEST_F(EngineBinding, TheDriverLibraryExportsItsEntryPointsAndHasNoUnitWithoutAnEngine) {
  HMODULE driver = LoadLibraryW(u"\\Program Files\\Quorvel\\Zym\\Fluvane\\Fluvane.dll");
  ASSERT_NE(driver, nullptr);
  for (const char* name : {"SyndInitialise", "SyndCloseDown", "SyndControl", "SyndGetCharSet", "SyndQuerySynth",
                           "SyndQueryParam", "SyndQueryParamDesc", "SyndQueryParamValue", "SyndQueryParamChoice",
                           "SyndGetLangId", "SyndOpenSynth", "SyndCloseSynth", "SyndGetVoice", "SyndAppend",
                           "SyndMute", "SyndSpeak", "SyndIndex"})
    EXPECT_NE(GetProcAddressA(driver, name), nullptr) << name;
  EXPECT_EQ(GetProcAddressA(driver, "SyndGetDefaultVoice"), nullptr);
  auto initialise = reinterpret_cast<DWORD (*)(const WCHAR*, DWORD)>(reinterpret_cast<void*>(GetProcAddressA(driver, "SyndInitialise")));
  auto control = reinterpret_cast<DWORD (*)(DWORD)>(reinterpret_cast<void*>(GetProcAddressA(driver, "SyndControl")));
  auto query = reinterpret_cast<DWORD (*)(DWORD, SYNTH_DESCRIPTION*, DWORD)>(reinterpret_cast<void*>(GetProcAddressA(driver, "SyndQuerySynth")));
  initialise(engine_key_path, 0);
  EXPECT_EQ(control(2), 0u);
  EXPECT_EQ(control(1), 1u);
  EXPECT_EQ(control(2), 0u);
  SYNTH_DESCRIPTION description{};
  EXPECT_EQ(query(1, &description, 44), DRIVER_NO_UNIT);
  FreeLibrary(driver);
}

}  // namespace

namespace {

TEST_F(EngineBinding, UnloadingTheDriverLibraryDeletesTheInstanceAndFreesTheEngine) {
  install_engine();
  install_language_module();
  HMODULE driver = LoadLibraryW(u"\\Program Files\\Quorvel\\Zym\\Fluvane\\Fluvane.dll");
  ASSERT_NE(driver, nullptr);
  auto initialise = reinterpret_cast<DWORD (*)(const WCHAR*, DWORD)>(
      reinterpret_cast<void*>(GetProcAddressA(driver, "SyndInitialise")));
  initialise(engine_key_path, 0);
  EXPECT_TRUE(engine_loaded());
  host::debug_sink::clear();
  test_mode::record_calls(true);
  FreeLibrary(driver);
  EXPECT_EQ(take_calls(), Calls{"eciDelete(#I)"});
  EXPECT_FALSE(engine_loaded());
  EXPECT_EQ(host::debug_sink::take(), u"test_language.syn: unregister, engine loaded: no\n");
}

}  // namespace
