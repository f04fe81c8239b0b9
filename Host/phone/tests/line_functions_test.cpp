// The line functions: applications with an event, lines opened for monitoring, the messages a
// scripted call sends, and what the capability, status and call queries report.
#include <host/phone_model.h>
#include <host/registry_store.h>
#include <tapi.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "kernel/internal/clock.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class LineFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    host::registry_reset();
    host::phone::reset();
    DWORD version = TAPI_CURRENT_VERSION;
    LINEINITIALIZEEXPARAMS params = {};
    params.dwTotalSize = sizeof params;
    params.dwOptions = LINEINITIALIZEEXOPTION_USEEVENT;
    ASSERT_EQ(0, lineInitializeEx(&app_, nullptr, nullptr, u"test", &devices_, &version, &params));
    event_ = params.Handles.hEvent;
  }
  void TearDown() override {
    if (app_ != nullptr) lineShutdown(app_);
  }

  HLINE open_monitor(DWORD states = LINEDEVSTATE_ALL) {
    HLINE line = nullptr;
    EXPECT_EQ(0, lineOpen(app_, 0, &line, TAPI_CURRENT_VERSION, 0, 77, LINECALLPRIVILEGE_MONITOR,
                          LINEMEDIAMODE_INTERACTIVEVOICE, nullptr));
    EXPECT_EQ(0, lineSetStatusMessages(line, states, 0));
    return line;
  }

  std::vector<LINEMESSAGE> take_messages() {
    std::vector<LINEMESSAGE> taken;
    LINEMESSAGE message;
    while (lineGetMessage(app_, &message, 0) == 0) taken.push_back(message);
    return taken;
  }

  HLINEAPP app_ = nullptr;
  DWORD devices_ = 0;
  HANDLE event_ = nullptr;
};

struct ExpectedMessage {
  DWORD id;
  DWORD param1;
  bool about_call;  // hDevice is a call handle rather than the line
};

void expect_messages(const std::vector<LINEMESSAGE>& got, const std::vector<ExpectedMessage>& want,
                     HLINE line) {
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(want[i].id, got[i].dwMessageID);
    EXPECT_EQ(want[i].param1, got[i].dwParam1);
    EXPECT_EQ(77u, got[i].dwCallbackInstance);
    const DWORD line_key = static_cast<DWORD>(reinterpret_cast<uintptr_t>(line));
    EXPECT_EQ(!want[i].about_call, got[i].hDevice == line_key);
  }
}

TEST_F(LineFunctions, ReportOneCellularLineForVoiceAndData) {
  EXPECT_EQ(1u, devices_);
  alignas(4) BYTE buffer[512];
  auto* caps = reinterpret_cast<LINEDEVCAPS*>(buffer);
  std::memset(buffer, 0xCD, sizeof buffer);
  caps->dwTotalSize = sizeof buffer;
  ASSERT_EQ(0, lineGetDevCaps(app_, 0, TAPI_CURRENT_VERSION, 0, caps));
  EXPECT_EQ(DWORD(LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM), caps->dwMediaModes);
  ASSERT_EQ(sizeof(u"Cellular Line"), caps->dwLineNameSize);
  EXPECT_EQ(std::u16string(u"Cellular Line"),
            reinterpret_cast<const char16_t*>(buffer + caps->dwLineNameOffset));
  EXPECT_EQ(caps->dwNeededSize, caps->dwUsedSize);
}

TEST_F(LineFunctions, CapabilitiesWithoutRoomForTheNameTellTheRoomNeeded) {
  LINEDEVCAPS caps;
  caps.dwTotalSize = sizeof caps;
  ASSERT_EQ(0, lineGetDevCaps(app_, 0, TAPI_CURRENT_VERSION, 0, &caps));
  EXPECT_EQ(0u, caps.dwLineNameSize);
  EXPECT_EQ(sizeof caps, caps.dwUsedSize);
  EXPECT_EQ(sizeof caps + sizeof(u"Cellular Line"), caps.dwNeededSize);
}

TEST_F(LineFunctions, RejectBadHandlesDevicesAndSizes) {
  LINEDEVCAPS caps;
  caps.dwTotalSize = sizeof caps;
  EXPECT_EQ(LINEERR_BADDEVICEID, lineGetDevCaps(app_, 1, TAPI_CURRENT_VERSION, 0, &caps));
  EXPECT_EQ(LINEERR_INVALAPPHANDLE, lineGetDevCaps(HLINEAPP(0x1234), 0, TAPI_CURRENT_VERSION, 0, &caps));
  caps.dwTotalSize = 12;
  EXPECT_EQ(LINEERR_STRUCTURETOOSMALL, lineGetDevCaps(app_, 0, TAPI_CURRENT_VERSION, 0, &caps));
  HLINE line = nullptr;
  EXPECT_EQ(LINEERR_INVALPRIVSELECT,
            lineOpen(app_, 0, &line, TAPI_CURRENT_VERSION, 0, 0, 0, 0, nullptr));
  EXPECT_EQ(LINEERR_INVALLINEHANDLE, lineClose(HLINE(0x99)));
  EXPECT_EQ(LINEERR_INVALLINEHANDLE, lineSetStatusMessages(HLINE(0x99), 0, 0));
  LINEMESSAGE message;
  EXPECT_EQ(LINEERR_INVALAPPHANDLE, lineGetMessage(HLINEAPP(0x99), &message, 0));
}

TEST_F(LineFunctions, InitializeOffersOnlyEventNotification) {
  HLINEAPP other = nullptr;
  DWORD devices = 0, version = TAPI_CURRENT_VERSION;
  LINEINITIALIZEEXPARAMS params = {};
  params.dwTotalSize = sizeof params;
  params.dwOptions = LINEINITIALIZEEXOPTION_USEHIDDENWINDOW;
  EXPECT_EQ(LINEERR_INVALPARAM,
            lineInitializeEx(&other, nullptr, nullptr, u"x", &devices, &version, &params));
  EXPECT_EQ(LINEERR_INVALPOINTER,
            lineInitializeEx(nullptr, nullptr, nullptr, u"x", &devices, &version, &params));
}

TEST_F(LineFunctions, AnIncomingCallIsAnnouncedOfferedDescribedAndRung) {
  HLINE line = open_monitor();
  EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(event_, 0));
  host::phone::incoming_call(u"+15550123", u"Ada");
  EXPECT_EQ(DWORD(WAIT_OBJECT_0), WaitForSingleObject(event_, 0));
  std::vector<LINEMESSAGE> got = take_messages();
  expect_messages(got,
                  {{LINE_APPNEWCALL, 0, false},
                   {LINE_CALLSTATE, LINECALLSTATE_OFFERING, true},
                   {LINE_CALLINFO, LINECALLINFOSTATE_MEDIAMODE | LINECALLINFOSTATE_CALLERID, true},
                   {LINE_LINEDEVSTATE, LINEDEVSTATE_RINGING, false}},
                  line);
  ASSERT_EQ(4u, got.size());
  EXPECT_EQ(DWORD(LINECALLPRIVILEGE_MONITOR), got[0].dwParam3);
  EXPECT_EQ(got[0].dwParam2, got[1].hDevice);  // the new call's handle
  EXPECT_EQ(1u, got[3].dwParam3);              // first ring
  EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(event_, 0));
}

TEST_F(LineFunctions, CallStatesFollowTheScriptedCall) {
  HLINE line = open_monitor();
  host::phone::CallId call = host::phone::incoming_call(u"+15550123", u"");
  host::phone::ring(call);
  host::phone::answer(call);
  host::phone::hold(call);
  host::phone::hang_up(call);
  std::vector<LINEMESSAGE> got = take_messages();
  got.erase(got.begin(), got.begin() + 4);
  expect_messages(got,
                  {{LINE_LINEDEVSTATE, LINEDEVSTATE_RINGING, false},
                   {LINE_CALLSTATE, LINECALLSTATE_CONNECTED, true},
                   {LINE_CALLSTATE, LINECALLSTATE_ONHOLD, true},
                   {LINE_CALLSTATE, LINECALLSTATE_DISCONNECTED, true},
                   {LINE_CALLSTATE, LINECALLSTATE_IDLE, true},
                   {LINE_LINEDEVSTATE, LINEDEVSTATE_NUMCALLS, false}},
                  line);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(2u, got[0].dwParam3);  // second ring
}

TEST_F(LineFunctions, AnOutgoingCallDialsThenProceeds) {
  HLINE line = open_monitor();
  host::phone::dial(u"112");
  expect_messages(take_messages(),
                  {{LINE_APPNEWCALL, 0, false},
                   {LINE_CALLSTATE, LINECALLSTATE_DIALING, true},
                   {LINE_CALLSTATE, LINECALLSTATE_PROCEEDING, true}},
                  line);
}

TEST_F(LineFunctions, LineStatesAreReportedOnlyAsChosen) {
  HLINE line = open_monitor(LINEDEVSTATE_SIGNAL);
  host::phone::incoming_call(u"1", u"");
  host::phone::set_signal_level(0x1000);
  std::vector<LINEMESSAGE> got = take_messages();
  ASSERT_EQ(4u, got.size());  // new call, offering, call information, signal: no ringing
  EXPECT_EQ(DWORD(LINE_LINEDEVSTATE), got[3].dwMessageID);
  EXPECT_EQ(DWORD(LINEDEVSTATE_SIGNAL), got[3].dwParam1);
  lineClose(line);
}

TEST_F(LineFunctions, CallInformationCarriesTheCaller) {
  open_monitor();
  host::phone::incoming_call(u"+15550123", u"Ada Lovelace");
  std::vector<LINEMESSAGE> got = take_messages();
  ASSERT_FALSE(got.empty());
  HCALL call = reinterpret_cast<HCALL>(static_cast<uintptr_t>(got[0].dwParam2));
  alignas(4) BYTE buffer[584];
  auto* info = reinterpret_cast<LINECALLINFO*>(buffer);
  info->dwTotalSize = sizeof buffer;
  ASSERT_EQ(0, lineGetCallInfo(call, info));
  EXPECT_EQ(DWORD(LINEMEDIAMODE_INTERACTIVEVOICE), info->dwMediaMode);
  EXPECT_EQ(DWORD(LINECALLORIGIN_INBOUND), info->dwOrigin);
  EXPECT_EQ(DWORD(LINECALLPARTYID_ADDRESS | LINECALLPARTYID_NAME), info->dwCallerIDFlags);
  EXPECT_EQ(std::u16string(u"+15550123"),
            reinterpret_cast<const char16_t*>(buffer + info->dwCallerIDOffset));
  EXPECT_EQ(std::u16string(u"Ada Lovelace"),
            reinterpret_cast<const char16_t*>(buffer + info->dwCallerIDNameOffset));

  info->dwTotalSize = 100;
  EXPECT_EQ(LINEERR_STRUCTURETOOSMALL, lineGetCallInfo(call, info));
  EXPECT_EQ(LINEERR_INVALCALLHANDLE, lineGetCallInfo(HCALL(0x5), info));
}

TEST_F(LineFunctions, LineStatusGivesTheSignalLevelAndRoaming) {
  HLINE line = open_monitor();
  host::phone::set_signal_level(0x4000);
  host::phone::set_registration(5);  // roaming
  LINEDEVSTATUS status;
  std::memset(&status, 0xCD, sizeof status);
  status.dwTotalSize = sizeof status;
  ASSERT_EQ(0, lineGetLineDevStatus(line, &status));
  EXPECT_EQ(0x4000u, status.dwSignalLevel);
  EXPECT_EQ(DWORD(LINEROAMMODE_ROAMA), status.dwRoamMode);
  EXPECT_EQ(1u, status.dwNumOpens);
  EXPECT_EQ(0u, status.dwNumActiveCalls);
  bool roam_message = false;
  for (const LINEMESSAGE& message : take_messages())
    roam_message |= message.dwMessageID == LINE_LINEDEVSTATE &&
                    message.dwParam1 == LINEDEVSTATE_ROAMMODE;
  EXPECT_TRUE(roam_message);
  status.dwTotalSize = 8;
  EXPECT_EQ(LINEERR_STRUCTURETOOSMALL, lineGetLineDevStatus(line, &status));
}

TEST_F(LineFunctions, AnEmptyQueueWaitsOnlyAsLongAsAsked) {
  host::clock::use_virtual(true);
  LINEMESSAGE message;
  SetLastError(0xDEADBEEF);
  EXPECT_EQ(LINEERR_OPERATIONFAILED, lineGetMessage(app_, &message, 1000));
  host::clock::use_virtual(false);
  EXPECT_EQ(0xDEADBEEFu, GetLastError());
}

TEST_F(LineFunctions, AWaitingReaderWakesForAMessageFromAnotherThread) {
  open_monitor();
  HANDLE caller = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        host::phone::incoming_call(u"1", u"");
        return 0;
      },
      nullptr, 0, nullptr);
  ASSERT_NE(nullptr, caller);
  LINEMESSAGE message;
  EXPECT_EQ(0, lineGetMessage(app_, &message, 30000));  // the limit only guards the test
  EXPECT_EQ(DWORD(LINE_APPNEWCALL), message.dwMessageID);
  WaitForSingleObject(caller, 30000);
  CloseHandle(caller);
}

TEST_F(LineFunctions, AddressCapabilitiesGiveTheOwnNumber) {
  host::phone::set_own_number(u"+4930123");
  alignas(4) BYTE buffer[400];
  auto* caps = reinterpret_cast<LINEADDRESSCAPS*>(buffer);
  caps->dwTotalSize = sizeof buffer;
  ASSERT_EQ(0, lineGetAddressCaps(app_, 0, 0, TAPI_CURRENT_VERSION, 0, caps));
  EXPECT_EQ(std::u16string(u"+4930123"),
            reinterpret_cast<const char16_t*>(buffer + caps->dwAddressOffset));
  EXPECT_EQ(LINEERR_INVALADDRESSID, lineGetAddressCaps(app_, 0, 1, TAPI_CURRENT_VERSION, 0, caps));
}

TEST_F(LineFunctions, ShutdownClosesTheEventAndTheLines) {
  HLINE line = open_monitor();
  ASSERT_EQ(0, lineShutdown(app_));
  app_ = nullptr;
  SetLastError(0xDEADBEEF);
  EXPECT_EQ(DWORD(WAIT_FAILED), WaitForSingleObject(event_, 0));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_EQ(LINEERR_INVALLINEHANDLE, lineClose(line));
}

}  // namespace
