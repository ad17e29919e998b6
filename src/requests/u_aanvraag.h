#pragma once

#include "requests/RequestTemplates.h"

#include <QDialog>
#include <QHash>

class QAction;
class QTextEdit;
class QTextDocument;

namespace project {
class ProjectGrids;
}
namespace widgets {
class MainWindowServices;
}

namespace requests {

// "onderlegger aanmaken of wijzigen": the request of one e-mail row filled in
// as the recipient reads it (placeholders replaced, an empty value left
// empty). Tag 1 only views it; "Onderlegger opslaan" marks the row sent with
// this text, which "E-mail markeren als verzonden" uses unseen.
class Tf_aanvraag : public QDialog {
    Q_OBJECT
public:
    Tf_aanvraag(project::ProjectGrids& grids, int row, RequestTemplates templates,
                QHash<QString, QString> values, widgets::MainWindowServices& main,
                QWidget* parent = nullptr);

    int Tag = 0;
    const int rij;
    QTextEdit* editor = nullptr;
    QAction* Onderleggeropslaan1 = nullptr;
    QAction* Schermsluiten1 = nullptr;

    // Loads and fills the text (first activation).
    void FormActivate();
    // Marks the row sent in every grid with the editor's plain text.
    void Onderleggeropslaan1Click();

    // The row's request as this window fills it, without a window.
    static void fill(QTextDocument& document, const project::ProjectGrids& grids, int row,
                     const RequestTemplates& templates, const QHash<QString, QString>& values);

protected:
    void showEvent(QShowEvent* event) override;

private:
    project::ProjectGrids& grids_;
    RequestTemplates templates_;
    QHash<QString, QString> values_;
    widgets::MainWindowServices& main_;
    bool activated_ = false;
};

// "verzonden aanvraag ...": the text of a sent request, read only.
class Tf_aanvraag_tonen : public QDialog {
    Q_OBJECT
public:
    Tf_aanvraag_tonen(const project::ProjectGrids& grids, int row,
                      widgets::MainWindowServices& main, QWidget* parent = nullptr);

    QTextEdit* RichEdit1 = nullptr;
    QAction* Schermsluiten1 = nullptr;
};

// The trimmed name of the first subcontractor row at or above the row.
QString subcontractorNameAbove(const project::ProjectGrids& grids, int row);
// A row text or template as a document: stored texts restored, rich text
// read, anything else as plain text.
void loadRequestText(QTextDocument& document, const QString& text);

} // namespace requests
