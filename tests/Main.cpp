/*
 * Runs the tests, each inside a TestScope of its own that lasts from its start to its end.
 */
#include "base/Log.h"
#include "support/TestScope.h"

#include <gtest/gtest.h>

namespace {

class ScopeEachTest final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { _scope.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { _scope.reset(); }

    std::optional<TestScope> _scope;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The variable's presence is enough; its value is not read.
    Log::SetConsoleLevel(std::getenv("GRAVIK_TEST_LOG") ? Log::Level::Debug : Log::Level::Fault);
    // The listener list takes ownership.
    testing::UnitTest::GetInstance()->listeners().Append(new ScopeEachTest);
    return RUN_ALL_TESTS();
}
