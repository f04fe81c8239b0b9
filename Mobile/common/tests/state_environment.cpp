#include "state_environment.h"

#include <host/registry_store.h>

#include <gtest/gtest.h>

#include <memory>

#include "testing/device_root_fixture.h"

namespace state_test {
namespace {

std::unique_ptr<host::testing::TemporaryDeviceRoot> root;

class StateEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    root = std::make_unique<host::testing::TemporaryDeviceRoot>("common_state_test");
    ASSERT_TRUE(root->install("ril.dll"));
  }
  void TearDown() override { root.reset(); }
};

const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new StateEnvironment);

}  // namespace

void seed_registry(const char* text) {
  host::registry_reset();
  ASSERT_TRUE(host::registry_seed(text).ok()) << text;
}

std::string device_folder() { return root->path().string(); }

}  // namespace state_test
