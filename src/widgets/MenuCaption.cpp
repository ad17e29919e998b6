/*
 * Converts between typed text and captions with "&" marks.
 */
#include "widgets/MenuCaption.h"

namespace widgets {

QString plainCaption(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                plain += u'&';
            // Steps onto the character after the mark: "&P" writes P below, "&&" has already
            // written its one "&", and a final lone "&" writes nothing.
            ++i;
            if (i < caption.size() && caption[i] != u'&')
                plain += caption[i];
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

QString captionOf(const QString& text) {
    QString caption = text;
    caption.replace(u'&', QStringLiteral("&&"));
    return caption;
}

} // namespace widgets
