// The yardstick of the start-up measurement (bench/app/start_to_window.py): a
// bare Qt main window of the program's size, with nothing in it.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vorplando"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
