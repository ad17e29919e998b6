/*
 * Reads and writes the sections FROM, Lokaal, diversen and Position of one settings file. Each
 * method builds its own IniFile on the stored path and keeps nothing between calls, so they need
 * no order among themselves. A reader and its writer are tied only by the key names and the text
 * form of the values, so a change to either belongs in both. The defaults live in the readers.
 */
#include "core/SettingsFile.h"

#include "platform/IniFile.h"

#include <algorithm>

namespace core {

namespace {
// It holds passwords: only its owner may read it.
constexpr auto kAccess = platform::IniFile::Access::OwnerOnly;
const QString kLocal = QStringLiteral("Lokaal");
const QString kFrom = QStringLiteral("FROM");
const QString kMisc = QStringLiteral("diversen");
const QString kPosition = QStringLiteral("Position");
// The largest window Qt makes (QWIDGETSIZE_MAX); no screen lies further out.
constexpr int kMaxWindowSize = (1 << 24) - 1;
} // namespace

// The two kinds of default differ in three keys only: SSLMethod, UseTLS and AuthType are 3, 2 and
// 1 for the dialog and 0 for the mail senders. They matter only while a key is missing. Numbers
// are handed on as stored, without a range check.
SmtpSettings SettingsFile::smtp(SmtpDefaults defaults) const {
    const platform::IniFile ini(path_, kAccess);
    const bool dialog = defaults == SmtpDefaults::Dialog;
    SmtpSettings s;
    s.userName = ini.readString(kFrom, QStringLiteral("UserName"));
    // A password keeps the blanks it was typed with.
    s.password = platform::IniFile::unquoted(ini.readString(kFrom, QStringLiteral("Password")));
    s.server = ini.readString(kFrom, QStringLiteral("SMTPServer"));
    s.port = ini.readInteger(kFrom, QStringLiteral("SMTPServerPort"), 0);
    s.useSsl = ini.readBool(kFrom, QStringLiteral("UseSSL"), true);
    s.sslMethod = ini.readInteger(kFrom, QStringLiteral("SSLMethod"), dialog ? 3 : 0);
    s.useTls = ini.readInteger(kFrom, QStringLiteral("UseTLS"), dialog ? 2 : 0);
    s.authType = ini.readInteger(kFrom, QStringLiteral("AuthType"), dialog ? 1 : 0);
    s.maxAttemptCount = ini.readInteger(kFrom, QStringLiteral("MaxAttemptCount"), 1);
    return s;
}

void SettingsFile::writeSmtp(const SmtpSettings& s) {
    platform::IniFile ini(path_, kAccess);
    // The password goes through quoted, the counterpart of unquoted in smtp(); dropping one of the
    // two would change the password on its way through the file. Booleans are stored as 1 or 0 for
    // readBool.
    ini.writeStrings(
        kFrom, {
                   {QStringLiteral("UserName"), s.userName},
                   {QStringLiteral("Password"), platform::IniFile::quoted(s.password)},
                   {QStringLiteral("SMTPServer"), s.server},
                   {QStringLiteral("SMTPServerPort"), QString::number(s.port)},
                   {QStringLiteral("UseSSL"), s.useSsl ? QStringLiteral("1") : QStringLiteral("0")},
                   {QStringLiteral("SSLMethod"), QString::number(s.sslMethod)},
                   {QStringLiteral("UseTLS"), QString::number(s.useTls)},
                   {QStringLiteral("AuthType"), QString::number(s.authType)},
                   {QStringLiteral("MaxAttemptCount"), QString::number(s.maxAttemptCount)},
               });
}

LocalSettings SettingsFile::local() const {
    const platform::IniFile ini(path_, kAccess);
    LocalSettings l;
    l.bedrijfsnaam = ini.readString(kLocal, QStringLiteral("bedrijfsnaam"));
    l.gebruiker = ini.readString(kLocal, QStringLiteral("gebruiker"));
    l.paraaf = ini.readString(kLocal, QStringLiteral("paraaf"));
    l.telefoonnummer = ini.readString(kLocal, QStringLiteral("telefoonnummer"));
    // The key has a hyphen that the member's name lacks; writeLocal uses the same spelling.
    l.emailadres = ini.readString(kLocal, QStringLiteral("e-mailadres"));
    l.standaard = ini.readBool(kLocal, QStringLiteral("standaard"), true);
    l.gewenst = ini.readBool(kLocal, QStringLiteral("gewenst"), false);
    // standaard and this height are read again in menuItemHeight with the same defaults, true and
    // 22; keep the two places equal.
    l.menuhoogte_getal = ini.readInteger(kLocal, QStringLiteral("menuhoogte_getal"), 22);
    return l;
}

void SettingsFile::writeLocal(const LocalSettings& l) {
    platform::IniFile ini(path_, kAccess);
    const auto flag = [](bool b) {
        return b ? QStringLiteral("1") : QStringLiteral("0");
    };
    ini.writeStrings(kLocal,
                     {
                         {QStringLiteral("bedrijfsnaam"), l.bedrijfsnaam},
                         {QStringLiteral("gebruiker"), l.gebruiker},
                         {QStringLiteral("paraaf"), l.paraaf},
                         {QStringLiteral("telefoonnummer"), l.telefoonnummer},
                         {QStringLiteral("e-mailadres"), l.emailadres},
                         {QStringLiteral("standaard"), flag(l.standaard)},
                         {QStringLiteral("gewenst"), flag(l.gewenst)},
                         {QStringLiteral("menuhoogte_getal"), QString::number(l.menuhoogte_getal)},
                     });
}

// Reads the same key as local(), but with a placeholder text, so that a missing company name still
// gives the mail a sender's name.
QString SettingsFile::senderName() const {
    return platform::IniFile(path_, kAccess)
        .readString(kLocal, QStringLiteral("bedrijfsnaam"), QStringLiteral("niet opgegeven"));
}

// Without the key the answer is true: a new settings file means demo mode.
bool SettingsFile::demoMode() const {
    return platform::IniFile(path_, kAccess).readBool(kMisc, QStringLiteral("demo"), true);
}

void SettingsFile::setDemoMode(bool on) {
    platform::IniFile(path_, kAccess).writeBool(kMisc, QStringLiteral("demo"), on);
}

QRect SettingsFile::windowBounds(const QRect& workArea) const {
    const platform::IniFile ini(path_, kAccess);
    // Each key falls back on its own: with only Width=800 stored and a work area of 1920 by 1040
    // at 0,0 the result is 800 by 1040 at 0,0.
    const int left = ini.readInteger(kPosition, QStringLiteral("Left"), workArea.left());
    const int top = ini.readInteger(kPosition, QStringLiteral("Top"), workArea.top());
    const int width = ini.readInteger(kPosition, QStringLiteral("Width"), workArea.width());
    const int height = ini.readInteger(kPosition, QStringLiteral("Height"), workArea.height());
    // Within these limits the edges (left + width and the like) stay far from
    // the ends of int, whatever is later done with the rectangle.
    const auto coordinate = [](int v) {
        // Negative positions are valid, since a monitor may stand left of or above the first one.
        return v >= -kMaxWindowSize && v <= kMaxWindowSize;
    };
    const auto size = [](int v) {
        return v >= 0 && v <= kMaxWindowSize;
    };
    // One value out of range discards all four, so stored and default bounds are not mixed after a
    // bad value.
    if (!coordinate(left) || !coordinate(top) || !size(width) || !size(height))
        return workArea;
    return QRect(left, top, width, height);
}

QRect SettingsFile::startBounds(const QList<QRect>& workAreas) const {
    // With an empty list this fixed rectangle is also the result, because any_of over no areas is
    // false.
    const QRect first = workAreas.value(0, QRect(0, 0, 1024, 768));
    const QRect bounds = windowBounds(first);
    // A partial overlap is enough. Example: bounds stored at Left 1920 for a second monitor miss a
    // sole remaining area of 0 to 1919, so the window opens on that one.
    const bool visible = std::any_of(workAreas.cbegin(), workAreas.cend(),
                                     [&](const QRect& area) { return area.intersects(bounds); });
    if (!visible || bounds.width() < 100 || bounds.height() < 100)
        return first;
    return bounds;
}

// Stores position and size, not the right and bottom edges, to match the QRect built in
// windowBounds. Nothing is checked here; the limits are applied on reading.
void SettingsFile::writeWindowBounds(const QRect& b) {
    platform::IniFile(path_, kAccess)
        .writeStrings(kPosition, {
                                     {QStringLiteral("Left"), QString::number(b.left())},
                                     {QStringLiteral("Top"), QString::number(b.top())},
                                     {QStringLiteral("Width"), QString::number(b.width())},
                                     {QStringLiteral("Height"), QString::number(b.height())},
                                 });
}

// With the section gone every key takes its default, so windowBounds returns the work area it is
// given and startBounds the first one.
void SettingsFile::eraseWindowBounds() {
    platform::IniFile(path_, kAccess).eraseSection(kPosition);
}

std::optional<int> SettingsFile::menuItemHeight() const {
    const platform::IniFile ini(path_, kAccess);
    // The flag wins over a stored height: menuhoogte_getal may hold 30, but while standaard is
    // true or missing the answer is none.
    if (ini.readBool(kLocal, QStringLiteral("standaard"), true))
        return std::nullopt;
    return ini.readInteger(kLocal, QStringLiteral("menuhoogte_getal"), 22);
}

} // namespace core
