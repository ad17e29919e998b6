#pragma once

#include "platform/StringGrid.h"

#include <QDialog>
#include <QString>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTabWidget;

namespace platform {
class StringGridView;
}
namespace widgets {
class MainWindowServices;
class TfrmRTFEditor;
} // namespace widgets

namespace comparison {

class Tf_spiegel;
class PricingRun;

// "Afprijsstaat voor ...": the comparison's lines as a pricing sheet, the
// work package's subcontractors to send it to, and the mail's text. Sending
// mails one protected copy to each chosen subcontractor, records the ones
// that went out, saves the project and closes.
class Tf_afprijsstaat : public QDialog {
    Q_OBJECT
public:
    Tf_afprijsstaat(widgets::MainWindowServices& main, Tf_spiegel& spiegel,
                    QWidget* parent = nullptr);
    ~Tf_afprijsstaat() override;

    platform::StringGrid grid;   // the lines: id, kode, omschrijving, hoeveelheid, eenheid
    platform::StringGrid oagrid; // the subcontractors
    platform::StringGridView* gridView = nullptr;
    platform::StringGridView* oagridView = nullptr;
    widgets::TfrmRTFEditor* editor = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QLabel* wachtpanel = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* email_verzenden_menubutton = nullptr;
    QAction* Afprijsstaatverzenden1 = nullptr;
    QAction* Sluiten1 = nullptr;
    QAction* Regeltussenvoegen1 = nullptr;
    QAction* Regelverwijderen1 = nullptr;
    QAction* Regeltoevoegen1 = nullptr;
    QMenu* Emailopenen1 = nullptr;
    QAction* Emailopslaan1 = nullptr;
    QAction* Opslaanals1 = nullptr;

    void FormActivate();
    void email_verzenden_menubuttonClick();
    void regel_tussen_buttonClick();
    void regel_weg_buttonClick();
    void regel_toevoegen_menubuttonClick();
    void email_openenClick(const QString& caption);
    // Stores the mail text as a template; false when it is not stored (the
    // user was told why, or cancelled the name).
    bool Emailopslaan1Click();
    void emailonderleggers_invoeren();

protected:
    void showEvent(QShowEvent* event) override;
    // Every way out but sending (the close box, Escape, "Sluiten" and its
    // icon) asks before a changed mail text goes.
    void done(int result) override;

private:
    bool hasLines() const;

    widgets::MainWindowServices& main_;
    Tf_spiegel& spiegel_;
    bool activated_ = false;
    QString templatePath_;
    PricingRun* run_ = nullptr;
    struct Filter {
        QAction* control;
        QString status;
        int tag;
    };
    std::vector<Filter> filters_;
};

} // namespace comparison
