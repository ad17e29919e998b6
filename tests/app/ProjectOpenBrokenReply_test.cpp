#include "DialogScript.h"
#include "DropReplyProxy.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"
#include "SampleProject.h"

#include "app/u_s.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

using app::Tf_s;
using testsupport::DialogScript;
using testsupport::DropReplyProxy;

namespace {

class ProjectOpenBrokenReplyTest : public testsupport::MainWindowWithProject {};

// The reply to the read of the project's row breaks off, wherever it falls:
// the user sees the project, read again on a new connection, or, when it
// broke off there too, the connection message that says nothing was read;
// never that the project is not there.
TEST_F(ProjectOpenBrokenReplyTest, AnOpenWhoseRowReadBreaksOffShowsTheProjectOrTheMessage) {
    {
        Tf_s& w = start();
        testsupport::sample::build(w.tabgrids);
        ASSERT_TRUE(w.Opslaan1Click());
        w.Projectsluiten1Click();
        window.reset();
    }
    const QString pointerFile = home.file(S("projecten/Brug/Brug.dat"));
    for (const qint64 cut : {1'000, 1'500, 2'000, 2'500, 3'000, 4'000}) {
        for (const int times : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "cut after " << cut << " bytes, " << times << "x");
            DropReplyProxy proxy(testDb.settings(), S("AS `naast_grids`"),
                                 DropReplyProxy::Drop::Cut, DropReplyProxy::Armed::Later, cut,
                                 times);
            Tf_s& w = startLoggedIn(testsupport::sample::Screen, proxy.settings());
            proxy.arm();
            DialogScript script;
            script.allowOtherBoxes(platform::BoxButton::Ok);
            const bool opened = w.project_inlezen(pointerFile);
            if (opened) {
                EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'\n');
                EXPECT_EQ(w.session().open_project_keyno.isEmpty(), false);
            } else {
                EXPECT_EQ(times, 2);
                ASSERT_EQ(script.boxes().size(), 1u);
                EXPECT_TRUE(script.texts().front().startsWith(
                    S("De verbinding met de database is verbroken; de gegevens zijn niet "
                      "gelezen.")))
                    << script.texts().front();
            }
            window.reset();
        }
    }
}

} // namespace
