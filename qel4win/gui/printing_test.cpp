// Print of a window's text and of a chart to a PDF file, through the print dialog: the
// pages and copies chosen there, a file replaced only by a whole print, links followed,
// and why a print could not be made.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <optional>

#include "dataset/messages.h"
#include "full_disk.h"
#include "gui/prompter.h"
#include "pdf_pages.h"
#include "temp_dir.h"
#include "testing/modal_dialogs.h"
#include "testing/print_to_file.h"

namespace qel {

namespace {

namespace fs = std::filesystem;

// A text of several pages, each line with its number.
QString long_text() {
    QString text = "Transition\n";
    for (int line = 1; line <= 400; ++line) text += QString("Line %1\n").arg(line);
    return text;
}

// A chart: a line and a word.
void draw_chart(QPainter& painter, const QRectF& page, RunProgress*) {
    painter.drawLine(page.topLeft(), page.bottomRight());
    painter.drawText(page, Qt::AlignCenter, "Chart");
}

// A chart that takes a second to draw, step by step.
void draw_slowly(QPainter& painter, const QRectF& page, RunProgress* progress) {
    ProgressSteps steps(progress, 100);
    for (int i = 0; i < 100; ++i) {
        painter.drawLine(page.topLeft(), page.bottomRight() * (i / 100.0));
        QTest::qSleep(10);
        steps.step();
    }
}

// The last line of each page of a printed PDF file: the number at the foot of a page of
// text, the word of a chart.
QStringList page_feet(const QString& pdf) {
    QStringList feet;
    if (const auto pages = test_helpers::pdf_pages(pdf))
        for (const QStringList& page : *pages) feet << (page.isEmpty() ? QString() : page.last());
    return feet;
}

QString text_of(const fs::path& p) {
    return QString::fromStdString(p.string());
}

void earlier_file(const fs::path& p,
                  fs::perms mode = fs::perms::owner_read | fs::perms::owner_write) {
    std::ofstream(p) << "earlier";
    fs::permissions(p, mode);
}

}  // namespace

class PrintingTest : public QObject {
    Q_OBJECT

    QWidget parent;
    WidgetPrompter prompter{&parent};
    test::MessageBoxes errors{QMessageBox::Critical};
    test::MessageBoxes informations{QMessageBox::Information};
    test::MessageBoxes warnings{QMessageBox::Warning};  // of the print dialog's checks

    // Prints the text (or the chart) with `choice` made in the print dialog.
    bool print(bool chart, const test::PrintChoice& choice) {
        test::on_next_dialog([choice](QDialog* d) { test::answer_print_dialog(d, choice); });
        return chart ? prompter.print_picture("Graph Assistant", draw_chart)
                     : prompter.print_text("Transition", long_text());
    }

  private slots:
    void init() {
        errors.texts.clear(), errors.details.clear();
        informations.texts.clear();
        warnings.texts.clear();
    }
    void cleanup() { QVERIFY2(warnings.texts.isEmpty(), qPrintable(warnings.texts.join(' '))); }

    // Only the pages chosen print, in the order chosen, each copy whole (collated) or each
    // page as often as copies are asked for; a choice that holds no page says so and
    // prints nothing.
    void thePagesAndCopiesChosenPrint() {
        test_helpers::TempDir dir("qel-print");
        const QString pdf = text_of(dir / "p.pdf");
        QVERIFY(print(false, {pdf}));
        const QStringList all = page_feet(pdf);
        const int pages = static_cast<int>(all.size());
        QVERIFY2(pages >= 3, qPrintable(all.join(' ')));
        QCOMPARE(all.first(), QString("1"));
        QCOMPARE(all.last(), QString::number(pages));
        const QString beyond = QString("%1-%2").arg(pages + 1).arg(pages + 2);
        QStringList twice_last_first;
        for (int copy = 0; copy < 2; ++copy)
            for (int page = pages; page >= 1; --page) twice_last_first << QString::number(page);
        struct Case {
            const char* what;
            bool chart;
            test::PrintChoice choice;
            QStringList feet;  // of the pages printed; none: nothing printed
            QString told;      // when nothing was printed
        };
        const Case cases[] = {
            {"pages 2 to 3", false, {pdf, 2, 3}, {"2", "3"}, {}},
            {"2 to 3, two copies", false, {pdf, 2, 3, 2}, {"2", "3", "2", "3"}, {}},
            {"2 to 3, two copies uncollated",
             false,
             {pdf, 2, 3, 2, false},
             {"2", "2", "3", "3"},
             {}},
            {"2 to 3, last first", false, {pdf, 2, 3, 1, true, true}, {"3", "2"}, {}},
            {"all, two copies last first", false, {pdf, 0, 0, 2, true, true}, twice_last_first, {}},
            {"past the end",
             false,
             {pdf, pages + 1, pages + 2},
             {},
             "Pages " + beyond + " cannot be printed: the document has " + QString::number(pages) +
                 " pages."},
            {"chart, three copies", true, {pdf, 0, 0, 3}, {"Chart", "Chart", "Chart"}, {}},
            {"chart, page 1", true, {pdf, 1, 1}, {"Chart"}, {}},
            {"chart, page 2",
             true,
             {pdf, 2, 2},
             {},
             "Page 2 cannot be printed: the document has 1 page."},
        };
        for (const Case& c : cases) {
            QFile::remove(pdf);
            informations.texts.clear();
            const QStringList& feet = c.feet;
            const bool printed = print(c.chart, c.choice);
            QVERIFY2(printed == !feet.isEmpty(), c.what);
            if (feet.isEmpty()) {
                QCOMPARE(informations.texts, QStringList{c.told});
                QVERIFY2(!QFile::exists(pdf), c.what);
            } else {
                QVERIFY2(informations.texts.isEmpty(), c.what);
                QCOMPARE(page_feet(pdf), feet);
            }
        }
        QVERIFY(errors.texts.isEmpty());
    }

    // A print that cannot be made is told with its reason below the program's own text,
    // and leaves the folder as it was: an earlier file whole, no file added.
    void aPrintThatCannotBeMadeSaysWhyAndChangesNothing() {
        struct Case {
            const char* what;
            std::function<void(const fs::path&)> make;
            const char* printed_to;
            QString why;  // "@" stands for the folder
            bool full_disk = false;
            bool press_print = false;  // through the checks of the dialog's Print button
        };
        const Case cases[] = {
            {"a folder", [](const fs::path& f) { fs::create_directory(f / "x.pdf"); }, "x.pdf",
             "It is a folder."},
            {"a file no one may write",
             [](const fs::path& f) {
                 earlier_file(f / "x.pdf", fs::perms::owner_read | fs::perms::group_read);
             },
             "x.pdf", "It is read-only."},
            {"a folder that does not exist", [](const fs::path&) {}, "no/x.pdf",
             QString("No file can be made in the folder @/no: %1.").arg(std::strerror(ENOENT))},
            {"a ring of links",
             [](const fs::path& f) {
                 fs::create_symlink("y.pdf", f / "x.pdf");
                 fs::create_symlink("x.pdf", f / "y.pdf");
             },
             "x.pdf", QString("%1.").arg(std::strerror(ELOOP)), false, true},
            {"a disk that fills up", [](const fs::path& f) { earlier_file(f / "x.pdf"); }, "x.pdf",
             QString("The file was not written whole: %1.").arg(std::strerror(EFBIG)), true},
        };
        for (bool chart : {false, true}) {
            for (const Case& c : cases) {
                const QString what = QString("%1 (%2)").arg(c.what, chart ? "chart" : "text");
                test_helpers::TempDir dir("qel-print");
                c.make(dir.path());
                const auto before = test_helpers::folder_content(dir.path());
                const QString target = text_of(dir / c.printed_to);
                errors.texts.clear(), errors.details.clear();
                bool printed = true;
                {
                    std::optional<test_helpers::FullDisk> full;
                    if (c.full_disk) full.emplace(4000);
                    test::PrintChoice choice{target};
                    choice.press_print = c.press_print;
                    printed = print(chart, choice);
                }
                QVERIFY2(!printed, qPrintable(what));
                QCOMPARE(errors.texts, QStringList{kCannotPrintTo + target});
                QCOMPARE(errors.details,
                         QStringList{QString(c.why).replace("@", text_of(dir.path()))});
                QVERIFY2(test_helpers::folder_content(dir.path()) == before, qPrintable(what));
            }
        }
    }

    // A file or a folder that the user may not write: the system's reason. Root may write
    // both, so the case needs another user.
    void aPrintWhereTheUserMayNotWriteGivesTheSystemsReason() {
        if (::geteuid() == 0) QSKIP("root may write any file");
        test_helpers::TempDir dir("qel-print");
        // Its group may write it, its owner not.
        earlier_file(dir / "x.pdf", fs::perms::owner_read | fs::perms::group_read |
                                        fs::perms::group_write | fs::perms::others_read);
        fs::create_directory(dir / "closed");
        fs::permissions(dir / "closed", fs::perms::owner_read | fs::perms::owner_exec);
        const auto before = test_helpers::folder_content(dir.path());
        QVERIFY(!print(false, {text_of(dir / "x.pdf")}));
        QVERIFY(!print(false, {text_of(dir / "closed/x.pdf")}));
        fs::permissions(dir / "closed", fs::perms::owner_all);
        QCOMPARE(errors.details,
                 (QStringList{QString("%1.").arg(std::strerror(EACCES)),
                              QString("No file can be made in the folder %1: %2.")
                                  .arg(text_of(dir / "closed"), std::strerror(EACCES))}));
        QVERIFY(test_helpers::folder_content(dir.path()) == before);
    }

    // Cancel, early or while the pages are written out, leaves an earlier file as it was,
    // and a link to it, and adds no file.
    void aCancelledPrintLeavesTheEarlierFile() {
        const auto cancel_late = [](QPainter& painter, const QRectF& page, RunProgress* progress) {
            draw_slowly(painter, page, progress);
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog && dialog->objectName() == "run progress");
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        };
        for (bool link : {false, true}) {
            for (bool late : {false, true}) {
                test_helpers::TempDir dir("qel-print");
                earlier_file(dir / "t.pdf");
                if (link) fs::create_symlink("t.pdf", dir / "x.pdf");
                const QString target = text_of(dir / (link ? "x.pdf" : "t.pdf"));
                const auto before = test_helpers::folder_content(dir.path());
                test::on_next_dialog([&](QDialog* dialog) {
                    test::answer_print_dialog(dialog, {target});
                    if (!late) test::on_next_dialog([](QDialog* progress) { progress->reject(); });
                });
                QVERIFY(
                    !prompter.print_picture("Graph Assistant", late ? PicturePaint(cancel_late)
                                                                    : PicturePaint(draw_slowly)));
                QVERIFY(test_helpers::folder_content(dir.path()) == before);
            }
        }
        QVERIFY(errors.texts.isEmpty());
    }

    // A print to a link writes the file it names, made when it does not exist, keeping the
    // permissions of an earlier one; the link stays, also through the checks of the dialog's
    // Print button.
    void aPrintToALinkWritesTheFileItNames() {
        for (bool exists : {true, false}) {
            test_helpers::TempDir dir("qel-print");
            fs::create_directory(dir / "sub");
            if (exists) earlier_file(dir / "sub/t.pdf");
            fs::create_symlink("sub/t.pdf", dir / "x.pdf");
            test::PrintChoice choice{text_of(dir / "x.pdf")};
            // The dialog asks before it replaces a file: not in this test.
            choice.press_print = !exists;
            QVERIFY2(print(false, choice),
                     qPrintable(errors.texts.join(" ") + errors.details.join(" ")));
            QVERIFY(fs::is_symlink(dir / "x.pdf"));
            QCOMPARE(fs::read_symlink(dir / "x.pdf"), fs::path("sub/t.pdf"));
            QVERIFY(test_helpers::read_file(dir / "sub/t.pdf").starts_with("%PDF"));
            if (exists)
                QCOMPARE(fs::status(dir / "sub/t.pdf").permissions() & fs::perms::all,
                         fs::perms::owner_read | fs::perms::owner_write);
            QCOMPARE(test_helpers::folder_content(dir.path()).size(), size_t(3));
        }
        QVERIFY(errors.texts.isEmpty());
    }
};

}  // namespace qel

QTEST_MAIN(qel::PrintingTest)
#include "printing_test.moc"
