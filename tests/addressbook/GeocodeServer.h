#pragma once

#include "TestEnvironment.h"
#include "platform/HttpClient.h"

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

// The postcode lookup site of geocode_server.py, on loopback for one test.
class GeocodeServer {
public:
    GeocodeServer() {
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        process_.setArguments(
            {testsupport::sourcePath(QStringLiteral("tests/addressbook/geocode_server.py"))});
        process_.start();
        if (process_.waitForStarted(10000) && process_.waitForReadyRead(10000))
            port_ = process_.readLine().trimmed().toInt();
        EXPECT_GT(port_, 0) << "the lookup stand-in did not start";
    }
    ~GeocodeServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    GeocodeServer(const GeocodeServer&) = delete;
    GeocodeServer& operator=(const GeocodeServer&) = delete;

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/postcode").arg(port_); }

    // How often the site was asked for this postcode (without blanks).
    int count(const QString& postcode) const {
        platform::HttpClient client;
        const auto answer =
            client.get(QStringLiteral("http://127.0.0.1:%1/count/").arg(port_) + postcode);
        return answer.failed() ? -1 : answer.value.body.toInt();
    }

private:
    QProcess process_;
    int port_ = 0;
};
