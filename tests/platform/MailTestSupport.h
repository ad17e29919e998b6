#pragma once

// Helpers for the tests that send mail to the SMTP server of tools/test and
// read back what it received.

#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTcpServer>
#include <QUuid>

#include <gtest/gtest.h>
#include <vector>

namespace mailtest {

struct SmtpEnv {
    QString host;
    int plainPort = 0;
    int starttlsPort = 0;
    int tlsPort = 0;
    QString user;
    QString password;
    QString dir;
    QString caFile;

    static SmtpEnv fromEnvironment() {
        using testsupport::requiredEnv;
        SmtpEnv e;
        e.host = requiredEnv("VORPLANDO_TEST_SMTP_HOST");
        e.plainPort = requiredEnv("VORPLANDO_TEST_SMTP_PLAIN_PORT").toInt();
        e.starttlsPort = requiredEnv("VORPLANDO_TEST_SMTP_STARTTLS_PORT").toInt();
        e.tlsPort = requiredEnv("VORPLANDO_TEST_SMTP_TLS_PORT").toInt();
        e.user = requiredEnv("VORPLANDO_TEST_SMTP_USER");
        e.password = requiredEnv("VORPLANDO_TEST_SMTP_PASSWORD");
        e.dir = requiredEnv("VORPLANDO_TEST_SMTP_DIR");
        e.caFile = requiredEnv("VORPLANDO_MAIL_CAFILE");
        return e;
    }
};

// An address no other test uses, so that its mail is found among all others.
inline QString uniqueAddress(const QString& prefix = QStringLiteral("ontvanger")) {
    return prefix + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(16) +
           QStringLiteral("@vorplando.test");
}

struct ReceivedMail {
    QString emlPath;
    QByteArray raw;
    QJsonObject envelope; // mail_from, rcpt_tos, port_kind, auth_user
};

// The mails the server received for this recipient.
inline std::vector<ReceivedMail> receivedFor(const SmtpEnv& env, const QString& recipient) {
    std::vector<ReceivedMail> result;
    const QDir folder(QDir(env.dir).filePath(QStringLiteral("received")));
    for (const QString& name :
         folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile meta(folder.filePath(name));
        if (!meta.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject envelope = QJsonDocument::fromJson(meta.readAll()).object();
        if (!envelope.value(QStringLiteral("rcpt_tos")).toArray().contains(recipient))
            continue;
        ReceivedMail mail;
        mail.emlPath = folder.filePath(name.chopped(5) + QStringLiteral(".eml"));
        QFile eml(mail.emlPath);
        if (eml.open(QIODevice::ReadOnly))
            mail.raw = eml.readAll();
        mail.envelope = envelope;
        result.push_back(mail);
    }
    return result;
}

// How many mails the server received per recipient address, from one look
// at its folder.
inline QHash<QString, int> receivedCounts(const SmtpEnv& env) {
    QHash<QString, int> counts;
    const QDir folder(QDir(env.dir).filePath(QStringLiteral("received")));
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile meta(folder.filePath(name));
        if (!meta.open(QIODevice::ReadOnly))
            continue;
        const QJsonArray recipients = QJsonDocument::fromJson(meta.readAll())
                                          .object()
                                          .value(QStringLiteral("rcpt_tos"))
                                          .toArray();
        for (const QJsonValue& recipient : recipients)
            ++counts[recipient.toString()];
    }
    return counts;
}

// The mail as Python's e-mail parser reads it (see mail_dump.py).
inline QJsonObject parsed(const ReceivedMail& mail) {
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {testsupport::sourcePath(QStringLiteral("tests/platform/mail_dump.py")), mail.emlPath});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "mail_dump.py failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

inline QString sha256(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

inline QByteArray randomBytes(int size) {
    QByteArray data(size, Qt::Uninitialized);
    for (char& c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    // Line ends and dots at line starts, which SMTP treats specially.
    data.replace(0, 8, QByteArrayLiteral("\r\n.\r\n.\n\r"));
    return data;
}

inline void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

// A test control file of the SMTP server (drop_next, refuse_logins), removed
// again at the end of the scope.
class ServerControl {
public:
    ServerControl(const SmtpEnv& env, const QString& name, const QByteArray& content = {})
        : path_(QDir(env.dir).filePath(name)) {
        QSaveFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
            !file.commit())
            ADD_FAILURE() << "cannot write " << path_.toStdString();
    }
    ~ServerControl() { QFile::remove(path_); }
    ServerControl(const ServerControl&) = delete;
    ServerControl& operator=(const ServerControl&) = delete;

    bool exists() const { return QFile::exists(path_); }
    QByteArray content() const {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString path_;
};

// The AUTH commands the server has seen, oldest first: port_kind, tls and
// mechanism each (DIR/auth.log, one JSON object a line).
inline std::vector<QJsonObject> authAttempts(const SmtpEnv& env) {
    std::vector<QJsonObject> attempts;
    QFile log(QDir(env.dir).filePath(QStringLiteral("auth.log")));
    if (!log.open(QIODevice::ReadOnly))
        return attempts;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            attempts.push_back(QJsonDocument::fromJson(line).object());
    return attempts;
}

// A port on the loopback where nothing listens.
inline int closedPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 9;
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// A server that takes connections and never says a word.
class SilentServer {
public:
    SilentServer() { server_.listen(QHostAddress::LocalHost, 0); }
    int port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
};

} // namespace mailtest
