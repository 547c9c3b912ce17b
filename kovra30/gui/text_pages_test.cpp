#include "text_pages.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QtTest>
#include <cmath>

#include "text_output_window.h"

using namespace kovra;

namespace {

// Runs of lines set smaller than the font's own size: their first line and their number.
struct Run {
    qsizetype first;
    qsizetype count;
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Run>)

class TextPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void everyLineWholeAndOnlyWideRunsSmaller_data();
    void everyLineWholeAndOnlyWideRunsSmaller();
    void linesPrintWithoutTrailingBlanksAndWithTabsExpanded();
};

void TextPagesTest::everyLineWholeAndOnlyWideRunsSmaller_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<std::vector<Run>>("smaller");
    const QString wide(300, QLatin1Char('9'));
    const QString narrow = QStringLiteral("1975      0.80    427.00");

    QTest::newRow("narrow lines") << QStringList(300, narrow) << std::vector<Run>{};

    QStringList table(30, narrow);
    table << ""
          << "Recruitment"
          << ""
          << "      Last year";
    table << QStringList(20, wide) << QStringList(10, "IFAIL       0 (Good solution)");
    // The wide table is set smaller; its heading and what follows it keep their size.
    QTest::newRow("wide table after text") << table << std::vector<Run>{{34, 20}};

    // A line pasted from elsewhere, of 1,500 characters, among ordinary lines.
    QStringList pasted = QStringList(20, narrow) << QString(1500, QLatin1Char('x'));
    pasted << QStringList(20, narrow);
    QTest::newRow("pasted wide line") << pasted << std::vector<Run>{{20, 1}};

    // A run of two widths is set alike, at its widest line's size; a narrow line between
    // two wide ones parts them.
    QStringList runs = QStringList(5, wide) << QStringList(5, wide.left(200));
    runs << narrow << QString(1500, QLatin1Char('x')) << narrow;
    QTest::newRow("runs of wide lines") << runs << std::vector<Run>{{0, 10}, {11, 1}};

    const QStringList blanks{QStringLiteral("Year") + QString(500, QLatin1Char(' ')), "1975"};
    QTest::newRow("trailing blanks") << blanks << std::vector<Run>{};
}

void TextPagesTest::everyLineWholeAndOnlyWideRunsSmaller() {
    QFETCH(QStringList, lines);
    QFETCH(std::vector<Run>, smaller);
    QBuffer buffer;
    QPdfWriter paper(&buffer);
    paper.setPageSize(QPageSize(QPageSize::A4));
    const QSizeF area(paper.width(), paper.height());
    const TextPages pages(lines, text_window_font(), paper, area);

    // Every line on one page, in order, each page's lines within its body.
    qsizetype next = 0;
    for (const TextPages::Page& page : pages.pages()) {
        QCOMPARE(page.first, next);
        QVERIFY(page.count > 0);
        next += page.count;
        qreal height = 0;
        for (qsizetype i = page.first; i < page.first + page.count; ++i)
            height += pages.line_spacing() * pages.line_scale(i);
        QVERIFY(height <= pages.body_height());
    }
    QCOMPARE(next, lines.size());

    // Each line of a run as large as the run's widest line allows, every other line at the
    // font's own size; every line whole.
    std::vector<qreal> expected(static_cast<std::size_t>(lines.size()), 1.0);
    for (const Run& run : smaller) {
        qreal widest = 0;
        for (qsizetype i = run.first; i < run.first + run.count; ++i)
            widest = std::max(widest, pages.line_width(i));
        QVERIFY(widest > area.width());
        for (qsizetype i = run.first; i < run.first + run.count; ++i)
            expected[static_cast<std::size_t>(i)] = area.width() / widest;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(pages.line_scale(i), expected[static_cast<std::size_t>(i)]);
        QVERIFY(pages.line_width(i) * pages.line_scale(i) <= area.width() * (1 + 1e-9));
    }
    if (smaller.empty())
        QCOMPARE(pages.pages().size(),
                 static_cast<std::size_t>(std::ceil(
                     lines.size() / std::floor(pages.body_height() / pages.line_spacing()))));
}

void TextPagesTest::linesPrintWithoutTrailingBlanksAndWithTabsExpanded() {
    QBuffer buffer;
    QPdfWriter paper(&buffer);
    const TextPages pages({"a\tbc\td  ", "12345678\tx", "   ", "1 000\u00A0\u00A0 ", "\u00A0"},
                          text_window_font(), paper, QSizeF(paper.width(), paper.height()));
    QCOMPARE(pages.printed_line(0), QString("a       bc      d"));
    QCOMPARE(pages.printed_line(1), QString("12345678        x"));
    QCOMPARE(pages.printed_line(2), QString());
    // No-break spaces stay as they were typed.
    QCOMPARE(pages.printed_line(3), QString("1 000\u00A0\u00A0"));
    QCOMPARE(pages.printed_line(4), QString("\u00A0"));
}

QTEST_MAIN(TextPagesTest)
#include "text_pages_test.moc"
