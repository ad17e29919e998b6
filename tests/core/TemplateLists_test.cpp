/*
 * Checks that TemplateLists::read divides the .txt files of a folder by whether their text holds
 * [bijlagen]. Both lists give the file names in lower case and sorted, behind a fixed first entry
 * that is there even without a folder.
 */
#include "ProgramFolder.h"

#include "core/TemplateLists.h"

#include <gtest/gtest.h>

using testsupport::ProgramFolder;

namespace {

TEST(TemplateLists, SplitByTheAttachmentsPlaceholderAndSorted) {
    ProgramFolder home;
    home.write(QStringLiteral("onderleggers/Zonder.txt"), "f1 geen stukken");
    home.write(QStringLiteral("onderleggers/met.txt"), "f1 zie [bijlagen]");
    // The placeholder inside a longer word still counts.
    home.write(QStringLiteral("onderleggers/ook-met.TXT"), "f1 zie x[bijlagen]x");
    // Written by an older installation in Windows-1252.
    home.write(QStringLiteral("onderleggers/café.txt"), "f1 caf\xe9 [bijlagen]");
    // The placeholder is matched by case, so the capital B puts this file in geen_bijlagen.
    home.write(QStringLiteral("onderleggers/Anders.txt"), "f1 [Bijlagen] telt niet");
    // Holds the placeholder but is no .txt file, so it appears in neither list.
    home.write(QStringLiteral("onderleggers/leeg.rtf"), "[bijlagen]");
    const core::TemplateLists lists =
        core::TemplateLists::read(home.file(QStringLiteral("onderleggers")));
    // The fixed entries differ: one blank before the question mark here, two in geen_bijlagen.
    EXPECT_EQ(lists.bijlagen,
              (QStringList{QStringLiteral(" ?"), QString::fromUtf8("café.txt"),
                           QStringLiteral("met.txt"), QStringLiteral("ook-met.txt")}));
    EXPECT_EQ(lists.geen_bijlagen, (QStringList{QStringLiteral("  ?"), QStringLiteral("anders.txt"),
                                                QStringLiteral("zonder.txt")}));
}

TEST(TemplateLists, AMissingFolderGivesTheNoTemplateEntriesOnly) {
    ProgramFolder home;
    const core::TemplateLists lists =
        core::TemplateLists::read(home.file(QStringLiteral("onderleggers")));
    EXPECT_EQ(lists.bijlagen, QStringList{QStringLiteral(" ?")});
    EXPECT_EQ(lists.geen_bijlagen, QStringList{QStringLiteral("  ?")});
}

} // namespace
