/*
 * Drives the series selection dialog through QtTest: each slot builds a SeriesDialog from one
 * shared setup of twelve tuning series and two biomass series, finds widgets by numeric id through
 * testing::child, and acts on them with clicks, key presses or setters. Refusals are read back
 * from the widget named "message", and accepted runs from d.settings(). Slots that press keys or
 * check focus first show the dialog and wait until it is exposed or active. What the user actually
 * sees is read through testing::drawing_of rather than from widget texts alone.
 */
#include "series_dialog.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>
#include <map>

#include "testing/gui/drawing.h"
#include "testing/gui/widgets.h"

namespace kovra::lowestoft {

using testing::child;

namespace {

// A field's text and how OK is pressed after it: what the dialog says, and what OK takes
// once the field is mended.
enum class Press { enter, click, tab_then_click };
// One row of the data-driven OK test: the field's id, the text typed, the text the field then
// shows, how OK is pressed, the refusal expected, the repair typed and the value settings() must
// then hold.
struct TypedCase {
    const char* name;
    int id;
    const char* typed;
    const char* shown;
    Press press;
    const char* why;
    const char* mended;
    double taken;
};
constexpr const char* kLastYear =
    "Last year for catch data must be a whole number from 1985 to 1999.";
// Each row is named by its first member; the year rows type "2010" into a field bounded by 1985 to
// 1999, which shows only "201", so the same bad text is tried with each way of pressing OK.
constexpr TypedCase kTypedCases[] = {
    {"year beyond the range, Enter", 1185, "2010", "201", Press::enter, kLastYear, "1997", 1997},
    {"year beyond the range, OK", 1185, "2010", "201", Press::click, kLastYear, "1997", 1997},
    {"year beyond the range, Tab, OK", 1185, "2010", "201", Press::tab_then_click, kLastYear,
     "1997", 1997},
    {"reference age emptied", 1017, "", "", Press::enter,
     "Reference age must be a whole number from 1 to 8.", "3", 3},
    {"catch age emptied, Tab, OK", 1083, "", "", Press::tab_then_click,
     "Upper age for catch data must be a whole number from 1 to 8.", "5", 5},
    {"lambda emptied, Tab, OK", 1014, "", "", Press::tab_then_click,
     "Lambda must be a number of 0 or more.", "2.5", 2.5},
};

}  // namespace

class SeriesDialogTest : public QObject {
    Q_OBJECT

    // Twelve series over two columns of the dialog, two biomass series.
    static SeriesDialogSetup setup() {
        // Defaults select every series and no plus group, with catch ages 1 to 8 and years 1985 to
        // 1999; the pairs at the end give the ranges the age and year fields accept.
        SeriesDialogSetup s;
        for (int i = 1; i <= 12; ++i)
            s.tuning.push_back({"Series " + std::to_string(i), 1, 4 + i % 3, 1990, 1999});
        s.biomass = {{"SSB acoustic", 1995, 1999}, {"Larvae", 1990, 2001}};
        s.defaults.tuning_selected.assign(12, true);
        s.defaults.plus_group.assign(12, false);
        s.defaults.biomass_selected.assign(2, true);
        s.defaults.mean_f_first_age = 2;
        s.defaults.mean_f_last_age = 4;
        s.defaults.catch_first_age = 1;
        s.defaults.catch_last_age = 8;
        s.defaults.catch_first_year = 1985;
        s.defaults.catch_last_year = 1999;
        s.defaults.ref_age = 2;
        s.mean_f_ages = {1, 8};
        s.catch_ages = {1, 8};
        s.catch_years = {1985, 1999};
        s.ref_ages = {1, 8};
        return s;
    }

    // Why the last OK did not end the dialog, from the area that says it.
    static QString message(const SeriesDialog& d) {
        // The area may be a text edit, which holds its text in plainText, or a widget with only a
        // text property; an invalid QVariant tells which.
        const auto* area = child<QWidget>(d, QStringLiteral("message"));
        const QVariant plain = area->property("plainText");
        return plain.isValid() ? plain.toString() : area->property("text").toString();
    }

    // The lines of the message area that it shows whole, at one position of its scroll bar
    // or another, in order.
    static QStringList lines_shown_whole(SeriesDialog& d) {
        auto* area = child<QWidget>(d, QStringLiteral("message"));
        auto* scrolled = qobject_cast<QAbstractScrollArea*>(area);
        // Text is drawn in a scroll area's viewport rather than in the area itself, so that is the
        // widget whose drawing and rectangle count.
        QWidget* view = scrolled ? scrolled->viewport() : area;
        QScrollBar* bar = scrolled ? scrolled->verticalScrollBar() : nullptr;
        // The ink of a glyph such as "_" may reach a pixel beyond the start of its line.
        const QRectF shown = QRectF(view->rect()).adjusted(-2, 0, 2, 0);
        QStringList lines;
        // Each position of the bar from minimum to maximum is drawn once, e.g. a range of 0 to 3
        // gives four drawings; without a bar the loop makes one pass and returns.
        for (int at = bar ? bar->minimum() : 0;; ++at) {
            if (bar) bar->setValue(at);
            for (const auto& text : testing::drawing_of(*view).texts)
                if (shown.contains(text.ink) && !lines.contains(text.text)) lines << text.text;
            if (!bar || at >= bar->maximum()) return lines;
        }
    }

  private slots:
    void fieldsShowTheSeriesAndDefaults() {
        // Ids from 1113 are the tuning boxes in series order, so 1123 is series 11; 1125, the id
        // after the twelfth, has no series and is disabled, as are 1157 and 1011.
        SeriesDialog d(setup());
        QCOMPARE(d.windowTitle(), QStringLiteral("KOVRA 3.0: Series selection"));
        QCOMPARE(child<QCheckBox>(d, 1113)->text(), QStringLiteral("Series 1"));
        QVERIFY(child<QCheckBox>(d, 1113)->isChecked());
        QCOMPARE(child<QCheckBox>(d, 1123)->text(), QStringLiteral("Series 11"));  // column 2
        QVERIFY(child<QCheckBox>(d, 1155)->isEnabled());  // its plus-group box
        QVERIFY(!child<QCheckBox>(d, 1155)->isChecked());
        QCOMPARE(child<QLabel>(d, 1154)->text(), QStringLiteral("+ gp"));
        QCOMPARE(child<QCheckBox>(d, 1125)->text(), QStringLiteral("No series"));
        QVERIFY(!child<QCheckBox>(d, 1125)->isEnabled());
        QVERIFY(!child<QCheckBox>(d, 1157)->isEnabled());
        QCOMPARE(child<QCheckBox>(d, 1003)->text(), QStringLiteral("Larvae"));
        QCOMPARE(child<QCheckBox>(d, 1004)->text(), QStringLiteral("No series"));
        QVERIFY(!child<QCheckBox>(d, 1011)->isEnabled());
        // 1075 shows mean_f_first_age 2 from the defaults, and the catch year fields take their
        // bounds from catch_years, 1985 to 1999.
        QCOMPARE(child<QSpinBox>(d, 1075)->value(), 2);
        QCOMPARE(child<QSpinBox>(d, 1183)->minimum(), 1985);
        QCOMPARE(child<QSpinBox>(d, 1185)->maximum(), 1999);
        // The setup sets no lambda; the field shows the dialog's value in lambda_text's five
        // significant digits.
        QCOMPARE(child<QLineEdit>(d, 1014)->text(), QStringLiteral("1.0000"));
        QVERIFY(child<QCheckBox>(d, 1177)->isChecked());
        QVERIFY(child<QCheckBox>(d, 1019)->isChecked());
        QCOMPARE(child<QLabel>(d, 1065)->text(), QStringLiteral("Uppper age for catch data"));
    }

    // Names with "&" in them show as they are written, and none gives its box an access
    // key.
    void namesWithAmpersandsShowAsWritten() {
        // Single, doubled, leading and trailing ampersands, each of which Qt would otherwise read
        // as an access key marker or an escaped one.
        const QStringList names = {"Cod & Haddock", "R&D survey", "Q1&&Q4",
                                   "&First",        "Last&",      "IBTS Q1&Q3"};
        SeriesDialogSetup s = setup();
        for (int i = 0; i < names.size(); ++i) s.tuning[i].name = names[i].toStdString();
        s.biomass[0].name = "Eggs & larvae";
        s.biomass[1].name = "Bio&A";
        SeriesDialog d(s);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const auto check = [](QCheckBox* box, const QString& name) {
            // The drawn text, joined, must equal the name exactly, so "&&" must show as two
            // ampersands and no marker may be swallowed; the box must also have no mnemonic and
            // carry the name as its tool tip.
            QCOMPARE(testing::drawing_of(*box).text_list().join(QString()), name);
            QVERIFY(QKeySequence::mnemonic(box->text()).isEmpty());
            QCOMPARE(box->toolTip(), name);
        };
        for (int i = 0; i < names.size(); ++i) check(child<QCheckBox>(d, 1113 + i), names[i]);
        check(child<QCheckBox>(d, 1002), QStringLiteral("Eggs & larvae"));
        check(child<QCheckBox>(d, 1003), QStringLiteral("Bio&A"));
        // Alt with the letter after a "&" leaves the box as it was.
        QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier);
        // 1114 holds "R&D survey" and 1003 holds "Bio&A"; both start checked, so a box still
        // checked shows Alt did not toggle it.
        QVERIFY(child<QCheckBox>(d, 1114)->isChecked());
        QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
        QVERIFY(child<QCheckBox>(d, 1003)->isChecked());
    }

    void escapeAndCloseLeaveItOpen() {
        SeriesDialog d(setup());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Escape and close() would each end an ordinary QDialog; here neither may hide it.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        d.close();
        QVERIFY(d.isVisible());
    }

    void okOnlyWithSettingsThatMakeAModel() {
        SeriesDialog d(setup());
        d.show();
        auto* ok = child<QPushButton>(d, 1);
        // With every tuning box cleared, OK must refuse and say why.
        for (int id = 1113; id <= 1124; ++id) child<QCheckBox>(d, id)->setChecked(false);
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(message(d), QStringLiteral("Select at least one age-structured tuning series."));

        child<QCheckBox>(d, 1114)->setChecked(true);  // series 2: ages 1 to 6
        // Mean F first age 5 against the default last age 4 gives the lower-above-upper refusal.
        child<QSpinBox>(d, 1075)->setValue(5);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(message(d),
                 QStringLiteral("The lower age for mean F and Z must not be above the upper age."));
        // Last age 7 passes the order check but lies beyond series 2's ages 1 to 6, which the
        // message names as the model ages.
        child<QSpinBox>(d, 1076)->setValue(7);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(
            message(d),
            QStringLiteral("The ages for mean F and Z must lie within the model ages, 1 to 6."));
        child<QSpinBox>(d, 1076)->setValue(6);

        // Negative, non-numeric and huge texts each refuse; 1e308 is a valid double but above the
        // 1e300 limit, so it gets its own message.
        child<QLineEdit>(d, 1014)->setText(QStringLiteral("-1"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(message(d), QStringLiteral("Lambda must be a number of 0 or more."));
        child<QLineEdit>(d, 1014)->setText(QStringLiteral("abc"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(message(d), QStringLiteral("Lambda must be a number of 0 or more."));
        child<QLineEdit>(d, 1014)->setText(QStringLiteral("1e308"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(message(d), QStringLiteral("Lambda must not be above 1e300."));
        child<QLineEdit>(d, 1014)->setText(QStringLiteral("0.5"));

        // Series 1 comes back with its plus group, and biomass box 1002 goes off, so the accepted
        // settings can be checked index by index.
        child<QCheckBox>(d, 1113)->setChecked(true);
        child<QCheckBox>(d, 1144)->setChecked(true);  // series 1's plus group
        child<QCheckBox>(d, 1002)->setChecked(false);
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const SeriesSettings s = d.settings();
        // Series 3 was cleared at the start and stays cleared.
        QVERIFY(s.tuning_selected[0] && s.tuning_selected[1] && !s.tuning_selected[2]);
        QVERIFY(s.plus_group[0] && !s.plus_group[1]);
        QCOMPARE(s.biomass_selected, (std::vector<bool>{false, true}));
        QCOMPARE(s.mean_f_first_age, 5);
        QCOMPARE(s.mean_f_last_age, 6);
        QCOMPARE(s.lambda, 0.5);
        // 1985 is the setup's default, which the test never touches.
        QCOMPARE(s.catch_first_year, 1985);
    }

    // A field whose text is no value of its range refuses OK, however OK is pressed, takes
    // the user to it and keeps showing the text; once it shows a value, OK takes that.
    void okTakesOnlyWhatTheFieldsShow_data() {
        // One row per entry of kTypedCases, passing only its index so the test reads the whole
        // struct.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kTypedCases)); ++i)
            QTest::newRow(kTypedCases[i].name) << i;
    }
    void okTakesOnlyWhatTheFieldsShow() {
        QFETCH(int, index);
        const TypedCase& c = kTypedCases[index];
        SeriesDialog d(setup());
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* field = child<QWidget>(d, c.id);
        // A spin box is not a QLineEdit; its text lives in a child line edit, which is what the
        // shown-text checks read.
        auto* edit = qobject_cast<QLineEdit*>(field);
        if (!edit) edit = field->findChild<QLineEdit*>();  // a spin box's
        // Selects all, deletes it and types key by key, so the field's own validation sees each
        // key as a user's would; "2010" into 1985..1999 leaves "201".
        const auto type = [&](const char* text) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, QString::fromLatin1(text));
        };
        // Enter goes to the field itself; Tab first moves focus away, so the refusal must hold
        // after the field has lost focus as well as while it has it.
        const auto press_ok = [&] {
            if (c.press == Press::enter) return QTest::keyClick(field, Qt::Key_Return);
            if (c.press == Press::tab_then_click) QTest::keyClick(field, Qt::Key_Tab);
            QTest::mouseClick(child<QPushButton>(d, 1), Qt::LeftButton);
        };

        type(c.typed);
        // Checked before OK so that the check after it proves OK neither corrected nor cleared the
        // text.
        QCOMPARE(edit->text(), QString::fromLatin1(c.shown));
        press_ok();
        QVERIFY(d.isVisible());
        QCOMPARE(message(d), QString::fromLatin1(c.why));
        QCOMPARE(edit->text(), QString::fromLatin1(c.shown));
        // The refusal brings focus back to the offending field even when Tab had moved it away.
        QCOMPARE(QApplication::focusWidget(), field);

        type(c.mended);
        press_ok();
        QVERIFY(!d.isVisible());
        const SeriesSettings s = d.settings();
        // Maps each field id to the settings member it fills; ints widen to double so one
        // comparison serves every row, e.g. 1185 gives catch_last_year 1997.
        const std::map<int, double> taken = {{1185, s.catch_last_year},
                                             {1017, s.ref_age},
                                             {1083, s.catch_last_age},
                                             {1014, s.lambda}};
        QCOMPARE(taken.at(c.id), c.taken);
    }

    // A message too long for its area, about a series of 250 characters whose one age
    // cannot be dropped, is wrapped and can be read whole, with or without blanks in the
    // name.
    void longMessagesCanBeReadWhole() {
        QStringList words;
        // Fifty four-character words, w001 to w050, joined by 49 blanks in the first name and 49
        // underscores in the second, which gives a wrapper no break point.
        for (int i = 1; i <= 50; ++i) words << QStringLiteral("w%1").arg(i, 3, 10, QChar('0'));
        for (const QString& name : {words.join(' '), words.join('_')}) {
            SeriesDialogSetup s = setup();
            // Series 1 spans ages 3 to 3, so ticking its plus group at 1144 is refused.
            s.tuning[0] = {name.toStdString(), 3, 3, 1990, 1999};
            SeriesDialog d(s);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            child<QCheckBox>(d, 1144)->setChecked(true);
            QTest::mouseClick(child<QPushButton>(d, 1), Qt::LeftButton);
            const QString why = "Series " + name +
                                " has only one age, so its last age cannot be dropped as a plus "
                                "group.";
            QCOMPARE(message(d), why);
            // Blanks are removed on both sides because a wrapped line may drop the blank at its
            // break; the rest must match in full and in order, so no part stays hidden or clipped.
            QCOMPARE(lines_shown_whole(d).join(QString()).remove(' '), QString(why).remove(' '));
        }
    }

    void lambdaShowsFiveSignificantDigits() {
        // Five significant digits with trailing zeros kept: 1.0 gives four decimals, 12.5 three,
        // 0.25 five.
        QCOMPARE(lambda_text(1.0), QStringLiteral("1.0000"));
        QCOMPARE(lambda_text(12.5), QStringLiteral("12.500"));
        QCOMPARE(lambda_text(0.25), QStringLiteral("0.25000"));
    }
};

}  // namespace kovra::lowestoft

// Creates the application QtTest needs for widgets and runs every private slot of
// SeriesDialogTest.
QTEST_MAIN(kovra::lowestoft::SeriesDialogTest)
#include "series_dialog_test.moc"
