#pragma once

#include <QApplication>
#include <exception>

namespace app {

// The text a failure shows the user: the exception's own text; for a
// database that cannot be reached, a Dutch line that says so and where the
// connection is set, above the driver's text.
QString describeFailure(const std::exception& failure);

// Shows a failure in a plain message box; the program runs on. The one place
// where an action's failure reaches the user: the application's event
// handler below, and the start-up steps, which run before the event loop.
void reportFailure(const std::exception& failure);

// The application: an action that fails ends there, its text is shown, and
// the program runs on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace app
