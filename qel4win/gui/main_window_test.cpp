#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <deque>

#include "file_type_chooser.h"
#include "full_results_window.h"
#include "general_info_window.h"
#include "messages.h"
#include "number_text.h"
#include "result_grid.h"
#include "result_reports.h"
#include "summary_window.h"

namespace qel {

// Answers the main window's questions from queues and records every box it shows.
class RecordingPrompter : public Prompter {
  public:
    struct Box {
        QString kind;  // "error", "internal error" or "information"
        QString text;
        int help_context = 0;
    };
    std::vector<Box> boxes;
    std::deque<std::optional<FileKind>> kinds;
    std::deque<QString> files;
    bool exit_answer = false;
    int beeps = 0;
    QString printed_title, printed_text;

    void error(const QString& text, int context, const QString&) override {
        boxes.push_back({"error", text, context});
    }
    void internal_error(const QString& text, const QString&) override {
        boxes.push_back({"internal error", text, 0});
    }
    void information(const QString& text) override { boxes.push_back({"information", text, 0}); }
    bool confirm_exit() override { return exit_answer; }
    void beep() override { ++beeps; }
    std::optional<FileKind> choose_file_type(const QString&) override { return take(kinds); }
    QString open_file_name(const QString&) override { return take(files); }
    QString save_file_name(const QString&, const QString&) override { return take(files); }
    bool print_text(const QString& title, const QString& text) override {
        printed_title = title, printed_text = text;
        return true;
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& b : boxes) out << b.text;
        return out;
    }

  private:
    template <class T>
    static T take(std::deque<T>& queue) {
        if (queue.empty()) return T{};
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

namespace {

QString fixture(const QString& name) {
    return QStringLiteral(QEL_TEST_DATA_DIR "/") + name;
}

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

bool results_enabled(const MainWindow& w) {
    return w.results_menu()->menuAction()->isEnabled() &&
           w.analyses_menu()->menuAction()->isEnabled() && w.actions().tool_graph->isEnabled();
}

bool copy_enabled(const MainWindow& w) {
    const bool copy = w.actions().tool_copy->isEnabled();
    if (copy != w.actions().tool_print->isEnabled()) qWarning("Copy and Print disagree");
    return copy;
}

QMdiSubWindow* sub_window_of(QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
    RecordingPrompter* prompter = nullptr;

    void open(FileKind kind, const QString& path) {
        prompter->kinds.push_back(kind);
        prompter->files.push_back(path);
        window->open_file();
    }
    void open_fixture(const QString& name) {
        open(FileKind::data, fixture(name + ".dat"));
        open(FileKind::parameters, fixture(name + ".ini"));
    }
    void activate(QWidget* child) { window->mdi_area()->setActiveSubWindow(sub_window_of(child)); }

  private slots:
    void init() {
        session = std::make_unique<Session>();
        auto recording = std::make_unique<RecordingPrompter>();
        prompter = recording.get();
        window = std::make_unique<MainWindow>(*session, std::move(recording));
        window->show();
    }
    void cleanup() {
        prompter->exit_answer = true;
        window.reset();
        session.reset();
    }

    void startState() {
        QVERIFY(!results_enabled(*window));
        QVERIFY(!copy_enabled(*window));
        QVERIFY(window->actions().standard_vpa->isChecked());
        QCOMPARE(window->status_text(2), QString("VPA Precision set to 1E-12"));
        for (int panel : {0, 1, 3}) QVERIFY(window->status_text(panel).isEmpty());
    }

    void openRunAndShowTheResults() {
        open_fixture("hake");
        QCOMPARE(prompter->texts(), QStringList{kPlusClassHint});
        QCOMPARE(window->status_text(1), QDir::toNativeSeparators(QEL_TEST_DATA_DIR "/"));
        QVERIFY(window->actions().size_to_age->isEnabled());

        window->run_vpa_menu_opened();
        QVERIFY(!window->actions().transition->isEnabled());  // size classes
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
        QVERIFY(window->actions().cohort_analysis->isChecked());
        QCOMPARE(info->field("Evpa_method")->text(), QString("Pope"));
        QCOMPARE(prompter->boxes.size(), size_t(1));

        auto* summary = qobject_cast<SummaryWindow*>(window->open_summary());
        auto* full = qobject_cast<FullResultsWindow*>(window->open_full_results());
        QVERIFY(summary && full);
        QCOMPARE(window->mdi_area()->subWindowList().size(), 3);
        QCOMPARE(prompter->boxes.size(), size_t(1));
        // The grids show the tables of the window.
        auto* mean_numbers = full->findChild<ResultGrid*>(kVpaNumberTable);
        QVERIFY(mean_numbers);
        QCOMPARE(mean_numbers->text(1, 2),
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
        QVERIFY(copy_enabled(*window));
        activate(info);
        QVERIFY(!copy_enabled(*window));
        window->close_all();
        QCOMPARE(window->mdi_area()->subWindowList().size(), 0);
        QVERIFY(!copy_enabled(*window));
        const auto boxes = prompter->boxes.size();
        window->copy_active();
        window->print_active();
        QCOMPARE(prompter->boxes.size(), boxes);
        QVERIFY(prompter->printed_text.isEmpty());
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
        QCOMPARE(window->mdi_area()->activeSubWindow(), sub);
        QVERIFY(sub->isMaximized());
        QCOMPARE(sub->size(), window->mdi_area()->viewport()->size());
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
        QCOMPARE(window->mdi_area()->subWindowList().size(), 3);
        QMdiSubWindow* next = window->mdi_area()->activeSubWindow();
        QVERIFY(next && next->isMaximized());
        // Restored, a new General Information has the size it was made for, inside the frame.
        next->showNormal();
        info = window->open_general_info();
        QApplication::processEvents();
        QVERIFY(!sub_window_of(info)->isMaximized());
        QVERIFY(sub_window_of(info)->width() >= info->sizeHint().width());
        QVERIFY(sub_window_of(info)->width() < window->mdi_area()->viewport()->width());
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
        auto* full =
            qobject_cast<FullResultsWindow*>(window->mdi_area()->subWindowList()[0]->widget());
        full->pages()->setCurrentIndex(6);
        QApplication::processEvents();
        QLabel* balance = full->balance_label();
        auto* equation = full->findChild<ResultGrid*>(kBiomassEquationTable);
        const int gap = equation->mapTo(full, QPoint(0, 0)).y() -
                        balance->mapTo(full, QPoint(0, balance->height())).y();
        QVERIFY2(gap >= 0 && gap < 20, qPrintable(QString::number(gap)));
    }

    // The real chooser, file dialogs, message boxes and error box, answered as a user would.
    void userPathWithRealDialogs() {
        Session real_session;
        MainWindow real(real_session);
        real.show();
        const auto escape_error_box = [](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->text(), QString(kNoGraphSource));
            QCOMPARE(box->property("help_context").toInt(), int(kHelpGraphSource));
            // No Help button that would only close the box.
            for (QAbstractButton* b : box->buttons())
                QVERIFY(box->buttonRole(b) != QMessageBox::HelpRole || !b->isEnabled());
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
        real.actions().tool_open->trigger();
        real.actions().tool_open->trigger();
        QCOMPARE(real_session.data().num_classes, 14);
        QCOMPARE(real_session.data().a, 1e-5L);
        real.actions().standard_vpa->trigger();
        real.actions().cohort_analysis->trigger();
        QVERIFY(results_enabled(real));
        real.actions().general_info->trigger();
        real.actions().tool_graph->trigger();  // General Information is no graph source
        real.actions().summary->trigger();
        real.actions().full_results->trigger();
        QCOMPARE(real.mdi_area()->subWindowList().size(), 3);
        real.actions().tool_copy->trigger();
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("Class\tLower Age\t"));
        QVERIFY(real.close());
        QVERIFY(answers.done());
    }

    void refusedFailedAndFaultyRuns() {
        window->run_standard_vpa();
        QCOMPARE(prompter->boxes.back().text, QString(kDataSetNotDefined));
        QCOMPARE(prompter->boxes.back().help_context, int(kHelpDataSet));
        // A refused command leaves the method in force as it was.
        window->actions().cohort_analysis->trigger();
        QVERIFY(window->actions().standard_vpa->isChecked());
        QVERIFY(!window->actions().cohort_analysis->isChecked());

        open_fixture("fixture_b");
        session->modify([](AssessmentData& d) { d.Linf = 80; });  // the last class limit
        window->run_cohort_analysis();
        QCOMPARE(prompter->texts().mid(prompter->texts().size() - 2),
                 (QStringList{kLinfTooSmallCohort, kReenterLinf}));
        QVERIFY(!results_enabled(*window));

        // The VPA button runs the checked method.
        session->modify([](AssessmentData& d) { d.Linf = 100; });
        window->vpa_button();
        QVERIFY(window->actions().cohort_analysis->isChecked());
        QVERIFY(results_enabled(*window));

        // A fault of the program is told as such, not as a computing error of the data.
        session->data().mean_weight = Vector(1);
        window->vpa_button();
        QCOMPARE(prompter->boxes.back().kind, QString("internal error"));
        QVERIFY(!results_enabled(*window));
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
