#pragma once

#include "ProgramFolder.h"
#include "TestEnvironment.h"
#include "app/u_s.h"
#include "core/Configuration.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace app {
class Tf_projectinfo;
}

namespace testsupport {

// The project information filled as a user does it, the place (Amersfoort)
// taken from the list.
void fillProjectInfo(app::Tf_projectinfo& d, const QString& name, const QString& number);

// The main window as the user meets it: logged in on the seeded test
// database, on a network that is up, with one monitor of 1280 × 1000.
class MainWindowLoggedIn : public testing::Test {
protected:
    TestDatabase testDb{TestDatabase::Seed::Yes};
    ProgramFolder home;
    std::unique_ptr<core::Configuration> config;
    std::unique_ptr<app::Tf_s> window;

    // Made, shown and active, with grids sized for `screen`, on the test
    // database or, given, on another way to it (a proxy in front of it).
    app::Tf_s& startLoggedIn(QSize screen,
                             const std::optional<platform::DatabaseSettings>& database = {});
};

// The logged-in main window with a new project "Brug" made through the
// project information window (in Amersfoort, grids of 600 × 400).
class MainWindowWithProject : public MainWindowLoggedIn {
protected:
    app::Tf_s& start();
};

} // namespace testsupport
