#include "platform/Database.h"

#include "platform/ClientLibrary.h"
#include "platform/Dates.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <utility>

namespace platform {

using clientlib::closedByServer;
using clientlib::isWritten;
using clientlib::kPieceBytes;

namespace {

// Error numbers of the MySQL protocol that the user is told about in words of
// their own; the server's text follows as a detail.
namespace code {
// The client could not reach a server.
constexpr int CannotConnect = 2002;
constexpr int CannotConnectTcp = 2003;
constexpr int UnknownHost = 2005;
// A connection that was there is gone.
constexpr int ServerGoneAway = 2006;
constexpr int ServerLost = 2013;
constexpr int ServerLostExtended = 2055;
constexpr int ConnectionKilled = 1927;
constexpr int IdleDisconnect = 4031;
// A statement or a value larger than the server's max_allowed_packet: the
// server's refusal of a packet, the client's, and the server's refusal of a
// value sent in pieces (a general error number with its own text).
constexpr int PacketTooLarge = 1153;
constexpr int ClientPacketTooLarge = 2020;
constexpr int UnknownError = 1105;
// The least max_allowed_packet a server can have.
constexpr qsizetype LeastPacketLimit = 1024;
// The login or the database was refused.
constexpr int DatabaseAccessDenied = 1044;
constexpr int AccessDenied = 1045;
constexpr int UnknownDatabase = 1049;
// A value does not fit its column.
constexpr int DataTooLong = 1406;
constexpr int OutOfRange = 1264;
constexpr int IncorrectValue = 1366;
constexpr int TruncatedValue = 1292;
// Another user holds the rows.
constexpr int LockWaitTimeout = 1205;
constexpr int Deadlock = 1213;
// The schema lacks what the program needs.
constexpr int NoSuchTable = 1146;
constexpr int NoSuchColumn = 1054;
// KILL of a session the server does not have (any more).
constexpr int NoSuchSession = 1094;
} // namespace code

const QString kSettingsHint = QStringLiteral(
    "De verbinding stelt u in onder Account/Instellingen > Instellingen, tabblad \"database\".");

// Whether the server refused a statement or a value for its size.
bool isTooLarge(int number, const QString& serverText) {
    if (number == code::PacketTooLarge || number == code::ClientPacketTooLarge)
        return true;
    return number == code::UnknownError &&
           (serverText.contains(QLatin1String("max_allowed_packet")) ||
            serverText.contains(QLatin1String("max_long_data_size")) ||
            serverText.contains(QLatin1String("send_long_data")));
}

// Whether the connection that was there is gone.
bool isBrokenOff(int number) {
    switch (number) {
    case code::ServerGoneAway:
    case code::ServerLost:
    case code::ServerLostExtended:
    case code::ConnectionKilled:
    case code::IdleDisconnect:
        return true;
    default:
        return false;
    }
}

// The Dutch sentence for a kind of failure.
QString sentenceFor(int number) {
    switch (number) {
    case code::CannotConnect:
    case code::CannotConnectTcp:
    case code::UnknownHost:
        return QStringLiteral("Er is geen verbinding met de database.\n") + kSettingsHint;
    case code::ServerGoneAway:
    case code::ServerLost:
    case code::ServerLostExtended:
    case code::ConnectionKilled:
    case code::IdleDisconnect:
        return QStringLiteral("De verbinding met de database is verbroken; de opdracht is niet "
                              "uitgevoerd en er is niets half opgeslagen. Probeer het opnieuw.");
    case code::DatabaseAccessDenied:
    case code::AccessDenied:
    case code::UnknownDatabase:
        return QStringLiteral("De database weigert de verbinding: de gebruiker, het wachtwoord of "
                              "de naam van de database klopt niet.\n") +
               kSettingsHint;
    case code::DataTooLong:
        return QStringLiteral("Een tekst is te lang voor een veld in de database; er is niets "
                              "opgeslagen. Maak de tekst korter en probeer het opnieuw.");
    case code::OutOfRange:
    case code::IncorrectValue:
    case code::TruncatedValue:
        return QStringLiteral("Een waarde past niet in een veld van de database; er is niets "
                              "opgeslagen.");
    case code::LockWaitTimeout:
    case code::Deadlock:
        return QStringLiteral("Een andere gebruiker werkt op dit moment met dezelfde gegevens; er "
                              "is niets opgeslagen. Probeer het zo opnieuw.");
    case code::NoSuchTable:
    case code::NoSuchColumn:
        return QStringLiteral("De database mist een tabel of kolom; laat de beheerder het schema "
                              "bijwerken.");
    default:
        break;
    }
    // Other client-side numbers are troubles of the connection.
    if (number >= 2000 && number < 3000)
        return QStringLiteral("Er is geen verbinding met de database.\n") + kSettingsHint;
    return QStringLiteral("De database heeft de opdracht geweigerd.");
}

// The server's sql_mode is fixed per connection, so that quoting with double
// quotes and backslash escapes means the same on every server. The waits
// for another's row locks and table locks are bounded below the
// connection's read timeout (innodb_lock_wait_timeout, lock_wait_timeout).
// The server's waits for this program are bounded while a transaction is
// open (serverWaitSeconds): MariaDB reads each command, also one that
// arrived in part, under idle_transaction_timeout while a transaction is
// open and under wait_timeout (eight hours) otherwise, and writes a reply
// under net_write_timeout; net_read_timeout never applies to what this
// program sends. Part of the statement every connection sends anyway, it
// costs a transaction nothing, and an idle connection outside one keeps the
// server's own wait and stays open. A MySQL server, which has no such bound,
// skips it (MariaDB's executable comment).
QStringList sessionSetup(const DatabaseSettings& settings) {
    return {QStringLiteral("SET NAMES utf8mb4"),
            QStringLiteral("SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_"
                           "ZERO,NO_ENGINE_SUBSTITUTION', innodb_lock_wait_timeout = %1, "
                           "lock_wait_timeout = %1, net_write_timeout = %2 /*M!100300 , "
                           "idle_transaction_timeout = %2 */")
                .arg(settings.lockWaitSeconds)
                .arg(settings.serverWaitSeconds)};
}

// Whether the session `id` is still on the server; the server lists a
// session until it has rolled back what it did not commit and let its locks
// go. A user sees its own sessions without any privilege.
QString sessionListed(quint64 id) {
    return QStringLiteral("SELECT EXISTS(SELECT 1 FROM information_schema.PROCESSLIST WHERE "
                          "ID = %1)")
        .arg(id);
}

// After this many seconds without a statement the connection is tested first:
// servers drop idle connections, and a user who comes back from lunch should
// not see a failure for it.
constexpr qint64 kIdleProbeMs = 30'000;

// Milliseconds since the workstation started, the time it slept included.
qint64 msSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

QString nextConnectionName() {
    static QAtomicInteger<int> counter;
    return QStringLiteral("vorplando-%1").arg(counter.fetchAndAddRelaxed(1));
}

int errorCode(const QSqlError& error) {
    return error.nativeErrorCode().toInt();
}

QString errorText(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (text.isEmpty())
        text = error.text();
    return text;
}

// The characters of a text or the bytes of a binary value; 0 for the rest.
qsizetype textSize(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->size();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->size();
    default:
        return 0;
    }
}

// A row of more bytes than this leaves the driver's buffer large enough to
// be worth a new connection once idle; smaller rows are what most
// statements read.
constexpr qsizetype kLargeRowBytes = 4 * 1024 * 1024;

bool isLocalHost(const QString& host) {
    return host.isEmpty() || host == QLatin1String("localhost");
}

// Prepares, then runs: `sent` is set only once the statement is to run, for
// a failed preparation leaves the data as it was.
bool runPrepared(QSqlQuery& q, const QString& statement, const QVariantList& values, bool& sent) {
    if (!q.prepare(statement))
        return false;
    for (const QVariant& value : values)
        q.addBindValue(value);
    sent = true;
    return q.exec();
}

// The first word of a statement.
QStringView keywordOf(const QString& statement) {
    qsizetype start = 0;
    while (start < statement.size() &&
           (statement[start].isSpace() || statement[start] == QLatin1Char('(')))
        ++start;
    qsizetype end = start;
    while (end < statement.size() && statement[end].isLetter())
        ++end;
    return QStringView(statement).sliced(start, end - start);
}

bool startsWithOneOf(const QString& statement, std::initializer_list<const char*> keywords) {
    const QStringView keyword = keywordOf(statement);
    return std::any_of(keywords.begin(), keywords.end(), [keyword](const char* k) {
        return keyword.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    });
}

// Whether a statement only reads, and answers with rows.
bool onlyReads(const QString& statement) {
    return startsWithOneOf(statement, {"select", "show", "describe", "desc", "explain"});
}

// Whether a statement may run again on a new connection after its reply was
// lost: it only reads, or it starts a transaction, which does nothing yet.
bool harmlessToRepeat(const QString& statement) {
    return onlyReads(statement) || startsWithOneOf(statement, {"start", "begin"});
}

bool isTextOrBytes(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::QString || type == QMetaType::QByteArray || isWritten(value);
}

// Whether a statement's values are sent in pieces: only texts and bytes,
// which Query binds, and at least one of more than a piece or written. A
// text's UTF-8 is at least as long as its characters.
bool sendsInPieces(const QVariantList& values) {
    return std::all_of(values.begin(), values.end(), isTextOrBytes) &&
           std::any_of(values.begin(), values.end(), [](const QVariant& value) {
               return isWritten(value) || textSize(value) > kPieceBytes;
           });
}

// A written value's bytes, all of them: for a statement that reads rows,
// which goes through Qt's driver whole.
QByteArray writtenBytes(const QVariant& value) {
    QByteArray bytes("");
    value.value<WrittenValue>().write([&](QByteArrayView piece) { bytes.append(piece); });
    return bytes;
}

} // namespace

namespace {

QString withServerText(QString message, const QString& serverText) {
    if (!serverText.trimmed().isEmpty())
        message += QStringLiteral("\nMelding van de server: ") + serverText.trimmed();
    return message;
}

} // namespace

DatabaseError DatabaseError::fromServer(int number, const QString& serverText, QString statement) {
    if (isTooLarge(number, serverText))
        return tooLarge(number, serverText, std::move(statement));
    return DatabaseError(withServerText(sentenceFor(number), serverText), number,
                         std::move(statement), serverText);
}

DatabaseError DatabaseError::whileReading(int number, const QString& serverText,
                                          QString statement) {
    if (!isBrokenOff(number))
        return fromServer(number, serverText, std::move(statement));
    return DatabaseError(
        withServerText(QStringLiteral("De verbinding met de database is verbroken; de gegevens "
                                      "zijn niet gelezen. Probeer het opnieuw."),
                       serverText),
        number, std::move(statement), serverText);
}

DatabaseError DatabaseError::unknownOutcome(int number, const QString& serverText,
                                            QString statement) {
    DatabaseError error(
        withServerText(
            QStringLiteral("De verbinding met de database is verbroken terwijl de opdracht werd "
                           "uitgevoerd; het is niet bekend of die is uitgevoerd. Open het venster "
                           "opnieuw en kijk of uw wijziging is opgeslagen voordat u haar nog eens "
                           "invoert."),
            serverText),
        number, std::move(statement), serverText);
    error.outcomeUnknown_ = true;
    return error;
}

DatabaseError DatabaseError::tooLarge(int number, const QString& serverText, QString statement) {
    return DatabaseError(
        withServerText(QStringLiteral("Wat u opslaat is groter dan de databaseserver in één keer "
                                      "aanneemt; er is niets opgeslagen.\n") +
                           packetLimitAdvice(),
                       serverText),
        number, std::move(statement), serverText);
}

QString DatabaseError::packetLimitAdvice() {
    return QStringLiteral(
        "Laat de beheerder de instelling max_allowed_packet van de databaseserver "
        "verhogen; de grootste projecten hebben 256M nodig.");
}

bool DatabaseError::isConnectionLoss(int number) {
    return number == code::CannotConnect || number == code::CannotConnectTcp || isBrokenOff(number);
}

Database::Database(DatabaseSettings settings)
    : settings_(std::move(settings)), connectionName_(nextConnectionName()),
      largeRowRoom_(std::make_unique<QTimer>()) {
    largeRowRoom_->setSingleShot(true);
    QObject::connect(largeRowRoom_.get(), &QTimer::timeout, [this] {
        if (!largeRowRead_ || inTransaction_)
            return;
        largeRowRead_ = false;
        disconnect();
    });
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName_);
    db.setHostName(settings_.host);
    db.setPort(settings_.port);
    db.setDatabaseName(settings_.name);
    db.setUserName(settings_.user);
    db.setPassword(settings_.password);
}

Database::~Database() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

namespace {

// The second character of each ASCII character's escape in a string
// literal, 0 for a character that goes in as it is.
constexpr std::array<char16_t, 128> kEscapes = [] {
    std::array<char16_t, 128> table{};
    table[0] = u'0';
    table['\n'] = u'n';
    table['\r'] = u'r';
    table[0x1A] = u'Z';
    table['\\'] = u'\\';
    table['"'] = u'"';
    table['\''] = u'\'';
    return table;
}();

char16_t escapedAs(char16_t c) {
    return c < kEscapes.size() ? kEscapes[c] : 0;
}

} // namespace

QString Database::quote(const QString& value) {
    // Sized once and written in place: a project's grids end every one of
    // their many lines in CR LF, and an append per run of plain characters
    // would be an append per line.
    const char16_t* in = reinterpret_cast<const char16_t*>(value.constData());
    const qsizetype size = value.size();
    qsizetype escapes = 0;
    for (qsizetype i = 0; i < size; ++i)
        escapes += escapedAs(in[i]) != 0;
    QString out(size + escapes + 2, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    *o++ = u'"';
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t escape = escapedAs(in[i]);
        if (escape) {
            *o++ = u'\\';
            *o++ = escape;
        } else {
            *o++ = in[i];
        }
    }
    *o = u'"';
    return out;
}

QString Database::quote(qint64 value) {
    return quote(QString::number(value));
}

QString Database::quoteName(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + escaped + QLatin1Char('`');
}

QSqlDatabase Database::connection(const QString& statement) {
    QSqlDatabase handle = QSqlDatabase::database(connectionName_, false);
    if (inTransaction_) {
        // The server dropped the transaction with the connection; it is
        // reported once, by the statement that found it gone.
        if (!handle.isOpen() || broken_ || closedByServer(handle)) {
            lost(true);
            throw DatabaseError::fromServer(code::ServerLost, QString(), QString());
        }
        return handle;
    }
    // A connection found lost is opened again within the read timeout, so
    // that a server that stopped answering keeps nobody waiting long; a
    // first one gets the connect timeout.
    bool lost = handle.isOpen() && (broken_ || closedByServer(handle));
    if (lost)
        handle.close();
    if (handle.isOpen() && lastUse_.isValid() && lastUse_.elapsed() > kIdleProbeMs) {
        QSqlQuery probe(handle);
        lost = !probe.exec(QStringLiteral("SELECT 1")) || !probe.isSelect();
        if (lost)
            handle.close();
    }
    if (!handle.isOpen())
        open(statement,
             lost || broken_ ? settings_.readTimeoutSeconds : settings_.connectTimeoutSeconds);
    lastUse_.start();
    if (largeRowRoom_->isActive())
        largeRowRoom_->start(settings_.keepLargeRowRoomMs); // idle counts from now
    return handle;
}

void Database::open(const QString& statement, int connectTimeoutSeconds) {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                     "MYSQL_OPT_WRITE_TIMEOUT=%3")
                          .arg(connectTimeoutSeconds)
                          .arg(settings_.readTimeoutSeconds)
                          .arg(settings_.writeTimeoutSeconds);
    if (!settings_.socket.isEmpty() && isLocalHost(settings_.host))
        options += QStringLiteral(";UNIX_SOCKET=") + settings_.socket;
    db.setConnectOptions(options);
    if (!db.open()) {
        const QSqlError error = db.lastError();
        // A driver that cannot even start gives no number: no connection.
        const int number = errorCode(error) != 0 ? errorCode(error) : code::CannotConnect;
        throw failure(number, errorText(error), statement);
    }
    sessionId_ = clientlib::sessionId(db);
    sessionOpenedMs_ = msSinceBoot();
    for (const QString& setupStatement : sessionSetup(settings_)) {
        QSqlQuery setup(db);
        if (!setup.exec(setupStatement)) {
            const QSqlError error = setup.lastError();
            db.close();
            throw failure(errorCode(error), errorText(error), statement);
        }
    }
    if (abandoned_)
        endAbandoned(db, statement);
    broken_ = false;
}

void Database::lost(bool serverMayStillWork) {
    broken_ = true;
    if (serverMayStillWork && sessionId_ != 0 && !abandoned_)
        abandoned_ = Abandoned{sessionId_, sessionOpenedMs_};
}

void Database::endAbandoned(QSqlDatabase& db, const QString& statement) {
    const Abandoned old = *abandoned_;
    QElapsedTimer waited;
    waited.start();
    const auto refused = [&](const QSqlError& error) {
        db.close();
        return failure(errorCode(error), errorText(error), statement);
    };
    const auto listed = [&] {
        QSqlQuery ask(db);
        if (!ask.exec(sessionListed(old.id)) || !ask.next())
            throw refused(ask.lastError());
        return ask.value(0).toBool();
    };
    // A server started again since the old session opened has ended it
    // with everything else, and may have given its number to a session of
    // another workstation of the same login, which must not be ended. The
    // time since the session opened counts the time the workstation slept:
    // a server restarted meanwhile has been up for less.
    QSqlQuery uptime(db);
    if (!uptime.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Uptime'")) || !uptime.next())
        throw refused(uptime.lastError());
    const bool restarted =
        (uptime.value(1).toLongLong() + 1) * 1000 < msSinceBoot() - old.openedMs;
    if (!restarted && old.id != sessionId_ && listed()) {
        // A session waiting for this program ends at once. One in the
        // middle of its COMMIT finishes it or rolls it back whole first:
        // either way what it leaves behind is final once it is gone.
        QSqlQuery kill(db);
        if (!kill.exec(QStringLiteral("KILL CONNECTION %1").arg(old.id)) &&
            errorCode(kill.lastError()) != code::NoSuchSession)
            throw refused(kill.lastError());
        for (int round = 1; listed(); ++round) {
            if (waited.elapsed() > qint64(settings_.readTimeoutSeconds) * 1000) {
                db.close();
                throw failure(code::ServerLost, QString(), statement);
            }
            QThread::msleep(std::min(10 * round, 200));
        }
    }
    abandoned_.reset();
}

DatabaseError Database::failure(int number, const QString& serverText,
                                const QString& statement) const {
    if (!inTransaction_ && onlyReads(statement))
        return DatabaseError::whileReading(number, serverText, statement);
    return DatabaseError::fromServer(number, serverText, statement);
}

void Database::retrying(const QString& statement, qsizetype bytes,
                        const std::function<QSqlError(const QSqlDatabase&, bool&)>& attempt) {
    for (int tried = 0;; ++tried) {
        bool sent = false;
        const QSqlError error = attempt(connection(statement), sent);
        if (!error.isValid())
            return;
        const int number = errorCode(error);
        const QString text = errorText(error);
        if (!DatabaseError::isConnectionLoss(number))
            throw failure(number, text, statement);
        // A server that closes an idle connection says so instead of
        // running what came; anything else sent may have run.
        const bool mayHaveRun = sent && number != code::IdleDisconnect;
        const bool write = mayHaveRun && !harmlessToRepeat(statement);
        lost(inTransaction_ || write);
        // A server closes the connection on a statement larger than it
        // takes, without running it.
        if (write && bytes > code::LeastPacketLimit && overServerLimit(bytes))
            throw DatabaseError::tooLarge(number, text, statement);
        // Inside a transaction, what went before is gone with the
        // connection, unless it was the COMMIT itself that got no reply.
        if (inTransaction_) {
            if (committing_ && mayHaveRun)
                throw DatabaseError::unknownOutcome(number, text, statement);
            throw DatabaseError::fromServer(number, text, statement);
        }
        // A write is never sent twice: the server may have done it.
        if (write)
            throw DatabaseError::unknownOutcome(number, text, statement);
        if (tried > 0)
            throw failure(number, text, statement);
    }
}

bool Database::overServerLimit(qsizetype bytes) {
    try {
        QSqlDatabase handle = QSqlDatabase::database(connectionName_, false);
        if (handle.isOpen())
            handle.close();
        const QString ask = QStringLiteral("SELECT @@max_allowed_packet");
        open(ask, settings_.readTimeoutSeconds);
        QSqlQuery limit(handle);
        if (!limit.exec(ask) || !limit.next())
            return false;
        return bytes > limit.value(0).toLongLong();
    } catch (const DatabaseError&) {
        // No new connection: the loss stays the reason given.
        return false;
    }
}

QSqlQuery Database::run(const QString& statement, bool forwardOnly, const QVariantList& given) {
    // Bytes are UTF-8 text; the driver would send them as binary.
    QVariantList values = given;
    for (QVariant& value : values)
        if (isWritten(value))
            value = QString::fromUtf8(writtenBytes(value));
        else if (value.metaType().id() == QMetaType::QByteArray)
            value = QString::fromUtf8(*static_cast<const QByteArray*>(value.constData()));
    qsizetype bytes = statement.size();
    for (const QVariant& value : values)
        bytes += textSize(value);
    QSqlQuery ran;
    retrying(statement, bytes, [&](const QSqlDatabase& handle, bool& sent) {
        QSqlQuery q(handle);
        q.setForwardOnly(forwardOnly);
        const bool ok = values.isEmpty() ? (sent = true, q.exec(statement))
                                         : runPrepared(q, statement, values, sent);
        if (!ok)
            return q.lastError();
        // A reply broken off while its rows were read leaves the driver
        // with a statement that gave no rows at all, and no error of its
        // own: a read without its rows is a lost connection.
        if (!q.isSelect()) {
            const QSqlError broken = clientlib::pendingError(handle);
            if (DatabaseError::isConnectionLoss(errorCode(broken)))
                return broken;
            if (onlyReads(statement))
                return clientlib::replyBrokenOff();
        }
        ran = std::move(q);
        return QSqlError();
    });
    return ran;
}

Database::Executed Database::runWithoutRows(const QString& statement, const QVariantList& values) {
    Executed done;
    if (sendsInPieces(values)) {
        // Each piece is far below any server's limit; the server weighs
        // the whole value when it runs the statement and says so itself.
        retrying(statement, statement.size(), [&](const QSqlDatabase& handle, bool& sent) {
            return clientlib::executeInPieces(handle, statement, values, done, sent);
        });
        return done;
    }
    const QSqlQuery q = run(statement, false, values);
    done.lastInsertId = q.lastInsertId().toLongLong();
    done.rowsAffected = q.numRowsAffected();
    return done;
}

void Database::fail(const QSqlError& error, const QString& statement) {
    const int number = errorCode(error);
    if (DatabaseError::isConnectionLoss(number))
        lost(inTransaction_);
    throw failure(number, errorText(error), statement);
}

void Database::disconnect() {
    if (inTransaction_)
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isOpen())
        db.close();
}

qint64 Database::execute(const QString& statement) {
    Query query(*this);
    query.add(statement);
    return query.execute();
}

void Database::beginTransaction() {
    if (inTransaction_)
        throw DatabaseError(QStringLiteral("Er loopt al een transactie"), 0, QString());
    execute(QStringLiteral("START TRANSACTION"));
    inTransaction_ = true;
}

void Database::commit() {
    if (!inTransaction_)
        return;
    committing_ = true;
    try {
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        committing_ = false;
        inTransaction_ = false;
        broken_ = true; // the server rolls back what it did not commit
        throw;
    }
    committing_ = false;
    inTransaction_ = false;
    rowRead(0);
}

void Database::rollback() {
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    // A lost connection took its transaction with it; a new one, which
    // might keep the user waiting for a server that stopped answering, has
    // nothing to roll back.
    if (broken_)
        return;
    try {
        execute(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
        // A connection that is gone has rolled back by itself; make sure the
        // next statement does not reuse it.
        broken_ = true;
    }
    rowRead(0);
}

void Database::rowRead(qsizetype bytes) {
    largeRowRead_ = largeRowRead_ || bytes > kLargeRowBytes;
    if (largeRowRead_ && !inTransaction_)
        largeRowRoom_->start(settings_.keepLargeRowRoomMs);
}

bool Database::readFirstRow(const QString& statement,
                            const std::function<void(const RowView&)>& take) {
    bool found = false;
    qsizetype bytes = 0;
    const auto read = [&](const QSqlDatabase& handle, bool& sent) {
        return clientlib::readFirstRow(
            handle, statement,
            [&](const RowView& row) {
                bytes = 0;
                for (const std::optional<QByteArrayView>& value : row)
                    bytes += value ? value->size() : 0;
                take(row);
            },
            found, sent);
    };
    try {
        retrying(statement, statement.size(), read);
    } catch (...) {
        rowRead(bytes); // what `take` refused was read all the same
        throw;
    }
    rowRead(bytes);
    return found;
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.beginTransaction();
}

Transaction::~Transaction() {
    if (!done_)
        db_.rollback();
}

void Transaction::commit() {
    done_ = true;
    db_.commit();
}

namespace {

// The server's name of a lock on `values`: one for every set of values the
// schema's texts take for the same, and one per database. Hashed, as the
// values may be long and a name may not.
//
// A value is taken by its weights in the schema's collation, which already
// leave out case, accents and what weighs nothing. That collation pads with
// blanks: it passes over every weight at the end that equals the blank's,
// and the no-break, en and ideographic spaces weigh as U+0020 does. So the
// blank's weights are cut off the end of the weights, not the blanks off
// the text (RTRIM knows U+0020 alone). In hex each weight of the collation
// is four digits and the whole a multiple of four, so cutting the blank's
// four digits from the end never splits a weight.
QString valueLockName(const QString& what, const QStringList& values) {
    const QString blank =
        QStringLiteral("HEX(WEIGHT_STRING(' ' COLLATE utf8mb4_unicode_ci AS CHAR(1)))");
    QStringList weights{QStringLiteral("DATABASE()")};
    for (const QString& value : values)
        weights << QStringLiteral(
                       "TRIM(TRAILING %1 FROM HEX(WEIGHT_STRING(%2 COLLATE utf8mb4_unicode_ci)))")
                       .arg(blank, Database::quote(value));
    return QStringLiteral("CONCAT(%1, ' ', SHA1(CONCAT_WS(x'00', %2)))")
        .arg(Database::quote(what), weights.join(QStringLiteral(", ")));
}

} // namespace

ValueLock::ValueLock(Database& db, const QString& what, const QStringList& values)
    : db_(db), name_(valueLockName(what, values)) {
    // Only the transaction's first read makes its snapshot; this one reads
    // no table.
    Q_ASSERT(db_.inTransaction());
    Query take(db_);
    // One pass of arg(): a value with "%1" in it stays as it is.
    take << QStringLiteral("SELECT GET_LOCK(%1, %2) AS `held`")
                .arg(name_, QString::number(db_.settings().lockWaitSeconds));
    take.open();
    if (take.isNull(QStringLiteral("held")))
        throw DatabaseError::fromServer(code::UnknownError, QString(), take.text());
    if (take.field(QStringLiteral("held")) != QLatin1String("1"))
        throw DatabaseError::fromServer(code::LockWaitTimeout, QString(), take.text());
}

ValueLock::~ValueLock() {
    // Not a read: a connection lost while it is under way counts as one the
    // server may still work in, so that its session, and the lock with it,
    // is ended before the next statement runs. Outside a transaction that
    // is done now, for an idle session outside one may live on for hours.
    try {
        db_.execute(QStringLiteral("DO RELEASE_LOCK(%1)").arg(name_));
    } catch (const std::exception&) {
        if (db_.inTransaction())
            return;
        try {
            db_.execute(QStringLiteral("DO 0"));
        } catch (const std::exception&) {
            // No new connection either: the next statement ends the session.
        }
    }
}

void Query::clear() {
    lines_.clear();
    values_.clear();
    fieldNames_.clear();
    cells_.clear();
    rowCount_ = 0;
    current_ = 0;
    lastInsertId_ = 0;
    datePattern_ = QString();
}

Query& Query::add(const QString& line) {
    lines_ << line;
    return *this;
}

QString Query::text() const {
    // A statement of one line is that line, not a copy of it.
    return lines_.size() == 1 ? lines_.front() : lines_.join(QLatin1Char('\n'));
}

Query& Query::bind(const QString& value) {
    values_ << QVariant(value.isNull() ? QStringLiteral("") : value);
    return *this;
}

Query& Query::bind(const QByteArray& utf8) {
    values_ << QVariant(utf8.isNull() ? QByteArray("") : utf8);
    return *this;
}

Query& Query::bind(ValueWriter write) {
    values_ << QVariant::fromValue(WrittenValue{std::move(write)});
    return *this;
}

void Query::open() {
    fieldNames_.clear();
    cells_.clear();
    rowCount_ = 0;
    current_ = 0;
    datePattern_ = QString();
    const QString statement = text();
    QSqlQuery q = db_.run(statement, true, values_);
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        fieldNames_ << record.fieldName(i);
    const int columns = record.count();
    if (q.size() > 0)
        cells_.reserve(size_t(q.size()) * size_t(columns));
    qsizetype largestRow = 0;
    while (q.next()) {
        qsizetype row = 0;
        for (int i = 0; i < columns; ++i) {
            cells_.push_back(q.value(i));
            row += textSize(cells_.back());
        }
        largestRow = std::max(largestRow, row);
        ++rowCount_;
    }
    if (q.lastError().isValid())
        db_.fail(q.lastError(), statement);
    q = QSqlQuery();
    db_.rowRead(largestRow);
}

qint64 Query::execute() {
    fieldNames_.clear();
    cells_.clear();
    rowCount_ = 0;
    current_ = 0;
    const Database::Executed done = db_.runWithoutRows(text(), values_);
    lastInsertId_ = done.lastInsertId;
    return done.rowsAffected;
}

int Query::fieldIndex(const QString& name) const {
    // Names are nearly always asked as the server gives them: an exact match
    // is a length check for most columns, where a case-blind comparison folds
    // every character of every name before it, for every field of every row.
    for (int i = 0; i < fieldNames_.size(); ++i)
        if (fieldNames_[i] == name)
            return i;
    for (int i = 0; i < fieldNames_.size(); ++i)
        if (fieldNames_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Query::column(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Veld '%1' niet gevonden").arg(name), 0, text());
    return index;
}

const QVariant& Query::cell(const QString& name) const {
    const int index = column(name);
    if (eof())
        throw DatabaseError(QStringLiteral("Geen record beschikbaar voor veld '%1'").arg(name), 0,
                            text());
    return cells_[current_ * size_t(fieldNames_.size()) + size_t(index)];
}

const QVariant& Query::cell(int column) const {
    if (column < 0 || column >= fieldNames_.size())
        throw DatabaseError(QStringLiteral("Kolom %1 niet gevonden").arg(column), 0, text());
    if (eof())
        throw DatabaseError(QStringLiteral("Geen record beschikbaar voor kolom %1").arg(column), 0,
                            text());
    return cells_[current_ * size_t(fieldNames_.size()) + size_t(column)];
}

QVariant Query::value(int column) const {
    return cell(column);
}

QVariant Query::value(const QString& name) const {
    return cell(name);
}

bool Query::isNull(const QString& name) const {
    return cell(name).isNull();
}

QString Query::field(const QString& name) const {
    return field(column(name));
}

const QString& Query::datePattern() const {
    if (datePattern_.isNull())
        datePattern_ = shortDatePattern();
    return datePattern_;
}

QString Query::field(int column) const {
    const QVariant& v = cell(column);
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return formatShortDate(v.toDate(), datePattern());
    case QMetaType::QDateTime:
        return formatShortDateTime(v.toDateTime(), datePattern());
    default:
        return v.toString();
    }
}

QDate Query::dateField(const QString& name) const {
    const QVariant& v = cell(name);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QDateTime Query::dateTimeField(const QString& name) const {
    return dateTimeField(column(name));
}

QDateTime Query::dateTimeField(int column) const {
    const QVariant& v = cell(column);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

} // namespace platform
