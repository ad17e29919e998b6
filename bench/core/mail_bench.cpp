// Mails per second against the local SMTP server of the tests.
//
// Needs the server's environment (VORPLANDO_TEST_SMTP_*, VORPLANDO_MAIL_CAFILE);
// without it the benchmark says so and ends without failing. To run it:
//
//   /usr/bin/python3 tools/services/smtp_server.py --dir /tmp/smtp-bench &
//   set -a; . /tmp/smtp-bench/env; set +a     # once the server has written it
//   build/mail_bench
//   kill %1
//
// The server writes every mail to disk, so the numbers include its own work.
#include "core/MailSender.h"
#include "platform/MailTransport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Server {
    QString host;
    int plainPort = 0;
    int starttlsPort = 0;
    QString user;
    QString password;
    QString caFile;
};

Server server;

platform::MailMessage message(int index) {
    platform::MailMessage m;
    m.from = {QStringLiteral("calculatie@bouw.test"), QStringLiteral("Bouwbedrijf Één B.V.")};
    m.to = {QStringLiteral("bench-%1@vorplando.test").arg(index), QStringLiteral("Onderaannemer")};
    m.subject = QStringLiteral("Offerteaanvraag fundering – perceel %1").arg(index);
    m.html =
        QStringLiteral("<html><body>") +
        QStringLiteral("<p>Geachte heer, hierbij vragen wij u een offerte uit te brengen.</p>\n")
            .repeated(40) +
        QStringLiteral("</body></html>");
    return m;
}

platform::SmtpSettings smtp(bool startTls) {
    platform::SmtpSettings s;
    s.host = server.host;
    s.port = startTls ? server.starttlsPort : server.plainPort;
    s.security = startTls ? platform::SmtpSettings::Security::StartTls
                          : platform::SmtpSettings::Security::None;
    // A password never goes over plain SMTP: the plain mail logs in not.
    s.login = startTls;
    s.user = server.user;
    s.password = server.password;
    s.caFile = server.caFile;
    return s;
}

// One mail after the other, each over its own connection.
void BM_TransportSequential(benchmark::State& state) {
    const bool startTls = state.range(0) != 0;
    const int attachmentKb = int(state.range(1));
    QTemporaryDir dir;
    platform::MailMessage m = message(0);
    if (attachmentKb > 0) {
        const QString path = dir.filePath(QStringLiteral("tekening.pdf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray(attachmentKb * 1024, 'x')) != attachmentKb * 1024) {
            state.SkipWithError("cannot write the attachment");
            return;
        }
        m.attachments = {path};
    }
    const platform::SmtpSettings s = smtp(startTls);
    int i = 0;
    for (auto _ : state) {
        m.to.address = QStringLiteral("bench-%1@vorplando.test").arg(++i);
        const platform::TransferError e = platform::MailTransport::send(s, m);
        if (e.failed()) {
            state.SkipWithError(e.text().toStdString().c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransportSequential)
    ->ArgNames({"starttls", "attachment_kb"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The way the program sends: a batch of mails started at once through the
// sender, each on its own worker, their callbacks on this (main) thread.
void BM_SenderBatch(benchmark::State& state) {
    const int batch = int(state.range(0));
    QObject receiver;
    core::TRTFMail mail;
    mail.SMTPServer = server.host;
    mail.SMTPServerPort = server.plainPort;
    mail.UserName = server.user;
    mail.Password = server.password;
    mail.AuthType = 0; // plain SMTP: a password would never go over it
    mail.MaxAttemptCount = 1;
    mail.FromName = QStringLiteral("Bouwbedrijf");
    mail.Subject = message(0).subject;
    mail.HtmlBody = message(0).html;
    int index = 0;
    for (auto _ : state) {
        int finished = 0;
        int sent = 0;
        QEventLoop loop;
        for (int i = 0; i < batch; ++i) {
            mail.Recipient = QStringLiteral("batch-%1@vorplando.test").arg(++index);
            core::TMailSender::Send(mail, false, &receiver, {}, [&](const core::TMailResult& r) {
                sent += r.Sent ? 1 : 0;
                if (++finished == batch)
                    loop.quit();
            });
        }
        loop.exec();
        if (sent != batch) {
            state.SkipWithError("not every mail was sent");
            break;
        }
    }
    core::TMailSender::StopAllAndWait();
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_SenderBatch)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    server.host = qEnvironmentVariable("VORPLANDO_TEST_SMTP_HOST");
    server.plainPort = qEnvironmentVariableIntValue("VORPLANDO_TEST_SMTP_PLAIN_PORT");
    server.starttlsPort = qEnvironmentVariableIntValue("VORPLANDO_TEST_SMTP_STARTTLS_PORT");
    server.user = qEnvironmentVariable("VORPLANDO_TEST_SMTP_USER");
    server.password = qEnvironmentVariable("VORPLANDO_TEST_SMTP_PASSWORD");
    server.caFile = qEnvironmentVariable("VORPLANDO_MAIL_CAFILE");
    if (server.host.isEmpty() || server.plainPort == 0 || server.starttlsPort == 0) {
        std::puts("mail_bench: skipped, VORPLANDO_TEST_SMTP_* is not set (start "
                  "tools/services/smtp_server.py and load its env file; see bench/mail_bench.cpp)");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
