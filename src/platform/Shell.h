#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Hands files, folders, web addresses and mail addresses to the desktop, which
// opens them with the program the user chose for them. Each call says whether
// the desktop took it; the opened program runs on by itself.
//
// The opener is injectable so that tests see the address that would be
// opened instead of starting a browser or mail program.
class Shell {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // The desktop's own opener (QDesktopServices::openUrl).
    Shell();
    explicit Shell(Opener opener);

    // An existing file, with the program registered for its type.
    bool openFile(const QString& path) const;
    // An existing folder, in the file manager.
    bool openFolder(const QString& path) const;
    // A web address as a user writes it ("www.bouw.nl", "https://..."); an
    // address without a scheme is taken as http.
    bool openWebAddress(const QString& address) const;
    // A new message to this address in the mail program.
    bool openMailAddress(const QString& address) const;

    // The URL each call hands to the opener; invalid when the call refuses.
    static QUrl fileUrl(const QString& path);
    static QUrl folderUrl(const QString& path);
    static QUrl webUrl(const QString& address);
    static QUrl mailUrl(const QString& address);

private:
    bool open(const QUrl& url) const;

    Opener opener_;
};

} // namespace platform
