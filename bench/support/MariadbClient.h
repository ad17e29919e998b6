#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace benchsupport {

// The yardstick beside which the benchmarks time our own database work: the
// `mariadb` command-line client, over TCP, reading tab-separated rows without
// headings. `extraArguments` go before the database name (e.g. "--raw").
QByteArray runMariadbClient(const platform::DatabaseSettings& settings, const QString& statements,
                            const QStringList& extraArguments = {});

} // namespace benchsupport
