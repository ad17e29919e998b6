#include "platform/Connectivity.h"

namespace platform {

bool SystemConnectivity::counts(QNetworkInterface::InterfaceFlags flags,
                                QNetworkInterface::InterfaceType type) {
    return flags.testFlag(QNetworkInterface::IsUp) &&
           flags.testFlag(QNetworkInterface::IsRunning) &&
           !flags.testFlag(QNetworkInterface::IsLoopBack) && type != QNetworkInterface::Loopback;
}

bool SystemConnectivity::isConnected() const {
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces)
        if (i.isValid() && counts(i.flags(), i.type()))
            return true;
    return false;
}

} // namespace platform
