#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace core {

// The SMTP account through which every mail leaves, as kept in [FROM].
struct SmtpSettings {
    QString userName; // also the sender's address
    QString password;
    QString server;
    int port = 0;
    bool useSsl = true;
    int sslMethod = 0; // position in the list of protocol versions
    int useTls = 0;    // 0 none, 1 implicit, 2 required, 3 explicit
    int authType = 0;  // 0 none, 1 default (login), 2 SASL
    int maxAttemptCount = 1;
};

// The user's and the company's details and the menu height, as kept in [Lokaal].
struct LocalSettings {
    QString bedrijfsnaam;
    QString gebruiker;
    QString paraaf;
    QString telefoonnummer;
    QString emailadres;
    bool standaard = true;
    bool gewenst = false;
    int menuhoogte_getal = 22;
};

// instellingen.dat in the program folder. Every reader opens the file anew,
// so that a change made in the settings dialog is seen at once.
class SettingsFile {
public:
    explicit SettingsFile(QString path) : path_(std::move(path)) {}

    // The settings dialog shows other defaults for a file it has never saved
    // than the mail senders use; saving the dialog makes them agree.
    enum class SmtpDefaults { Dialog, MailSender };
    SmtpSettings smtp(SmtpDefaults defaults) const;
    void writeSmtp(const SmtpSettings& smtp);

    LocalSettings local() const;
    void writeLocal(const LocalSettings& local);
    // The sender's display name of every mail.
    QString senderName() const;

    bool demoMode() const;
    void setDemoMode(bool on);

    // The main window's bounds chosen with the monitor choice; each missing
    // key takes the bound of the given work area. Bounds no screen can hold
    // (beyond the largest window size) give the whole work area.
    QRect windowBounds(const QRect& workArea) const;
    // Where the main window opens: the chosen bounds when they lie on one of
    // the work areas (the first monitor's first) and are at least 100 by 100
    // pixels, else the first work area, for a monitor chosen once may be gone.
    QRect startBounds(const QList<QRect>& workAreas) const;
    void writeWindowBounds(const QRect& bounds);
    void eraseWindowBounds();

    // The menu item height: none for the standard height.
    std::optional<int> menuItemHeight() const;

private:
    QString path_;
};

} // namespace core
