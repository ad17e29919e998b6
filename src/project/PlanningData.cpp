#include "project/PlanningData.h"

#include "core/RichTextCodec.h"
#include "platform/Rtf.h"

#include <QTextDocument>

namespace project {

const QStringList& fixedPlanningDescriptions() {
    static const QStringList names = {
        QStringLiteral("datum binnenkomst"),
        QStringLiteral("uiterste datum offertes"),
        QStringLiteral("datum aanbesteding"),
    };
    return names;
}

QString serialisePlanningData(const std::vector<PlanningRow>& rows) {
    QString data;
    for (const PlanningRow& row : rows) {
        data += u'#';
        data += row.description;
        data += u'~';
        data += row.dateText;
        data += u'~';
        data += planningTextToStored(row.rtf);
    }
    return data;
}

std::vector<PlanningRow> parsePlanningData(const QString& data) {
    std::vector<PlanningRow> rows;
    // The text starts with the "#" of its first date.
    const QStringList records = data.mid(1).split(u'#');
    for (const QString& record : records) {
        if (record.isEmpty())
            continue;
        PlanningRow row;
        row.description = record.section(u'~', 0, 0);
        row.dateText = record.section(u'~', 1, 1);
        row.rtf = planningTextFromStored(record.section(u'~', 2));
        rows.push_back(std::move(row));
    }
    return rows;
}

QString planningTextToStored(const QString& rtf) {
    if (rtf.isEmpty())
        return {};
    // The editor's RTF holds "#" and "~" only as text characters (it writes
    // no control symbol with them), so a hex escape is always right.
    QString text = rtf;
    text.replace(QLatin1String("#"), QLatin1String("\\'23"));
    text.replace(QLatin1String("~"), QLatin1String("\\'7e"));
    return core::rtf_naar_regel(text);
}

QString planningTextFromStored(const QString& stored) {
    if (stored.isEmpty())
        return {};
    // Written again by our own writer: its document tail is what the storage
    // form cuts off, which the bare restore does not give back.
    QTextDocument document;
    if (!platform::readRtf(core::tekst_naar_rtf(stored), document))
        return {};
    if (document.isEmpty())
        return {};
    return platform::writeRtf(document);
}

std::optional<QString> checkPlanningDate(const PlanningDateInput& input) {
    if (input.newDate) {
        if (input.description.trimmed().isEmpty())
            return QStringLiteral("U dient een omschrijving voor de planningsdatum op te geven");
        // These two separate the stored dates and their parts.
        for (const QChar c : {QChar(u'#'), QChar(u'~')})
            if (input.description.contains(c))
                return QStringLiteral("Het gebruik van het karakter \"") + c +
                       QStringLiteral("\" is niet toegestaan in de omschrijving van een "
                                      "planningsdatum");
    }
    if (input.date < input.receiptDate)
        return QStringLiteral("De ingevoerde datum valt voor binnenkomst project");
    const bool changingTenderDate =
        !input.newDate && input.existingCaption == fixedPlanningDescriptions().at(2);
    if (!changingTenderDate && input.date > input.tenderDate)
        return QStringLiteral("De ingevoerde datum valt na de aanbesteding van het project");
    if (input.newDate && input.descriptions.contains(input.description, Qt::CaseSensitive))
        return QStringLiteral("Deze omschrijving bestaat al");
    return std::nullopt;
}

} // namespace project
