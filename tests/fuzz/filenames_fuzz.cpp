// The names of files the user links, over any text: the rules of the tab
// and attachment dialogs must end in a linked file or a refusal, never
// crash; the file keeps its own path; and the name it goes by on the portal
// never leaves the portal's temporary folder.
#include "platform/Transfer.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGrids.h"
#include "requests/DocumentTabs.h"
#include "requests/FileChoice.h"
#include "requests/PortalUpload.h"

#include <QFileInfo>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte chooses the answers to the questions; the rest is the
    // path, as the file system may hand it over (UTF-8, or anything).
    const std::uint8_t answers = data[0];
    const QString path = QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                           static_cast<qsizetype>(size - 1));

    project::ProjectGrids grids(QSize(400, 300));
    project::AttachmentMarking marking(grids);
    requests::DocumentTabs tabs(grids, marking);
    tabs.addTab({QStringLiteral("tekeningen"), false, {}, {}, {}});
    tabs.addTab({QStringLiteral("bestek"),
                 true,
                 {QStringLiteral("/b/bestek.pdf"), QStringLiteral("bestek.pdf")},
                 {},
                 {}});
    int asked = 0;
    const requests::FileChoice::Prompts prompts{
        [&](const QString&) { return ((answers >> (asked++ % 8)) & 1) != 0; },
        [](const QString&) {
        }};
    using Dialog = requests::FileChoice::Dialog;
    for (const Dialog dialog : {Dialog::NewTab, Dialog::OneFileTab, Dialog::Attachment}) {
        asked = 0;
        const auto file = requests::FileChoice::take(dialog, path, tabs, &grids.grid(1), prompts);
        if (!file)
            continue;
        if (file->path != path)
            std::abort();
        const QString name = file->name.isEmpty() ? QFileInfo(path).fileName() : file->name;
        const QString remote =
            requests::PortalFileUpload::remoteName(QStringLiteral("12"), QStringLiteral("3"), name);
        if (!name.isEmpty() && !platform::isSafeFileName(remote))
            std::abort();
    }
    return 0;
}
