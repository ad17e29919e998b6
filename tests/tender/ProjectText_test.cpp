#include "AnotherUsersLock.h"
#include "LostCommit.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "tender/common/ProjectText.h"

#include <gtest/gtest.h>

using tender::OwnText;
using tender::ProjectText;
using testsupport::DropReplyProxy;
using testsupport::LostCommit;
using Saved = ProjectText::Saved;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

class ProjectTextTest : public testing::Test {
protected:
    void SetUp() override {
        db.db().execute(S("INSERT INTO plivtor_projects (project_keyno, contractor_keyno, "
                          "project_name, uitslag) VALUES (7, 1, 'School', 'oud')"));
    }

    // A save of "nieuw" whose outcome could not be found out.
    void saveUnknown(DropReplyProxy::Drop commit, OwnText& own) {
        LostCommit connection(db.settings(), commit);
        platform::Database through(connection.settings());
        const ProjectText text(through, S("uitslag"), S("1"));
        own = OwnText(text.load(S("7")));
        connection.arm(LostCommit::Afterwards::NotAskable);
        EXPECT_EQ(text.save(S("7"), own, S("nieuw")), Saved::OutcomeUnknown);
    }

    testsupport::TestDatabase db;
};

// Whichever way the unconfirmed save went, the stored text is this user's
// own: the next save goes, and knows what it stored.
TEST_F(ProjectTextTest, AfterAnUnknownOutcomeTheOwnNextSaveGoesEitherWay) {
    for (const DropReplyProxy::Drop commit :
         {DropReplyProxy::Drop::After, DropReplyProxy::Drop::Before}) {
        db.db().execute(S("UPDATE plivtor_projects SET uitslag='oud'"));
        OwnText own;
        saveUnknown(commit, own);
        const ProjectText text(db.db(), S("uitslag"), S("1"));
        EXPECT_EQ(text.load(S("7")), commit == DropReplyProxy::Drop::After ? S("nieuw") : S("oud"));
        EXPECT_EQ(text.save(S("7"), own, S("nieuwer")), Saved::Yes);
        EXPECT_EQ(own.confirmed(), S("nieuwer"));
        EXPECT_EQ(text.load(S("7")), S("nieuwer"));
        // Now only "nieuwer" is its own.
        EXPECT_FALSE(own.isOwn(S("nieuw")));
    }
}

// What another user stored after the unconfirmed save is still another's.
TEST_F(ProjectTextTest, AfterAnUnknownOutcomeAnotherUsersSaveIsStillRefused) {
    OwnText own;
    saveUnknown(DropReplyProxy::Drop::After, own);
    platform::Database colleague(db.settings());
    EXPECT_EQ(ProjectText(colleague, S("uitslag"), S("1")).save(S("7"), S("nieuw"), S("hun")),
              Saved::Yes);
    const ProjectText text(db.db(), S("uitslag"), S("1"));
    EXPECT_EQ(text.save(S("7"), own, S("nieuwer")), Saved::ChangedMeanwhile);
    EXPECT_EQ(text.load(S("7")), S("hun"));
}

// A save into a project that is gone (another user deleted it) is refused
// without locking the place where its row was: such a lock would keep other
// users' new projects waiting for as long as the refused save's session
// lasts.
TEST_F(ProjectTextTest, ASaveOfAProjectThatIsGoneKeepsNoNewProjectWaiting) {
    Saved saved = Saved::Yes;
    const testsupport::NewProjectBeside told =
        testsupport::newProjectBeside(db.settings(), [&](platform::Database& connection) {
            saved =
                ProjectText(connection, S("uitslag"), S("1")).save(S("999999"), S(""), S("nieuw"));
        });
    EXPECT_EQ(told.written, std::string());
    EXPECT_EQ(saved, Saved::RowGone);
    EXPECT_EQ(told.newProject, std::string());
}

} // namespace
