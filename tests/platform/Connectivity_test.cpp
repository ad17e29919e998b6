#include "platform/Connectivity.h"

#include <QNetworkInterface>
#include <gtest/gtest.h>
#include <net/if.h>
#include <net/if_arp.h>

using platform::Connectivity;
using platform::FixedConnectivity;
using platform::SystemConnectivity;

namespace {

TEST(ConnectivityTest, OnlyAnUpRunningInterfaceOtherThanLoopbackCounts) {
    struct Case {
        const char* what;
        unsigned flags;
        unsigned short type;
        bool counts;
    } cases[] = {
        {"wired, up and running", IFF_UP | IFF_RUNNING | IFF_BROADCAST, ARPHRD_ETHER, true},
        {"wireless, up and running", IFF_UP | IFF_RUNNING, ARPHRD_IEEE80211, true},
        {"cable out (up, not running)", IFF_UP | IFF_BROADCAST, ARPHRD_ETHER, false},
        {"switched off", IFF_BROADCAST, ARPHRD_ETHER, false},
        {"loopback by flag", IFF_UP | IFF_RUNNING | IFF_LOOPBACK, ARPHRD_VOID, false},
        {"loopback by type", IFF_UP | IFF_RUNNING, ARPHRD_LOOPBACK, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemConnectivity::counts(c.flags, c.type), c.counts) << c.what;
}

// The answer comes from the system without Qt's network library; on this
// machine it must be the one that library's interface list gives by the
// same rule.
TEST(ConnectivityTest, TheMachinesAnswerIsTheOneOfQtsInterfaceList) {
    bool expected = false;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags f = i.flags();
        if (i.isValid() && f.testFlag(QNetworkInterface::IsUp) &&
            f.testFlag(QNetworkInterface::IsRunning) &&
            !f.testFlag(QNetworkInterface::IsLoopBack) && i.type() != QNetworkInterface::Loopback)
            expected = true;
    }
    EXPECT_EQ(SystemConnectivity().isConnected(), expected);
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
