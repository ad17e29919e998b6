// The yardstick of the start-up measurement (bench/app/start_to_window.py): a
// bare Qt main window of the program's size, with nothing in it. Without a
// stored place the program's window fills the work area of the first
// monitor, so the bare window does too: a window's first paint grows with
// its area.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vorplando"));
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    return QApplication::exec();
}
