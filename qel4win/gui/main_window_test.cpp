#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>

#include "file_type_chooser.h"
#include "full_results_window.h"
#include "general_info_window.h"
#include "grid.h"
#include "messages.h"
#include "summary_window.h"

namespace qel {

// Answers the main window's questions from queues and records every box it shows.
class RecordingPrompter : public Prompter {
  public:
    struct Box {
        QString kind;  // "error" or "information"
        QString text;
        int help_context = 0;
    };
    std::vector<Box> boxes;
    std::deque<std::optional<FileKind>> kinds;
    std::deque<QString> files;
    bool exit_answer = false;
    int beeps = 0;
    QString printed_title, printed_text;

    void error(const QString& text, int context) override {
        boxes.push_back({"error", text, context});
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
        const QString folder = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
        if (!folder.isEmpty()) w->grab().save(folder + "/qel_chooser.png");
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

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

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
    void save(FileKind kind, const QString& path) {
        prompter->kinds.push_back(kind);
        prompter->files.push_back(path);
        window->save_file();
    }

  private slots:
    void init() {
        auto recording = std::make_unique<RecordingPrompter>();
        prompter = recording.get();
        window = std::make_unique<MainWindow>(std::move(recording));
        window->show();
    }
    void cleanup() {
        prompter->exit_answer = true;
        window.reset();
    }

    void startState() {
        QCOMPARE(window->windowTitle(), QString("QEL 1.3"));
        QVERIFY(!results_enabled(*window));
        QVERIFY(!window->actions().tool_copy->isEnabled());
        QVERIFY(!window->actions().tool_print->isEnabled());
        QVERIFY(window->actions().standard_vpa->isChecked());
        QCOMPARE(window->status_text(2), QString("VPA Precision set to 1E-12"));
        for (int panel : {0, 1, 3}) QVERIFY(window->status_text(panel).isEmpty());
        QCOMPARE(window->data().plus_method, kPlusTraditional);
        const auto& a = window->actions();
        QStringList hints;
        for (QAction* tool : {a.tool_new, a.tool_open, a.tool_save, a.tool_vpa, a.tool_copy,
                              a.tool_print, a.tool_graph})
            hints << tool->toolTip();
        QCOMPARE(hints, (QStringList{"New...", "Open...", "Save...", "VPA", "Copy Data",
                                     "Print Data", "Graph Assistant"}));
    }

    void openAndRunBothMethods() {
        open_fixture("hake");
        QCOMPARE(prompter->texts(), QStringList{kPlusClassHint});
        QCOMPARE(window->status_text(1), QDir::toNativeSeparators(QEL_TEST_DATA_DIR "/"));
        QVERIFY(window->actions().size_to_age->isEnabled());
        QCOMPARE(window->data().num_classes, 14);

        window->run_vpa_menu_opened();
        QVERIFY(!window->actions().transition->isEnabled());  // size classes
        window->run_standard_vpa();
        QVERIFY(results_enabled(*window));
        QVERIFY(window->actions().tool_copy->isEnabled());
        const double standard_f = window->data().F[2];

        window->run_cohort_analysis();
        QVERIFY(window->actions().cohort_analysis->isChecked());
        QVERIFY(!window->actions().standard_vpa->isChecked());
        QVERIFY(window->data().F[2] != standard_f);
        QCOMPARE(prompter->boxes.size(), size_t(1));

        auto* info = qobject_cast<GeneralInfoWindow*>(window->open_general_info());
        QVERIFY(info);
        QCOMPARE(info->field("EFilenamei"), QString("HAKE.DAT"));
        QCOMPARE(info->field("EFilenamep"), QString("HAKE.INI"));
        QCOMPARE(info->field("Eclass_code"), QString("LENGTH"));
        QCOMPARE(info->field("Evpa_method"), QString("Pope"));
        QCOMPARE(info->field("Enum_classes"), QString("14"));
        QCOMPARE(info->field("Elo_limit"), QString("6.00"));
        QCOMPARE(info->field("Ehi_limit"), QString("84.00"));
        QCOMPARE(info->field("Eplus_class"), QString("YES"));

        auto* summary = qobject_cast<SummaryWindow*>(window->open_summary());
        auto* full = qobject_cast<FullResultsWindow*>(window->open_full_results());
        QVERIFY(summary && full);
        QCOMPARE(window->mdi_area()->subWindowList().size(), 3);
        QCOMPARE(prompter->boxes.size(), size_t(1));

        // Copy puts the text copy of the active window on the clipboard.
        window->copy_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), full->text_copy());
        window->mdi_area()->setActiveSubWindow(window->mdi_area()->subWindowList().at(1));
        window->copy_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), summary->text_copy());
        window->print_active();
        QCOMPARE(prompter->printed_title, QString("Summary"));
        QCOMPARE(prompter->printed_text, summary->text_copy());
        // General Information has no text copy: Copy leaves the clipboard as it was.
        window->mdi_area()->setActiveSubWindow(window->mdi_area()->subWindowList().at(0));
        window->copy_active();
        QCOMPARE(QGuiApplication::clipboard()->text(), summary->text_copy());

        saveScreenshots(info, summary, full);
    }

    // The real chooser, file dialogs and message box, answered as a user would.
    void userPathWithRealDialogs() {
        MainWindow real;
        real.show();
        const auto confirm_exit = [](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->text(), QString(kConfirmExit));
            box->button(QMessageBox::Yes)->click();
        };
        DialogAnswers answers({choose("&Data"), pick_file(fixture("hake.dat")),
                               acknowledge(kPlusClassHint), choose("&Parameters"),
                               pick_file(fixture("hake.ini")), confirm_exit});
        real.actions().tool_open->trigger();
        real.actions().tool_open->trigger();
        QCOMPARE(real.data().num_classes, 14);
        QCOMPARE(real.data().a, 1e-5L);
        real.actions().standard_vpa->trigger();
        real.actions().cohort_analysis->trigger();
        QVERIFY(results_enabled(real));
        real.actions().general_info->trigger();
        real.actions().summary->trigger();
        real.actions().full_results->trigger();
        QCOMPARE(real.mdi_area()->subWindowList().size(), 3);
        real.actions().tool_copy->trigger();
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("Class\tLower Age\t"));
        QVERIFY(real.close());
        QVERIFY(answers.done());
    }

    void summaryTextMatchesItsGrids() {
        open_fixture("fixture_a");
        window->run_standard_vpa();
        auto* summary = qobject_cast<SummaryWindow*>(window->open_summary());
        const QStringList lines = summary->text_lines();
        QCOMPARE(lines.size(), 24);
        QCOMPARE(lines[0], QString("---\tTotal\tGear 1\tGear 2"));
        QCOMPARE(summary->catch_grid()->columnCount(), 4);
        QCOMPARE(summary->per_recruit_grid()->columnCount(), 5);
        QCOMPARE(lines[3], "Mean F\t0.500\t" + summary->catch_grid()->text(3, 2) + "\t" +
                               summary->catch_grid()->text(3, 3));
        QVERIFY(lines[6].startsWith("Catch/D%\t"));
        QCOMPARE(lines[8], QString());
        QCOMPARE(lines[9], QString("B/R\tSSB/R\tY/R\tY/R Gear 1\tY/R Gear 2"));
        QCOMPARE(lines[15],
                 "Current Stock Critical Length\t" + summary->population_grid()->text(4, 1));
        QCOMPARE(summary->population_grid()->text(6, 1), QString("700.00"));
        QCOMPARE(lines[23], "Turnover, D/Bmean\t" + summary->population_grid()->text(12, 1));
    }

    void fullResultsLabelsAndTextCopy() {
        open_fixture("fixture_a");  // plus class, two gears
        window->run_standard_vpa();
        auto* full = qobject_cast<FullResultsWindow*>(window->open_full_results());
        QCOMPARE(full->pages()->count(), 7);
        StringGrid* global = full->grid(1);
        QCOMPARE(global->rowCount(), 6);
        QCOMPARE(global->text(4, 0), QString("+"));
        QCOMPARE(global->text(5, 0), QString("upper bound"));
        QCOMPARE(global->text(5, 1), QString("1E+012"));
        QCOMPARE(full->grid(4)->text(1, 1), QString("700.00"));
        QCOMPARE(full->grid(6)->text(5, 1), QString("0.500"));  // mean Z of the plus class
        QCOMPARE(full->grid(6)->columnCount(), 5);
        QCOMPARE(full->grid(2)->text(5, 1), QString("700.00"));  // total catch in numbers
        const QStringList lines = full->text_lines();
        QCOMPARE(lines[0], QString("Class\tLower Age\tMean Age\tLower Length\tMean Length\tLower "
                                   "Weight\tMean Weight\tMaturity ratio"));
        QVERIFY(lines[1].startsWith("1\t1.000\t") && lines[1].endsWith("\t0\t"));
        QVERIFY(lines[4].startsWith("+\t4.000\t") && !lines[4].endsWith("\t"));
        QCOMPARE(lines[5], QString("upper bound\t1E+012\t---\t100.000\t---\t10000.000\t---"));
        QCOMPARE(lines[6], QString("Catch in Numbers"));
        QCOMPARE(lines[8], QString("1\t300.00\t200.00\t100.00"));
        QVERIFY(lines.contains("Percentage\t100\t" + full->grid(3)->text(6, 2) + "\t" +
                               full->grid(3)->text(6, 3)));
        QVERIFY(lines.contains("Global Fs\t---\t" + full->grid(6)->text(6, 2) + "\t" +
                               full->grid(6)->text(6, 3) + "\t" + full->grid(6)->text(6, 4)));
        QCOMPARE(lines.last(), "B(max)/D\t" + full->grid(9)->text(3, 1));
        QVERIFY(full->biomass_balance_label().startsWith("Total Biomass balance (D): "));
    }

    void validationMessagesAndBeep() {
        window->run_standard_vpa();
        QCOMPARE(prompter->boxes.back().text, QString(kDataSetNotDefined));
        QCOMPARE(prompter->boxes.back().help_context, int(kHelpDataSet));
        // A refused command leaves the method in force as it was.
        window->actions().cohort_analysis->trigger();
        QCOMPARE(prompter->boxes.back().text, QString(kDataSetNotDefined));
        QVERIFY(window->actions().standard_vpa->isChecked());
        QVERIFY(!window->actions().cohort_analysis->isChecked());
        open(FileKind::data, fixture("fixture_c.dat"));
        window->data().Fterm = -1;
        window->vpa_button();
        QCOMPARE(prompter->boxes.back().text, QString(kFtermNotDefined));
        QCOMPARE(prompter->boxes.back().help_context, int(kHelpParameters));
        QVERIFY(!results_enabled(*window));
        // A new data set with every parameter 0 passes the check and fails in the run.
        window->data().Fterm = 0;
        window->run_standard_vpa();
        QCOMPARE(prompter->boxes.back().text, QString(kComputingErrors));
        QCOMPARE(prompter->beeps, 0);
    }

    void resultMenusFollowTheLastRunAndTheData() {
        open_fixture("fixture_c");
        window->run_standard_vpa();
        QVERIFY(results_enabled(*window));
        // A failed run: the results it left are not to be shown.
        window->data().Linf = 0;
        window->run_standard_vpa();
        QCOMPARE(prompter->boxes.back().text, QString(kComputingErrors));
        QVERIFY(!results_enabled(*window));
        QVERIFY(window->actions().tool_copy->isEnabled());
        window->data().Linf = 100;
        window->run_standard_vpa();
        QVERIFY(results_enabled(*window));
        // A new data file re-creates the arrays.
        open(FileKind::data, fixture("fixture_b.dat"));
        QVERIFY(!results_enabled(*window));
        QVERIFY(!window->data().structure_exists || window->data().data_loaded);
        open(FileKind::parameters, fixture("fixture_b.ini"));
        // The VPA button runs the checked method: cohort analysis after the menu chose it.
        window->run_cohort_analysis();
        window->vpa_button();
        QVERIFY(window->actions().cohort_analysis->isChecked());
        QVERIFY(results_enabled(*window));
        // New with the Data choice discards the data set.
        prompter->kinds.push_back(FileKind::data);
        window->new_file();
        QVERIFY(!results_enabled(*window));
        QCOMPARE(window->data().num_classes, 0);
        QCOMPARE(window->data().class_code, kSizeClasses);
    }

    void fileErrorsAndCancels() {
        QTemporaryDir dir;
        const QString bad = dir.filePath("bad.dat");
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("title\r\n10.0 1 2 6 2 1\r\n");
        file.close();
        open(FileKind::data, bad);
        QCOMPARE(prompter->boxes.back().text, QString(kErroneousDataFile));
        QCOMPARE(prompter->boxes.back().help_context, int(kHelpDataFile));
        open(FileKind::parameters, fixture("fixture_c.ini"));  // no data set yet
        QCOMPARE(prompter->boxes.back().text, QString(kErroneousParameterFile));
        QCOMPARE(prompter->boxes.back().help_context, int(kHelpParameterFile));
        QCOMPARE(window->data().Fterm, 0.5L);  // lines 1-5 were read
        const auto count = prompter->boxes.size();
        window->open_file();  // chooser cancelled
        prompter->kinds.push_back(FileKind::parameters);
        window->open_file();  // file dialog cancelled
        QCOMPARE(prompter->boxes.size(), count);
        QVERIFY(window->status_text(1).isEmpty());
    }

    void saveAndReopenGivesTheSameDataSet() {
        open_fixture("hake");
        window->data().a = 1.23e-5L;
        QTemporaryDir dir;
        save(FileKind::data, dir.filePath("h.dat"));
        save(FileKind::parameters, dir.filePath("h.ini"));
        QCOMPARE(window->status_text(1), QDir::toNativeSeparators(dir.path() + "/"));
        const AssessmentData before = window->data();
        window->data().a = 0;
        open(FileKind::data, dir.filePath("h.dat"));
        open(FileKind::parameters, dir.filePath("h.ini"));
        const AssessmentData& after = window->data();
        QCOMPARE(after.a, 1.23e-5L);
        QCOMPARE(after.Linf, before.Linf);
        QCOMPARE(after.num_classes, before.num_classes);
        for (int i = 0; i < after.num_classes; ++i) {
            QCOMPARE(after.frequency.at(i, 0), before.frequency.at(i, 0));
            QCOMPARE(after.M[i], before.M[i]);
        }
    }

    void weightConversionReportsItsRelativeError() {
        open_fixture("fixture_a");
        AssessmentData& d = window->data();
        d.convert_mode = kConvertWeight;
        d.total_catch = 2e6;
        d.gear_percent[0] = 70, d.gear_percent[1] = 20;  // shares summing to 90%
        window->run_standard_vpa();
        QVERIFY(results_enabled(*window));
        const QString text = prompter->boxes.back().text;
        QVERIFY2(text.startsWith(kRelativeErrorOf), qPrintable(text));
        bool ok = false;
        const double e = QLocale::system().toDouble(text.mid(int(strlen(kRelativeErrorOf))), &ok);
        QVERIFY(ok);
        QVERIFY(qAbs(e - 0.1) < 1e-5);
    }

    void linfBelowTheLastClassStopsTheRun() {
        open_fixture("fixture_b");
        window->data().Linf = 80;  // the last limit of fixture B
        window->run_cohort_analysis();
        QCOMPARE(prompter->texts().mid(prompter->texts().size() - 2),
                 (QStringList{kLinfTooSmallCohort, kReenterLinf}));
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
        window->close_all();
        QCOMPARE(window->mdi_area()->subWindowList().size(), 0);
    }

    void exitAsksFirst() {
        prompter->exit_answer = false;
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        prompter->exit_answer = true;
        QVERIFY(window->close());
    }

  private:
    void saveScreenshots(QWidget* info, QWidget* summary, QWidget* full) {
        const QString folder = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        window->resize(900, 650);
        window->tile_vertical();
        QApplication::processEvents();
        window->grab().save(folder + "/qel_main.png");
        info->grab().save(folder + "/qel_general_info.png");
        summary->grab().save(folder + "/qel_summary.png");
        auto* tabs = summary->findChild<QTabWidget*>();
        tabs->setCurrentIndex(1);
        summary->grab().save(folder + "/qel_summary_catch.png");
        auto* pages = static_cast<FullResultsWindow*>(full)->pages();
        for (int page : {0, 5, 6}) {
            pages->setCurrentIndex(page);
            full->resize(760, 480);
            full->grab().save(folder + QString("/qel_full_results_%1.png").arg(page + 1));
        }
    }
};

}  // namespace qel

QTEST_MAIN(qel::MainWindowTest)
#include "main_window_test.moc"
