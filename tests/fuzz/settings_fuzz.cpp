// The settings file over any bytes: every reader of instellingen.dat, the
// window's start position included, must read something and never crash,
// overflow or hang on a file damaged on disk or edited by hand.
#include "core/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("instellingen.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const core::SettingsFile settings(path);
    (void)settings.smtp(core::SettingsFile::SmtpDefaults::Dialog);
    (void)settings.smtp(core::SettingsFile::SmtpDefaults::MailSender);
    (void)settings.local();
    (void)settings.senderName();
    (void)settings.demoMode();
    (void)settings.menuItemHeight();

    const QRect first(0, 0, 1920, 1040);
    const QRect second(-1280, 0, 1280, 1000);
    const QRect bounds = settings.startBounds({first, second});
    // The window opens on a monitor, never smaller than 100 by 100.
    if (!(bounds.intersects(first) || bounds.intersects(second)) || bounds.width() < 100 ||
        bounds.height() < 100)
        std::abort();
    (void)settings.windowBounds(first);
    return 0;
}
