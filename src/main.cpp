#include "app/Configuration.h"
#include "app/u_s.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorplando"));
    QApplication::setOrganizationName(QStringLiteral("Vorplando"));

    const app::Configuration config(app::Configuration::locateProgramFolder());
    app::Tf_s mainWindow(config);
    mainWindow.show();
    return QApplication::exec();
}
