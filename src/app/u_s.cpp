#include "app/u_s.h"

#include "app/Configuration.h"

namespace app {

Tf_s::Tf_s(const Configuration& config, QWidget* parent) : QMainWindow(parent), config_(config) {
    setObjectName(QStringLiteral("f_s"));
    setWindowTitle(QStringLiteral("Vorplando"));
    resize(1280, 800);
}

} // namespace app
