/*
 * Tests the about box through its public functions. The picture shown must match the decoded
 * resource, decoding must keep pixel colours and give RGB for a grey picture, and foreign, empty
 * or cut data must give a null image with a reason. Clicks on the version and on the last credit
 * line must open their messages, and a right click none. Fixtures come from the QEL_TEST_DATA_DIR
 * folder, and test helpers find the dialog's labels.
 */
#include "gui/about_box.h"

#include <QRegularExpression>
#include <QTest>
#include <cstdlib>
#include <string>

#include "temp_dir.h"
#include "testing/modal_dialogs.h"
#include "testing/window_parts.h"

namespace qel {

namespace {
// QEL_TEST_DATA_DIR is a string literal joined with "/" at compile time.
QByteArray fixture(const char* name) {
    return QByteArray::fromStdString(
        test_helpers::read_file(std::string(QEL_TEST_DATA_DIR "/") + name));
}
}  // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void shows_the_decoded_picture() {
        QString error;
        const QImage expected = image_from_jpeg(about_picture_data(), &error);
        QVERIFY2(!expected.isNull(), qPrintable(error));
        // A floor on the resource picture's size; the box must then be at least as wide as the
        // picture.
        QVERIFY(expected.width() >= 300 && expected.height() >= 100);

        AboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QPixmap shown = test::picture_label(&box)->pixmap();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.size(), expected.size());
        // The shown pixmap, converted back to RGB888, must equal the decoded image pixel for
        // pixel.
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB888), expected);
        QVERIFY(box.width() >= expected.width());
    }

    void jpeg_pixels_reach_the_image_in_place() {
        QString error;
        const QImage image = image_from_jpeg(fixture("two_colours.jpg"), &error);
        QCOMPARE(image.size(), QSize(16, 8));
        const QColor left = image.pixelColor(1, 1), right = image.pixelColor(14, 6);
        // The bounds are loose: red at the left and blue at the right, within what a lossy JPEG
        // changes.
        QVERIFY(left.red() > 200 && left.blue() < 40);
        QVERIFY(right.blue() > 180 && right.red() < 40);
    }

    void a_grey_picture_comes_out_as_rgb() {
        QString error;
        const QImage image = image_from_jpeg(fixture("grey.jpg"), &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.format(), QImage::Format_RGB888);
        const QColor middle = image.pixelColor(4, 4);
        // Mid grey within 6 of 128, with red equal to blue.
        QVERIFY(std::abs(middle.red() - 128) <= 6 && middle.red() == middle.blue());
    }

    // A damaged picture is never shown in part: it is replaced by the reason.
    void a_picture_that_cannot_be_decoded_is_replaced_by_its_reason() {
        const QByteArray good = fixture("two_colours.jpg");
        QVERIFY(good.size() > 100);
        struct Case {
            const char* what;
            QByteArray bytes;
            const char* reason;  // a part of the reason given; "" any reason
        };
        const Case cases[] = {
            {"nothing", QByteArray(), "empty"},
            {"text", QByteArray("This is not a picture at all."), "Unable to read"},
            {"truncated", good.left(good.size() / 2), ""},
            {"end marker missing", good.left(good.size() - 2), "Premature end"},
        };
        for (const Case& c : cases) {
            QString error;
            QVERIFY2(image_from_jpeg(c.bytes, &error).isNull(), c.what);
            QVERIFY2(error.contains(c.reason, Qt::CaseInsensitive),
                     qPrintable(QString(c.what) + ": " + error));
        }
        // Every prefix of the file, from 0 bytes up to one byte short, must be refused with some
        // reason.
        for (qsizetype n = 0; n < good.size(); ++n) {
            QString error;
            QVERIFY2(image_from_jpeg(good.left(n), &error).isNull(),
                     qPrintable(QString::number(n)));
            QVERIFY(!error.isEmpty());
        }

        // Data that is no JPEG: the box still builds, with the reason as text in place of a
        // pixmap.
        AboutBox box(nullptr, QByteArray("no picture here"));
        QVERIFY(test::picture_label(&box)->pixmap().isNull());
        QVERIFY(test::picture_label(&box)->text().startsWith("The picture cannot be shown: "));
        QString error;
        QVERIFY(image_from_jpeg(about_picture_data().left(2000), &error).isNull());
        QVERIFY2(error.contains("premature end", Qt::CaseInsensitive), qPrintable(error));
    }

    void clicking_the_version_and_the_last_credit_line_shows_their_messages() {
        AboutBox box;
        // messages grows by one text for each information box that a click opens.
        const test::MessageBoxes boxes(QMessageBox::Information);
        const QStringList& messages = boxes.texts;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(test::version_text(&box)->text().contains("1.3"));

        QTest::mouseClick(test::version_text(&box), Qt::LeftButton);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0], "QELwin 1.3 was built on " + build_date_text() + ".");
        // A one- or two-digit day, a capitalised month name and a four-digit year.
        static const QRegularExpression date(QStringLiteral("^\\d{1,2} [A-Z][a-z]+ \\d{4}$"));
        QVERIFY2(date.match(build_date_text()).hasMatch(), qPrintable(build_date_text()));

        QTest::mouseClick(test::joke_text(&box), Qt::LeftButton);
        QCOMPARE(messages.size(), 2);
        QVERIFY(!messages[1].isEmpty() && messages[1] != messages[0]);
        // A right click is no click.
        QTest::mouseClick(test::joke_text(&box), Qt::RightButton);
        QCOMPARE(messages.size(), 2);
    }
};

}  // namespace qel

QTEST_MAIN(qel::AboutBoxTest)
#include "about_box_test.moc"
