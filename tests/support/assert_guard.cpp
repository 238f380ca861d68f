// Fails the running test on a failed assertion it did not expect.
//
// Linked into every test executable above the engine layer. A test that provokes assertions on
// purpose captures them with Debug::ScopedCapture(Debug::Assertions::Expected).
#include <gtest/gtest.h>

#include "framework/debug/debug.h"

namespace {

class AssertGuard : public testing::Environment {
public:
    void SetUp() override {
        previous_ = Quorvix::Debug::SetAssertHandler([](const Quorvix::Debug::Report& report) {
            ADD_FAILURE() << "unexpected assertion: "
                          << (report.message.empty() ? "(no message)" : report.message)
                          << (report.context.empty() ? "" : " (" + report.context + ")");
        });
    }
    void TearDown() override { Quorvix::Debug::SetAssertHandler(std::move(previous_)); }

private:
    Quorvix::Debug::AssertHandler previous_;
};

[[maybe_unused]] testing::Environment* const guard = testing::AddGlobalTestEnvironment(new AssertGuard);

}  // namespace
