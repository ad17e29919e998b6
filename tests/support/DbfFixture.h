#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <initializer_list>

namespace testsupport {

// Makes dBase tables and ZIP archives with Python's own writers (python3-dbf
// and zipfile; see dbf_fixture.py), so that our readers are tried on files
// they did not write themselves. Fails the test when the writer fails.
void makeDbfFixture(const QJsonObject& job);

// The rows of a table, each a list of values. Written as QJsonArray{row},
// one row would be a copy of that row to clang and an array of one row to gcc.
QJsonArray dbfRows(std::initializer_list<QJsonArray> rows);

// One table of a job: name without ".dbf", field spec as python3-dbf takes it
// ("TPE C(3); HVH N(12,2)"), rows of values.
QJsonObject dbfTable(const QString& name, const QString& spec, const QJsonArray& rows,
                     const QString& type = QStringLiteral("vfp"),
                     const QString& codepage = QStringLiteral("cp1252"));

// A table's header forged to say `count` records of one byte whose fields
// hold none, followed by those records: a few kilobytes that, taken at its
// word, would count millions of lines.
QByteArray oneByteRecords(const QByteArray& table, quint32 count);

} // namespace testsupport
