// Linked into the test executables that render on the CPU back-end in
// process: every test must end with the back-end holding no object, so an
// owner that fails to release on some path fails the test that took it.

#include <gtest/gtest.h>

#include "support/CpuDeviceChecks.h"

namespace {

class LiveObjectsCheck : public testing::EmptyTestEventListener {
    // After the test's fixture is gone, so whatever it held is released.
    void OnTestEnd(const testing::TestInfo&) override {
        EXPECT_TRUE(noLiveObjects()) << "left behind by the test";
    }
};

// The listeners take ownership of what they are given.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new LiveObjectsCheck);
    return true;
}();

}  // namespace
