// For tests of the windows' prints: what a printed PDF file shows, page by page, as
// Poppler's pdftotext reads it (scripts/setup.sh installs poppler-utils).
#pragma once

#include <QProcess>
#include <QStringList>
#include <optional>
#include <vector>

namespace kovra::testing {

// The lines of each page of `pdf`, from the top down, each with its runs of blanks made
// one; empty lines are left out. Nothing when pdftotext cannot read the file.
inline std::optional<std::vector<QStringList>> pdf_pages(const QString& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                               QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(-1) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0)
        return std::nullopt;
    // Each page ends in a form feed.
    QStringList texts = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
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

}  // namespace kovra::testing
