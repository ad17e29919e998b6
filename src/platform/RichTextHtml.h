#pragma once

#include <QString>

class QTextDocument;

namespace platform {

// The document as the HTML body of a mail, in the shape rich-edit-to-HTML
// converters write it: the lines "<HTML>", "  <HEAD>", "    <TITLE></TITLE>",
// "  </HEAD>", "  <BODY>", then the content, then "  </BODY>", "</HTML>", each
// line ended by CR LF.
//
// The content is one line per text line. A paragraph element (<P STYLE=
// "text-align: left; ...">, or <LI ...> inside <UL> for a bulleted line) holds
// the lines of equal alignment and indent; a new one opens when they change
// and for every bulleted line. Within an element each further line begins with
// <BR>. Each run of equal formatting is a SPAN whose style gives "color: #%s;
// font-size: %dpt; font-family: %s;", with <B>, <I>, <STRIKE>, <U>, <SUP> and
// <SUB> inside it, and a link (an anchor with a target) as <A HREF> around
// its text. The second of two spaces (and a space that starts a line)
// is "&nbsp;", an empty line holds "&nbsp;" so that it keeps its height, and
// "<", ">", "&", quotes and every character outside ASCII are written as
// entities, so that the mail reads the same in any character set. Paragraph
// and list margins are set to zero, so that lines stand as close as in the
// editor.
QString richTextToHtml(const QTextDocument& document);

} // namespace platform
