/*
 * Tests VpaOptionsDialog by driving its widgets as a user would and watching what it announces.
 * init gives each test a fresh, shown dialog, and a connection keeps the last options_changed
 * payload in announced_, which in_force() reads back as the options in force. boxes_ gathers the
 * texts of the warning boxes the dialog raises. Several tests choose a method button again only to
 * make the dialog announce, because in_force() stops the whole run when nothing has been announced
 * yet.
 */
#include "gui/vpa_options_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <optional>

#include "gui/help_topics.h"
#include "gui/help_viewer.h"
#include "testing/modal_dialogs.h"
#include "testing/window_parts.h"

namespace qel {

namespace {

// Clicks a radio button on its circle.
void choose(QAbstractButton* button) {
    // x = 6 keeps the press inside the indicator at the left edge of the button whatever its
    // width, and half the height centres it vertically.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

}  // namespace

class VpaOptionsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // A new dialog for every test, so no option set by one test carries into the next.
        dialog_ = std::make_unique<VpaOptionsDialog>();
        // Without the reset, in_force() could return what the previous test's dialog announced.
        announced_.reset();
        connect(dialog_.get(), &VpaOptionsDialog::options_changed, this,
                [this](const VpaOptions& options) { announced_ = options; });
        // Cleared so that the boxes counted belong to this test alone.
        boxes_.texts.clear();
        dialog_->show();
        // Visibility checks and mouse clicks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    // Destroying the dialog also drops the connection made in init, since its sender is gone.
    void cleanup() { dialog_.reset(); }

    void starts_at_precision_1e_minus_12_with_the_traditional_method() {
        // The method chosen again announces the options as they stand.
        choose(test::method_group(dialog_.get())->button(kPlusTraditional));
        // in_force() works here only because the click above made the dialog announce.
        const VpaOptions options = in_force();
        QVERIFY(options.precision == kDefaultVpaPrecision);
        QCOMPARE(options.plus_method, kPlusTraditional);
        // The spin shows the exponent: 12 stands for 1.0e-12.
        QCOMPARE(test::precision_spin(dialog_.get())->value(), 12);
        QCOMPARE(test::precision_spin(dialog_.get())->minimum(), 0);
        QCOMPARE(test::precision_spin(dialog_.get())->maximum(), 20);
        QCOMPARE(VpaOptionsDialog::precision_status(options.precision),
                 QStringLiteral("VPA Precision set to 1E-12"));
        // The younger-ages field belongs to the "average" method only, so it is hidden at the
        // start, yet it already reads 3.
        QVERIFY(!test::younger_ages_edit(dialog_.get())->isVisible());
        QVERIFY(!test::younger_ages_label(dialog_.get())->isVisible());
        QCOMPARE(test::younger_ages_edit(dialog_.get())->text(), QStringLiteral("3"));
    }

    void the_spin_sets_the_precision_at_once() {
        QSignalSpy changed(dialog_.get(), &VpaOptionsDialog::options_changed);
        QSignalSpy status(dialog_.get(), &VpaOptionsDialog::status_changed);
        struct Case {
            int exponent;
            long double precision;
            const char* status;
        };
        // Each exponent differs from the one before it, starting from the initial 12, because a
        // spin set to the value it already holds emits no change and nothing would be announced.
        // Exponent 0 gives 1.0, shown as 1E+00, and 7 shows a two-digit exponent, 1E-07.
        const Case cases[] = {{0, 1.0L, "VPA Precision set to 1E+00"},
                              {20, 1.0e-20L, "VPA Precision set to 1E-20"},
                              {12, 1.0e-12L, "VPA Precision set to 1E-12"},
                              {7, 1.0e-7L, "VPA Precision set to 1E-07"}};
        for (const Case& c : cases) {
            test::precision_spin(dialog_.get())->setValue(c.exponent);
            // Exact equality: the precision in force must equal the long double literal itself,
            // not just come close to it.
            QVERIFY2(in_force().precision == c.precision, qPrintable(QString::number(c.exponent)));
            // Panel 2 carries the precision.
            QCOMPARE(status.last().at(0).toInt(), 2);
            QCOMPARE(status.last().at(1).toString(), QString::fromLatin1(c.status));
            // The payload of the last announcement carries the same precision as in_force().
            QVERIFY(changed.last().at(0).value<VpaOptions>().precision == c.precision);
        }
        // Typed beyond the range, the spin keeps to 0..20.
        test::precision_spin(dialog_.get())->setValue(25);
        // QSpinBox clamps 25 to its maximum of 20, which differs from the 7 set before, so 1.0e-20
        // is announced.
        QVERIFY(in_force().precision == 1.0e-20L);
    }

    void average_method_takes_the_younger_ages_of_its_field() {
        QSignalSpy status(dialog_.get(), &VpaOptionsDialog::status_changed);
        // Choosing "average" takes the younger ages from the field's current text "3" and reports
        // them on panel 3.
        choose(test::method_group(dialog_.get())->button(kPlusAverage));
        QCOMPARE(in_force().plus_method, kPlusAverage);
        QCOMPARE(in_force().younger_ages, 3);
        QVERIFY(test::younger_ages_edit(dialog_.get())->isVisible());
        QCOMPARE(status.last().at(0).toInt(), 3);
        QCOMPARE(status.last().at(1).toString(), QStringLiteral("3"));

        // Without selecting all, the typed "5" would be added to the "3" and give 35.
        test::younger_ages_edit(dialog_.get())->selectAll();
        QTest::keyClicks(test::younger_ages_edit(dialog_.get()), "5");
        QCOMPARE(in_force().younger_ages, 5);
        QCOMPARE(status.last().at(1).toString(), QStringLiteral("5"));

        // Back to the first method: the field hides, panel 3 is cleared, the number stays.
        choose(test::method_group(dialog_.get())->button(kPlusTraditional));
        QCOMPARE(in_force().plus_method, kPlusTraditional);
        QCOMPARE(in_force().younger_ages, 5);
        QVERIFY(!test::younger_ages_edit(dialog_.get())->isVisible());
        // For any method other than "average", panel 3 gets an empty text.
        QCOMPARE(status.last().at(1).toString(), QString());

        choose(test::method_group(dialog_.get())->button(kPlusIgnore));
        QCOMPARE(in_force().plus_method, kPlusIgnore);
        // No warning box came up on any of these steps.
        QVERIFY(boxes_.texts.isEmpty());
    }

    // A number of younger ages is a whole number from 0 up: anything else is refused
    // where it is typed, and the number in force stays.
    void younger_ages_that_are_no_whole_number_are_refused() {
        // The rows run in order, and each row's expected number is whatever the last accepted row
        // left. "4" is accepted; "abc", "2.5" and "1e3" are refused and 4 stays. "2147483648", one
        // more than the largest int, is too large, while "2147483647" is accepted. A minus sign
        // makes a text too small even when its digits would overflow, as with "-9999999999". An
        // empty text and a lone "-" change nothing and raise no box, and "0" is accepted as the
        // lower bound.
        choose(test::method_group(dialog_.get())->button(kPlusAverage));
        QLineEdit* edit = test::younger_ages_edit(dialog_.get());
        struct Case {
            const char* text;
            int younger_ages;  // in force afterwards
            const char* why;   // of the message, if any
        };
        const char* const not_whole = "is not a whole number";
        const char* const too_large = "is too large (the largest is 2147483647)";
        const char* const too_small = "is too small (the smallest is 0)";
        const Case cases[] = {
            {"4", 4, nullptr},
            {"abc", 4, not_whole},
            {"2.5", 4, not_whole},
            {"1e3", 4, not_whole},
            {"9999999999", 4, too_large},
            {"+99999999999999999999", 4, too_large},
            {"2147483648", 4, too_large},
            {"2147483647", 2147483647, nullptr},
            {"-9999999999", 2147483647, too_small},
            {"", 2147483647, nullptr},
            {"-", 2147483647, nullptr},
            {"-2", 2147483647, too_small},
            {"-2147483648", 2147483647, too_small},
            {"-1", 2147483647, too_small},
            {"0", 0, nullptr},
        };
        for (const Case& c : cases) {
            boxes_.texts.clear();
            // setText emits textChanged just as typing does, and every text differs from the one
            // before it, so each row is checked at once.
            edit->setText(QString::fromLatin1(c.text));
            QCOMPARE(in_force().younger_ages, c.younger_ages);
            // Exactly one box for a refused text that has a reason, and none otherwise.
            QCOMPARE(boxes_.texts.size(), c.why ? 1 : 0);
            if (c.why)
                QCOMPARE(boxes_.texts.first(),
                         QStringLiteral("\"%1\" %2: the number of younger ages stays %3.")
                             .arg(QString::fromLatin1(c.text), QString::fromLatin1(c.why))
                             .arg(c.younger_ages));
        }
        // Leaving the field with a text that is refused shows the number in force, and so
        // does choosing the method again.
        for (const char* refused : {"x", "-4"}) {
            boxes_.texts.clear();
            // "7" is accepted first, so the refusal that follows has a known number to fall back
            // to.
            edit->setText("7");
            edit->setText(QString::fromLatin1(refused));
            QCOMPARE(boxes_.texts.size(), 1);
            // Emitted here as the line edit emits it when the focus leaves the field.
            emit edit->editingFinished();
            QCOMPARE(edit->text(), QStringLiteral("7"));
            QCOMPARE(in_force().younger_ages, 7);
            // The refused text is typed again, and then the method is switched away and back: the
            // announcement still holds 7, not a number read from the refused text.
            edit->setText(QString::fromLatin1(refused));
            choose(test::method_group(dialog_.get())->button(kPlusIgnore));
            choose(test::method_group(dialog_.get())->button(kPlusAverage));
            QCOMPARE(in_force().younger_ages, 7);
        }
    }

    void set_options_shows_them_without_announcing() {
        QSignalSpy changed(dialog_.get(), &VpaOptionsDialog::options_changed);
        QSignalSpy status(dialog_.get(), &VpaOptionsDialog::status_changed);
        // With 1.0e-8 the spin goes to 8 and, for the "average" method, the field shows 6, yet
        // nothing is emitted, because quiet_ is set while the controls are filled.
        dialog_->set_options({1.0e-8L, kPlusAverage, 6});
        QCOMPARE(test::precision_spin(dialog_.get())->value(), 8);
        QVERIFY(test::method_group(dialog_.get())->button(kPlusAverage)->isChecked());
        QVERIFY(test::younger_ages_edit(dialog_.get())->isVisible());
        QCOMPARE(test::younger_ages_edit(dialog_.get())->text(), QStringLiteral("6"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(status.count(), 0);
        // They are in force: the next change announces them with it.
        choose(test::method_group(dialog_.get())->button(kPlusAverage));
        QVERIFY(in_force().precision == 1.0e-8L);
        QCOMPARE(VpaOptionsDialog::younger_ages_status(in_force()), QStringLiteral("6"));

        // Younger ages of another method leave the field as it was.
        dialog_->set_options({1.0e-12L, kPlusTraditional, 0});
        QVERIFY(!test::younger_ages_edit(dialog_.get())->isVisible());
        QCOMPARE(test::younger_ages_edit(dialog_.get())->text(), QStringLiteral("6"));
        choose(test::method_group(dialog_.get())->button(kPlusTraditional));
        QVERIFY(in_force().precision == 1.0e-12L);
        QCOMPARE(VpaOptionsDialog::younger_ages_status(in_force()), QString());
    }

    void ok_closes_and_the_changes_stay() {
        // Setting the spin announces before OK, so in_force() has something to read afterwards.
        test::precision_spin(dialog_.get())->setValue(9);
        QPushButton* ok = nullptr;
        // The buttons are found by their text with its "&" mnemonic, and the last one that matches
        // is kept.
        for (QPushButton* button : dialog_->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&OK")) ok = button;
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        QVERIFY(in_force().precision == 1.0e-9L);
        // The same dialog shown again still reads 9: showing it resets nothing.
        dialog_->show();
        QCOMPARE(test::precision_spin(dialog_.get())->value(), 9);
    }

    void help_opens_the_page_of_the_options() {
        const test::MessageBoxes problems(QMessageBox::Warning);
        // The help collection is set before the button is pressed, so the viewer can find the
        // options page.
        HelpViewer::set_collection_file(QStringLiteral(QEL_HELP_COLLECTION));
        QPushButton* help_button = nullptr;
        for (QPushButton* button : dialog_->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&Help")) help_button = button;
        // Checked first so that the click below never gets a null button.
        QVERIFY(help_button);
        QTest::mouseClick(help_button, Qt::LeftButton);
        QVERIFY(test::help_window());
        QCOMPARE(test::help_page(), HelpViewer::topic_url(QLatin1String(help::kOptionsTopic)));

        // F1 reaches the dialog from the field that has the focus.
        HelpViewer::show_contents();
        dialog_->activateWindow();
        test::precision_spin(dialog_.get())->setFocus();
        QTest::keyClick(test::precision_spin(dialog_.get()), Qt::Key_F1);
        QCOMPARE(test::help_page(), HelpViewer::topic_url(QLatin1String(help::kOptionsTopic)));
        QVERIFY(problems.texts.isEmpty());
    }

  private:
    // The options in force: those the dialog announced last.
    VpaOptions in_force() const {
        // qFatal ends the whole test run, not just this test, when a test reads options before the
        // dialog has announced any.
        if (!announced_) qFatal("the dialog announced no options");
        return *announced_;
    }

    // Owned here, so cleanup destroys the dialog between tests.
    std::unique_ptr<VpaOptionsDialog> dialog_;
    // Empty until the first announcement of the current test's dialog.
    std::optional<VpaOptions> announced_;
    // The warning boxes shown: the refusals of younger-ages texts.
    test::MessageBoxes boxes_{QMessageBox::Warning};
};

}  // namespace qel

// QTEST_MAIN creates the application object and runs each private slot as a test, with init and
// cleanup around it.
QTEST_MAIN(qel::VpaOptionsDialogTest)
#include "vpa_options_dialog_test.moc"
