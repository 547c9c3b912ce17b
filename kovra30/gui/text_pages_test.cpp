#include "text_pages.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QtTest>
#include <cmath>

#include "text_output_window.h"

using namespace kovra;

namespace {

// The pages expected: each one's first line, and whether its text keeps the font's size.
struct Expected {
    qsizetype first;
    bool full_size;
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Expected>)

class TextPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void everyLineWholeAndAsLargeAsItsPageAllows_data();
    void everyLineWholeAndAsLargeAsItsPageAllows();
    void linesPrintWithoutTrailingBlanksAndWithTabsExpanded();
};

void TextPagesTest::everyLineWholeAndAsLargeAsItsPageAllows_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<std::vector<Expected>>("expected");  // empty: full-size pages only
    const QString wide(300, QLatin1Char('9'));

    QStringList narrow;
    for (int i = 0; i < 300; ++i) narrow << QStringLiteral("1975      0.80    427.00");
    QTest::newRow("narrow lines") << narrow << std::vector<Expected>{};

    QStringList table;
    for (int i = 0; i < 30; ++i) table << QStringLiteral("1975      0.80    427.00");
    table << ""
          << "Recruitment"
          << ""
          << "      Last year";
    for (int i = 0; i < 20; ++i) table << wide;
    for (int i = 0; i < 10; ++i) table << QStringLiteral("IFAIL       0 (Good solution)");
    // The wide table goes to a page of its own with its heading; what follows it shares
    // that page's size.
    QTest::newRow("wide table after text")
        << table << std::vector<Expected>{{0, true}, {31, false}};

    QStringList heading_only{"Recruitment"};
    for (int i = 0; i < 20; ++i) heading_only << wide;
    QTest::newRow("page of its heading") << heading_only << std::vector<Expected>{{0, false}};

    QStringList blanks{QStringLiteral("Year") + QString(500, QLatin1Char(' ')), "1975"};
    QTest::newRow("trailing blanks") << blanks << std::vector<Expected>{{0, true}};
}

void TextPagesTest::everyLineWholeAndAsLargeAsItsPageAllows() {
    QFETCH(QStringList, lines);
    QFETCH(std::vector<Expected>, expected);
    QBuffer buffer;
    QPdfWriter paper(&buffer);
    paper.setPageSize(QPageSize(QPageSize::A4));
    const QSizeF area(paper.width(), paper.height());
    const TextPages pages(lines, text_window_font(), paper, area);

    qsizetype next = 0;
    for (const TextPages::Page& page : pages.pages()) {
        QCOMPARE(page.first, next);
        QVERIFY(page.count > 0);
        next += page.count;
        qreal widest = 0;
        for (qsizetype i = page.first; i < page.first + page.count; ++i)
            widest = std::max(widest, pages.line_width(i));
        // As large as the widest line allows, and every line on the page.
        QCOMPARE(page.scale, widest > area.width() ? area.width() / widest : 1.0);
        QVERIFY(page.count * pages.line_spacing() * page.scale <= pages.body_height());
    }
    QCOMPARE(next, lines.size());
    if (expected.empty()) {
        for (const TextPages::Page& page : pages.pages()) QCOMPARE(page.scale, 1.0);
        QCOMPARE(pages.pages().size(),
                 static_cast<std::size_t>(std::ceil(
                     lines.size() / std::floor(pages.body_height() / pages.line_spacing()))));
        return;
    }
    QCOMPARE(pages.pages().size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        QCOMPARE(pages.pages()[p].first, expected[p].first);
        QCOMPARE(pages.pages()[p].scale == 1.0, expected[p].full_size);
    }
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
