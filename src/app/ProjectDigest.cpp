/*
 * Turns a sequence of values into one SHA-1 digest. Each add writes a letter for the kind of value
 * and then its bytes into a buffer, which goes to the hash in large pieces; result sends the
 * remainder. The order of the adds is part of the digest, so states compare only when they are
 * added in the same order.
 */
#include "app/ProjectDigest.h"

#include "platform/StringGrid.h"

#include <cstring>
#include <limits>

namespace app {

namespace {

constexpr qsizetype kChunk = 64 * 1024;

} // namespace

ProjectDigest::ProjectDigest() : hash_(QCryptographicHash::Sha1) {
    pending_.reserve(kChunk + 1024);
}

template <typename T> void ProjectDigest::put(const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    pending_.append(bytes, qsizetype(sizeof(T)));
}

void ProjectDigest::putText(QStringView text) {
    put(qint64(text.size()));
    const qsizetype bytes = text.size() * qsizetype(sizeof(QChar));
    // A text of 32768 characters is 65536 bytes and skips the buffer. What is waiting, this text's
    // length included, must be flushed first to keep the order.
    if (bytes >= kChunk) {
        flush();
        hash_.addData(QByteArrayView(reinterpret_cast<const char*>(text.data()), bytes));
        return;
    }
    pending_.append(reinterpret_cast<const char*>(text.data()), bytes);
    if (pending_.size() >= kChunk)
        flush();
}

void ProjectDigest::flush() {
    if (pending_.isEmpty())
        return;
    hash_.addData(pending_);
    pending_.clear();
}

ProjectDigest& ProjectDigest::add(QStringView text) {
    put('t');
    putText(text);
    return *this;
}

ProjectDigest& ProjectDigest::add(qint64 number) {
    // The letter keeps kinds apart: number 5 and a date with Julian day 5 have the same eight
    // bytes after it.
    put('n');
    put(number);
    return *this;
}

ProjectDigest& ProjectDigest::add(const QDate& date) {
    put('d');
    // All invalid dates count as the same value, one that no valid date has.
    put(date.isValid() ? date.toJulianDay() : std::numeric_limits<qint64>::min());
    return *this;
}

ProjectDigest& ProjectDigest::add(const platform::StringGrid& grid) {
    put('g');
    put(qint32(grid.colCount()));
    put(qint32(grid.rowCount()));
    for (int row = 0; row < grid.rowCount(); ++row)
        grid.forEachOwnText(row, [&](int col, const QString& text) {
            put(qint32(row));
            put(qint32(col));
            putText(text);
        });
    // The end of the grid, so that the cells of two grids never read as one.
    put('e');
    return *this;
}

QByteArray ProjectDigest::result() {
    flush();
    return hash_.result();
}

} // namespace app
