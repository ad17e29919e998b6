#pragma once

#include "platform/Database.h"

#include <array>
#include <exception>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// What a user does: given its own connection, it opens what it edits and
// gives back the save to run.
using UserOpens = std::function<std::function<void()>(platform::Database& connection, int user)>;

// Two users, users 0 and 1, each at a workstation with a connection of its
// own, used on the thread that made it: each opens what it edits, then both
// save at the same moment. Gives what each user's work threw, empty for
// none.
inline std::array<std::string, 2> atTheSameMoment(const platform::DatabaseSettings& settings,
                                                  const UserOpens& opens) {
    std::latch ready(2);
    std::array<std::string, 2> failures;
    std::vector<std::thread> users;
    for (int user = 0; user < 2; ++user)
        users.emplace_back([&, user] {
            platform::Database connection(settings);
            std::function<void()> save;
            try {
                save = opens(connection, user);
            } catch (const std::exception& e) {
                failures[size_t(user)] = e.what();
            }
            ready.arrive_and_wait();
            if (!save)
                return;
            try {
                save();
            } catch (const std::exception& e) {
                failures[size_t(user)] = e.what();
            }
        });
    for (std::thread& user : users)
        user.join();
    return failures;
}

} // namespace testsupport
