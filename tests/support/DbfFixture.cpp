#include "DbfFixture.h"

#include "TestEnvironment.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

void makeDbfFixture(const QJsonObject& job) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {sourcePath(QStringLiteral("tests/support/dbf_fixture.py"))});
    python.write(QJsonDocument(job).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    python.waitForFinished(120000);
    EXPECT_EQ(python.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

QJsonObject dbfTable(const QString& name, const QString& spec, const QJsonArray& rows,
                     const QString& type, const QString& codepage) {
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("spec"), spec},
                       {QStringLiteral("rows"), rows},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("codepage"), codepage}};
}

} // namespace testsupport
