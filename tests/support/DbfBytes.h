#pragma once

// dBase tables and memo files written byte by byte from the format's rules,
// for the shapes no writer makes: pointers far past any file, memos where
// numbers belong, every record pointing at one block. Header only, so that
// the helper reader_cost, which links no test library, can use it too.

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace dbfbytes {

// The three kinds of memo file, each with the table's version byte that
// names it: FoxPro's .fpt (block size big-endian at 6, each block a type
// and a length before its text), dBase III's .dbt (blocks of 512, a text
// ends at 0x1A) and dBase IV's .dbt (block size at 20, each block a mark and
// a length that counts its own eight bytes).
enum class MemoForm { FoxPro, DBase3, DBase4 };

inline int versionOf(MemoForm form) {
    switch (form) {
    case MemoForm::DBase3:
        return 0x83;
    case MemoForm::DBase4:
        return 0x8B;
    case MemoForm::FoxPro:
        break;
    }
    return 0xF5;
}

struct Field {
    const char* name;
    char type;
    int length;
};

// A table of the given version: the fields, then the records, each the
// fields' bytes one after another (the deleted flag is added).
inline QByteArray table(int version, const std::vector<Field>& fields,
                        const QList<QByteArray>& records) {
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    int recordLength = 1;
    for (const Field& f : fields)
        recordLength += f.length;
    QByteArray out(headerLength, '\0');
    out[0] = char(version);
    qToLittleEndian<quint32>(quint32(records.size()), out.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), out.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), out.data() + 10);
    out[29] = char(0x03); // Windows-1252
    for (size_t i = 0; i < fields.size(); ++i) {
        char* f = out.data() + 32 + 32 * int(i);
        qstrncpy(f, fields[i].name, 11);
        f[11] = fields[i].type;
        f[16] = char(fields[i].length);
    }
    out[headerLength - 1] = '\x0d';
    for (const QByteArray& record : records)
        out += ' ' + record.leftJustified(recordLength - 1, ' ', true);
    return out + '\x1a';
}

// A memo pointer as a field of `width` characters holds it: the block
// number in digits, aligned right.
inline QByteArray pointer(quint64 block, int width) {
    return QByteArray::number(block).rightJustified(width, ' ');
}

// A memo file of the form with blocks of `blockSize` bytes (dBase III: 512
// whatever is asked) holding `texts` one after another after the header;
// `blocks` receives where each text starts.
inline QByteArray memoFile(MemoForm form, int blockSize, const QList<QByteArray>& texts,
                           std::vector<quint32>* blocks = nullptr) {
    if (form == MemoForm::DBase3)
        blockSize = 512;
    QByteArray out(std::max(512, blockSize), '\0');
    for (const QByteArray& text : texts) {
        if (blocks)
            blocks->push_back(quint32(out.size() / blockSize));
        QByteArray block(8, '\0');
        switch (form) {
        case MemoForm::FoxPro:
            qToBigEndian<quint32>(1, block.data()); // a text
            qToBigEndian<quint32>(quint32(text.size()), block.data() + 4);
            block += text;
            break;
        case MemoForm::DBase3:
            block = text + "\x1a\x1a";
            break;
        case MemoForm::DBase4:
            qToLittleEndian<quint32>(0x0008FFFF, block.data());
            qToLittleEndian<quint32>(quint32(text.size() + 8), block.data() + 4);
            block += text;
            break;
        }
        const qsizetype padded = (block.size() + blockSize - 1) / blockSize * blockSize;
        out += block.leftJustified(padded, '\0');
    }
    const quint32 next = quint32(out.size() / blockSize);
    if (form == MemoForm::FoxPro) {
        qToBigEndian<quint32>(next, out.data());
        qToBigEndian<quint16>(quint16(blockSize), out.data() + 6);
    } else {
        qToLittleEndian<quint32>(next, out.data());
        if (form == MemoForm::DBase4)
            qToLittleEndian<quint16>(quint16(blockSize), out.data() + 20);
    }
    return out;
}

} // namespace dbfbytes
