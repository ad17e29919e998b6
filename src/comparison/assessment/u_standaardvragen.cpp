/*
 * Ties the rule grid of the base class to one code that is fixed when the window is made. The
 * first show reads the rules of that code, saving writes them back and leaves the window open, and
 * inserting puts the rules shown into the sheet and closes with result 1.
 */
#include "comparison/assessment/u_standaardvragen.h"

#include "comparison/sheet/ComparisonSheet.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowCommands.h"
#include "widgets/WindowServices.h"

namespace comparison {

// The sheet is kept by reference, so it must outlive this window.
Tf_standaardvragen::Tf_standaardvragen(widgets::MainWindowServices& services,
                                       ComparisonSheet& sheet, QString kodeveld,
                                       const QString& aktiviteitsveld, QWidget* parent)
    : RulesWindow(
          services,
          {{QStringLiteral("&Invoeren in offertevergelijkingsscherm"),
            QStringLiteral("beoordelingsregels_invoeren_menubutton"),
            QStringLiteral("beoordelingsregels invoeren"),
            widgets::WindowServices::builtIn(QStringLiteral("bookmarks")),
            [this] {
                invoerenClick();
            }},
           {QStringLiteral("&Opslaan"), QStringLiteral("beoordelingsregels_opslaan_menubutton"),
            QStringLiteral("beoordelingsregels opslaan"),
            widgets::WindowServices::builtIn(QStringLiteral("save")),
            [this] {
                opslaanClick();
            }}},
          906, parent),
      sheet_(sheet), code_(std::move(kodeveld)), activity_(aktiviteitsveld) {
    // The indexes follow the order of the command list above: insert first, then save.
    beoordelingsregels_invoeren_menubutton = ownButtons_.value(0);
    beoordelingsregels_opslaan_menubutton = ownButtons_.value(1);
    services_.ProcessMenu(this);
}

void Tf_standaardvragen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tf_standaardvragen::FormActivate() {
    setWindowTitle(QStringLiteral("beoordelingsregels voor: ") + activity_);
    readRules(code_);
}

void Tf_standaardvragen::opslaanClick() {
    // The result can be ignored: the window stays open either way, and storeRules() itself says
    // when there is nothing to store.
    storeRules(code_);
}

void Tf_standaardvragen::invoerenClick() {
    // Taken from the grid and not from storage, so changes not stored yet go into the sheet too.
    const std::vector<AssessmentRule> rules = assessment::rulesOf(grid);
    if (rules.empty()) {
        services_.info(assessment::kNoRules);
        return;
    }
    assessment::insertIntoSheet(sheet_, rules);
    done(1);
}

} // namespace comparison
