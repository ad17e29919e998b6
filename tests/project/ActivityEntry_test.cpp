/*
 * Checks that an entry is cut at its first dash into a trimmed code and description, so that
 * "30.00 - kozijnen - hout" keeps its second dash.
 */
#include "project/ActivityEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(ActivityEntryTest, SplitsAtTheFirstDashAndTrims) {
    // Without a dash the whole trimmed text fills both fields.
    const struct {
        const char* entry;
        const char* code;
        const char* description;
    } cases[] = {
        {"22.10 - metselwerk", "22.10", "metselwerk"},
        {"30.00 - kozijnen - hout", "30.00", "kozijnen - hout"},
        {"-dakwerk", "", "dakwerk"},
        {"41.00 -", "41.00", ""},
        {" schilderwerk ", "schilderwerk", "schilderwerk"},
    };
    for (const auto& c : cases) {
        const project::ActivityEntry e = project::splitActivityEntry(QString::fromUtf8(c.entry));
        EXPECT_EQ(e.code, QString::fromUtf8(c.code)) << c.entry;
        EXPECT_EQ(e.description, QString::fromUtf8(c.description)) << c.entry;
    }
}

} // namespace
