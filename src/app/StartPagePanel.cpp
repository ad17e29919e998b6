/*
 * Shows a read-only rich text whose addresses open on a double click, on an optional background
 * colour. The constructor installs the panel as event filter on the text's viewport, and that
 * filter turns mouse moves and double clicks into calls of the two RichEdit1 handlers. The move
 * handler looks up the link under the pointer and keeps it in link_tekst; the double-click handler
 * only reads that field, so the link that opens is the one the last move found.
 */
#include "app/StartPagePanel.h"

#include "app/StartPage.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace app {

namespace {

constexpr QSize kStartPageSize(640, 420);

} // namespace

StartPagePanel::StartPagePanel(platform::Shell shell, QWidget* parent)
    : QFrame(parent), shell_(std::move(shell)) {
    setObjectName(QStringLiteral("Panel1"));
    setFrameShape(QFrame::Panel);
    resize(kStartPageSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    // A text edit gets its mouse events on the viewport, so tracking and the filter go there;
    // without tracking, moves arrive only while a button is held.
    RichEdit1->viewport()->setMouseTracking(true);
    RichEdit1->viewport()->installEventFilter(this);
    layout->addWidget(RichEdit1);
}

void StartPagePanel::showStartPage(const QString& stored, const QString& colourName) {
    // A start page without content still shows an empty rich text.
    if (!loadStartPageText(stored, *RichEdit1->document()))
        RichEdit1->clear();
    const QColor colour = startPageColour(colourName);
    if (colour.isValid()) {
        QPalette palette = RichEdit1->palette();
        palette.setColor(QPalette::Base, colour);
        RichEdit1->setPalette(palette);
    }
}

void StartPagePanel::RichEdit1MouseMove(const QPoint& viewportPos) {
    QTextDocument* document = RichEdit1->document();
    // The hit test works in document coordinates, so the scroll offsets are added: y 30 in a
    // viewport scrolled down by 200 is y 230.
    const QPointF at(viewportPos.x() + RichEdit1->horizontalScrollBar()->value(),
                     viewportPos.y() + RichEdit1->verticalScrollBar()->value());
    link_tekst.clear();
    if (at.y() <= document->size().height()) {
        const int position = document->documentLayout()->hitTest(at, Qt::ExactHit);
        if (position >= 0) {
            // The hit gives the nearer edge of a character; the character is
            // the one on whose side of that edge the point lies.
            QTextCursor edge(document);
            edge.setPosition(position);
            // With the hit at position 8, a pointer left of that edge means character 7, otherwise
            // character 8. Left of position 0 this gives -1, hence the qMax in the block lookup.
            const int index =
                viewportPos.x() < RichEdit1->cursorRect(edge).x() ? position - 1 : position;
            const QTextBlock block = document->findBlock(qMax(index, 0));
            link_tekst = startPageLink(block.text(), index - block.position());
        }
    }
    RichEdit1->viewport()->setCursor(link_tekst.isEmpty() ? opgeslagen_cursor
                                                          : QCursor(Qt::PointingHandCursor));
}

void StartPagePanel::RichEdit1DblClick() {
    if (link_tekst.isEmpty())
        return;
    if (isWebLink(link_tekst))
        shell_.openWebAddress(link_tekst);
    else
        shell_.openMailAddress(link_tekst);
}

bool StartPagePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RichEdit1->viewport()) {
        if (event->type() == QEvent::MouseMove)
            RichEdit1MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonDblClick)
            RichEdit1DblClick();
    }
    // The base filter returns false, so the text edit still handles the event itself, for instance
    // to select text.
    return QFrame::eventFilter(watched, event);
}

} // namespace app
