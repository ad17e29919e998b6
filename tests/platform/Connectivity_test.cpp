#include "platform/Connectivity.h"

#include <gtest/gtest.h>

using platform::Connectivity;
using platform::FixedConnectivity;
using platform::SystemConnectivity;

namespace {

TEST(ConnectivityTest, OnlyAnUpRunningInterfaceOtherThanLoopbackCounts) {
    using F = QNetworkInterface;
    struct Case {
        const char* what;
        QNetworkInterface::InterfaceFlags flags;
        QNetworkInterface::InterfaceType type;
        bool counts;
    } cases[] = {
        {"wired, up and running", F::IsUp | F::IsRunning | F::CanBroadcast, F::Ethernet, true},
        {"wireless, up and running", F::IsUp | F::IsRunning, F::Wifi, true},
        {"cable out (up, not running)", F::IsUp | F::CanBroadcast, F::Ethernet, false},
        {"switched off", F::CanBroadcast, F::Ethernet, false},
        {"loopback by flag", F::IsUp | F::IsRunning | F::IsLoopBack, F::Unknown, false},
        {"loopback by type", F::IsUp | F::IsRunning, F::Loopback, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemConnectivity::counts(c.flags, c.type), c.counts) << c.what;
}

// Code that asks holds a Connectivity&; a test hands it a fixed answer.
TEST(ConnectivityTest, AFixedAnswerStandsInForTheMachine) {
    FixedConnectivity fixed(false);
    const Connectivity& asked = fixed;
    EXPECT_FALSE(asked.isConnected());
    fixed.setConnected(true);
    EXPECT_TRUE(asked.isConnected());
}

} // namespace
