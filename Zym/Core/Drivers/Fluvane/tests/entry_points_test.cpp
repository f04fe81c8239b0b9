// The synthesiser entry points: unit numbers, forwarding to the unit, and the control codes.
#include "kit_fixture.h"

#include "synth_entry_points.h"

namespace kit_test {
namespace {

class EntryPoints : public KitTest {};

// Every per-unit entry point, called for one unit number.
std::vector<DWORD> call_every_unit_entry(DWORD unit) {
  WCHAR text[8];
  DWORD count = 0, language = 0, mark = 0, speaking = 0;
  LONG values[16] = {};
  SYNTH_DESCRIPTION description{};
  PARAM_DESCRIPTION parameter{};
  return {SyndGetCharSet(unit, 0, nullptr, &count, 44),
          SyndQuerySynth(unit, &description, 44),
          SyndQueryParam(unit, 0, &parameter),
          SyndQueryParamDesc(unit, 0, 44, text, &count),
          SyndQueryParamValue(unit, 0, 0, values),
          SyndQueryParamChoice(unit, -1, 0, 44, text, &count),
          SyndGetLangId(unit, 0, &language),
          SyndOpenSynth(unit),
          SyndCloseSynth(unit),
          SyndGetVoice(unit, 0, values),
          SyndAppend(unit, u"a", 0, 0, nullptr, 0),
          SyndMute(unit),
          SyndSpeak(unit, 0, 0),
          SyndIndex(unit, &mark, &speaking)};
}

TEST_F(EntryPoints, UnitZeroAndUnitsAboveTheCountAnswerTwoWithoutTouchingAUnit) {
  make_device(2, 1);
  SyndInitialise(test_key_path, 0);
  SyndControl(1);
  ASSERT_EQ(SyndControl(2), 1u);
  log_.clear();
  for (DWORD unit : {0u, 2u, 3u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(call_every_unit_entry(unit), std::vector<DWORD>(14, DRIVER_NO_UNIT));
  }
  EXPECT_EQ(log_, Log{});
}

TEST_F(EntryPoints, UnitOneReachesTheUnitInSlotZeroWithTheDeviceAndSlotWhereGiven) {
  make_device(1, 1);
  SyndInitialise(test_key_path, 0);
  SyndControl(1);
  log_.clear();
  EXPECT_EQ(call_every_unit_entry(1), std::vector<DWORD>(14, DRIVER_OK));
  EXPECT_EQ(log_, (Log{"unit on port 0: GetCharSet", "unit on port 0: QuerySynth", "unit on port 0: QueryParam",
                       "unit on port 0: QueryParamDesc", "unit on port 0: QueryParamValue",
                       "unit on port 0: QueryParamChoice", "unit on port 0: GetLangId",
                       "unit on port 0: OpenSynth slot 0", "unit on port 0: CloseSynth slot 0",
                       "unit on port 0: GetVoice", "unit on port 0: Append", "unit on port 0: Mute slot 0",
                       "unit on port 0: Speak", "unit on port 0: Index"}));
}

TEST_F(EntryPoints, ControlCodesAnswerAsTheServerExpects) {
  TestDevice& device = make_device(2, 2);
  SyndInitialise(test_key_path, 0);
  struct Case {
    DWORD code;
    DWORD answer;
  };
  // Detection finds both ports; codes 2 and 11 count the units; the rest are not supported.
  const Case cases[] = {{1, 1}, {2, 2}, {11, 2}, {12 | (44u << 16), DRIVER_NO_ENTRY}, {12, DRIVER_NO_ENTRY},
                        {0, DRIVER_NO_ENTRY}, {4, DRIVER_NO_ENTRY}, {0xFFFF, DRIVER_NO_ENTRY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(SyndControl(c.code), c.answer);
  }
  EXPECT_EQ(device.unit_count(), 2);
}

TEST_F(EntryPoints, DetectClosesTheUnitsFirstAndMakesThemAgainFromThePorts) {
  make_device(1, 1);
  SyndInitialise(test_key_path, 0);
  SyndControl(1);
  log_.clear();
  EXPECT_EQ(SyndControl(1), 1u);
  EXPECT_EQ(log_, (Log{"unit on port 0: CloseSynth slot 0", "unit on port 0 deleted", "port 0 probed with 1",
                       "unit made on port 0"}));
  EXPECT_EQ(SyndControl(2), 1u);
}

TEST_F(EntryPoints, CloseDownDeletesEveryUnitAndLeavesThePortsOpen) {
  TestDevice& device = make_device(2, 2);
  SyndInitialise(test_key_path, 0);
  SyndControl(1);
  log_.clear();
  EXPECT_EQ(SyndCloseDown(), 0u);
  EXPECT_EQ(log_, (Log{"unit on port 0: CloseSynth slot 0", "unit on port 0 deleted",
                       "unit on port 1: CloseSynth slot 1", "unit on port 1 deleted"}));
  EXPECT_EQ(SyndControl(2), 0u);
  EXPECT_EQ(device.port_count(), 2);
}

TEST_F(EntryPoints, InitialiseOpensEveryPortAndReadsTheStoredSettings) {
  set_registry_value(u"manual", 1);
  set_registry_value(u"status", 1);
  set_registry_value(u"connection", 1);
  TestDevice& device = make_device(1, 2);
  SyndInitialise(test_key_path, 0);
  EXPECT_EQ(log_, (Log{"port 0 open", "port 1 open"}));
  EXPECT_EQ(device.manual(), 1u);
  EXPECT_EQ(device.status(), 1u);
  EXPECT_EQ(device.connection(), 1);
  EXPECT_NE(device.registry_key(), nullptr);
}

TEST_F(EntryPoints, MissingSettingsKeepTheDefaults) {
  TestDevice& device = make_device(1, 1);
  SyndInitialise(test_key_path, 0);
  EXPECT_EQ(device.manual(), 0u);
  EXPECT_EQ(device.status(), 0u);
  EXPECT_EQ(device.connection(), -1);
}

}  // namespace
}  // namespace kit_test
