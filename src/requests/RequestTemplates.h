#pragma once

#include <QString>

#include <stdexcept>

namespace requests {

// A template or request text that cannot be read or written; what() is the
// Dutch text the user sees.
class TemplateError : public std::runtime_error {
public:
    explicit TemplateError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The e-mail templates ("onderleggers") in their folder: one text file per
// template, named by the user's name for it plus ".txt". The lists show the
// names in lower case, so a listed name is found on disk regardless of case.
class RequestTemplates {
public:
    explicit RequestTemplates(QString folder) : folder_(std::move(folder)) {}

    const QString& folder() const { return folder_; }

    // The placeholder that makes a template one for e-mails with attachments.
    static QString attachmentsPlaceholder() { return QStringLiteral("[bijlagen]"); }
    static bool holdsAttachments(const QString& text) {
        return text.contains(attachmentsPlaceholder());
    }

    // The path of the template file of that name (the exact name first, else
    // the first file whose name equals it regardless of case); empty when
    // there is none, or when the name could leave the folder.
    QString resolve(const QString& fileName) const;
    bool exists(const QString& fileName) const { return !resolve(fileName).isEmpty(); }

    // The template's text as the editor takes it: a stored text (short form)
    // restored into rich text, any other text unchanged. Throws TemplateError
    // when the file is missing or unreadable.
    QString read(const QString& fileName) const;
    // A file's text decoded (UTF-8, else Windows-1252), unchanged otherwise.
    QString readRaw(const QString& fileName) const;

    // Writes the editor's rich text as a stored text (short form) into the
    // file "name.txt" (an existing file of that name in any case is
    // replaced), whole or not at all; gives the file name written. A name
    // that could leave the folder, or a failed write, throws TemplateError.
    QString write(const QString& name, const QString& editorRtf) const;
    // The same for a file name as listed (with ".txt"), over the file found
    // for it, or a new one of that name.
    void writeFile(const QString& fileName, const QString& editorRtf) const;

    // Why an edited request text cannot be stored on a row with or without
    // attachments (its plain text); empty when it can.
    static QString textRefusal(const QString& plainText, bool rowHasAttachments);

private:
    QString folder_;
};

} // namespace requests
