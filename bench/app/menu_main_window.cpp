// A second yardstick for the start-up measurement: a main window of the
// program's size (the work area, as the bare window) with what any such window shows at start - a menu bar, a
// toolbar and a page of rich text - and nothing else. Timed against the bare
// window (--program build/menu_main_window) it shows how much of the
// program's figure every window with menus and text pays.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTextEdit>
#include <QToolBar>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vorplando"));
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    for (const QString& caption :
         {QStringLiteral("Project"), QStringLiteral("Onderleggers"), QStringLiteral("Bestanden"),
          QStringLiteral("Account/Instellingen"), QStringLiteral("Help")}) {
        QMenu* menu = window.menuBar()->addMenu(caption);
        for (int i = 0; i < 8; ++i)
            menu->addAction(QStringLiteral("item %1").arg(i));
    }
    QToolBar* toolBar = window.addToolBar(QStringLiteral("werkbalk"));
    for (int i = 0; i < 3; ++i)
        toolBar->addAction(QStringLiteral("knop %1").arg(i));
    auto* text = new QTextEdit(&window);
    text->setReadOnly(true);
    text->setHtml(QStringLiteral("<h1>Welkom bij Vorplando</h1><p>Vraag offertes aan bij uw "
                                 "onderaannemers en vergelijk hun prijzen.</p>"));
    window.setCentralWidget(text);
    window.show();
    return QApplication::exec();
}
