#include "widgets/MainWindowServices.h"

#include <QMenuBar>

namespace widgets {

WindowServices MainWindowServices::windowServices() {
    WindowServices services;
    services.image = [this](int index) {
        return image(index);
    };
    services.processMenu = [this](QMenuBar& menu) {
        ProcessMenu(&menu);
    };
    services.informatie = [this](const QString& text) {
        informatie(text);
    };
    return services;
}

} // namespace widgets
