#pragma once

#include "comparison/assessment/AssessmentRules.h"
#include "platform/StringGrid.h"

#include <QDialog>

class QAction;
class QVBoxLayout;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
struct WindowCommand;
} // namespace widgets

namespace comparison {

// What the two assessment rule windows share: the rule grid with its
// commands (add, insert, change, delete, reorder by dragging), reading the
// rules of a code and storing them.
class RulesWindow : public QDialog {
    Q_OBJECT
public:
    platform::StringGrid grid;
    platform::StringGridView* gridView = nullptr;
    // Whether the last read found a stored row for the code.
    bool stored = false;

    QAction* regel_toevoegen_menubutton = nullptr;
    QAction* regel_tussenvoegen_menubutton = nullptr;
    QAction* regel_verwijderen_menubutton = nullptr;
    QAction* regel_wijzigen_menubutton = nullptr;

    void regel_toevoegenClick();
    void regel_tussenvoegenClick();
    void regel_verwijderenClick();
    void regel_wijzigenClick();

    // Whether the rules shown differ from those read or stored last.
    bool hasUnsavedWork() const;
    // Every way out but the window's own store (Escape, the close box,
    // "Scherm sluiten" and its button): asks "wijzigingen opslaan?" first
    // while the rules hold changes not stored yet.
    void done(int result) override;

protected:
    // Stores the rules of the window's own code for "Ja" on the question;
    // false when they could not be stored (the window stays).
    virtual bool storeForClosing() = 0;
    // Asks about unstored changes when there are any; true when the window
    // may go on (stored, dropped or nothing to lose).
    bool mayDropRules();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's own commands come before the rule commands.
    RulesWindow(widgets::MainWindowServices& services, const QList<widgets::WindowCommand>& own,
                int helpTopic, QWidget* parent);
    // Shows the rules stored for `code`, replacing those shown.
    void readRules(const QString& code);
    // Adds the rules stored for `code` below those shown, which stay.
    void addStoredRules(const QString& code);
    // Stores the rules shown under `code`; false when there was nothing to
    // store (after saying so).
    bool storeRules(const QString& code);
    // The entry dialog; true with `rule` filled when accepted.
    bool askRule(AssessmentRule& rule, bool change);

    widgets::MainWindowServices& services_;
    QVBoxLayout* layout_ = nullptr;
    QList<QAction*> ownButtons_;

    // The rules as read or stored last.
    std::vector<AssessmentRule> clean_;

private:
    int dragFrom_ = -1;
};

} // namespace comparison
