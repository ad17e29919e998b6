#pragma once

#include <QMainWindow>

namespace app {

class Configuration;

// The main window: menus, toolbar and the document tabs of the open project.
class Tf_s : public QMainWindow {
    Q_OBJECT
public:
    explicit Tf_s(const Configuration& config, QWidget* parent = nullptr);

private:
    const Configuration& config_;
};

} // namespace app
