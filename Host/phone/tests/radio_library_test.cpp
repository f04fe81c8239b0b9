// The radio library, loaded and bound by ordinal as the system does, answers its queries
// from the phone model through the result callback, in order.
#include <host/phone_model.h>
#include <ril.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "testing/device_root_fixture.h"

namespace {

struct Result {
  DWORD code;
  HRESULT command;
  std::vector<BYTE> data;
};

struct Recorder {
  std::mutex lock;
  std::vector<Result> results;
  HANDLE arrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};

void record(DWORD code, HRESULT command, const void* data, DWORD size, DWORD param) {
  auto* recorder = reinterpret_cast<Recorder*>(static_cast<uintptr_t>(param));
  {
    std::lock_guard hold(recorder->lock);
    const BYTE* bytes = static_cast<const BYTE*>(data);
    recorder->results.push_back({code, command, std::vector<BYTE>(bytes, bytes + size)});
  }
  SetEvent(recorder->arrived);
}

class RadioLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new host::testing::TemporaryDeviceRoot("radio_library");
    ASSERT_TRUE(root_->install("ril.dll"));
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }

  void SetUp() override {
    host::phone::reset();
    library_ = LoadLibraryW(u"ril.dll");
    ASSERT_NE(nullptr, library_);
    initialize_ = bind<PFN_RIL_Initialize>(RIL_ORDINAL_INITIALIZE);
    deinitialize_ = bind<PFN_RIL_Deinitialize>(RIL_ORDINAL_DEINITIALIZE);
    ASSERT_NE(nullptr, initialize_);
    ASSERT_NE(nullptr, deinitialize_);
    ASSERT_EQ(S_OK, initialize_(1, record, nullptr, 0,
                                static_cast<DWORD>(reinterpret_cast<uintptr_t>(&recorder_)),
                                &radio_));
  }
  void TearDown() override {
    if (radio_ != nullptr) deinitialize_(radio_);
    CloseHandle(recorder_.arrived);
    FreeLibrary(library_);
  }

  // The export with that ordinal, as a function of type T.
  template <class T>
  T bind(int ordinal) {
    FARPROC proc =
        GetProcAddressW(library_, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(ordinal)));
    return reinterpret_cast<T>(reinterpret_cast<void*>(proc));
  }

  // Runs the query by ordinal and waits for its result.
  Result ask(int ordinal) { return wait_for(bind<PFN_RIL_Query>(ordinal)(radio_)); }

  Result wait_for(HRESULT command) {
    EXPECT_GT(command, 0);
    for (;;) {
      {
        std::lock_guard hold(recorder_.lock);
        for (const Result& result : recorder_.results)
          if (result.command == command) return result;
      }
      if (WaitForSingleObject(recorder_.arrived, 30000) != WAIT_OBJECT_0) return {};
    }
  }

  static host::testing::TemporaryDeviceRoot* root_;
  HMODULE library_ = nullptr;
  PFN_RIL_Initialize initialize_ = nullptr;
  PFN_RIL_Deinitialize deinitialize_ = nullptr;
  HRIL radio_ = nullptr;
  Recorder recorder_;
};

host::testing::TemporaryDeviceRoot* RadioLibrary::root_ = nullptr;

DWORD first_word(const Result& result) {
  DWORD word = 0xDEADBEEF;
  if (result.data.size() >= sizeof word) std::memcpy(&word, result.data.data(), sizeof word);
  return word;
}

TEST_F(RadioLibrary, EquipmentStateTellsWhetherTheRadioIsOn) {
  Result on = ask(RIL_ORDINAL_GETEQUIPMENTSTATE);
  ASSERT_EQ(DWORD(RIL_RESULT_OK), on.code);
  ASSERT_EQ(sizeof(RILEQUIPMENTSTATE), on.data.size());
  RILEQUIPMENTSTATE state;
  std::memcpy(&state, on.data.data(), sizeof state);
  EXPECT_EQ(DWORD(RIL_RADIOSUPPORT_ON), state.dwRadioSupport);

  host::phone::set_radio_on(false);
  Result off = ask(RIL_ORDINAL_GETEQUIPMENTSTATE);
  std::memcpy(&state, off.data.data(), sizeof state);
  EXPECT_EQ(DWORD(RIL_RADIOSUPPORT_OFF), state.dwRadioSupport);
}

TEST_F(RadioLibrary, RegistrationStatusFollowsTheModel) {
  EXPECT_EQ(DWORD(RIL_REGSTAT_HOME), first_word(ask(RIL_ORDINAL_GETREGISTRATIONSTATUS)));
  host::phone::set_registration(RIL_REGSTAT_DENIED);
  EXPECT_EQ(DWORD(RIL_REGSTAT_DENIED), first_word(ask(RIL_ORDINAL_GETREGISTRATIONSTATUS)));
}

TEST_F(RadioLibrary, TheSimQueryFailsWithTheReasonTheSimCannotAnswer) {
  struct Case {
    host::phone::SimState sim;
    DWORD code;
    DWORD error;
  };
  const Case cases[] = {
      {host::phone::SimState::present, RIL_RESULT_OK, 0},
      {host::phone::SimState::missing, RIL_RESULT_ERROR, DWORD(RIL_E_SIMNOTINSERTED)},
      {host::phone::SimState::locked, RIL_RESULT_ERROR, DWORD(RIL_E_SIMPINREQUIRED)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sim));
    host::phone::set_sim_state(c.sim);
    Result result = ask(RIL_ORDINAL_GETUSERIDENTITY);
    EXPECT_EQ(c.code, result.code);
    if (c.code == RIL_RESULT_ERROR) {
      EXPECT_EQ(c.error, first_word(result));
    }
  }
}

TEST_F(RadioLibrary, ResultsArriveInTheOrderOfTheQueries) {
  auto query = bind<PFN_RIL_Query>(RIL_ORDINAL_GETREGISTRATIONSTATUS);
  std::vector<HRESULT> commands;
  for (int i = 0; i < 5; ++i) commands.push_back(query(radio_));
  Result last = ask(RIL_ORDINAL_GETEQUIPMENTSTATE);
  std::lock_guard hold(recorder_.lock);
  ASSERT_EQ(6u, recorder_.results.size());
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(commands[i], recorder_.results[i].command);
  EXPECT_EQ(last.command, recorder_.results[5].command);
}

TEST_F(RadioLibrary, ACapabilityQueryAnswersTheEquipmentStates) {
  auto caps = bind<PFN_RIL_GetDevCaps>(RIL_ORDINAL_GETDEVCAPS);
  Result result = wait_for(caps(radio_, RIL_CAPSTYPE_EQUIPMENTSTATES));
  EXPECT_EQ(DWORD(RIL_RESULT_OK), result.code);
  EXPECT_EQ(DWORD(RIL_CAPS_EQSTATE_MINIMUM | RIL_CAPS_EQSTATE_FULL), first_word(result));
  EXPECT_EQ(DWORD(RIL_RESULT_ERROR), wait_for(caps(radio_, 0x77)).code);
}

TEST_F(RadioLibrary, AClosedInstanceIsRefused) {
  ASSERT_EQ(S_OK, deinitialize_(radio_));
  EXPECT_EQ(RIL_E_INVALIDHANDLE, deinitialize_(radio_));
  auto query = bind<PFN_RIL_Query>(RIL_ORDINAL_GETEQUIPMENTSTATE);
  EXPECT_EQ(RIL_E_INVALIDHANDLE, query(radio_));
  radio_ = nullptr;
  HRIL other = nullptr;
  EXPECT_EQ(E_INVALIDARG, initialize_(2, record, nullptr, 0, 0, &other));
}

}  // namespace
