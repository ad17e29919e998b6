#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace comparison {

// The note of a stored price, read-only.
class Tf_prijs_memo : public QDialog {
    Q_OBJECT
public:
    Tf_prijs_memo(const QString& caption, const QString& text, QWidget* parent = nullptr);
    QPlainTextEdit* Memo1 = nullptr;
};

} // namespace comparison
