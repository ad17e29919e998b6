#include "widgets/FieldLimit.h"

#include "platform/Dialogs.h"

#include <QLineEdit>

namespace widgets {

void limitLength(QLineEdit& field, int maxLength) {
    field.setMaxLength(maxLength);
    field.setToolTip(QStringLiteral("ten hoogste %1 tekens").arg(maxLength));
    QObject::connect(&field, &QLineEdit::inputRejected, &field, [&field] {
        // A validator's refusal is its own business; only a cut is told.
        if (field.text().size() < field.maxLength())
            return;
        platform::Dialogs::info(QStringLiteral("Dit veld kan ten hoogste %1 tekens bevatten; "
                                               "alleen de eerste %1 tekens zijn overgenomen.")
                                    .arg(field.maxLength()));
    });
}

} // namespace widgets
