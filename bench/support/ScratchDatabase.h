#pragma once

#include "platform/Database.h"

#include <QStringList>
#include <memory>

namespace benchsupport {

// A database of a benchmark's own on the configured server, beside the
// configured database, so that the benchmark's rows never meet anyone's data:
// "vorplando_bench_" and random lower-case text, with the named tables made
// empty like the configured database's. Dropped again when it goes; a drop
// that fails is reported on stderr, as the database then stays behind.
class ScratchDatabase {
public:
    // Throws platform::DatabaseError when the server refuses; what was made
    // by then is dropped again first.
    ScratchDatabase(const platform::DatabaseSettings& configured, const QStringList& tables);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // The configured settings with this database's name.
    const platform::DatabaseSettings& settings() const { return settings_; }
    // A connection to this database.
    platform::Database& db() { return *db_; }
    // `head` ("insert into ... values ") with the given value lists, a
    // thousand to a statement, so that many rows go in few round trips
    // without one statement outgrowing the server's packet size.
    void insertRows(const QString& head, const QStringList& rows);

private:
    void drop() noexcept;

    platform::DatabaseSettings settings_;
    std::unique_ptr<platform::Database> server_; // without a database, to make and drop it
    std::unique_ptr<platform::Database> db_;
};

// The database settings that the program would use here: those of the
// environment (VORPLANDO_DB_*, as tools/run or tools/test give them), with no
// settings file read.
platform::DatabaseSettings configuredDatabase();

} // namespace benchsupport
