/*
 * Shared base for dialogs that edit a list of assessment rules in a grid. The grid is the working
 * copy: rules are read into it, changed there by the commands or by dragging, and written back by
 * storeRules. Beside it, `stored` tells whether the table has a row for the code, and `clean_`
 * holds the rules last read or stored. Comparing the grid with `clean_` decides whether closing
 * has to ask first, so code that loads or stores rules must update both.
 */
#include "comparison/assessment/RulesWindow.h"

#include "comparison/assessment/u_mirrorvragen_invoerscherm.h"
#include "core/Session.h"
#include "platform/Dialogs.h"
#include "platform/StringGridView.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/WindowCommands.h"
#include "widgets/WindowServices.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace comparison {

using namespace assessment;

// The deriving window's own commands come first in the bar, followed by the shared ones. The grid
// is laid out before the view is made on it.
RulesWindow::RulesWindow(widgets::MainWindowServices& services,
                         const QList<widgets::WindowCommand>& own, int helpTopic, QWidget* parent)
    : QDialog(parent), services_(services) {
    layOutGrid(grid);
    layout_ = new QVBoxLayout(this);
    QList<widgets::WindowCommand> commands = own;
    auto icon = [](const char* name) {
        return widgets::WindowServices::builtIn(QString::fromLatin1(name));
    };
    commands << widgets::WindowCommand{QStringLiteral("Regel toevoegen"),
                                       QStringLiteral("regel_toevoegen_menubutton"),
                                       QStringLiteral("regel toevoegen"), icon("new"),
                                       [this] {
                                           regel_toevoegenClick();
                                       }}
             << widgets::WindowCommand{QStringLiteral("Regel &tussenvoegen"),
                                       QStringLiteral("regel_tussenvoegen_menubutton"),
                                       QStringLiteral("regel tussenvoegen"), icon("new"),
                                       [this] {
                                           regel_tussenvoegenClick();
                                       }}
             << widgets::WindowCommand{QStringLiteral("Regel &verwijderen"),
                                       QStringLiteral("regel_verwijderen_menubutton"),
                                       QStringLiteral("regel verwijderen"), icon("delete"),
                                       [this] {
                                           regel_verwijderenClick();
                                       }}
             << widgets::WindowCommand{QStringLiteral("Regel wijzigen"),
                                       QStringLiteral("regel_wijzigen_menubutton"),
                                       QStringLiteral("regel wijzigen"), icon("edit"),
                                       [this] {
                                           regel_wijzigenClick();
                                       }}
             << widgets::WindowCommand{QStringLiteral("&Scherm sluiten"),
                                       QStringLiteral("scherm_sluiten_menubutton"),
                                       QStringLiteral("scherm sluiten"), icon("close"),
                                       [this] {
                                           // Any result other than ResultOk passes through the
                                           // question about unsaved rules in done.
                                           done(2);
                                       }}
             << widgets::WindowCommand{QStringLiteral("Help"), QStringLiteral("help_menubutton"),
                                       QStringLiteral("help"), QIcon(), [this, helpTopic] {
                                           // The topic is captured by value because the command
                                           // runs long after the constructor's parameter is gone.
                                           services_.showHelp(helpTopic);
                                       }};
    const widgets::WindowCommandBar bar = widgets::addWindowCommands(this, layout_, commands);
    // Buttons are found by position, so these offsets must follow the order of the commands above.
    // With two own commands, adding is at 2, inserting at 3, removing at 4 and changing at 5.
    const int n = int(own.size());
    ownButtons_ = bar.buttons.mid(0, n);
    regel_toevoegen_menubutton = bar.buttons.value(n);
    regel_tussenvoegen_menubutton = bar.buttons.value(n + 1);
    regel_verwijderen_menubutton = bar.buttons.value(n + 2);
    regel_wijzigen_menubutton = bar.buttons.value(n + 3);

    gridView = new platform::StringGridView(&grid, this);
    gridView->setObjectName(QStringLiteral("grid"));
    gridView->setMinimumSize(460, 260);
    // The clicked row serves only to rule out the header; the rule that is changed is the one in
    // the grid's current row.
    gridView->hooks().doubleClick = [this](int, int row, Qt::KeyboardModifiers) {
        if (row >= 1)
            regel_wijzigenClick();
    };
    // Reordering: a rule dragged onto another row takes that row's place;
    // dropped below the last row it becomes the last.
    gridView->hooks().mouseDown = [this](int, int row, Qt::MouseButton button,
                                         Qt::KeyboardModifiers) {
        // A value of -1 means no drag is under way. Pressing another button or the header sets it
        // too, so the release then moves nothing.
        dragFrom_ = button == Qt::LeftButton && row >= 1 ? row : -1;
    };
    gridView->hooks().mouseMove = [this](int, int row) -> std::optional<Qt::CursorShape> {
        if (row == 0)
            return services_.savedCursor().shape();
        return Qt::PointingHandCursor;
    };
    // Item views receive their mouse events on the viewport, so the release that ends a drag has
    // to be caught there.
    gridView->viewport()->installEventFilter(this);
    layout_->addWidget(gridView);
}

// Finishes a drag begun in the mouseDown hook. A plain click ends on its own row and a drop on the
// header gives row 0, and neither moves anything. The event is still passed on, so the view
// handles the release as usual.
bool RulesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gridView->viewport() && event->type() == QEvent::MouseButtonRelease &&
        dragFrom_ >= 1) {
        const QModelIndex at =
            gridView->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Below the last row: to the end.
        const int to = at.isValid() ? at.row() : grid.rowCount() - 1;
        if (to >= 1 && to != dragFrom_)
            moveRule(grid, dragFrom_, to);
        dragFrom_ = -1;
    }
    return QDialog::eventFilter(watched, event);
}

// Replaces the grid's contents with what is stored for the code, or empties it when there is no
// row. `clean_` is taken back from the grid rather than from the list read, so it starts out equal
// to what hasUnsavedWork will compare.
void RulesWindow::readRules(const QString& code) {
    const std::optional<std::vector<AssessmentRule>> rules =
        assessment::readRules(services_.database(), services_.session().login_contractor_id, code);
    stored = rules.has_value();
    showRules(grid, rules.value_or(std::vector<AssessmentRule>{}));
    clean_ = rulesOf(grid);
}

// Appends the stored rules below those already in the grid. With one rule typed and two read, the
// grid has three and `clean_` two, so the window counts as unsaved; with none typed the two lists
// match.
void RulesWindow::addStoredRules(const QString& code) {
    const std::optional<std::vector<AssessmentRule>> rules =
        assessment::readRules(services_.database(), services_.session().login_contractor_id, code);
    stored = rules.has_value();
    for (const AssessmentRule& rule : rules.value_or(std::vector<AssessmentRule>{}))
        setRule(grid, appendRow(grid), rule);
    // What the table holds for the code; the rules typed before stay unstored.
    clean_ = rules.value_or(std::vector<AssessmentRule>{});
}

// Compares content and order: moving a rule counts as a change, while editing one and typing the
// old text back does not.
bool RulesWindow::hasUnsavedWork() const {
    return rulesOf(grid) != clean_;
}

bool RulesWindow::mayDropRules() {
    return widgets::mayCloseAfterAsking(hasUnsavedWork(), [this] { return storeForClosing(); });
}

// QDialog sends Escape and the window's close button here through reject, so they are covered as
// well. Returning without calling the base keeps the window open.
void RulesWindow::done(int result) {
    // The windows' own commands close with 1 once they stored the rules or
    // took them into the sheet.
    if (result != platform::Dialogs::ResultOk && !mayDropRules())
        return;
    QDialog::done(result);
}

// Gives false only when there is nothing to write and nothing to remove. An empty grid with a
// stored row deletes that row, after which `stored` is false and a second call merely shows the
// message.
bool RulesWindow::storeRules(const QString& code) {
    const std::vector<AssessmentRule> rules = rulesOf(grid);
    if (rules.empty() && !stored) {
        services_.info(kNoRules);
        return false;
    }
    assessment::storeRules(services_.database(), services_.session().login_contractor_id, code,
                           rules);
    stored = !rules.empty();
    clean_ = rules;
    return true;
}

// Fills `rule` from the dialog only when it closes with 1; after a cancel the caller's rule is
// unchanged. The fields are filled in beforehand only for a change.
bool RulesWindow::askRule(AssessmentRule& rule, bool change) {
    Tf_mirrorvragen_invoerscherm dialog(services_, this);
    if (change) {
        dialog.setWindowTitle(QStringLiteral("vraag aanpassen"));
        dialog.Edit1->setText(rule.code);
        dialog.Edit2->setText(rule.description);
        dialog.Edit3->setText(rule.quantity);
        dialog.Edit4->setText(rule.unit);
    }
    if (platform::Dialogs::execModal(dialog) != 1)
        return false;
    rule = {dialog.Edit1->text(), dialog.Edit2->text(), dialog.Edit3->text(), dialog.Edit4->text()};
    return true;
}

void RulesWindow::regel_toevoegenClick() {
    AssessmentRule rule;
    // The row is appended only after the dialog is confirmed, so cancelling leaves no blank rule
    // behind.
    if (askRule(rule, false))
        setRule(grid, appendRow(grid), rule);
}

void RulesWindow::regel_tussenvoegenClick() {
    if (!hasRules(grid)) {
        services_.info(kNoRules);
        return;
    }
    AssessmentRule rule;
    if (!askRule(rule, false))
        return;
    // The new rule takes the place of the current one, which moves down: inserting at row 3 makes
    // the old rule 3 number 4. A current row on the header becomes row 1.
    const int row = std::max(1, grid.currentRow());
    grid.insertRows(row);
    grid.setRowHeight(row, grid.defaultRowHeight());
    setRule(grid, row, rule);
}

void RulesWindow::regel_wijzigenClick() {
    if (!hasRules(grid)) {
        services_.info(kNoRules);
        return;
    }
    const int row = std::max(1, grid.currentRow());
    AssessmentRule rule = ruleAt(grid, row);
    if (askRule(rule, true))
        setRule(grid, row, rule);
}

// Removes the current rule without asking. The stored text changes only at the next storeRules,
// and until then the removal counts as unsaved work.
void RulesWindow::regel_verwijderenClick() {
    if (!hasRules(grid)) {
        services_.info(kNoRules);
        return;
    }
    removeRule(grid, std::max(1, grid.currentRow()));
}

} // namespace comparison
