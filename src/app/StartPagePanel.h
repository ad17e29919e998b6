#pragma once

#include "platform/Shell.h"

#include <QCursor>
#include <QFrame>
#include <QString>

class QTextEdit;

namespace app {

// The start page as the main window shows it while no project is open: the
// company-wide rich text on its background colour, with the web and mail
// addresses in it opening with a double click.
class StartPagePanel : public QFrame {
    Q_OBJECT
public:
    StartPagePanel(platform::Shell shell, QWidget* parent);

    QTextEdit* RichEdit1 = nullptr;
    // The link under the mouse; empty when there is none.
    QString link_tekst;
    // The pointer shown where there is no link.
    QCursor opgeslagen_cursor;

    void showStartPage(const QString& stored, const QString& colourName);
    void RichEdit1MouseMove(const QPoint& viewportPos);
    void RichEdit1DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::Shell shell_;
};

} // namespace app
