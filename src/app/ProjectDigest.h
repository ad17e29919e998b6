#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDate>
#include <QStringView>

namespace platform {
class StringGrid;
}

namespace app {

// A digest of what a save of a project stores: two states with the same
// digest store the same project. Everything goes in with its length or as a
// fixed-size number, so that no two different runs of values read the same.
class ProjectDigest {
public:
    ProjectDigest();
    ProjectDigest(const ProjectDigest&) = delete;
    ProjectDigest& operator=(const ProjectDigest&) = delete;

    ProjectDigest& add(QStringView text);
    ProjectDigest& add(qint64 number);
    ProjectDigest& add(const QDate& date);
    // A grid as its stored form holds it: its counts and every cell's own
    // text (under a merge too) with its place. Colours, sizes and the current
    // cell are not stored and do not count.
    ProjectDigest& add(const platform::StringGrid& grid);

    QByteArray result();

private:
    template <typename T> void put(const T& value);
    void putText(QStringView text);
    void flush();

    QCryptographicHash hash_;
    // Small pieces gather here and go to the hash in large ones.
    QByteArray pending_;
};

} // namespace app
