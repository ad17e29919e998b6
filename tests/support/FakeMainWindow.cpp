#include "FakeMainWindow.h"

#include "platform/Dialogs.h"

#include <QPixmap>
#include <QProcessEnvironment>

namespace testsupport {

FakeMainWindow::FakeMainWindow(const QString& programFolder,
                               const platform::DatabaseSettings& database)
    // An empty environment: nothing of the test run's own settings leaks in.
    : configuration_(programFolder, QProcessEnvironment()),
      database_(std::make_unique<platform::Database>(database)),
      project_(session_, QSize(1920, 1080)) {}

FakeMainWindow::~FakeMainWindow() = default;

bool FakeMainWindow::Opslaan1Click() {
    ++saves;
    if (!saveSucceeds)
        platform::Dialogs::showMessage(QStringLiteral("het project is niet opgeslagen"));
    return saveSucceeds;
}

void FakeMainWindow::info(const QString& text) {
    platform::Dialogs::info(text);
}

void FakeMainWindow::informatie(const QString& text) {
    platform::Dialogs::info(text);
}

QString FakeMainWindow::info_vraag(const QString& text) {
    return platform::Dialogs::question(text);
}

QString FakeMainWindow::informatie_vraag(const QString& text) {
    return platform::Dialogs::question(text);
}

QString FakeMainWindow::informatie_vraag(const QString& text, platform::BoxButton enter) {
    return platform::Dialogs::question(text, enter);
}

QIcon FakeMainWindow::image(int index) const {
    // A picture of its own per index, so that a test can tell them apart.
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor::fromHsv((index * 37) % 360, 200, 200));
    return QIcon(pixmap);
}

} // namespace testsupport
