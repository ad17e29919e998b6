#pragma once

#include <QApplication>
#include <exception>

namespace app {

// The text a failure shows the user: the exception's own text (a database
// failure's is a Dutch sentence with the server's text as its last line).
QString describeFailure(const std::exception& failure);

// Shows a failure in a plain message box; the program runs on. The one place
// where an action's failure reaches the user: the application's event
// handler below, and the start-up steps, which run before the event loop.
void reportFailure(const std::exception& failure);

// Makes every window Dutch whatever the machine's locale: the Dutch locale
// (month and day names, the calendar) for every widget, and Qt's own Dutch
// texts (standard buttons, the context menus of text fields, file dialogs).
// Called before the first widget is made. False when Qt's Dutch texts are
// not installed; the locale is Dutch all the same.
bool useDutch(QCoreApplication& application);

// The application: an action that fails ends there, its text is shown, and
// the program runs on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace app
