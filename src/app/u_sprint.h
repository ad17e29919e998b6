#pragma once

#include <QIcon>
#include <QString>

namespace app {

// The test print: a numbered sheet of 400 rows, each with a picture and its
// number, written as the PDF "test.pdf" into the project's folder.
class Tf_sprint {
public:
    static constexpr int Rows = 400;

    // `nameWidth` and `descriptionWidth` are the widths of the current
    // project grid's columns 5 and 6, which the sheet's columns take.
    Tf_sprint(int nameWidth, int descriptionWidth, QIcon picture);

    // Writes the sheet; false with the reason when the file cannot be
    // written.
    bool print(const QString& pdfPath, QString* error = nullptr) const;

private:
    int col0_;
    int col2_;
    QIcon picture_;
};

} // namespace app
