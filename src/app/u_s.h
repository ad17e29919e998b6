#pragma once

#include "app/HelpService.h"
#include "app/ImageList.h"
#include "app/MailSender.h"
#include "app/MainMenu.h"
#include "app/Session.h"
#include "platform/Database.h"
#include "platform/Shell.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QTextEdit;

namespace platform {
class Connectivity;
class SingleInstance;
} // namespace platform

namespace app {

class Configuration;

// The main window: the menus and toolbar that drive all work, the start
// page, the company's session and the one database connection that every
// window uses, and the helpers other windows call (message boxes, painting
// locks, menu drawing, date texts).
class Tf_s : public QMainWindow {
    Q_OBJECT
public:
    // What the window asks of its surroundings; each has the machine's own
    // answer as default, and tests give their own.
    struct Services {
        std::shared_ptr<const platform::Connectivity> connectivity;
        platform::Shell shell;
        // The work areas of the monitors, the first monitor first.
        std::function<QList<QRect>()> workAreas;
    };

    explicit Tf_s(const Configuration& config, Services services = {}, QWidget* parent = nullptr);
    ~Tf_s() override;

    // Start-up. Ended: another copy runs or there is no network; the
    // program ends without showing the window. A failing step is shown and
    // ends the start-up steps, and the window still opens.
    enum class Start { Running, Ended };
    Start FormCreate();
    // Runs once, when the window is first activated (also called by the
    // activation itself; a second call does nothing).
    void FormActivate();

    Session& session() { return session_; }
    platform::Database& MyConnection1() { return *db_; }
    const Configuration& configuration() const { return config_; }
    const ImageList& Images() const { return images_; }
    MainMenu& menu() { return *menu_; }
    const HelpService& help() const { return help_; }

    // Message boxes: "Informatie" with OK; "Vraag" with Yes and No, giving
    // "yes" or "no". The informatie forms keep the project grids from
    // painting while the box is up.
    void info(const QString& text);
    void informatie(const QString& text);
    QString info_vraag(const QString& text);
    QString informatie_vraag(const QString& text);

    // Painting of the project grids. LockControl stops a widget from painting
    // (true) or lets it paint again and repaints it (false); nothing happens
    // without a widget. bevriezen and ontdooien lock and unlock every project
    // grid, only while a project is open.
    static void LockControl(QWidget* control, bool lock);
    void bevriezen();
    void ontdooien();
    // The views of the project grids, one per document tab, and which one
    // belongs to the current tab (-1: none).
    void setGridViews(const QList<QWidget*>& views, int current);
    QWidget* currentGridView() const;

    // Gives a window's menus the item height chosen in the settings.
    void ProcessMenu(QWidget* menuRoot) const;
    void menus_instellen(bool projectOpen);
    bool projectOpen() const;
    // The caption of the window and the hint of its close button follow the
    // open project's name (empty: no project).
    void showProjectName(const QString& name);

    // The date texts of other windows (day-month-year) and the short date.
    static QString convert_naar_plivtordatum(const QString& text);
    static QString converteer_vol_naar_systemdatum(const QString& text);

    static bool IsControlKeyPressed();
    // Whether there is a network; without one the user is told that new
    // projects and uploads are not possible.
    bool IsConnectedToInternet();

    // The e-mail templates with and without "[bijlagen]", sorted, each with
    // its "no template" entry.
    void lees_onderleggers_in();
    QStringList bijlagen_listbox;
    QStringList geen_bijlagen_listbox;
    // The recent-projects menu from account.dat.
    void maak_projectenmenu();
    // The pointer file of a project: projecten/<name>/<name>.dat.
    QString pointerFilePath(const QString& projectName) const;

    // Events of the mails the main window starts: the log (counts the mails
    // that report ": Ok"; false stops the sending while the program ends)
    // and the end of a mail.
    bool CallBack(const QString& logText);
    void Done(const TMailResult& result);
    int ok_teller = 0;

    // Whether the company has projects in the archive; says so when not.
    bool archief_controleren();

    // The building and tender types offered for a project, filled at the
    // first activation.
    QStringList buildingTypes;
    QStringList tenderTypes;

    // Commands.
    void FormClick();
    void Project1Click();
    void Account2Click();
    void Instellingen1Click();
    void Monitorseletie1Click();
    void Emailaanvragenindemomode1Click();
    void Help2Click();
    void Info1Click();
    void Vorplandosluiten1Click();

    // The start page.
    QFrame* Panel1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QString link_tekst;
    void showStartPage(const QString& stored, const QString& colourName);
    void RichEdit1MouseMove(const QPoint& viewportPos);
    void RichEdit1DblClick();

    int boomstand = 1;
    QCursor opgeslagen_cursor;

    // How long each start-up step took, in order, for the start-up benchmark.
    struct StepTime {
        QString step;
        qint64 nanoseconds;
    };
    const std::vector<StepTime>& startupTimes() const { return startupTimes_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCentralArea();
    void connectCommands();
    void login();
    void accountCheck();
    void applyWindowBounds();
    void readProjectChoices();
    void showAccountWindow();
    QList<QRect> workAreas() const;
    void updateCloseHint();
    void timed(const char* step, const std::function<void()>& work);

    const Configuration& config_;
    Services services_;
    Session session_;
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<platform::SingleInstance> instance_;
    ImageList images_;
    HelpService help_;
    std::unique_ptr<MainMenu> menu_;
    QList<QPointer<QWidget>> gridViews_;
    int currentGrid_ = -1;
    QString projectName_;
    bool activated_ = false;
    // The account login found no database: the first activation does not
    // ask it again.
    bool databaseUnreachable_ = false;
    std::vector<StepTime> startupTimes_;
};

} // namespace app
