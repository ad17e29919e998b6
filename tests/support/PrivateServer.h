#pragma once

#include "platform/Database.h"

#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A database server of the test's own, with the schema loaded: restarting
// it disturbs no other test.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    const platform::DatabaseSettings& settings() const { return settings_; }
    // Stopped and started again: every connection to it is gone, and the
    // new server counts its sessions from the start again.
    void restart();

private:
    static void run(QStringList arguments);

    QTemporaryDir dir_;
    platform::DatabaseSettings settings_;
};

} // namespace testsupport
