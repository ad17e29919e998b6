#pragma once

#include "widgets/MainWindowServices.h"

#include <QDialog>
#include <QHash>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolButton;

namespace widgets {
class TfrmRTFEditor;
}

namespace tender {

// Sends one export of the question list (or any file) by mail, usually to the
// architect, with a covering text from a template. The window stays until the
// mail server has taken the mail or refused it, and says which; only a sent
// mail closes it.
class Tf_vragen_versturen : public QDialog {
    Q_OBJECT
public:
    explicit Tf_vragen_versturen(widgets::MainWindowServices& main, QWidget* parent = nullptr);
    ~Tf_vragen_versturen() override;

    QLineEdit* Edit1 = nullptr; // verzenden naar
    QLineEdit* Edit2 = nullptr; // e-mail adres
    QLineEdit* Edit3 = nullptr; // onderwerp
    QLineEdit* Edit4 = nullptr; // vragenlijst (the attachment; its hint holds the path)
    QToolButton* pdf_button = nullptr;
    QToolButton* word_button = nullptr;
    QToolButton* excel_button = nullptr;
    QToolButton* zoek_button = nullptr;
    QToolButton* email_verzenden_menubutton = nullptr;
    QToolButton* scherm_sluiten_menubutton = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Onderleggeropenen1 = nullptr;
    widgets::TfrmRTFEditor* editor = nullptr;

    // The file chosen by "zoek"; a test sets it instead of the file dialog.
    std::function<QString()> chooseFile;

    // The bookmarks and their values for this project.
    QHash<QString, QString> bookmarkValues() const;
    // The template with every bookmark replaced once by its value.
    static QString fillBookmarks(const QString& rtf, const QHash<QString, QString>& values);

    void pdf_buttonClick();
    void word_buttonClick();
    void excel_buttonClick();
    void zoek_buttonClick();
    void emailonderleggers_invoeren();
    void email_openenClick(const QString& name);
    // Writes the text as a template; false when it is not written (the user
    // was told why, or cancelled the name).
    bool Emailopslaan1Click();
    bool Opslaanals1Click();
    // Sends the mail and waits for its outcome; true when it was sent.
    bool email_verzenden_menubuttonClick();
    void scherm_sluiten_menubuttonClick();

    // Whether a mail is under way (the window cannot close meanwhile).
    bool sending() const { return sending_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    // Every way out but a sent mail asks before a changed text goes.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseExport(const QString& path, const QString& kind);
    QString exportPath(const char* extension) const;

    widgets::MainWindowServices& main_;
    QString templatePath_;
    bool sending_ = false;
};

} // namespace tender
