// The account file over any bytes: the login and the recent projects read
// as something from a damaged file, and a saved project still comes first
// in the list afterwards.
#include "core/AccountFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("account.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    core::AccountFile account(path);
    (void)account.login();
    const QStringList recent = account.recentProjects();
    (void)core::AccountFile::menuEntries(recent);

    const QString saved = QStringLiteral("Nieuwbouw school");
    account.rememberProject(saved);
    const QStringList after = account.recentProjects();
    if (after.value(0) != saved || after.size() > 3) {
        std::fprintf(stderr, "after saving: %s\n", qPrintable(after.join(u'|')));
        std::abort();
    }
    account.forgetProject(saved);
    if (account.recentProjects().contains(saved))
        std::abort();
    return 0;
}
