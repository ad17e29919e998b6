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
// The same with the statements as the UTF-8 bytes the client is given, made
// before the clock starts.
QByteArray runMariadbClient(const platform::DatabaseSettings& settings,
                            const QByteArray& statementsUtf8,
                            const QStringList& extraArguments = {});

// The client's peak resident memory in KiB (as `/usr/bin/time -v` reports
// it) for one statement, whose output is thrown away: the yardstick beside
// our own memory for the same rows.
qint64 mariadbClientPeakKib(const platform::DatabaseSettings& settings, const QString& statement,
                            const QStringList& extraArguments = {});

} // namespace benchsupport
