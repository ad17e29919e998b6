/*
 * The public functions differ only in the alphabet they hand to draw, which takes its numbers from
 * the operating system's generator and so needs no seeding.
 */
#include "platform/RandomIds.h"

#include <QRandomGenerator>

namespace platform {

namespace {

// Each character drawn uniformly and independently from `alphabet`; an empty
// text for a length below 1.
QString draw(QStringView alphabet, int length) {
    QString out;
    if (length <= 0)
        return out;
    out.reserve(length);
    QRandomGenerator* generator = QRandomGenerator::system();
    const auto size = static_cast<quint32>(alphabet.size());
    // bounded() leaves out its upper limit: 73 characters give an index from 0 to 72.
    for (int i = 0; i < length; ++i)
        out += alphabet[generator->bounded(size)];
    return out;
}

// idAlphabet() hands out this same text, so it keeps matching what the keys are drawn from.
constexpr QStringView idCharacters =
    u"0123456789!$%&*()+<>?abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr QStringView digitsCapitals = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

} // namespace

QString idAlphabet() {
    return idCharacters.toString();
}

QString makeRandomKey(int length) {
    return draw(idCharacters, length);
}

QString makeRandomText(int length) {
    return draw(idCharacters, length);
}

QString makeRandomDigitsCapitals(int length) {
    return draw(digitsCapitals, length);
}

} // namespace platform
