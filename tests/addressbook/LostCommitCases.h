#pragma once

#include "LostCommit.h"
#include "platform/Database.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

// A save whose COMMIT fails: it never reaches the server, or the server
// commits and its reply is lost; and the new connection that would find out
// which works, or fails as well (the server's greeting of it is lost).
namespace lostcommit {

struct Case {
    const char* what;
    testsupport::DropReplyProxy::Drop commit;
    bool findOutFails;
    bool stored;     // the server holds the save
    QString message; // part of what the save tells; empty: it went through
};

inline QString notDone() {
    return QStringLiteral("De verbinding met de database is verbroken; de opdracht is niet "
                          "uitgevoerd en er is niets half opgeslagen. Probeer het opnieuw.");
}

inline QString unknown() {
    return QStringLiteral("het is niet bekend of die is uitgevoerd");
}

inline const Case cases[] = {
    {"the COMMIT never arrived", testsupport::DropReplyProxy::Drop::Before, false, false,
     notDone()},
    {"the COMMIT's reply was lost", testsupport::DropReplyProxy::Drop::After, false, true, {}},
    {"reply lost, nothing found out", testsupport::DropReplyProxy::Drop::After, true, true,
     unknown()},
    {"never arrived, nothing found out", testsupport::DropReplyProxy::Drop::Before, true, false,
     unknown()},
};

// Runs a save and checks what it tells the user against the case.
inline void expectTold(const Case& c, const std::function<void()>& save) {
    QString told;
    try {
        save();
    } catch (const platform::DatabaseError& e) {
        told = e.message();
    }
    if (c.message.isEmpty())
        EXPECT_EQ(told, QString()) << c.what;
    else
        EXPECT_TRUE(told.contains(c.message)) << c.what << ": " << told.toStdString();
}

// A workstation's connection to the server that fails as the case says,
// once connected() armed it after the first statement.
class Workstation {
public:
    Workstation(const platform::DatabaseSettings& server, const Case& c)
        : case_(c), connection_(server, c.commit), db_(connection_.settings()) {}

    platform::Database& db() { return db_; }
    // After the first statement: from now on the case's failures happen.
    void connected() {
        connection_.arm(case_.findOutFails ? testsupport::LostCommit::Afterwards::NotAskable
                                           : testsupport::LostCommit::Afterwards::Askable);
    }

private:
    const Case& case_;
    testsupport::LostCommit connection_;
    platform::Database db_;
};

} // namespace lostcommit
