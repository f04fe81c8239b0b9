// Detection on the ports, and the polling timer that works off the units and reads their ports.
#include "kit_fixture.h"

#include "kernel/internal/clock.h"
#include "synth_entry_points.h"

namespace kit_test {
namespace {

class Detection : public KitTest {};

TEST_F(Detection, AutomaticDetectionMakesAUnitOnEveryAnsweringPortAndRemembersTheLast) {
  TestDevice& device = make_device(3, 3);
  SyndInitialise(test_key_path, 0);
  device.test_port(1)->answers = FALSE;
  log_.clear();
  SyndControl(1);
  EXPECT_EQ(log_, (Log{"port 0 probed with 1", "unit made on port 0", "port 1 probed with 1", "port 2 probed with 1",
                       "unit made on port 2"}));
  EXPECT_EQ(device.unit_count(), 2);
  EXPECT_EQ(device.connection(), 2);
  EXPECT_EQ(device.port(2)->unit_slot(), 1);
  EXPECT_EQ(registry_value(u"connection"), -2);  // automatic detection writes nothing
}

TEST_F(Detection, AutomaticDetectionWithoutAnAnswerForgetsTheConnection) {
  set_registry_value(u"connection", 0);
  TestDevice& device = make_device(1, 2);
  SyndInitialise(test_key_path, 0);
  device.test_port(0)->answers = FALSE;
  device.test_port(1)->answers = FALSE;
  SyndControl(1);
  EXPECT_EQ(device.unit_count(), 0);
  EXPECT_EQ(device.connection(), -1);
  EXPECT_EQ(registry_value(u"connection"), 0);
}

TEST_F(Detection, ManualDetectionProbesOnlyTheChosenPort) {
  set_registry_value(u"manual", 1);
  set_registry_value(u"connection", 1);
  TestDevice& device = make_device(2, 2);
  SyndInitialise(test_key_path, 0);
  log_.clear();
  SyndControl(1);
  EXPECT_EQ(log_, (Log{"port 1 probed with 0", "unit made on port 1"}));
  EXPECT_EQ(device.unit_count(), 1);
}

TEST_F(Detection, AFailedManualProbeKeepsTheStoredConnection) {
  set_registry_value(u"manual", 1);
  set_registry_value(u"connection", 1);
  TestDevice& device = make_device(2, 2);
  SyndInitialise(test_key_path, 0);
  device.test_port(1)->answers = FALSE;
  SyndControl(1);
  EXPECT_EQ(device.unit_count(), 0);
  EXPECT_EQ(device.connection(), 1);
  EXPECT_EQ(registry_value(u"connection"), 1);
}

TEST_F(Detection, ManualDetectionWithoutAValidConnectionProbesNothing) {
  for (DWORD connection : {0xFFFFFFFFu, 2u, 7u}) {
    SCOPED_TRACE(static_cast<LONG>(connection));
    set_registry_value(u"manual", 1);
    set_registry_value(u"connection", connection);
    TestDevice& device = make_device(2, 2);
    SyndInitialise(test_key_path, 0);
    log_.clear();
    SyndControl(1);
    EXPECT_EQ(log_, Log{});
    EXPECT_EQ(device.unit_count(), 0);
  }
}

TEST_F(Detection, APortInUseOrAFullDeviceIsNotFree) {
  TestDevice& device = make_device(2, 2);
  SyndInitialise(test_key_path, 0);
  EXPECT_TRUE(device.PortIsFree(device.port(0)));
  device.CreateUnit(0, device.port(0));
  EXPECT_FALSE(device.PortIsFree(device.port(0)));
  EXPECT_TRUE(device.PortIsFree(device.port(1)));
  device.CreateUnit(1, device.port(1));
  EXPECT_FALSE(device.PortIsFree(device.port(1)));
}

TEST_F(Detection, AUnitForASlotBeyondTheCapacityIsIgnored) {
  TestDevice& device = make_device(1, 1);
  auto* unit = new TestUnit(device.test_port(0), &log_);
  device.AddUnit(1, unit, nullptr);
  EXPECT_EQ(device.unit_count(), 0);
  EXPECT_EQ(device.timer(), 0u);
  delete unit;
}

class Polling : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    host::clock::use_virtual(true);
  }
  void TearDown() override {
    KitTest::TearDown();
    host::clock::use_virtual(false);
  }
  // Lets `ms` of virtual time pass and runs what became due on this thread.
  static void run_for(int ms) {
    host::clock::advance(ms);
    MSG message;
    for (int i = 0; i < 100 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&message);
  }
};

TEST_F(Polling, TheTimerStartsWithTheFirstUnitAndStopsAtCloseDown) {
  TestDevice& device = make_device(1, 1);
  SyndInitialise(test_key_path, 0);
  EXPECT_EQ(device.timer(), 0u);
  SyndControl(1);
  EXPECT_NE(device.timer(), 0u);
  log_.clear();
  run_for(119);
  EXPECT_EQ(log_, Log{});
  run_for(1);
  EXPECT_EQ(log_, Log{"unit on port 0 polled"});
  SyndCloseDown();
  EXPECT_EQ(device.timer(), 0u);
  log_.clear();
  run_for(240);
  EXPECT_EQ(log_, Log{});
}

TEST_F(Polling, APollReadsAtMost256BytesFromAReadyPortAndHandsOnEachByte) {
  TestDevice& device = make_device(2, 2);
  SyndInitialise(test_key_path, 0);
  SyndControl(1);
  device.test_port(0)->input = std::string(300, 'a');
  device.test_port(1)->input = "xyz";
  device.test_port(1)->ready = FALSE;
  run_for(120);
  EXPECT_EQ(device.test_port(0)->read_sizes, std::vector<DWORD>{256});
  EXPECT_EQ(device.test_port(1)->read_sizes, std::vector<DWORD>{});
  ASSERT_EQ(device.input.size(), 256u);
  EXPECT_EQ(device.input.front(), std::make_pair(0, 'a'));
  run_for(120);
  EXPECT_EQ(device.input.size(), 300u);
}

TEST_F(Polling, AClosedUnitIsNeitherPolledNorRead) {
  TestDevice& device = make_device(1, 1);
  SyndInitialise(test_key_path, 0);
  SyndControl(1);
  device.test_unit(0)->open = FALSE;
  device.test_port(0)->input = "abc";
  log_.clear();
  run_for(120);
  EXPECT_EQ(log_, Log{});
  EXPECT_EQ(device.test_port(0)->read_sizes, std::vector<DWORD>{});
}

}  // namespace
}  // namespace kit_test
