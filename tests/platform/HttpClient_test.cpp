/*
 * Runs HttpClient against a live test portal that registers uploaded files. The main path is that
 * of an upload: a file is put in the FTP temp folder, a form naming it is posted to /upload, and
 * the portal answers with an id whose folder on disk then holds the file and its registration.
 * Other tests cover error replies, refused addresses, timeouts and cancelling. A reply carries a
 * value and an error side by side, so status and body can be read even when the request counts as
 * failed.
 */
#include "platform/HttpClient.h"

#include "platform/FtpClient.h"

#include "MailTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <thread>

using platform::FtpClient;
using platform::FtpSettings;
using platform::HttpClient;
using platform::TransferError;
using Kind = platform::TransferError::Kind;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        using testsupport::requiredEnv;
        portal = requiredEnv("VORPLANDO_PORTAL_URL");
        portalDir = requiredEnv("VORPLANDO_TEST_PORTAL_DIR");
        ftpSettings.host = requiredEnv("VORPLANDO_FTP_HOST");
        ftpSettings.port = requiredEnv("VORPLANDO_FTP_PORT").toInt();
        ftpSettings.user = requiredEnv("VORPLANDO_FTP_USER");
        ftpSettings.password = requiredEnv("VORPLANDO_FTP_PASSWORD");
        // Gives a number from 1000000 to 100999999, so that files and registrations of separate
        // tests and runs are unlikely to share a project.
        project = QString::number(1000000 + QRandomGenerator::global()->bounded(100000000));
    }

    // Builds the name the portal expects: project 1000005, tab 3 and plan.pdf give
    // "1000005-3-plan.pdf".
    QString remoteName(const QString& fileName, const QString& tab = QStringLiteral("3")) const {
        return project + QLatin1Char('-') + tab + QLatin1Char('-') + fileName;
    }

    // Puts a file where the uploader puts it before it registers it.
    void putOnFtp(const QString& name, const QByteArray& data) {
        // The local name plays no part on the server, so each call overwrites the same source
        // file; only the name passed to store counts.
        const QString path = dir.filePath(QStringLiteral("bron"));
        mailtest::writeFile(path, data);
        FtpClient ftp(ftpSettings);
        // An ASSERT here leaves only this helper. The calling test is marked as failed but
        // continues with its next line.
        ASSERT_FALSE(ftp.changeFolder(QStringLiteral("/public_html/temp")).failed());
        const TransferError e = ftp.store(path, name);
        ASSERT_FALSE(e.failed()) << e.text().toStdString();
    }

    HttpClient::Fields fields(const QString& tab, const QString* filename,
                              const QString& description) const {
        HttpClient::Fields f{{QStringLiteral("project_keyno"), project},
                             {QStringLiteral("tabno"), tab}};
        // A null pointer leaves the field out altogether, which is not the same as sending it with
        // an empty value.
        if (filename)
            f.append({QStringLiteral("filename"), *filename});
        f.append({QStringLiteral("omschrijving"), description});
        return f;
    }

    QString portal;
    QString portalDir;
    FtpSettings ftpSettings;
    QString project;
    QTemporaryDir dir;
};

TEST_F(HttpClientTest, AStoredFileIsRegisteredAndAnsweredWithItsId) {
    const QString name = remoteName(QUuid::createUuid().toString(QUuid::Id128).left(8) +
                                    QStringLiteral(" tekening één.pdf"));
    const QByteArray data = mailtest::randomBytes(50000);
    putOnFtp(name, data);

    HttpClient http;
    const auto reply =
        http.postForm(portal + QStringLiteral("/upload"),
                      fields(QStringLiteral("3"), &name, QStringLiteral("Tekening één & co")));
    ASSERT_FALSE(reply.failed()) << reply.error.text().toStdString();
    EXPECT_EQ(reply.value.status, 200);
    const QString id = QString::fromUtf8(reply.value.body);
    bool numeric = false;
    // toLongLong gives 0 for text that is no number, and sets the flag that the next line checks,
    // so this call has to come first.
    EXPECT_GT(id.toLongLong(&numeric), 0);
    EXPECT_TRUE(numeric) << id.toStdString();

    // The id in the answer is also the name of the folder under documents, which ties the reply to
    // what the portal really stored.
    const QDir stored(QDir(portalDir).filePath(QStringLiteral("documents/") + id));
    QFile file(stored.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data);
    QFile record(stored.filePath(QStringLiteral("upload.json")));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QJsonObject registration = QJsonDocument::fromJson(record.readAll()).object();
    EXPECT_EQ(registration.value(QStringLiteral("project_keyno")).toString(), project);
    EXPECT_EQ(registration.value(QStringLiteral("tabno")).toString(), QStringLiteral("3"));
    EXPECT_EQ(registration.value(QStringLiteral("filename")).toString(), name);
    // The space, accents and ampersand must survive the form encoding. In a url-encoded body a raw
    // ampersand would end the field there and the rest of the description would be lost.
    EXPECT_EQ(registration.value(QStringLiteral("omschrijving")).toString(),
              QStringLiteral("Tekening één & co"));

    // A one-file tab without a file is registered from its fields alone.
    const auto second = http.postForm(portal + QStringLiteral("/upload"),
                                      fields(QStringLiteral("4"), nullptr, QStringLiteral("los")));
    ASSERT_FALSE(second.failed()) << second.error.text().toStdString();
    // Ids must grow from one registration to the next, also when no file comes with it.
    EXPECT_GT(second.value.body.toLongLong(), id.toLongLong());
}

TEST_F(HttpClientTest, ErrorsAndUnexpectedRepliesAreReported) {
    HttpClient http;
    const QString upload = portal + QStringLiteral("/upload");

    // The test portal acts on the marker in the file name, so no file has to be on the FTP server
    // for this request.
    const QString failing = remoteName(QStringLiteral("__http_error_500.pdf"), QStringLiteral("2"));
    auto reply = http.postForm(upload, fields(QStringLiteral("2"), &failing, QStringLiteral("x")));
    EXPECT_EQ(reply.error.kind, Kind::Http);
    EXPECT_EQ(reply.error.serverCode, 500);
    // The status is filled in next to the error, so a caller can look at either.
    EXPECT_EQ(reply.value.status, 500);
    EXPECT_TRUE(reply.error.text().contains(QStringLiteral("500")))
        << reply.error.text().toStdString();
    EXPECT_TRUE(reply.error.text().contains(QStringLiteral("testfout")));

    // The portal refuses a name that would leave its folder as well.
    const QString escaping = QStringLiteral("../") + remoteName(QStringLiteral("uit.pdf"));
    reply = http.postForm(upload, fields(QStringLiteral("2"), &escaping, QStringLiteral("x")));
    // Kind Http rather than InvalidInput shows that the client passed the name on as it was and
    // that the refusal came from the portal. Checking form values is not the client's work.
    EXPECT_EQ(reply.error.kind, Kind::Http);
    EXPECT_EQ(reply.value.status, 400);

    // Not an error for HTTP; the caller sees a body that is no number.
    const QString odd = remoteName(QStringLiteral("__not_a_number.pdf"), QStringLiteral("2"));
    reply = http.postForm(upload, fields(QStringLiteral("2"), &odd, QStringLiteral("x")));
    ASSERT_FALSE(reply.failed());
    EXPECT_EQ(reply.value.status, 200);
    EXPECT_EQ(reply.value.body, QByteArrayLiteral("geen nummer"));
    // Starts as true, so that false can only have been set by the conversion.
    bool numeric = true;
    QString::fromUtf8(reply.value.body).toLongLong(&numeric);
    EXPECT_FALSE(numeric);

    const auto missing = http.get(portal + QStringLiteral("/bestaat-niet"));
    EXPECT_EQ(missing.error.kind, Kind::Http);
    EXPECT_EQ(missing.value.status, 404);
    // The body of an error reply is kept as well, not just its status.
    EXPECT_EQ(missing.value.body, QByteArrayLiteral("niet gevonden"));
}

TEST_F(HttpClientTest, AddressesThatAreNotHttpAreRefused) {
    HttpClient http;
    // Refused before any connection is tried: the empty text, an address without a host, other
    // schemes and text that is no address. The file address matters most, since a client that
    // followed it would read from the local disk.
    for (const QString& url :
         {QString(), QStringLiteral("http://"), QStringLiteral("ftp://host/x"),
          QStringLiteral("file:///etc/passwd"), QStringLiteral("geen adres")}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(http.get(url).error.kind, Kind::InvalidInput);
    }
    // A well-formed address where nothing listens gives Connect, which keeps a bad address and an
    // unreachable server apart.
    EXPECT_EQ(
        http.get(QStringLiteral("http://127.0.0.1:%1/").arg(mailtest::closedPort())).error.kind,
        Kind::Connect);
}

TEST_F(HttpClientTest, ASilentServerTimesOutAndCanBeCancelled) {
    // The system accepts the connection for the listening socket, so the request gets as far as
    // waiting for a reply that never comes.
    mailtest::SilentServer silent;
    const QString url = QStringLiteral("http://127.0.0.1:%1/upload").arg(silent.port());
    platform::HttpSettings quick;
    quick.timeouts.idleSeconds = 1;
    EXPECT_EQ(HttpClient(quick).get(url).error.kind, Kind::Timeout);

    platform::HttpSettings patient;
    patient.timeouts.idleSeconds = 120;
    HttpClient http(patient);
    std::thread canceller([&http] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        http.cancel();
    });
    QElapsedTimer clock;
    clock.start();
    const auto reply = http.postForm(url, {{QStringLiteral("a"), QStringLiteral("b")}});
    // Joined before the checks, so that the thread is finished with the client whatever they find.
    canceller.join();
    EXPECT_EQ(reply.error.kind, Kind::Cancelled);
    // The idle limit is 120 seconds, so an end within 60 comes from the cancel.
    EXPECT_LT(clock.elapsed(), 60000);

    http.resetCancel();
    // The same client must work again after the reset. A 404 is proof enough, since only a server
    // that answered can give a status.
    EXPECT_EQ(http.get(portal + QStringLiteral("/bestaat-niet")).value.status, 404);
}

} // namespace
