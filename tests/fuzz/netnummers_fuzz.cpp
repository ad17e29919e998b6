// The area-code file over any bytes: a damaged or foreign netnummers.dat must
// read as some list of codes, and formatting numbers with them must never
// crash or hang.
#include "addressbook/AddressRules.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList codes = addressbook::AddressRules::readAreaCodes(bytes);
    for (const char* number : {"0612345678", "0201234567", "0111123456", "12345", " - "})
        (void)addressbook::AddressRules::formatTelephone(QString::fromLatin1(number), codes);
    // The file's own lines as numbers too.
    for (const QString& line : codes)
        (void)addressbook::AddressRules::formatTelephone(line, codes);
    return 0;
}
