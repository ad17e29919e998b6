/*
 * Tests that a project name gives an existing folder of that name under "projecten", and that a
 * name which is empty, climbs up or holds a slash or backslash is refused with an empty path.
 */
#include "ProgramFolder.h"

#include "core/Configuration.h"
#include "project/ProjectFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

TEST(ProjectFolderTest, TheFolderIsNamedAfterTheProjectAndStaysUnderProjecten) {
    testsupport::ProgramFolder home;
    const core::Configuration config(home.path());
    const QString folder = project::projectFolder(config, S("School #2")).path;
    EXPECT_EQ(folder, QDir(home.path()).filePath(S("projecten/School #2")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Names that would lead out of "projecten" have no folder.
    for (const char* name : {"", "..", "../elders", "a/b", "a\\b"}) {
        const project::ProjectFolderResult refused = project::projectFolder(config, S(name));
        EXPECT_FALSE(refused.ok()) << name;
        EXPECT_EQ(refused.path, QString()) << name;
    }
    // "../elders" seen from "projecten" would be this folder, so a refusal must also leave nothing
    // behind on disk.
    EXPECT_FALSE(QFileInfo(QDir(home.path()).filePath(S("elders"))).exists());
}

} // namespace
