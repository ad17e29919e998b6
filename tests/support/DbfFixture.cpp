/*
 * Prepares dBase input for reader tests: small helpers build the JSON job that a Python script
 * turns into files, and one function forges a table's header in memory without Python.
 */
#include "DbfFixture.h"

#include "TestEnvironment.h"

#include <QJsonDocument>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

namespace testsupport {

void makeDbfFixture(const QJsonObject& job) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {sourcePath(QStringLiteral("tests/support/dbf_fixture.py"))});
    python.write(QJsonDocument(job).toJson(QJsonDocument::Compact));
    // Sends end-of-file after the job, so that a script reading its input to the end can go on.
    python.closeWriteChannel();
    python.waitForFinished(120000);
    EXPECT_EQ(python.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

QJsonArray dbfRows(std::initializer_list<QJsonArray> rows) {
    QJsonArray result;
    for (const QJsonArray& row : rows)
        result.append(row);
    return result;
}

QJsonObject dbfTable(const QString& name, const QString& spec, const QJsonArray& rows,
                     const QString& type, const QString& codepage) {
    return QJsonObject{{QStringLiteral("name"), name},
                       {QStringLiteral("spec"), spec},
                       {QStringLiteral("rows"), rows},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("codepage"), codepage}};
}

// Needs a table with its whole header. With two fields and a 97-byte header, the lengths at 48 and
// 80 become 0 and the loop stops at 96. The one byte left per record is the deleted flag, a space
// for a record that is not deleted.
QByteArray oneByteRecords(const QByteArray& table, quint32 count) {
    const int header = qFromLittleEndian<quint16>(table.constData() + 8);
    QByteArray forged = table.left(header);
    for (int pos = 32; pos + 32 <= header && forged[pos] != '\x0d'; pos += 32)
        forged[pos + 16] = 0; // the field's length
    qToLittleEndian<quint16>(1, forged.data() + 10);
    qToLittleEndian<quint32>(count, forged.data() + 4);
    forged.append(QByteArray(qsizetype(count), ' '));
    return forged;
}

} // namespace testsupport
