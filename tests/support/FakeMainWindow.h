#pragma once

#include "core/Configuration.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "project/OpenProject.h"
#include "project/ProjectInfoStore.h"
#include "widgets/MainWindowServices.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace testsupport {

// Stands in for the main window in tests of the windows that the main window
// opens. It holds a real session, configuration, database connection and
// open project; its message boxes go through platform::Dialogs, so that a
// DialogScript answers them; and it records what the windows asked of it
// (saves, repaints, help topics), which a test reads from its fields.
class FakeMainWindow : public widgets::MainWindowServices {
public:
    // A program folder of the test's (for the configuration's files and
    // subfolders) and, when the window reaches the database, its settings.
    explicit FakeMainWindow(const QString& programFolder,
                            const platform::DatabaseSettings& database = {});
    ~FakeMainWindow() override;

    core::Session& session() override { return session_; }
    platform::Database& database() override { return *database_; }
    const core::Configuration& configuration() const override { return configuration_; }
    project::OpenProject& project() override { return project_; }
    project::ProjectInfo projectInfo() override { return projectInformation; }
    bool projectOpen() const override { return session_.projectOpen(); }
    bool Opslaan1Click() override;
    void naamwijzigingen_aanpassen(int row) override { renamedRows << row; }

    void info(const QString& text) override;
    void informatie(const QString& text) override;
    QString info_vraag(const QString& text) override;
    QString informatie_vraag(const QString& text) override;
    QString informatie_vraag(const QString& text, platform::BoxButton enter) override;

    void bevriezen() override { ++frozen; }
    void ontdooien() override { --frozen; }
    void refreshGrids() override { ++refreshes; }

    QIcon image(int index) const override;
    void ProcessMenu(QWidget*) const override {}
    QCursor savedCursor() const override { return QCursor(Qt::ArrowCursor); }
    void showHelp(int topic) override { helpTopics << topic; }
    QWidget* dialogParent() override { return &parent_; }

    QStringList templatesWithAttachments() const override { return withAttachments; }
    QString emailonderlegger() const override { return projectTemplate; }
    QStringList templatesWithoutAttachments() const override { return withoutAttachments; }
    void lees_onderleggers_in() override { ++templateReads; }
    bool demoMode() const override { return demo; }

    // What the windows read, set by the test.
    project::ProjectInfo projectInformation;
    QStringList withAttachments{QStringLiteral(" ?")};
    QString projectTemplate; // the main window's ticked template
    QStringList withoutAttachments{QStringLiteral("  ?")};
    bool demo = false;
    // Whether a save succeeds; a failing one is what a failed project save
    // gives the window: false, after its message.
    bool saveSucceeds = true;

    // What the windows did.
    int saves = 0;
    int refreshes = 0;
    int frozen = 0; // bevriezen minus ontdooien
    int templateReads = 0;
    QList<int> renamedRows;
    QList<int> helpTopics;

private:
    core::Session session_;
    core::Configuration configuration_;
    std::unique_ptr<platform::Database> database_;
    project::OpenProject project_;
    QWidget parent_;
};

} // namespace testsupport
