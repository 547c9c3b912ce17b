// Printing a window's text or a chart, with the settings that the print dialog left in the
// printer: only the pages chosen there, in the order chosen, with the copies that the
// printer does not make itself (all of them in a file). A PDF file is written whole or not at all
// (FileReplacement): it replaces the file of that name, or the file that a link of that name points
// to, only once every page is in it, the file ends as a PDF file ends and it is on the disk; a
// print cancelled or cut short leaves an earlier file as it was.
#pragma once

#include <QString>

#include "gui/prompter.h"
#include "session/session.h"

class QFont;
class QPrinter;

namespace qel {

class RunProgressDialog;

// Prints `text` laid out as TextPages in `font`. The outcome is ok once it is printed;
// otherwise it tells why not: the pages chosen hold none, or the printer or the file
// cannot be printed to ("The document cannot be
// printed to " and its name, with the reason below it); a print cancelled in `progress` (if any)
// tells nothing.
Outcome print_text(QPrinter& printer, const QString& text, const QFont& font,
                   RunProgressDialog* progress = nullptr);
// Prints the picture that `paint` draws as a document of one page, as print_text().
Outcome print_picture(QPrinter& printer, const PicturePaint& paint,
                      RunProgressDialog* progress = nullptr);

}  // namespace qel
