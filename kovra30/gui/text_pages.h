// The text window's text on paper, and its print.
//
// Every line is printed whole on one line of its page, as the window shows it: never
// wrapped. A line wider than the page is set smaller, just enough to fit; the lines of a
// run of such lines (a wide table) are set alike, at the size its widest line needs, so
// that their columns stay in line. The lines around it keep their size. Each page is
// numbered at its foot.
#pragma once

#include <QFont>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace kovra {

namespace kit {
class ProgressDialog;
}

// The columns from one tab stop to the next, in the window and on paper.
inline constexpr int kTabColumns = 8;

class TextPages {
  public:
    struct Page {
        qsizetype first = 0;  // its first line
        qsizetype count = 0;  // its number of lines
    };

    // Lays `lines` out with `font` as measured on `device`, on pages whose printable area
    // is `area` (in the device's pixels). Calls `step` after each line, when given, and
    // stops where it is when that returns false.
    TextPages(const QStringList& lines, const QFont& font, const QPaintDevice& device,
              const QSizeF& area, const std::function<bool()>& step = {});

    const std::vector<Page>& pages() const { return pages_; }
    // A line as printed: without its trailing blanks (a no-break space is no blank), tabs
    // expanded to every eighth column.
    const QString& printed_line(qsizetype line) const { return lines_.at(line); }
    // The width of a line as printed, at the font's own size.
    qreal line_width(qsizetype line) const { return widths_.at(static_cast<std::size_t>(line)); }
    // The size a line is set at against the font's own: 1, or less for a line of a run of
    // lines too wide for the page.
    qreal line_scale(qsizetype line) const { return scales_.at(static_cast<std::size_t>(line)); }
    qreal line_spacing() const { return line_; }
    // The height on a page that its lines may take, at the font's own size; the rest, at
    // its foot, holds its number.
    qreal body_height() const { return body_; }

    // Paints page `page` (from 0) into the printable area that starts at the painter's
    // origin, with its number at its foot.
    void paint_page(QPainter& painter, int page) const;

  private:
    QFont font_;
    QSizeF area_;
    qreal line_ = 0;
    qreal ascent_ = 0;
    qreal body_ = 0;
    QStringList lines_;
    std::vector<qreal> widths_;
    std::vector<qreal> scales_;
    std::vector<Page> pages_;
};

// How a print ended.
struct PrintOutcome {
    enum Result { printed, cancelled, failed, no_pages } result = printed;
    int page_count = 0;  // the pages of the whole text
};

// Prints `lines` with `font` as the printer's dialog set it up: the pages of its page
// range (numbered as in the whole text) in its page order, as many copies as it asks for
// where the printer does not make them itself, collated or not. A print to a PDF file
// writes the file whole or not at all. `progress` follows the lines laid out and printed,
// and its Cancel stops the print.
PrintOutcome print_text(QPrinter& printer, const QStringList& lines, const QFont& font,
                        kit::ProgressDialog& progress);

}  // namespace kovra
