// A stored project template (`projectonderleggers`) over any bytes: the
// first line of the input up to a NUL is the `tabs` text, the rest the
// `grid` text. Reading it for a new project and loading it into the
// template window must not crash or hang, and what the window saves of it
// must load again into the same template.
#include "project/ProjectTemplate.h"
#include "project/TemplateDraft.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = text.indexOf(QChar(u'\0'));
    project::StoredTemplate stored;
    stored.tabs = cut < 0 ? text : text.left(cut);
    stored.grid = cut < 0 ? QString() : text.mid(cut + 1);
    stored.email = QStringLiteral("aanvraag.txt");

    const std::vector<project::project_template::Tab> tabs =
        project::project_template::parseTabs(stored.tabs);
    const std::vector<project::project_template::Line> lines =
        project::project_template::parseGrid(stored.grid);

    project::TemplateDraft draft;
    draft.load(QStringLiteral("fuzz"), stored);
    const project::StoredTemplate saved = draft.stored();
    // Every tab a new project would make is kept, and no more.
    if (project::project_template::parseTabs(saved.tabs) != tabs)
        __builtin_trap();
    // Saved once, the texts are stable.
    project::TemplateDraft again;
    again.load(QStringLiteral("fuzz"), saved);
    const project::StoredTemplate savedAgain = again.stored();
    if (savedAgain.tabs != saved.tabs || savedAgain.grid != saved.grid)
        __builtin_trap();
    // A new project reads the same lines from what was saved.
    if (project::project_template::parseGrid(saved.grid) != lines)
        __builtin_trap();
    // The editing rules hold on whatever loaded.
    draft.sort();
    if (draft.lineCount() != again.lineCount())
        __builtin_trap();
    for (int row = draft.lineCount(); row >= 1; --row)
        draft.removeRow(row);
    if (draft.lineCount() != 0)
        __builtin_trap();
    return 0;
}
