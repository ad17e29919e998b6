#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QGroupBox;
class QMenu;

namespace widgets {
class MainWindowServices;
class TfrmRTFEditor;
} // namespace widgets

namespace app {

// "Openingsscherm Vorplando": the text and the background colour of the
// start page that every company sees while no project is open.
class Tf_openingsscherm : public QDialog {
    Q_OBJECT
public:
    explicit Tf_openingsscherm(widgets::MainWindowServices& main, QWidget* parent = nullptr);

    QGroupBox* gbRTF = nullptr;
    widgets::TfrmRTFEditor* frame = nullptr;
    QAction* Datauploaden1 = nullptr;
    QAction* Tekstleegmaken1 = nullptr;
    QMenu* Schermkleur1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    // The chosen colour's name.
    const QString& kleur() const { return kleur_; }
    void kiesKleur(const QString& name);
    void Tekstleegmaken1Click();
    // Stores text and colour and closes with 1; a failure is shown and the
    // window stays open.
    void Datauploaden1Click();

protected:
    // Every way out but storing (the close box, Escape, "Scherm sluiten" and
    // its icon) asks before a changed text goes.
    void done(int result) override;

private:
    widgets::MainWindowServices& main_;
    QString kleur_ = QStringLiteral("clTeal");
};

} // namespace app
