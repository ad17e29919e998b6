#pragma once

#include "platform/Transfer.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class CurlSession;

struct FtpSettings {
    QString host;
    int port = 21;
    QString user;
    QString password;
    TransferTimeouts timeouts;
    qint64 maxSendBytesPerSecond = 0; // 0: as fast as the line allows
};

// A passive-mode FTP session: log in, change folder, list, delete and store.
// The login and the working folder are kept between calls on one control
// connection (a broken connection is made again, in the same folder). Calls
// block; use one client from one thread at a time, and cancel() from any
// thread.
class FtpClient {
public:
    explicit FtpClient(FtpSettings settings);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    const FtpSettings& settings() const { return settings_; }

    // Connects and logs in.
    TransferError connect();
    // Makes `folder` the working folder: from the root when it starts with "/",
    // else from the current one. Unchanged when the server refuses it.
    TransferError changeFolder(const QString& folder);
    // The working folder as this client keeps it; empty: where the login put us.
    const QString& folder() const { return folder_; }
    // The names in the working folder.
    TransferResult<QStringList> list();
    // Deletes a file of the working folder.
    TransferError remove(const QString& name);
    // Stores a local file in the working folder under `remoteName`, replacing a
    // file of that name. The name may not leave the folder.
    TransferError store(const QString& localPath, const QString& remoteName);
    // Logs out and closes the connection; the working folder is forgotten.
    void disconnect();

    // Stops the call in progress and every later one, until resetCancel().
    void cancel() { cancel_.cancel(); }
    void resetCancel() { cancel_.reset(); }

private:
    QByteArray folderUrl(const QString& folder) const;
    void prepare(const QString& folder);

    FtpSettings settings_;
    QString folder_;
    CancelToken cancel_;
    std::unique_ptr<CurlSession> session_;
};

} // namespace platform
