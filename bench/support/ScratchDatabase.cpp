/*
 * Creates a throwaway database on the server, gives it empty copies of chosen tables, fills it in
 * batches and drops it at the end. server_ connects without a database name and issues CREATE and
 * DROP, while db_ opens only once the tables exist and carries the inserts. The destructor and the
 * constructor's failure path share drop().
 */
#include "ScratchDatabase.h"

#include "core/Configuration.h"
#include "platform/RandomIds.h"

#include <QTemporaryDir>
#include <cstdio>
#include <exception>

namespace benchsupport {

using platform::Database;

ScratchDatabase::ScratchDatabase(const platform::DatabaseSettings& configured,
                                 const QStringList& tables)
    : settings_(configured) {
    platform::DatabaseSettings server = configured;
    server.name.clear();
    server_ = std::make_unique<Database>(server);
    // Random text may hold characters that a database name would have to
    // quote everywhere, the client's command line included.
    settings_.name = QStringLiteral("vorplando_bench_") + platform::makeRandomText(8).toLower();
    for (QChar& c : settings_.name)
        if (!c.isLetterOrNumber())
            c = u'_';
    server_->execute(QStringLiteral("CREATE DATABASE ") + Database::quoteName(settings_.name) +
                     QStringLiteral(" CHARACTER SET utf8mb4"));
    // No destructor runs for an object whose constructor throws, so what exists by then has to be
    // dropped here.
    try {
        for (const QString& table : tables)
            server_->execute(QStringLiteral("CREATE TABLE %1.%2 LIKE %3.%2")
                                 .arg(Database::quoteName(settings_.name),
                                      Database::quoteName(table),
                                      Database::quoteName(configured.name)));
        db_ = std::make_unique<Database>(settings_);
    } catch (...) {
        drop();
        throw;
    }
}

ScratchDatabase::~ScratchDatabase() {
    drop();
}

void ScratchDatabase::insertRows(const QString& head, const QStringList& rows) {
    // 2,500 rows go in as 1,000, 1,000 and 500, since mid() stops at the end; an empty list sends
    // nothing.
    for (qsizetype i = 0; i < rows.size(); i += 1000)
        db_->execute(head + rows.mid(i, 1000).join(u','));
}

void ScratchDatabase::drop() noexcept {
    // Our own connection goes first, so that nothing of ours holds the
    // database while it is dropped.
    db_.reset();
    // An exception leaving a noexcept function would end the program.
    try {
        server_->execute(QStringLiteral("DROP DATABASE ") + Database::quoteName(settings_.name));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the benchmark database stays: %s\n", e.what());
    }
}

platform::DatabaseSettings configuredDatabase() {
    const QTemporaryDir home;
    return core::Configuration(home.path()).database();
}

} // namespace benchsupport
