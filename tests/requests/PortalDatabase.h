#pragma once

// The shared database of the test servers: the portal stand-in reads the
// projects there and writes its download stamps there, so the request tests
// that talk to it work in that database (each with keys of its own).

#include "TestEnvironment.h"
#include "platform/Database.h"

namespace requeststest {

inline platform::DatabaseSettings portalDatabase() {
    platform::DatabaseSettings s = testsupport::TestDatabase::serverSettings();
    s.name = testsupport::requiredEnv("VORPLANDO_DB_NAME");
    return s;
}

} // namespace requeststest
