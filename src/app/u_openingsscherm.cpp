/*
 * Lets the user edit the text of the start page and pick its background colour, which are stored
 * together in the database. The constructor builds the window, reads the stored row into the
 * editor and finishes by painting the colour; Datauploaden1Click writes both back. Between those
 * two steps kleur_ holds the accepted colour name, and the text lives in the editor frame. Closing
 * runs through done, with result 1 after storing and 2 from "Scherm sluiten" and its icon.
 */
#include "app/u_openingsscherm.h"

#include "app/StartPage.h"
#include "core/RichTextCodec.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/LostReply.h"
#include "widgets/MainWindowServices.h"
#include "widgets/UnsavedWork.h"
#include "widgets/uFrameRTFEditor.h"

#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

Tf_openingsscherm::Tf_openingsscherm(widgets::MainWindowServices& main, QWidget* parent)
    : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("f_openingsscherm"));
    setWindowTitle(QStringLiteral("Openingsscherm Vorplando"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* opties = bar->addMenu(QStringLiteral("Opties"));
    Datauploaden1 =
        opties->addAction(QStringLiteral("Data uploaden"), this, [this] { Datauploaden1Click(); });
    Tekstleegmaken1 = opties->addAction(QStringLiteral("Tekst leegmaken"), this,
                                        [this] { Tekstleegmaken1Click(); });
    Schermkleur1 = opties->addMenu(QStringLiteral("Schermkleur"));
    const QStringList names = startPageColourNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        // The name is captured by value, because the loop's own string is gone by the time the
        // item is clicked.
        Schermkleur1->addAction(name, this, [this, name] { kiesKleur(name); });
        if (i == 0)
            Schermkleur1->addSeparator();
    }
    Schermsluiten1 = opties->addAction(QStringLiteral("Scherm sluiten"), this, [this] { done(2); });

    gbRTF = new QGroupBox(this);
    auto* inner = new QVBoxLayout(gbRTF);
    inner->setContentsMargins(0, 0, 0, 0);
    frame = new widgets::TfrmRTFEditor(gbRTF);
    inner->addWidget(frame);
    layout->addWidget(gbRTF, 1);
    frame->setToolButtonVisible(frame->ToolButton1, false);
    frame->ToolButton1->setEnabled(false);
    frame->setToolButtonVisible(frame->ToolButton4, false);
    frame->ToolButton2->setToolTip(QStringLiteral("tekst leegmaken"));
    frame->ToolButton5->setToolTip(QStringLiteral("data uploaden"));
    connect(frame->ToolButton2, &QToolButton::clicked, this, [this] { Tekstleegmaken1Click(); });
    connect(frame->ToolButton5, &QToolButton::clicked, this, [this] { Datauploaden1Click(); });
    connect(frame->ToolButton3, &QToolButton::clicked, this, [this] { done(2); });
    resize(800, 600);

    try {
        // Without a stored row the editor stays empty and kleur_ keeps its default; a stored
        // colour name that gives no valid colour leaves that default too.
        if (const std::optional<StartPageRow> row = readStartPage(main_.database())) {
            frame->setText(core::tekst_naar_rtf(row->tekst));
            if (startPageColour(row->kleur).isValid())
                kleur_ = row->kleur.trimmed();
        }
    } catch (const platform::DatabaseError& e) {
        main_.informatie(QStringLiteral("het openingsscherm kon niet gelezen worden: ") +
                         QString::fromUtf8(e.what()));
    }
    // Runs after a failed read as well, so the editor's background agrees with kleur_ from the
    // start.
    kiesKleur(kleur_);
}

void Tf_openingsscherm::kiesKleur(const QString& name) {
    QString clean = name;
    // Qt menu texts use & to mark a shortcut letter, so "&clTeal" and " clTeal " both end up as
    // "clTeal".
    clean.remove(u'&');
    clean = clean.trimmed();
    const QColor colour = startPageColour(clean);
    // An unknown name changes neither kleur_ nor the palette, so the two stay in step.
    if (!colour.isValid())
        return;
    kleur_ = clean;
    QPalette palette = frame->RTFControl->palette();
    palette.setColor(QPalette::Base, colour);
    frame->RTFControl->setPalette(palette);
}

void Tf_openingsscherm::Tekstleegmaken1Click() {
    frame->clearText();
}

void Tf_openingsscherm::Datauploaden1Click() {
    try {
        storeStartPage(main_.database(), core::rtf_naar_regel(frame->rtf()), kleur_);
    } catch (const platform::DatabaseError& e) {
        main_.informatie(platform::failureMessage(
            QStringLiteral("het openingsscherm kon niet opgeslagen worden: "), e));
        // Leaves before done, so the window and the typed text remain for another try.
        return;
    }
    done(1);
}

void Tf_openingsscherm::done(int result) {
    // Storing closes the window itself.
    if (widgets::mayCloseWith(result, frame->isModified(), [this] { Datauploaden1Click(); }))
        QDialog::done(result);
}

} // namespace app
