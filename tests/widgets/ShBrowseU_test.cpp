/*
 * Runs the folder picker against a small temporary tree and checks which path comes back. Most
 * tests queue a handler in a DialogScript and then call SelectDirectory; the handler works the
 * shown dialog while that call waits, and the result and the folder variable are checked
 * afterwards. The fixture's root is the folder "projecten", with "elders" beside it as a place the
 * picker must not reach. One test builds the dialog itself and calls its methods without showing
 * it.
 */
#include "DialogScript.h"
#include "QtPrinters.h"

#include "widgets/ShBrowseU.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

using testsupport::DialogScript;
using widgets::SelectDirectory;
using widgets::TSelectDirCallback;

namespace {

class FolderPickerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // mkpath also makes the parent folders, so this one call creates "projecten", "Nieuwbouw"
        // and "tekeningen".
        QDir(home.path()).mkpath(QStringLiteral("projecten/Nieuwbouw/tekeningen"));
        QDir(home.path()).mkpath(QStringLiteral("projecten/School"));
        QDir(home.path()).mkpath(QStringLiteral("elders"));
        // canonicalPath gives an empty string for a folder that does not exist, so it must come
        // after the mkpath calls. It resolves symbolic links, so a temporary folder reached
        // through one does not upset the path comparisons.
        root = QDir(home.filePath(QStringLiteral("projecten"))).canonicalPath();
    }
    // Joins without cleaning the path: in("../elders") keeps its "..", which the test of the root
    // relies on.
    QString in(const QString& relative) const { return QDir(root).filePath(relative); }

    QTemporaryDir home;
    QString root;
};

TEST_F(FolderPickerTest, ChoosingAFolderBelowTheRootGivesItsPath) {
    QString folder;
    DialogScript script;
    // The handler must be queued before SelectDirectory, which does not return until the dialog
    // closes. It captures by reference, so the locals must outlive that call.
    script.expectDialog<TSelectDirCallback>([&](TSelectDirCallback& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Select a directory"));
        EXPECT_EQ(shown.root(), root);
        // Nothing selected: the root.
        EXPECT_EQ(shown.selectedPath(), root);
        EXPECT_TRUE(shown.selectPath(in(QStringLiteral("School"))));
        shown.OkButton->click();
    });
    EXPECT_TRUE(SelectDirectory(QStringLiteral("Select a directory"), root, folder, nullptr,
                                widgets::sdNewUI));
    EXPECT_EQ(folder, in(QStringLiteral("School")));
}

TEST_F(FolderPickerTest, TheStartFolderIsSelectedWhenItExists) {
    QString folder = in(QStringLiteral("Nieuwbouw/tekeningen"));
    DialogScript script;
    script.expectDialog<TSelectDirCallback>([&](TSelectDirCallback& shown) {
        // The folder passed in serves as the start folder, and the same variable receives the
        // choice.
        EXPECT_EQ(shown.FDirectory, in(QStringLiteral("Nieuwbouw/tekeningen")));
        EXPECT_EQ(shown.selectedPath(), in(QStringLiteral("Nieuwbouw/tekeningen")));
        shown.OkButton->click();
    });
    EXPECT_TRUE(SelectDirectory(QStringLiteral("kies"), root, folder));
    EXPECT_EQ(folder, in(QStringLiteral("Nieuwbouw/tekeningen")));
}

TEST_F(FolderPickerTest, CancelLeavesTheFolderAndAMissingStartFolderIsEmptied) {
    QString folder;
    DialogScript script;
    // Answers the dialog with Cancel without a handler to work its buttons.
    script.expectDialogResult(platform::Dialogs::ResultCancel);
    EXPECT_FALSE(SelectDirectory(QStringLiteral("kies"), root, folder));
    EXPECT_TRUE(folder.isEmpty());

    folder = in(QStringLiteral("bestaat-niet"));
    script.expectDialog<TSelectDirCallback>([&](TSelectDirCallback& shown) {
        // The missing folder is dropped before the dialog shows, so the selection falls back to
        // the root.
        EXPECT_TRUE(shown.FDirectory.isEmpty());
        EXPECT_EQ(shown.selectedPath(), root);
        shown.CancelButton->click();
    });
    EXPECT_FALSE(SelectDirectory(QStringLiteral("kies"), root, folder));
    // The variable held a path before the call. It is emptied although the dialog was cancelled,
    // so callers cannot count on Cancel to keep a start folder that is missing.
    EXPECT_TRUE(folder.isEmpty());
}

TEST_F(FolderPickerTest, NothingAboveTheRootCanBeChosen) {
    TSelectDirCallback dialog(QStringLiteral("kies"), root, QString(), widgets::sdShowEdit,
                              nullptr);
    // Tried both as a full path and through ".." from the root; a refused path leaves the
    // selection where it was.
    EXPECT_FALSE(dialog.selectPath(home.filePath(QStringLiteral("elders"))));
    EXPECT_FALSE(dialog.selectPath(in(QStringLiteral("../elders"))));
    EXPECT_EQ(dialog.selectedPath(), root);
    // A typed way out is not taken; without validation the selection is.
    dialog.EditBox->setText(QStringLiteral("../elders"));
    // sdValidateDir is not set, so no error is raised for the typed path, and chosenPath gives the
    // selection instead, which is still the root.
    dialog.accept();
    EXPECT_EQ(dialog.chosenPath(), root);
}

TEST_F(FolderPickerTest, ATypedNameIsReadFromTheSelectionAndValidated) {
    QString folder;
    DialogScript script;
    script
        .expectDialog<TSelectDirCallback>([&](TSelectDirCallback& shown) {
            // A failed ASSERT inside the lambda leaves the lambda, not the test.
            ASSERT_NE(shown.EditBox, nullptr);
            ASSERT_TRUE(shown.selectPath(in(QStringLiteral("Nieuwbouw"))));
            EXPECT_EQ(shown.EditBox->text(), QStringLiteral("Nieuwbouw"));
            shown.EditBox->setText(QStringLiteral("fout"));
            // "fout" is read as a folder inside the selected "Nieuwbouw". It does not exist there,
            // so OK shows the error and the dialog stays open for the second try, where
            // "tekeningen" does exist.
            shown.OkButton->click();
            EXPECT_TRUE(shown.isVisible());
            shown.EditBox->setText(QStringLiteral("tekeningen"));
            shown.OkButton->click();
        })
        .expectError(QStringLiteral("\"fout\" is an invalid path"));
    EXPECT_TRUE(SelectDirectory(QStringLiteral("kies"), root, folder, nullptr,
                                widgets::sdShowEdit | widgets::sdValidateDir));
    EXPECT_EQ(folder, in(QStringLiteral("Nieuwbouw/tekeningen")));
}

TEST_F(FolderPickerTest, ANewFolderIsMadeInTheSelectedOne) {
    QString folder;
    DialogScript script;
    script.expectDialog<TSelectDirCallback>([&](TSelectDirCallback& shown) {
        ASSERT_NE(shown.NewFolderButton, nullptr);
        ASSERT_TRUE(shown.selectPath(in(QStringLiteral("School"))));
        // The button both makes the folder and selects it: OK follows at once and the result is
        // "School/Nieuwe map", not "School".
        shown.NewFolderButton->click();
        shown.OkButton->click();
    });
    EXPECT_TRUE(
        SelectDirectory(QStringLiteral("kies"), root, folder, nullptr, widgets::sdNewFolder));
    EXPECT_EQ(folder, in(QStringLiteral("School/Nieuwe map")));
    EXPECT_TRUE(QDir(folder).exists());
}

} // namespace
