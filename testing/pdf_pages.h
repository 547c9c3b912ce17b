// For tests of the two programs' prints: what a printed PDF file shows, page by page, as
// Poppler's pdftotext reads it (scripts/setup.sh installs poppler-utils): its lines, its
// text as it stands, and its words with the boxes they take; and its characters as
// Ghostscript reads them.
#pragma once

#include <QProcess>
#include <QRectF>
#include <QStringList>
#include <QXmlStreamReader>
#include <optional>
#include <vector>

namespace test_helpers {

// What pdftotext writes of `pdf` with the options given; nothing when it cannot read it.
inline std::optional<QString> pdftotext(const QString& pdf, const QStringList& options) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                       QStringLiteral("-")});
    if (!reader.waitForFinished(-1) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The text of `pdf` as it stands, every character as pdftotext reads it: pages end in a
// form feed.
inline std::optional<QString> pdf_text(const QString& pdf) {
    return pdftotext(pdf, {QStringLiteral("-layout")});
}

// The text of `pdf` as Ghostscript's text device reads it, every character as the file
// maps it (pdftotext makes a no-break space a plain one); nothing when it cannot read it.
inline std::optional<QString> ghostscript_text(const QString& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("gs"),
                 {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                  QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=txtwrite"),
                  QStringLiteral("-sOutputFile=-"), pdf});
    if (!reader.waitForFinished(-1) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// A word of a page and the box it takes, in points from the page's top left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of each page of `pdf`; nothing when pdftotext cannot read the file.
inline std::optional<std::vector<std::vector<PdfWord>>> pdf_words(const QString& pdf) {
    const std::optional<QString> xhtml = pdftotext(pdf, {QStringLiteral("-bbox")});
    if (!xhtml) return std::nullopt;
    std::vector<std::vector<PdfWord>> pages;
    QXmlStreamReader xml(*xhtml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QStringLiteral("page")) pages.emplace_back();
        if (xml.name() != QStringLiteral("word") || pages.empty()) continue;
        const auto at = [&](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toDouble();
        };
        const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
        pages.back().push_back({xml.readElementText(), box});
    }
    if (xml.hasError()) return std::nullopt;
    return pages;
}

// The lines of each page of `pdf`, from the top down, each with its runs of blanks made
// one; empty lines are left out. Nothing when pdftotext cannot read the file.
inline std::optional<std::vector<QStringList>> pdf_pages(const QString& pdf) {
    const std::optional<QString> all = pdf_text(pdf);
    if (!all) return std::nullopt;
    // Each page ends in a form feed.
    QStringList texts = all->split(QLatin1Char('\f'));
    if (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
    std::vector<QStringList> pages;
    for (const QString& text : texts) {
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString simple = line.simplified();
            if (!simple.isEmpty()) lines.push_back(simple);
        }
        pages.push_back(lines);
    }
    return pages;
}

}  // namespace test_helpers
