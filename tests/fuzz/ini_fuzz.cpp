// The ini reader over any bytes: a settings or account file damaged on disk
// must read as something, never crash or hang.
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("instellingen.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const platform::IniFile ini(path);
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.readSection(section)) {
            (void)ini.readString(section, key);
            (void)ini.readInteger(section, key, 0);
            (void)ini.readBool(section, key, false);
        }
        (void)ini.readSectionValues(section);
    }
    (void)platform::IniFile::unquoted(
        ini.readString(QStringLiteral("FROM"), QStringLiteral("Password")));
    return 0;
}
