#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QXYSeries>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analyses/yield_per_recruit.h"
#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "gui/about_box.h"
#include "gui/data_editor.h"
#include "gui/file_type_chooser.h"
#include "gui/full_results_window.h"
#include "gui/general_info_window.h"
#include "gui/graph_assistant.h"
#include "gui/help_topics.h"
#include "gui/help_viewer.h"
#include "gui/parameter_editor.h"
#include "gui/result_grid.h"
#include "gui/series_chart.h"
#include "gui/summary_window.h"
#include "gui/transition_window.h"
#include "gui/vpa_options_dialog.h"
#include "reports/result_reports.h"
#include "session/number_text.h"
#include "temp_dir.h"
#include "testing/drawn_texts.h"
#include "testing/largest_data_set.h"
#include "testing/main_window_harness.h"
#include "testing/modal_dialogs.h"
#include "testing/process_memory.h"
#include "testing/window_parts.h"

namespace qel {

using test::fixture;
using test::sub_window_of;

namespace {

// Answers the modal dialogs of the real program one after the other, as a user would:
// each handler gets the next modal window that opens.
class DialogAnswers : public QObject {
  public:
    using Handler = std::function<void(QWidget*)>;
    explicit DialogAnswers(std::deque<Handler> handlers) : handlers_(std::move(handlers)) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_) return;
            last_ = modal;
            if (handlers_.empty()) {  // not expected: close it rather than wait for ever
                unexpected_ = modal->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                return;
            }
            Handler handler = handlers_.front();
            handlers_.pop_front();
            handler(modal);
        });
        timer_.start(20);
    }
    bool done() const { return handlers_.empty() && unexpected_.isEmpty(); }

  private:
    std::deque<Handler> handlers_;
    QTimer timer_;
    QPointer<QWidget> last_;  // cleared when that dialog is gone
    QString unexpected_;
};

DialogAnswers::Handler choose(const QString& radio_text) {
    return [radio_text](QWidget* w) {
        QVERIFY(qobject_cast<FileTypeChooser*>(w));
        for (auto* radio : w->findChildren<QRadioButton*>())
            if (radio->text() == radio_text) radio->click();
        w->findChild<QDialogButtonBox*>()->buttons().first()->click();
    };
}

DialogAnswers::Handler pick_file(const QString& path) {
    // The dialog lists its folder in the background; type the name and press Open until
    // the dialog takes it.
    return [path](QWidget* w) {
        QPointer<QFileDialog> dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        auto* retry = new QTimer(dialog);
        QObject::connect(retry, &QTimer::timeout, dialog, [dialog, path] {
            if (!dialog || !dialog->isVisible()) return;
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog*>(dialog.data())->accept();
        });
        retry->start(50);
    };
}

DialogAnswers::Handler acknowledge(const QString& expected_text) {
    return [expected_text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        QCOMPARE(box->text(), expected_text);
        box->accept();
    };
}

// Whether a window is blocked by a modal box, from the events that say so.
struct BlockedWatch : QObject {
    bool blocked = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) blocked = true;
        if (event->type() == QEvent::WindowUnblocked) blocked = false;
        return false;
    }
};

// A menu item's text as the menu shows it: "&&" is one "&", a single "&" marks the access
// key and is not shown.
QString shown_text(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && ++i == text.size()) break;
        shown += text[i];
    }
    return shown;
}

// Whether the program was told to end, once the frame is closed: the event that ends it is
// recorded and kept from ending the tests.
struct QuitWatch : QObject {
    bool told = false;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object != qApp || event->type() != QEvent::Quit) return false;
        told = true;
        return true;
    }
};

bool results_enabled(const MainWindow& w) {
    return test::results_menu(&w)->menuAction()->isEnabled() &&
           test::analyses_menu(&w)->menuAction()->isEnabled() &&
           test::action(&w, "tool_graph")->isEnabled();
}

bool copy_enabled(const MainWindow& w) {
    const bool copy = test::action(&w, "tool_copy")->isEnabled();
    if (copy != test::action(&w, "tool_print")->isEnabled()) qWarning("Copy and Print disagree");
    return copy;
}

}  // namespace

class MainWindowTest : public QObject, test::MainWindowHarness {
    Q_OBJECT

    void open(FileKind kind, const QString& path) {
        prompter->kinds.push_back(kind);
        prompter->files.push_back(path);
        window->open_file();
    }
    // Opens a data file and its parameter file, then closes the editors they opened.
    void open_fixture(const QString& name) {
        open(FileKind::data, fixture(name + ".dat"));
        open(FileKind::parameters, fixture(name + ".ini"));
        close_editors();
    }
    // The data or parameter editor opened last, as the frame holds it.
    template <class Editor>
    Editor* newest_editor() const {
        const auto windows = mdi_area()->subWindowList(QMdiArea::CreationOrder);
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (auto* e = qobject_cast<Editor*>((*it)->widget()); e && !(*it)->isHidden()) return e;
        return nullptr;
    }
    void close_editors() {
        for (QWidget* editor : {static_cast<QWidget*>(test::data_editor(window.get())),
                                static_cast<QWidget*>(test::parameter_editor(window.get()))})
            if (editor) sub_window_of(editor)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

  private slots:
    void init() { start(); }
    void cleanup() { stop(); }

    void startState() {
        QVERIFY(!results_enabled(*window));
        QVERIFY(!copy_enabled(*window));
        QVERIFY(test::action(window.get(), "standard_vpa")->isChecked());
        QCOMPARE(test::status_text(window.get(), 2), QString("VPA Precision set to 1E-12"));
        for (int panel : {0, 1, 3}) QVERIFY(test::status_text(window.get(), panel).isEmpty());
    }

    void openRunAndShowTheResults() {
        open_fixture("hake");
        QCOMPARE(prompter->texts(), QStringList{kPlusClassHint});
        QCOMPARE(test::status_text(window.get(), 1),
                 QDir::toNativeSeparators(QEL_TEST_DATA_DIR "/"));
        QVERIFY(test::action(window.get(), "size_to_age")->isEnabled());

        window->run_vpa_menu_opened();
        QVERIFY(!test::action(window.get(), "transition")->isEnabled());  // size classes
        window->run_standard_vpa();
        QVERIFY(results_enabled(*window));

        auto* info = qobject_cast<GeneralInfoWindow*>(window->open_general_info());
        QVERIFY(info);
        QCOMPARE(info->field("EFilenamei")->text(), QString("HAKE.DAT"));
        QCOMPARE(info->field("EFilenamep")->text(), QString("HAKE.INI"));
        QCOMPARE(info->field("Eclass_code")->text(), QString("LENGTH"));
        QCOMPARE(info->field("Ehi_limit")->text(), QString("84.00"));
        QCOMPARE(info->field("Eplus_class")->text(), QString("YES"));
        QCOMPARE(info->field("Evpa_method")->text(), QString("Standard"));
        // The open window follows the data set as commands change it.
        window->run_cohort_analysis();
        QVERIFY(test::action(window.get(), "cohort_analysis")->isChecked());
        QCOMPARE(info->field("Evpa_method")->text(), QString("Pope"));
        QCOMPARE(prompter->boxes.size(), size_t(1));

        auto* summary = qobject_cast<SummaryWindow*>(window->open_summary());
        auto* full = qobject_cast<FullResultsWindow*>(window->open_full_results());
        QVERIFY(summary && full);
        QCOMPARE(mdi_area()->subWindowList().size(), 3);
        QCOMPARE(prompter->boxes.size(), size_t(1));
        // The grids show the tables of the window.
        auto* mean_numbers = full->findChild<ResultGrid*>(kVpaNumberTable);
        QVERIFY(mean_numbers);
        QCOMPARE(test::grid_text(mean_numbers, 1, 2),
                 cell_text(table_named(full->tables(), kVpaNumberTable).cell(1, 2)));

        // Copy and Print act on the active window's text copy.
        window->copy_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), full->text_copy());
        QVERIFY(full->text_copy().startsWith("Class\tLower Age\t"));
        activate(summary);
        window->copy_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), summary->text_copy());
        window->print_active();
        QCOMPARE(prompter->printed_title, QString("Summary"));
        QCOMPARE(prompter->printed_text, summary->text_copy());
    }

    // Copy and Print are enabled only while the active child has a text copy; results,
    // analyses and the graph assistant only while the session has results.
    void copyAndPrintNeedSomethingToCopy() {
        open_fixture("fixture_c");
        window->run_standard_vpa();
        QVERIFY(results_enabled(*window));
        QVERIFY(!copy_enabled(*window));  // no window yet
        QWidget* summary = window->open_summary();
        QVERIFY(copy_enabled(*window));
        QWidget* info = window->open_general_info();
        QVERIFY(!copy_enabled(*window));  // no text copy
        activate(summary);
        QVERIFY(copy_enabled(*window));
        // A new data file: no results, but the open Summary can still be copied.
        open(FileKind::data, fixture("fixture_b.dat"));
        QVERIFY(!results_enabled(*window));
        QVERIFY(!copy_enabled(*window));  // its data editor is active
        activate(summary);
        QVERIFY(copy_enabled(*window));
        activate(info);
        QVERIFY(!copy_enabled(*window));
        window->close_all();
        QCOMPARE(mdi_area()->subWindowList().size(), 0);
        QVERIFY(!copy_enabled(*window));
        const auto boxes = prompter->boxes.size();
        window->copy_active();
        window->print_active();
        QCOMPARE(prompter->boxes.size(), boxes);
        QVERIFY(prompter->printed_text.isEmpty());

        // A transition window has nothing to copy before its first run: the clipboard keeps
        // what it holds and nothing is printed.
        open_fixture("fixture_c");
        window->run_standard_vpa();
        QGuiApplication::clipboard()->setText("kept");
        auto* transition = qobject_cast<TransitionWindow*>(window->open_transition());
        QVERIFY(!copy_enabled(*window));
        window->copy_active();
        window->print_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
        QVERIFY(prompter->printed_text.isEmpty());
        // Once it has run, it can be copied.
        test::factor_grid(transition)->item(1, 1)->setText("1");
        transition->proceed();
        QVERIFY(copy_enabled(*window));
        window->copy_active();
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("Year"));
    }

    // A window that opens takes the keyboard from the window that had it, also when it has
    // no field of its own: the frame, active again after a dialog, keeps it in front.
    void aNewWindowTakesTheKeyboard() {
        open_fixture("hake");
        window->run_standard_vpa();
        prompter->boxes.clear();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        prompter->ypr_options.push_back(YprOptions{});
        const std::function<QWidget*()> openers[] = {
            [this] { return window->open_summary(); },
            [this] { return window->open_full_results(); },
            [this] { return window->open_general_info(); },
            [this] { return window->open_yield_per_recruit(); },
        };
        for (const auto& open_window : openers) {
            open(FileKind::parameters, fixture("hake.ini"));
            QApplication::processEvents();
            QVERIFY(
                test::parameter_editor(window.get())->isAncestorOf(QApplication::focusWidget()));
            QWidget* child = open_window();
            QVERIFY(child);
            QApplication::processEvents();
            QMdiSubWindow* sub = sub_window_of(child);
            QCOMPARE(mdi_area()->activeSubWindow(), sub);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && (focus == sub || sub->isAncestorOf(focus)));
        }
        QVERIFY(prompter->boxes.empty());
    }

    // Every child window behaves as an MDI child, even when it opens over a maximised one.
    void generalInformationOverAMaximisedWindow() {
        window->resize(900, 700);
        open_fixture("hake");
        window->run_standard_vpa();
        window->open_general_info();
        window->open_summary();
        QWidget* full = window->open_full_results();
        sub_window_of(full)->showMaximized();
        QWidget* info = window->open_general_info();
        QMdiSubWindow* sub = sub_window_of(info);
        QApplication::processEvents();
        QCOMPARE(mdi_area()->activeSubWindow(), sub);
        QVERIFY(sub->isMaximized());
        QCOMPARE(sub->size(), mdi_area()->viewport()->size());
        const Qt::WindowFlags flags = sub->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinMaxButtonsHint));
        // Ctrl+F4 closes it, maximised, with the focus in one of its fields; the next
        // window takes its place, maximised as well.
        QPointer<QMdiSubWindow> closed = sub;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        info->findChild<QLabel*>("ETitle")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QApplication::processEvents();
        QVERIFY(!closed || !closed->isVisible());
        QCOMPARE(mdi_area()->subWindowList().size(), 3);
        QMdiSubWindow* next = mdi_area()->activeSubWindow();
        QVERIFY(next && next->isMaximized());
        // Restored, a new General Information has the size it was made for, inside the frame.
        next->showNormal();
        info = window->open_general_info();
        QApplication::processEvents();
        QVERIFY(!sub_window_of(info)->isMaximized());
        QVERIFY(sub_window_of(info)->width() >= info->sizeHint().width());
        QVERIFY(sub_window_of(info)->width() < mdi_area()->viewport()->width());
    }

    void generalInformationShowsWholeReadableTexts() {
        open_fixture("hake");
        session->modify([](AssessmentData& d) {
            d.title =
                "A long title of a data set, longer than any field is wide, so that it "
                "has to go on to a second line to be read whole";
        });
        auto* info = qobject_cast<GeneralInfoWindow*>(window->open_general_info());
        QApplication::processEvents();
        for (QLabel* field : info->findChildren<QLabel*>(QRegularExpression("^E"))) {
            QVERIFY(field->isEnabled());
            const QRect room = field->contentsRect().adjusted(field->margin(), field->margin(),
                                                              -field->margin(), -field->margin());
            const QRect needed =
                field->fontMetrics().boundingRect(room, Qt::TextWordWrap, field->text());
            QVERIFY2(needed.height() <= room.height() && needed.width() <= room.width(),
                     qPrintable(field->objectName()));
        }
        QVERIFY(info->field("ETitle")->text().startsWith("A LONG TITLE"));
    }

    // The largest data set, 10,000 classes by 1,000 gears, in its result windows: the Full
    // Results open at once, their tables by class and gear scrolling under their headings,
    // and take memory for the values they show rather than for their thirty million
    // cells. Copying them takes long: its progress shows, and Cancel copies nothing.
    void theLargestDataSetInItsResultWindows() {
        session->modify([](AssessmentData& d) {
            d = test::largest_data_set();
            d.data_loaded = true;
        });
        window->run_standard_vpa();
        QVERIFY(results_enabled(*window));
        const double before = test::resident_bytes();
        auto* full = qobject_cast<FullResultsWindow*>(window->open_full_results());
        QVERIFY(full);
        full->pages()->setCurrentIndex(1);
        QApplication::processEvents();
        const double grown = test::resident_bytes() - before;
        QVERIFY2(grown < 400e6, qPrintable(QString("grew by %1 MB").arg(grown / 1e6)));
        auto* catches = full->findChild<ResultGrid*>(kCatchNumberTable);
        QVERIFY(catches && catches->isVisible());
        QVERIFY(!catches->horizontalHeader()->isHidden());
        QCOMPARE(catches->model()->rowCount(), kMaxClasses + 3);
        QCOMPARE(catches->model()->columnCount(), kMaxGears + 1);

        QGuiApplication::clipboard()->setText("before");
        bool shown = false;
        test::on_next_dialog([&shown](QDialog* dialog) {
            shown = dialog->objectName() == "run progress";
            dialog->reject();
        });
        window->copy_active();
        QVERIFY(shown);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));

        // The graph assistant offers every series of the window, and makes the points of
        // those it draws: F of the last gear over the classes.
        const double before_graph = test::resident_bytes();
        auto* assistant = qobject_cast<GraphAssistant*>(window->graph_active());
        QVERIFY(assistant);
        QVERIFY(test::resident_bytes() - before_graph < 100e6);
        QCOMPARE(test::series_list(assistant)->count(), 16 + 3 * kMaxGears);
        QCOMPARE(test::series_list(assistant)->item(15 + 3 * kMaxGears)->text(),
                 QString("F of gear %1").arg(kMaxGears));
        test::check(assistant, 15 + 3 * kMaxGears);
        assistant->plot();
        QCOMPARE(assistant->chart()->chart()->series().size(), 1);
        QCOMPARE(static_cast<QXYSeries*>(assistant->chart()->chart()->series().at(0))->count(),
                 kMaxClasses);
        QVERIFY(prompter->boxes.empty());
    }

    // A scrolling grid: a column widens to a text as it comes into view, far below the
    // rows it was measured on when it was made.
    void aScrollingGridWidensToTheTextsThatComeIntoView() {
        ResultTable t("Long", 5001, 2);
        t.set_row(0, {"Row", "Value"});
        for (int r = 1; r < t.rows(); ++r) t.set_row(r, {std::to_string(r), "1"});
        const std::string wide = "a text far wider than the column was made for";
        t.set_row(t.rows() - 1, {"last", wide});
        std::unique_ptr<ResultGrid> grid(ResultGrid::scrolling(t, 40, 10));
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        const int needed = grid->fontMetrics().horizontalAdvance(QString::fromStdString(wide));
        QVERIFY(grid->columnWidth(0) < needed);
        grid->scrollToBottom();
        QApplication::processEvents();
        QVERIFY(grid->columnWidth(0) > needed);
    }

    void resultWindowsShowTheirTabsAndFirstTableWhole() {
        window->resize(1200, 900);
        open_fixture("hake");
        window->run_standard_vpa();
        for (QWidget* w : {window->open_full_results(), window->open_summary()}) {
            auto* result = static_cast<ResultWindow*>(w);
            QApplication::processEvents();
            QTabBar* bar = result->pages()->tabBar();
            const int last = bar->count() - 1;
            QVERIFY2(bar->tabRect(last).right() < bar->width(), qPrintable(result->windowTitle()));
            auto* scroll = qobject_cast<QScrollArea*>(result->pages()->widget(0));
            QVERIFY(scroll);
            const QSize grid = scroll->widget()->findChild<ResultGrid*>()->size();
            QVERIFY2(scroll->viewport()->width() >= grid.width() &&
                         scroll->viewport()->height() >= grid.height(),
                     qPrintable(result->windowTitle()));
        }
        // The balance of the general biomass equation sits right above its grids.
        auto* full = qobject_cast<FullResultsWindow*>(mdi_area()->subWindowList()[0]->widget());
        full->pages()->setCurrentIndex(6);
        QApplication::processEvents();
        QLabel* balance = test::balance_label(full);
        auto* equation = full->findChild<ResultGrid*>(kBiomassEquationTable);
        const int gap = equation->mapTo(full, QPoint(0, 0)).y() -
                        balance->mapTo(full, QPoint(0, balance->height())).y();
        QVERIFY2(gap >= 0 && gap < 20, qPrintable(QString::number(gap)));
    }

    // The real chooser, file dialogs, message boxes and error box, answered as a user would.
    void userPathWithRealDialogs() {
        HelpViewer::set_collection_file(QStringLiteral(QEL_HELP_COLLECTION));
        Session real_session;
        MainWindow real(real_session);
        real.show();
        const auto escape_error_box = [](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->text(), QString(kNoGraphSource));
            QCOMPARE(box->property("help_context").toInt(), int(kHelpGraphSource));
            // Help opens the topic of the box's context and leaves the box open.
            QAbstractButton* help = box->button(QMessageBox::Help);
            QVERIFY(help);
            help->click();
            QVERIFY(box->isVisible());
            QVERIFY(test::help_window());
            QCOMPARE(test::help_page(),
                     HelpViewer::topic_url(help::topic_for_context(kHelpGraphSource)));
            QTest::keyClick(box, Qt::Key_Escape);
        };
        const auto confirm_exit = [](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->text(), QString(kConfirmExit));
            box->button(QMessageBox::Yes)->click();
        };
        DialogAnswers answers({choose("&Data"), pick_file(fixture("hake.dat")),
                               acknowledge(kPlusClassHint), choose("&Parameters"),
                               pick_file(fixture("hake.ini")), escape_error_box, confirm_exit});
        test::action(&real, "tool_open")->trigger();
        test::action(&real, "tool_open")->trigger();
        QCOMPARE(real_session.data().num_classes, 14);
        QCOMPARE(real_session.data().a, 1e-5L);
        test::action(&real, "standard_vpa")->trigger();
        test::action(&real, "cohort_analysis")->trigger();
        QVERIFY(results_enabled(real));
        test::action(&real, "general_info")->trigger();
        test::action(&real, "tool_graph")->trigger();  // General Information is no graph source
        test::action(&real, "summary")->trigger();
        test::action(&real, "full_results")->trigger();
        QCOMPARE(test::mdi_area(&real)->subWindowList().size(), 5);  // with the two editors
        test::action(&real, "tool_copy")->trigger();
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("Class\tLower Age\t"));
        QVERIFY(real.close());
        QVERIFY(answers.done());
    }

    void refusedFailedAndFaultyRuns() {
        window->run_standard_vpa();
        QCOMPARE(prompter->boxes.back().text, QString(kDataSetNotDefined));
        QCOMPARE(prompter->boxes.back().help_context, int(kHelpDataSet));
        // A refused command leaves the method in force as it was.
        test::action(window.get(), "cohort_analysis")->trigger();
        QVERIFY(test::action(window.get(), "standard_vpa")->isChecked());
        QVERIFY(!test::action(window.get(), "cohort_analysis")->isChecked());

        open_fixture("fixture_b");
        session->modify([](AssessmentData& d) { d.Linf = 80; });  // the last class limit
        window->run_cohort_analysis();
        QCOMPARE(prompter->texts().mid(prompter->texts().size() - 2),
                 (QStringList{kLinfTooSmallCohort, kReenterLinf}));
        QVERIFY(!results_enabled(*window));

        // The VPA button runs the checked method.
        session->modify([](AssessmentData& d) { d.Linf = 100; });
        window->vpa_button();
        QVERIFY(test::action(window.get(), "cohort_analysis")->isChecked());
        QVERIFY(results_enabled(*window));

        // A fault of the program is told as such, not as a computing error of the data.
        session->data().mean_weight = Vector(1);
        window->vpa_button();
        QCOMPARE(prompter->boxes.back().kind, QString("internal error"));
        QVERIFY(!results_enabled(*window));
    }

    // Every command that runs a VPA or an analysis refuses a data set that the check
    // refuses, in the check's box, which names the class and the value: no options are
    // asked for, no window opens and nothing runs.
    void analysesRefuseWhatTheCheckRefuses() {
        open_and_run("hake_age");
        session->modify([](AssessmentData& d) { d.M.at(0) = -0.5; });
        const auto transition = [&] {
            auto* w = qobject_cast<TransitionWindow*>(window->open_transition());
            QVERIFY(w);
            for (int k = 1; k < test::factor_grid(w)->rowCount(); ++k)
                test::factor_grid(w)->item(k, 1)->setText("1");
            prompter->boxes.clear();
            w->proceed();
            QVERIFY(!test::results_grid(w));
            w->parentWidget()->close();
        };
        const std::vector<std::pair<const char*, std::function<void()>>> commands = {
            {"Run VPA menu", [&] { window->run_vpa_menu_opened(); }},
            {"Standard VPA", [&] { window->run_standard_vpa(); }},
            {"Cohort Analysis", [&] { window->run_cohort_analysis(); }},
            {"VPA button", [&] { window->vpa_button(); }},
            {"Yield per Recruit", [&] { QVERIFY(!window->open_yield_per_recruit()); }},
            {"Sensitivity", [&] { QVERIFY(!window->open_sensitivity()); }},
            {"Transition", transition},
        };
        for (const auto& [what, command] : commands) {
            prompter->boxes.clear();
            prompter->ypr_options = {YprOptions{}};
            command();
            QApplication::processEvents();
            QVERIFY2(prompter->boxes.size() == 1, what);
            QCOMPARE(prompter->boxes[0].kind, QString("error"));
            QCOMPARE(prompter->boxes[0].text, QString(kIncorrectNaturalMortality));
            QCOMPARE(prompter->boxes[0].help_context, int(kHelpParameters));
            QCOMPARE(prompter->boxes[0].detail,
                     "Class 1: the natural mortality is " +
                         QString::fromStdString(
                             localise("-0.5", user_number_conventions().decimal_point, "")) +
                         "; it must not be negative");
            QVERIFY2(prompter->ypr_options.size() == 1, what);  // not asked for
            QVERIFY2(mdi_area()->subWindowList().isEmpty(), what);
            QVERIFY2(session->has_results(), what);
        }
    }

    void graphNeedsAFullResultsWindow() {
        window->graph_active();
        QCOMPARE(prompter->boxes.back().text, QString(kNoGraphSource));
        QCOMPARE(prompter->boxes.back().help_context, int(kHelpGraphSource));
        open_fixture("fixture_c");
        window->run_standard_vpa();
        window->open_full_results();
        const auto count = prompter->boxes.size();
        window->graph_active();
        QCOMPARE(prompter->boxes.size(), count);
    }

    // New and Open open the editors over the data set; Save names them after their file.
    void filesOpenTheEditors() {
        prompter->kinds = {FileKind::data};
        window->new_file();
        DataEditor* typed = test::data_editor(window.get());
        QVERIFY(typed);
        QVERIFY(!test::read_only(typed));
        QCOMPARE(typed->windowTitle(), QString("Data File"));
        QCOMPARE(mdi_area()->activeSubWindow(), sub_window_of(typed));

        // A data file opened in its place: the editor of the data set replaced goes.
        QPointer<DataEditor> replaced = typed;
        open(FileKind::data, fixture("fixture_a.dat"));
        QApplication::processEvents();
        QVERIFY(!replaced || !replaced->isVisible());
        DataEditor* read = test::data_editor(window.get());
        QVERIFY(read && test::read_only(read));
        QCOMPARE(read->windowTitle(), QString("fixture_a.dat"));
        // The plus-class message comes once the editor is open.
        QCOMPARE(prompter->texts(), QStringList{kPlusClassHint});

        open(FileKind::parameters, fixture("fixture_a.ini"));
        ParameterEditor* parameters = test::parameter_editor(window.get());
        QVERIFY(parameters);
        QCOMPARE(parameters->windowTitle(), QString("fixture_a.ini"));
        QVERIFY(test::status_text(window.get(), 0).isEmpty());
        parameters->field("Ek")->setText("0.4");
        emit parameters->field("Ek")->textEdited("0.4");
        QCOMPARE(test::status_text(window.get(), 0), QString(kModified));
        QCOMPARE(session->data().k, 0.4L);  // as a file's "0.4" reads

        test_helpers::TempDir dir("qel-main-window");
        const QString dat = QString::fromStdString((dir / "saved.dat").string());
        const QString ini = QString::fromStdString((dir / "saved.ini").string());
        prompter->kinds = {FileKind::data, FileKind::parameters};
        prompter->files = {dat, ini};
        window->save_file();
        window->save_file();
        QCOMPARE(read->windowTitle(), QString("saved.dat"));
        QCOMPARE(parameters->windowTitle(), QString("saved.ini"));

        // A cancelled Open Data keeps the data set and its arrays: a parameter editor
        // opened after it finds them as they were.
        const double m = session->data().M[1];
        open(FileKind::data, QString());
        QVERIFY(session->data().structure_exists);
        prompter->kinds = {FileKind::parameters};
        window->new_file();
        QCOMPARE(session->data().M[1], m);
        QVERIFY(prompter->count_prompts.isEmpty());
        QCOMPARE(prompter->boxes.size(), size_t(1));

        // The files written read back as the data set that was saved.
        Session reread;
        QVERIFY(reread.open_data_file(dat).ok);
        QVERIFY(reread.open_parameter_file(ini).ok);
        QCOMPARE(reread.data().k, 0.4L);
        // A value typed is written as the number typed.
        QVERIFY(QString::fromStdString(test_helpers::read_file(ini.toStdString()))
                    .startsWith(" 100.000  0.40000  0.00000\r\n"));
        QCOMPARE(reread.data().frequency.at(3, 1), session->data().frequency.at(3, 1));
    }

    // A field or a cell of an editor left with no number in it as the editor closes: the
    // check made on leaving it tells nothing, there being no window left to correct it in,
    // however the editor closes.
    void aClosingEditorTellsNothing() {
        // Types "abc" into the field of that name, or into the first cell of the grid on
        // the page that the editor shows, and keeps the keyboard there.
        const auto type_abc = [](DataSetEditor* editor, const char* field) {
            QWidget* target = nullptr;
            if (field) {
                target = editor->field(field);
                target->setFocus(Qt::OtherFocusReason);
            } else {
                auto* grid = editor->pages()->currentWidget()->findChild<NumberGrid*>();
                QVERIFY(grid);
                grid->setFocus(Qt::OtherFocusReason);
                grid->setCurrentCell(0, 0);
                grid->edit(grid->model()->index(0, 0));
                target = QApplication::focusWidget();
            }
            QVERIFY(qobject_cast<QLineEdit*>(target));
            QCOMPARE(QApplication::focusWidget(), target);
            qobject_cast<QLineEdit*>(target)->selectAll();
            QTest::keyClicks(target, "abc");
        };
        // A new data set's editor, with its header typed, on the page `page`.
        const auto new_data = [this](int page) -> DataSetEditor* {
            prompter->kinds = {FileKind::data};
            window->new_file();
            DataEditor* data = test::data_editor(window.get());
            for (const auto& [name, text] : {std::pair{"Enum_classes", "3"},
                                             {"Enum_gears", "1"},
                                             {"Elo_limit", "20"},
                                             {"Eclass_int", "20"}}) {
                data->field(name)->setText(text);
                emit data->field(name)->textEdited(text);
            }
            data->pages()->setCurrentIndex(page);
            return data;
        };
        // The editor of fixture_a's parameter file, on the page `page`.
        const auto parameters = [this](int page) -> DataSetEditor* {
            open(FileKind::data, fixture("fixture_a.dat"));
            open(FileKind::parameters, fixture("fixture_a.ini"));
            ParameterEditor* editor = test::parameter_editor(window.get());
            editor->pages()->setCurrentIndex(page);
            return editor;
        };
        struct Case {
            const char* what;
            std::function<DataSetEditor*()> editor;
            const char* field;  // none: a cell of the page's grid
            std::function<void(DataSetEditor*)> close;
        };
        const auto command = [this](const char* name) {
            return [this, name](DataSetEditor*) { test::action(window.get(), name)->trigger(); };
        };
        const auto close_button = [](DataSetEditor* editor) { sub_window_of(editor)->close(); };
        const Case cases[] = {
            {"data header, Close All", [&] { return new_data(0); }, "Enum_classes",
             command("close_all")},
            {"data header, Ctrl+F4", [&] { return new_data(0); }, "Elo_limit",
             command("close_child")},
            {"data header, the close button", [&] { return new_data(0); }, "Eclass_int",
             close_button},
            {"data header, a data file opened", [&] { return new_data(0); }, "Enum_gears",
             [this](DataSetEditor*) { open(FileKind::data, fixture("fixture_a.dat")); }},
            {"data cell, Close All", [&] { return new_data(1); }, nullptr, command("close_all")},
            {"parameters header, Close All", [&] { return parameters(0); }, "ELinf",
             command("close_all")},
            {"parameters cell, Close All", [&] { return parameters(1); }, nullptr,
             command("close_all")},
        };
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        for (const Case& c : cases) {
            QPointer<DataSetEditor> editor = c.editor();
            QVERIFY2(editor && editor->isVisible(), c.what);
            QApplication::processEvents();
            type_abc(editor, c.field);
            prompter->boxes.clear();
            c.close(editor);
            for (int i = 0; i < 3; ++i) {
                QApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            QVERIFY2(!editor || !editor->isVisible(), c.what);
            QVERIFY2(!prompter->texts().contains(kEnterANumber),
                     qPrintable(QString("%1: %2").arg(c.what, prompter->texts().join("|"))));
            test::action(window.get(), "close_all")->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Save of a data set whose header no longer fits its arrays (numbers retyped before
    // Create data) says so before any file is named, and writes nothing.
    void saveOfAHeaderUnlikeTheArraysAsksForNoFile() {
        open_fixture("fixture_a");
        session->modify([](AssessmentData& d) { d.num_classes += 3; });
        test_helpers::TempDir dir("qel-main-window");
        const QString dat = QString::fromStdString((dir / "x.dat").string());
        const QString ini = QString::fromStdString((dir / "x.ini").string());
        prompter->boxes.clear();
        prompter->kinds = {FileKind::data, FileKind::parameters};
        prompter->files = {dat, ini};
        window->save_file();
        window->save_file();
        QCOMPARE(prompter->files.size(), size_t(2));
        QCOMPARE(prompter->boxes.size(), size_t(2));
        for (const auto& box : prompter->boxes)
            QVERIFY2(box.kind == "error" && box.text.startsWith("The arrays of the data set hold"),
                     qPrintable(box.text));
        QVERIFY(!QFile::exists(dat) && !QFile::exists(ini));
    }

    // A folder too long for its panel of the status bar shows its start and its end, and
    // whole in the panel's tool tip.
    void aLongFolderShowsItsEnds() {
        test_helpers::TempDir dir("qel-main-window");
        const auto folder =
            dir / "assessments" / "senegal" / "black-hake" / "survey-2026" / "catch-by-length";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(fixture("fixture_b.dat").toStdString(), folder / "b.dat");
        open(FileKind::data, QString::fromStdString((folder / "b.dat").string()));
        const QString shown =
            QDir::toNativeSeparators(QString::fromStdString(folder.string()) + "/");
        QLabel* panel = nullptr;
        for (QLabel* label : window->statusBar()->findChildren<QLabel*>())
            if (label->text() == shown) panel = label;
        QVERIFY(panel);
        QCOMPARE(panel->toolTip(), shown);
        const std::vector<test::DrawnText> drawn =
            test::texts_drawn(panel->size(), [panel](QPainter& p) { panel->render(&p); });
        QCOMPARE(drawn.size(), size_t(1));
        const QString text = drawn.front().text;
        QVERIFY2(drawn.front().at.x() >= 0 &&
                     drawn.front().at.x() + drawn.front().width <= panel->width(),
                 qPrintable(text));
        QVERIFY2(text.startsWith(shown.left(4)) && text.endsWith("catch-by-length/") &&
                     text.contains(QChar(0x2026)),
                 qPrintable(text));
    }

    // A data file refused at its catch has replaced the data set with what it held up to
    // there: the data editor open shows it under that file's name, not the name of the
    // file opened before.
    void editorsNameTheFilesRefusedPartWay() {
        open(FileKind::data, fixture("hake.dat"));
        test_helpers::TempDir dir("qel-main-window");
        const QString path = QString::fromStdString((dir / "damaged.dat").string());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Damaged\r\n3 2 1 1 1 1\r\n100 20\r\nfifty 3\r\n");
        }
        open(FileKind::data, path);
        QCOMPARE(prompter->boxes.back().text, QString(kErroneousDataFile));
        DataEditor* editor = newest_editor<DataEditor>();
        QCOMPARE(editor->field("ETitle")->text(), QString("Damaged"));
        QCOMPARE(editor->windowTitle(), QString("damaged.dat"));
        // A file refused at its header leaves the data set, and the editor, as they were.
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Damaged header\r\n3 two 1 1 1 1\r\n");
        }
        open(FileKind::data, fixture("hake.dat"));
        open(FileKind::data, path);
        QCOMPARE(newest_editor<DataEditor>()->windowTitle(), QString("hake.dat"));
        QCOMPARE(newest_editor<DataEditor>()->field("Enum_classes")->text(), QString("14"));

        // The same for a parameter file: the values read before the error stay, and the
        // parameter editor open shows them under that file's name; a file refused at its
        // first value changes nothing.
        open(FileKind::parameters, fixture("hake.ini"));
        const QString parameters = QString::fromStdString((dir / "damaged.ini").string());
        for (const auto& [text, caption, linf] :
             {std::tuple{"abc\r\n", "hake.ini", "130"},
              std::tuple{" 99.000  0.20000  0.00000\r\nabc\r\n", "damaged.ini", "99"}}) {
            QFile file(parameters);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
            file.close();
            open(FileKind::parameters, parameters);
            QCOMPARE(prompter->boxes.back().text, QString(kErroneousParameterFile));
            QCOMPARE(newest_editor<ParameterEditor>()->windowTitle(), QString(caption));
            QCOMPARE(newest_editor<ParameterEditor>()->field("ELinf")->text(), QString(linf));
        }
    }

    // A data file written on Windows has its title in Windows-1252: the windows show its
    // characters, and the file saved again holds its bytes as they were.
    void aWindowsTitleShowsItsCharacters() {
        test_helpers::TempDir dir("qel-main-window");
        const QString path = QString::fromStdString((dir / "merlu.dat").string());
        const QByteArray title("Merlu du S\xe9n\xe9gal \x96 1990");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(title + "\r\n2 1 2 10 5 1\r\n100\r\n50\r\n");
        }
        open(FileKind::data, path);
        const QString shown = QString::fromUtf8("Merlu du S\u00e9n\u00e9gal \u2013 1990");
        QCOMPARE(newest_editor<DataEditor>()->field("ETitle")->text(), shown);
        QWidget* info = window->open_general_info();
        QCOMPARE(info->findChild<QLabel*>("ETitle")->text(), shown.toUpper());

        const QString saved = QString::fromStdString((dir / "saved.dat").string());
        prompter->kinds = {FileKind::data};
        prompter->files = {saved};
        window->save_file();
        const auto first_line = [](const QString& name) {
            QFile file(name);
            return file.open(QIODevice::ReadOnly) ? file.readLine() : QByteArray();
        };
        QCOMPARE(first_line(saved), title + "\r\n");

        // A file refused at its catch leaves the editor open for typing: the title keeps
        // its bytes while other fields are typed.
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(title + "\r\n2 1 2 10 5 1\r\n100\r\nfifty\r\n");
        }
        open(FileKind::data, path);
        QVERIFY(!session->data().data_loaded);
        QLineEdit* interval = newest_editor<DataEditor>()->field("Eclass_int");
        interval->setText("6");
        emit interval->textEdited("6");
        QCOMPARE(session->data().class_int, 6.0L);
        prompter->kinds = {FileKind::data};
        prompter->files = {saved};
        window->save_file();
        QCOMPARE(first_line(saved), title + "\r\n");
    }

    // A data set and its parameters typed from scratch in the editors, run and saved.
    void dataSetFromScratchRuns() {
        prompter->kinds = {FileKind::data};
        window->new_file();
        DataEditor* data = test::data_editor(window.get());
        const QStringList header[] = {{"ETitle", "Scratch"},
                                      {"Enum_classes", "3"},
                                      {"Enum_gears", "1"},
                                      {"Elo_limit", "20"},
                                      {"Eclass_int", "20"}};
        for (const QStringList& f : header) {
            data->field(f[0])->setText(f[1]);
            emit data->field(f[0])->textEdited(f[1]);
        }
        test::plus_class(data)->button(0)->click();
        data->pages()->setCurrentIndex(1);
        QCOMPARE(test::grid(data)->rowCount(), 3);
        const double catches[] = {300, 200, 100};
        for (int i = 0; i < 3; ++i)
            session->modify([&](AssessmentData& d) { d.frequency.at(i, 0) = catches[i]; });
        test::create_button(data)->click();

        prompter->kinds = {FileKind::parameters};
        window->new_file();
        ParameterEditor* parameters = test::parameter_editor(window.get());
        QVERIFY(prompter->count_prompts.isEmpty());  // the data editor made the arrays
        const QStringList values[] = {{"ELinf", "100"}, {"Ek", "0.5"}, {"Et0", "0"},
                                      {"Ea", "0.01"},   {"Eb", "3"},   {"EFterm", "0.5"}};
        for (const QStringList& f : values) {
            parameters->field(f[0])->setText(f[1]);
            emit parameters->field(f[0])->textEdited(f[1]);
        }
        session->modify([](AssessmentData& d) { d.gear_factor[0] = 1; });
        window->run_standard_vpa();
        QVERIFY2(results_enabled(*window), qPrintable(prompter->texts().join("|")));
        QCOMPARE(session->data().N[0], 700.0);  // M = 0: the catches summed
        QCOMPARE(session->data().N[2], 200.0);

        // Classes typed on the Header after the run, without Create data: the results
        // are of an earlier data set, in their windows and for the commands that need them,
        // until a run on arrays made for the new header.
        auto* summary = qobject_cast<ResultWindow*>(window->open_summary());
        auto* full = qobject_cast<ResultWindow*>(window->open_full_results());
        QVERIFY(summary && full);
        prompter->boxes.clear();
        data->field("Enum_classes")->setText("20");
        emit data->field("Enum_classes")->textEdited("20");
        QVERIFY(!results_enabled(*window));
        for (ResultWindow* w : {summary, full}) {
            QVERIFY2(w->windowTitle().endsWith(" [earlier data set: untitled]"),
                     qPrintable(w->windowTitle()));
            activate(w);
            window->copy_active();
            QVERIFY(QGuiApplication::clipboard()->text().startsWith(
                "Results of an earlier data set (untitled), not of the data set now open\n"));
        }
        data->field("Enum_classes")->setText("3");
        emit data->field("Enum_classes")->textEdited("3");
        QVERIFY(!results_enabled(*window));
        QVERIFY2(prompter->boxes.empty(), qPrintable(prompter->texts().join("|")));
        window->run_standard_vpa();
        QVERIFY(results_enabled(*window));
        QVERIFY(full->windowTitle().endsWith(" [earlier data set: untitled]"));
    }

    // The options dialog, made at start-up, sets the options of the data set and the
    // status panels; opening or saving a data file puts the precision back to 1e-12, and
    // the dialog shows it.
    void vpaOptionsFollowTheDataSet() {
        VpaOptionsDialog* options = test::vpa_options_dialog(window.get());
        QVERIFY(options);
        QVERIFY(!options->isVisible());
        test::precision_spin(options)->setValue(6);
        QVERIFY(session->data().vpa_precision == 1e-6L);
        QCOMPARE(test::status_text(window.get(), 2), QString("VPA Precision set to 1E-06"));
        test::method_group(options)->button(kPlusAverage)->click();
        QCOMPARE(session->data().plus_method, kPlusAverage);
        QCOMPARE(session->data().younger_ages, 3);
        QCOMPARE(test::status_text(window.get(), 3), QString("3"));
        test::method_group(options)->button(kPlusIgnore)->click();
        QCOMPARE(session->data().plus_method, kPlusIgnore);
        QVERIFY(test::status_text(window.get(), 3).isEmpty());

        open(FileKind::data, fixture("fixture_a.dat"));
        QVERIFY(session->data().vpa_precision == kDefaultVpaPrecision);
        QVERIFY(test::status_text(window.get(), 2).isEmpty());
        QCOMPARE(test::precision_spin(options)->value(), 12);
        QCOMPARE(session->data().plus_method, kPlusIgnore);  // the method stays

        test::precision_spin(options)->setValue(3);
        test_helpers::TempDir dir("qel-main-window");
        prompter->kinds = {FileKind::data};
        prompter->files = {QString::fromStdString((dir / "a.dat").string())};
        window->save_file();
        QVERIFY(session->data().vpa_precision == kDefaultVpaPrecision);
        QCOMPARE(test::precision_spin(options)->value(), 12);

        // The method chosen is the one the run uses: "ignore" gives the plus class
        // ln(N2 / N3) in place of the terminal F.
        open(FileKind::parameters, fixture("fixture_a.ini"));
        window->run_standard_vpa();
        QVERIFY(results_enabled(*window));
        QCOMPARE(session->data().F[3], std::log(2.0));
    }

    // The F solver's widened precision reaches status panel 2; the Run VPA menu shows the
    // precision of the options again when it opens.
    void aWidenedPrecisionIsShownInTheStatusBar() {
        open(FileKind::data, fixture("fixture_c.dat"));
        open(FileKind::parameters, fixture("fixture_c.ini"));
        session->modify([](AssessmentData& d) { d.Fterm = 29; });
        window->run_standard_vpa();
        QVERIFY(results_enabled(*window));
        QCOMPARE(test::status_text(window.get(), 2), QString("VPA precision set to 1E-11"));
        window->vpa_button();
        QCOMPARE(test::status_text(window.get(), 2), QString("VPA precision set to 1E-11"));
        session->modify([](AssessmentData& d) { d.Fterm = 0.5; });
        window->vpa_button();
        QVERIFY(test::status_text(window.get(), 2).isEmpty());
    }

    // Linf too small: the parameter editor takes the correction.
    void linfIsCorrectedInTheParameterEditor() {
        open(FileKind::data, fixture("fixture_b.dat"));
        open(FileKind::parameters, fixture("fixture_b.ini"));
        session->modify([](AssessmentData& d) { d.Linf = 80; });
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->run_standard_vpa();
        QCOMPARE(prompter->texts().last(), QString(kLinfTooSmallStandard));
        QCOMPARE(mdi_area()->activeSubWindow(),
                 sub_window_of(test::parameter_editor(window.get())));
        QCOMPARE(QApplication::focusWidget(), test::parameter_editor(window.get())->field("ELinf"));
    }

    // Every place that names a help topic opens it: Help > Help the contents, F1 in the
    // frame the page of the VPA options, and the Help button and F1 of an error box the
    // topic of its context, for each context.
    void helpOpensFromEveryPlace() {
        const test::MessageBoxes problems(QMessageBox::Warning);
        HelpViewer::set_collection_file(QStringLiteral(QEL_HELP_COLLECTION));
        const auto shown = [] { return test::help_page(); };
        test::action(window.get(), "help")->trigger();
        QCOMPARE(shown(), HelpViewer::topic_url(help::kContentsTopic));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_F1);
        QCOMPARE(shown(), HelpViewer::topic_url("015options.htm"));

        for (int context = kHelpDataFile; context <= kHelpGraphSource; ++context) {
            for (bool by_key : {false, true}) {
                HelpViewer::show_contents();
                QMessageBox box;
                prepare_error_box(box, "An error", context, QString());
                box.show();
                QVERIFY(QTest::qWaitForWindowActive(&box));
                if (by_key)
                    QTest::keyClick(&box, Qt::Key_F1);
                else
                    box.button(QMessageBox::Help)->click();
                QCOMPARE(shown(), HelpViewer::topic_url(help::topic_for_context(context)));
                QVERIFY(box.isVisible());
                QCOMPARE(box.defaultButton(), box.button(QMessageBox::Ok));
            }
        }
        // A fault of the program has no help topic: no Help button.
        QMessageBox internal;
        prepare_error_box(internal, "Internal error", 0, "detail");
        QVERIFY(!internal.button(QMessageBox::Help));
        QVERIFY(problems.texts.isEmpty());
    }

    // Help asked for from a modal box can be used while the box waits for its answer: the
    // help window is not blocked by the box, though it was opened before it.
    void helpFromAModalBoxIsNotBlocked() {
        HelpViewer::set_collection_file(QStringLiteral(QEL_HELP_COLLECTION));
        HelpViewer::show_contents();
        HelpViewer* viewer = test::help_window();
        BlockedWatch watch;
        viewer->installEventFilter(&watch);
        bool blocked_before_help = false, blocked_after_help = true;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            blocked_before_help = watch.blocked;
            box->button(QMessageBox::Help)->click();
            blocked_after_help = watch.blocked;
            QCOMPARE(test::browser(viewer)->source(),
                     HelpViewer::topic_url(help::topic_for_context(kHelpDataFile)));
            box->accept();
        });
        QMessageBox box(window.get());
        prepare_error_box(box, kErroneousDataFile, kHelpDataFile, QString());
        box.exec();
        QVERIFY(blocked_before_help);
        QVERIFY(!blocked_after_help);
    }

    void aboutBoxFromTheHelpMenu() {
        AboutBox* about = test::about_box(window.get());
        QVERIFY(about);
        QVERIFY(!about->isVisible());
        bool seen = false;
        QTimer::singleShot(0, [&] {
            seen = QApplication::activeModalWidget() == about;
            about->accept();
        });
        test::action(window.get(), "about")->trigger();
        QVERIFY(seen);
        QVERIFY(!test::picture_label(about)->pixmap().isNull());
    }

    // Tile leaves minimised windows as icons along the bottom of the frame and shares the
    // room above them among the others; the active window keeps the keyboard.
    void tileKeepsIconsAndTheActiveWindow() {
        open_fixture("hake");
        window->run_standard_vpa();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QList<QMdiSubWindow*> subs = {
            sub_window_of(window->open_general_info()), sub_window_of(window->open_summary()),
            sub_window_of(window->open_full_results()), sub_window_of(window->open_summary()),
            sub_window_of(window->open_general_info())};
        const QList<QMdiSubWindow*> icons = {subs[0], subs[3]};
        const QList<QMdiSubWindow*> shown = {subs[1], subs[2], subs[4]};
        for (QMdiSubWindow* icon : icons) icon->showMinimized();
        mdi_area()->setActiveSubWindow(subs[2]);
        subs[2]->widget()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QWidget* const focus = QApplication::focusWidget();
        QVERIFY(focus && subs[2]->isAncestorOf(focus));

        struct Case {
            const char* command;
            bool maximised;  // the active window, before the command
        };
        const Case cases[] = {{"tile_vertical", false},
                              {"tile_horizontal", false},
                              {"tile_vertical", true},
                              {"tile_horizontal", true}};
        for (const Case& c : cases) {
            const QString what = QString("%1%2").arg(c.command, c.maximised ? ", maximised" : "");
            if (c.maximised) subs[2]->showMaximized();
            focus->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), focus);
            test::action(window.get(), c.command)->trigger();
            QApplication::processEvents();
            QVERIFY2(mdi_area()->activeSubWindow() == subs[2], qPrintable(what));
            QVERIFY2(QApplication::focusWidget() == focus, qPrintable(what));
            for (QMdiSubWindow* icon : icons) QVERIFY2(icon->isMinimized(), qPrintable(what));
            int above_icons = mdi_area()->viewport()->height();
            for (QMdiSubWindow* icon : icons) above_icons = std::min(above_icons, icon->y());
            const QRect room(0, 0, mdi_area()->viewport()->width(), above_icons);
            QVERIFY2(room.height() > mdi_area()->viewport()->height() / 2, qPrintable(what));
            int area = 0;
            for (QMdiSubWindow* w : shown) {
                QVERIFY2(!w->isMinimized() && room.contains(w->geometry()),
                         qPrintable(what + QString(" %1").arg(w->windowTitle())));
                for (QMdiSubWindow* other : shown)
                    if (other != w) QVERIFY(!w->geometry().intersects(other->geometry()));
                area += w->width() * w->height();
            }
            // Shared whole, but for the rounding of the parts.
            QVERIFY2(area > room.width() * room.height() * 0.95, qPrintable(what));
        }
    }

    // The Window menu lists the windows by their titles as they are, "&" and all.
    void windowMenuShowsTitlesAsTheyAre() {
        const QStringList titles = {"a&b.dat", "R&&D", "&", "Catch & effort &", "plain.dat"};
        for (const QString& title : titles) window->open_general_info()->setWindowTitle(title);
        QMenu* menu = nullptr;
        for (QAction* a : window->menuBar()->actions())
            if (a->text() == "&Window") menu = a->menu();
        QVERIFY(menu);
        emit menu->aboutToShow();
        QStringList listed;
        for (QAction* a : menu->actions())
            if (a->isCheckable()) {
                listed << shown_text(a->text());
                QCOMPARE(QKeySequence::mnemonic(a->text()),
                         QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + listed.size())));
            }
        QStringList expected;
        for (int i = 0; i < titles.size(); ++i)
            expected << QString("%1 %2").arg(i + 1).arg(titles[i]);
        QCOMPARE(listed, expected);
    }

    // Exit ends the program also when the help window is open beside the frame.
    void exitEndsTheProgramWithTheHelpOpen() {
        HelpViewer::set_collection_file(QStringLiteral(QEL_HELP_COLLECTION));
        test::action(window.get(), "help")->trigger();
        QVERIFY(test::help_window() && test::help_window()->isVisible());
        QuitWatch quit;
        qApp->installEventFilter(&quit);
        prompter->exit_answer = true;
        QTimer::singleShot(0, this, [this] {
            test::action(window.get(), "exit")->trigger();
            // After whatever the closing has asked for.
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(); }, Qt::QueuedConnection);
        });
        QApplication::exec();
        qApp->removeEventFilter(&quit);
        QVERIFY(!window->isVisible());
        QVERIFY(quit.told);
    }

    void exitAsksFirst() {
        prompter->exit_answer = false;
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        prompter->exit_answer = true;
        QVERIFY(window->close());
    }
};

}  // namespace qel

QTEST_MAIN(qel::MainWindowTest)
#include "main_window_test.moc"
