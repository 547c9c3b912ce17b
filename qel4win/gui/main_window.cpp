#include "gui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <tuple>

#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "gui/about_box.h"
#include "gui/busy_cursor.h"
#include "gui/data_editor.h"
#include "gui/full_results_window.h"
#include "gui/general_info_window.h"
#include "gui/graph_assistant.h"
#include "gui/help_topics.h"
#include "gui/help_viewer.h"
#include "gui/parameter_editor.h"
#include "gui/run_progress_dialog.h"
#include "gui/sensitivity_window.h"
#include "gui/series_chart.h"
#include "gui/summary_window.h"
#include "gui/transition_window.h"
#include "gui/vpa_options_dialog.h"
#include "gui/ypr_window.h"

namespace qel {

namespace {

const QString kDataFilter = QStringLiteral("Data files (*.dat)");
const QString kParameterFilter = QStringLiteral("Parameter files (*.INI)");
const QString kSaveDataFilter = QStringLiteral("ASCII Data files (*.dat)");
const QString kSaveParameterFilter = QStringLiteral("Parameter files (*.ini)");
constexpr int kStatusWidths[] = {80, 300, 200, 50};
const QKeySequence kCloseChild(Qt::CTRL | Qt::Key_F4);

// A panel of the status bar. A text longer than the panel (the folder of a file) shows its
// start and its end with "…" between them, and whole in the panel's tool tip.
class StatusPanel : public QLabel {
  public:
    void show_text(const QString& text) {
        setText(text);
        setToolTip(text);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
        style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                              shown, foregroundRole());
    }
};

// What a parameter file gives the data set.
auto parameters_of(const AssessmentData& d) {
    return std::make_tuple(d.Linf, d.k, d.t0, d.a, d.b, d.Fterm, d.total_catch, d.M, d.maturity,
                           d.gear_percent, d.gear_factor);
}

// A tool bar glyph: a short word on a light button face.
QIcon text_icon(const QString& word) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 70, 120), 1.5));
    painter.setBrush(QColor(225, 235, 250));
    painter.drawRoundedRect(QRectF(1.5, 4.5, 29, 23), 4, 4);
    QFont font = painter.font();
    font.setPixelSize(word.size() > 3 ? 8 : 10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 4, 32, 24), Qt::AlignCenter, word);
    return QIcon(pixmap);
}

}  // namespace

MainWindow::MainWindow(Session& session, std::unique_ptr<Prompter> prompter, QWidget* parent)
    : QMainWindow(parent), session_(session), prompter_(std::move(prompter)) {
    if (!prompter_) prompter_ = std::make_unique<WidgetPrompter>(this);
    setWindowTitle(tr("QEL 1.3"));
    mdi_ = new QMdiArea;
    mdi_->setObjectName("mdi_area");
    setCentralWidget(mdi_);
    create_actions();
    create_menus();
    create_tool_bar();
    create_status_bar();
    setGeometry(212, 187, 690, 525);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MainWindow::update_menus);
    connect(&session_, &Session::data_changed, this, &MainWindow::update_menus);
    connect(&session_, &Session::results_changed, this, &MainWindow::update_menus);
    connect(&session_, &Session::status_changed, this, &MainWindow::set_status);
    connect(&session_, &Session::data_set_replaced, this, &MainWindow::mark_results_of);
    update_menus();
    create_options_help_and_about();
}

MainWindow::~MainWindow() {
    // The frame's children go after this part of the window: their last signals (the
    // active child changing as they close) must not reach it.
    mdi_->disconnect(this);
}

void MainWindow::create_actions() {
    auto make = [this](const QString& text, auto handler) {
        auto* action = new QAction(text, this);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    Actions& a = actions_;
    a.file_new = make(tr("&New..."), &MainWindow::new_file);
    a.file_open = make(tr("&Open..."), &MainWindow::open_file);
    a.file_save = make(tr("&Save..."), &MainWindow::save_file);
    a.exit = make(tr("E&xit"), &MainWindow::close);
    a.standard_vpa = make(tr("Standard &VPA"), &MainWindow::run_standard_vpa);
    a.cohort_analysis = make(tr("&Cohort Analysis"), &MainWindow::run_cohort_analysis);
    auto* method = new QActionGroup(this);
    for (QAction* action : {a.standard_vpa, a.cohort_analysis}) {
        action->setCheckable(true);
        method->addAction(action);
    }
    a.general_info = make(tr("&General Info"), &MainWindow::open_general_info);
    a.summary = make(tr("&Summary"), &MainWindow::open_summary);
    a.full_results = make(tr("&Full Results"), &MainWindow::open_full_results);
    a.yield_per_recruit = make(tr("&Yield per Recruit"), &MainWindow::open_yield_per_recruit);
    a.transition = make(tr("&Transition"), &MainWindow::open_transition);
    a.sensitivity = make(tr("&Sensitivity"), &MainWindow::open_sensitivity);
    a.vpa_options = make(tr("&VPA options"), &MainWindow::show_vpa_options);
    a.size_to_age = make(tr("&Size --> Age"), &MainWindow::convert_size_to_age);
    a.tile_vertical = make(tr("&Tile Vertical"), &MainWindow::tile_vertical);
    a.tile_horizontal = make(tr("&Tile Horizontal"), &MainWindow::tile_horizontal);
    a.cascade = new QAction(tr("&Cascade"), this);
    connect(a.cascade, &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
    a.arrange = make(tr("&Arrange"), &MainWindow::arrange_icons);
    a.close_all = make(tr("C&lose All"), &MainWindow::close_all);
    // Ctrl+F4 closes the active child window, whatever its state and wherever the focus
    // is inside it. The frame holds the one shortcut (the children's own would be
    // ambiguous once several are open); it has no menu item.
    a.close_child = new QAction(tr("Close"), this);
    a.close_child->setShortcut(kCloseChild);
    connect(a.close_child, &QAction::triggered, mdi_, &QMdiArea::closeActiveSubWindow);
    addAction(a.close_child);

    a.help = make(tr("&Help"), &MainWindow::show_help_contents);
    a.about = make(tr("&About"), &MainWindow::show_about);

    const auto tool = [this](const QIcon& icon, const QString& hint, auto handler) {
        auto* action = new QAction(icon, hint, this);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    a.tool_new =
        tool(style()->standardIcon(QStyle::SP_FileIcon), tr("New..."), &MainWindow::new_file);
    a.tool_open = tool(style()->standardIcon(QStyle::SP_DialogOpenButton), tr("Open..."),
                       &MainWindow::open_file);
    a.tool_save = tool(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("Save..."),
                       &MainWindow::save_file);
    a.tool_vpa = tool(text_icon("VPA"), tr("VPA"), &MainWindow::vpa_button);
    // The hints of a window's text copy; update_menus() changes them for a chart.
    a.tool_copy = tool(text_icon("Copy"), tr("Copy Data"), &MainWindow::copy_active);
    a.tool_print = tool(text_icon("Print"), tr("Print Data"), &MainWindow::print_active);
    a.tool_graph = tool(text_icon("Graph"), tr("Graph Assistant"), &MainWindow::graph_active);

    const std::pair<QAction*, const char*> names[] = {
        {a.file_new, "file_new"},
        {a.file_open, "file_open"},
        {a.file_save, "file_save"},
        {a.exit, "exit"},
        {a.standard_vpa, "standard_vpa"},
        {a.cohort_analysis, "cohort_analysis"},
        {a.general_info, "general_info"},
        {a.summary, "summary"},
        {a.full_results, "full_results"},
        {a.yield_per_recruit, "yield_per_recruit"},
        {a.transition, "transition"},
        {a.sensitivity, "sensitivity"},
        {a.vpa_options, "vpa_options"},
        {a.size_to_age, "size_to_age"},
        {a.tile_vertical, "tile_vertical"},
        {a.tile_horizontal, "tile_horizontal"},
        {a.cascade, "cascade"},
        {a.arrange, "arrange"},
        {a.close_all, "close_all"},
        {a.close_child, "close_child"},
        {a.help, "help"},
        {a.about, "about"},
        {a.tool_new, "tool_new"},
        {a.tool_open, "tool_open"},
        {a.tool_save, "tool_save"},
        {a.tool_vpa, "tool_vpa"},
        {a.tool_copy, "tool_copy"},
        {a.tool_print, "tool_print"},
        {a.tool_graph, "tool_graph"},
    };
    for (const auto& [action, name] : names) action->setObjectName(QLatin1String(name));
}

void MainWindow::create_menus() {
    const Actions& a = actions_;
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addActions({a.file_new, a.file_open, a.file_save});
    file->addSeparator();
    file->addAction(a.exit);

    run_vpa_menu_ = menuBar()->addMenu(tr("Run &VPA"));
    run_vpa_menu_->addActions({a.standard_vpa, a.cohort_analysis});
    connect(run_vpa_menu_, &QMenu::aboutToShow, this, &MainWindow::run_vpa_menu_opened);

    results_menu_ = menuBar()->addMenu(tr("&Results"));
    results_menu_->setObjectName("results_menu");
    results_menu_->addActions({a.general_info, a.summary, a.full_results});
    analyses_menu_ = menuBar()->addMenu(tr("&Analyses"));
    analyses_menu_->setObjectName("analyses_menu");
    analyses_menu_->addActions({a.yield_per_recruit, a.transition, a.sensitivity});

    QMenu* options = menuBar()->addMenu(tr("&Options"));
    options->addActions({a.vpa_options, a.size_to_age});

    window_menu_ = menuBar()->addMenu(tr("&Window"));
    window_menu_->addActions({a.tile_vertical, a.tile_horizontal, a.cascade, a.arrange});
    window_menu_->addSeparator();
    window_menu_->addAction(a.close_all);
    connect(window_menu_, &QMenu::aboutToShow, this, &MainWindow::rebuild_window_menu);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addActions({a.help, a.about});
}

void MainWindow::create_tool_bar() {
    const Actions& a = actions_;
    QToolBar* bar = addToolBar(tr("Tools"));
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    bar->addActions({a.tool_new, a.tool_open, a.tool_save});
    bar->addSeparator();
    bar->addAction(a.tool_vpa);
    bar->addSeparator();
    bar->addActions({a.tool_copy, a.tool_print, a.tool_graph});
}

void MainWindow::create_status_bar() {
    for (int panel = 0; panel < 4; ++panel) {
        status_[panel] = new StatusPanel;
        status_[panel]->setObjectName(QStringLiteral("status panel %1").arg(panel));
        status_[panel]->setFixedWidth(kStatusWidths[panel]);
        statusBar()->addWidget(status_[panel]);
    }
}

void MainWindow::set_status(int panel, const QString& text) {
    static_cast<StatusPanel*>(status_.at(panel))->show_text(text);
}

QString MainWindow::folder_of(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath() + "/");
}

void MainWindow::update_menus() {
    const AssessmentData& d = session_.data();
    const bool results = session_.has_results();
    // Results, analyses and the graph assistant need the results of a run on the data set
    // as it is; Copy and Print need a window with something to copy.
    results_menu_->menuAction()->setEnabled(results);
    analyses_menu_->menuAction()->setEnabled(results);
    actions_.tool_graph->setEnabled(results);
    const bool chart = active_graph_assistant() != nullptr;
    const bool copyable = chart || active_result_window() != nullptr;
    actions_.tool_copy->setEnabled(copyable);
    actions_.tool_print->setEnabled(copyable);
    actions_.tool_copy->setToolTip(chart ? tr("Copy graph") : tr("Copy Data"));
    actions_.tool_print->setToolTip(chart ? tr("Print graph") : tr("Print Data"));
    // Transition projects age classes, the conversion turns size classes into ages.
    actions_.transition->setEnabled(d.class_code != kSizeClasses);
    actions_.size_to_age->setEnabled(d.class_code != kAgeClasses);
    actions_.standard_vpa->setChecked(d.vpa_method == VpaMethod::standard);
    actions_.cohort_analysis->setChecked(d.vpa_method == VpaMethod::cohort);
}

ResultWindow* MainWindow::active_result_window() const {
    QMdiSubWindow* active = mdi_->activeSubWindow();
    auto* window = active ? qobject_cast<ResultWindow*>(active->widget()) : nullptr;
    // A window with no text yet (a transition window before its first run) has nothing for
    // Copy and Print: the clipboard keeps what it holds, and no empty page is printed.
    return window && !window->tables().empty() ? window : nullptr;
}

GraphAssistant* MainWindow::active_graph_assistant() const {
    QMdiSubWindow* active = mdi_->activeSubWindow();
    return active ? qobject_cast<GraphAssistant*>(active->widget()) : nullptr;
}

// File commands -----------------------------------------------------------------

void MainWindow::new_file() {
    const auto kind = prompter_->choose_file_type(tr("New"));
    if (!kind) return;
    if (*kind == FileKind::data) {
        prompter_->tell(session_.new_data_set());
        open_data_editor(QString());
    } else {
        prompter_->tell(session_.new_parameters());
        open_parameter_editor(QString());
    }
}

void MainWindow::open_file() {
    const auto kind = prompter_->choose_file_type(tr("Open"));
    if (!kind) return;
    const bool is_data = *kind == FileKind::data;
    const QString path = prompter_->open_file_name(is_data ? kDataFilter : kParameterFilter);
    const int data_set = session_.data_set_origin().serial;
    const auto parameters = parameters_of(session_.data());
    const Outcome outcome =
        is_data ? session_.open_data_file(path) : session_.open_parameter_file(path);
    // A file refused part-way has replaced the data set, or its parameters, with what it
    // held up to there: the editor open shows it, under the file's name.
    if (!outcome.ok && is_data && data_editor_ && session_.data_set_origin().serial != data_set)
        data_editor_->setWindowTitle(QFileInfo(path).fileName());
    if (!outcome.ok && !is_data && parameter_editor_ &&
        parameters_of(session_.data()) != parameters)
        parameter_editor_->setWindowTitle(QFileInfo(path).fileName());
    if (outcome.ok) {
        if (is_data)
            open_data_editor(QFileInfo(path).fileName());
        else
            open_parameter_editor(QFileInfo(path).fileName());
        set_status(1, folder_of(path));
        if (is_data) {
            set_status(2, QString());
            show_options_of_data_set();
        }
    }
    prompter_->tell(outcome);
}

void MainWindow::save_file() {
    const auto kind = prompter_->choose_file_type(tr("Save"));
    if (!kind) return;
    const bool is_data = *kind == FileKind::data;
    // A data set that cannot be written says so before the user names a file.
    if (Outcome refused =
            is_data ? session_.data_file_savable() : session_.parameter_file_savable();
        !refused.ok) {
        prompter_->tell(refused);
        return;
    }
    const QString path = is_data ? prompter_->save_file_name(kSaveDataFilter, "dat")
                                 : prompter_->save_file_name(kSaveParameterFilter, "ini");
    Outcome outcome;
    if (is_data) {
        RunProgressDialog progress(this, tr("Saving the data file..."));
        outcome = session_.save_data_file(path, &progress);
    } else {
        outcome = session_.save_parameter_file(path);
    }
    if (outcome.ok) {
        set_status(1, folder_of(path));
        const QString name = QFileInfo(path).fileName();
        if (is_data) {
            if (data_editor_) data_editor_->setWindowTitle(name);
            set_status(2, QString());
            show_options_of_data_set();
        } else if (parameter_editor_) {
            parameter_editor_->setWindowTitle(name);
        }
    }
    prompter_->tell(outcome);
}

void MainWindow::open_data_editor(const QString& caption) {
    // The editor of the data set just replaced goes: it has nothing left to show.
    if (data_editor_)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(data_editor_->parentWidget())) sub->close();
    auto* editor = new DataEditor(session_, *prompter_);
    if (!caption.isEmpty()) editor->setWindowTitle(caption);
    connect(editor, &DataEditor::general_information_requested, this,
            &MainWindow::open_general_info);
    connect(editor, &DataEditor::save_requested, this, &MainWindow::save_file);
    data_editor_ = editor;
    QMdiSubWindow* sub = add_child(editor, editor->sizeHint());
    if (!sub->isMaximized()) sub->move(0, 0);
}

void MainWindow::open_parameter_editor(const QString& caption) {
    auto* editor = new ParameterEditor(session_, *prompter_);
    if (!caption.isEmpty()) editor->setWindowTitle(caption);
    connect(editor, &ParameterEditor::modified, this,
            [this] { set_status(0, QString::fromLatin1(kModified)); });
    parameter_editor_ = editor;
    add_child(editor, editor->sizeHint());
    set_status(0, QString());
}

// VPA commands ------------------------------------------------------------------

bool MainWindow::validate() {
    const Outcome outcome = session_.validate();
    prompter_->tell(outcome);
    return outcome.ok;
}

void MainWindow::run_vpa_menu_opened() {
    if (!validate()) return;
    set_status(0, QString());
    const long double precision = session_.data().vpa_precision;
    if (precision != kDefaultVpaPrecision)
        set_status(2, "VPA precision set to " +
                          QString::fromStdString(one_digit_scientific_text(precision)));
    else
        set_status(2, QString());
}

void MainWindow::run_standard_vpa() {
    run_vpa_command(VpaMethod::standard);
}

void MainWindow::run_cohort_analysis() {
    run_vpa_command(VpaMethod::cohort);
}

void MainWindow::run_vpa_command(VpaMethod method) {
    BusyCursor busy;
    const Outcome outcome = session_.run_vpa(method);
    busy.release();
    // Choosing a menu item has already moved its check; a refused command puts it back.
    update_menus();
    prompter_->tell(outcome);
    if (!outcome.linf_too_small) return;
    // Linf is corrected in the parameter editor; with none open the user is told where.
    if (parameter_editor_ && parameter_editor_->isVisible()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(parameter_editor_->parentWidget());
        if (sub) mdi_->setActiveSubWindow(sub);
        QLineEdit* linf = parameter_editor_->field("ELinf");
        parameter_editor_->pages()->setCurrentIndex(0);
        linf->setFocus(Qt::OtherFocusReason);
        linf->selectAll();
        return;
    }
    prompter_->information(kReenterLinf);
}

void MainWindow::vpa_button() {
    if (!validate()) return;
    run_vpa_menu_opened();
    run_vpa_command(session_.data().vpa_method);
}

// Child windows -----------------------------------------------------------------

QMdiSubWindow* MainWindow::add_child(QWidget* window, QSize size) {
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window that runs its analysis again may have had nothing to copy before.
    if (auto* results = qobject_cast<ResultWindow*>(window))
        connect(results, &ResultWindow::results_replaced, this, &MainWindow::update_menus);
    if (QMenu* menu = sub->systemMenu())
        for (QAction* action : menu->actions())
            if (action->shortcuts().contains(kCloseChild)) action->setShortcuts({});
    // The size the window has whenever it is not maximised; a frame too small for it
    // grows as far as the screen allows.
    const QSize wanted = size + (sub->sizeHint() - window->sizeHint());
    grow_frame_for(wanted);
    sub->resize(wanted.boundedTo(mdi_->viewport()->size()));
    sub->show();
    mdi_->setActiveSubWindow(sub);
    // The new window takes the keyboard, also when none of its widgets takes the focus by
    // itself (a result window): else the window that had the focus would come back to the
    // front as soon as the frame is active again, after a dialog or another program.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !sub->isAncestorOf(focus)) {
        if (QWidget* chosen = window->focusWidget())
            chosen->setFocus(Qt::OtherFocusReason);
        else
            window->setFocus(Qt::OtherFocusReason);
    }
    return sub;
}

void MainWindow::grow_frame_for(QSize child) {
    const QSize room = mdi_->viewport()->size();
    if (isMaximized() || isFullScreen() ||
        (child.width() <= room.width() && child.height() <= room.height()))
        return;
    const QSize extra(std::max(0, child.width() - room.width()),
                      std::max(0, child.height() - room.height()));
    const QRect screen = this->screen()->availableGeometry();
    QRect frame = frameGeometry();
    const QSize border = frame.size() - size();
    frame.setSize((frame.size() + extra).boundedTo(screen.size()));
    // Keep the grown frame on the screen.
    frame.moveLeft(
        std::max(screen.left(), std::min(frame.left(), screen.right() - frame.width() + 1)));
    frame.moveTop(
        std::max(screen.top(), std::min(frame.top(), screen.bottom() - frame.height() + 1)));
    resize(frame.size() - border);
    move(frame.topLeft());
    // The layout of the frame follows at once, so that the child is sized to the new room.
    if (layout()) layout()->activate();
}

QWidget* MainWindow::open_general_info() {
    auto* window = new GeneralInfoWindow(session_);
    QMdiSubWindow* sub = add_child(window, window->sizeHint());
    if (!sub->isMaximized())
        sub->move(std::max(0, (mdi_->viewport()->width() - sub->width()) / 2),
                  std::max(0, (mdi_->viewport()->height() - sub->height()) / 2));
    return window;
}

QWidget* MainWindow::open_result_window(
    const QString& command, const std::function<Outcome(ResultTables&)>& make_tables,
    const std::function<ResultWindow*(ResultTables)>& make_window) {
    BusyCursor busy;
    ResultTables tables;
    const Outcome outcome = make_tables(tables);
    if (!outcome.ok) {
        busy.release();
        prompter_->tell(outcome);
        return nullptr;
    }
    // The window lays its tables out and shows their texts.
    ResultWindow* window = nullptr;
    const bool made = run_guarded(
        *prompter_, command,
        [&] {
            std::unique_ptr<ResultWindow> made_window(make_window(std::move(tables)));
            made_window->set_origin(session_.data_set_origin().serial);
            window = made_window.release();
        },
        &busy);
    if (!made) return nullptr;
    QMdiSubWindow* sub = add_child(window, window->sizeHint());
    if (!sub->isMaximized()) sub->move(0, 0);
    return window;
}

QWidget* MainWindow::open_summary() {
    return open_result_window(
        tr("the Summary window"), [this](ResultTables& t) { return session_.summary_tables(t); },
        [](ResultTables t) { return new SummaryWindow(std::move(t)); });
}

QWidget* MainWindow::open_full_results() {
    return open_result_window(
        tr("the Full Results window"),
        [this](ResultTables& t) { return session_.full_results_tables(t); },
        [](ResultTables t) { return new FullResultsWindow(std::move(t)); });
}

QWidget* MainWindow::open_yield_per_recruit() {
    // A data set that the check refuses is told before its options are asked for.
    if (!validate()) return nullptr;
    const std::optional<YprOptions> options =
        prompter_->choose_ypr_options(session_.data().num_gears);
    if (!options) return nullptr;
    const YprOptions o = *options;
    return open_result_window(
        tr("the yield per recruit window"),
        [this, o](ResultTables& t) {
            // Many points take long: the user sees how far the run got and may cancel it,
            // which opens no window.
            RunProgressDialog progress(this, tr("Computing the yield per recruit..."));
            return session_.yield_per_recruit_tables(o, t, &progress);
        },
        [o](ResultTables t) { return new YprWindow(o, std::move(t)); });
}

QWidget* MainWindow::open_transition() {
    auto* window = new TransitionWindow(session_, *prompter_);
    window->set_origin(session_.data_set_origin().serial);
    QMdiSubWindow* sub = add_child(window, window->sizeHint());
    if (!sub->isMaximized()) sub->move(0, 0);
    return window;
}

QWidget* MainWindow::open_sensitivity() {
    // The VPA results are to match the parameters as they stand before the first run.
    BusyCursor busy;
    const Outcome outcome = session_.sensitivity_opening_pass();
    busy.release();
    if (!outcome.ok) {
        prompter_->tell(outcome);
        return nullptr;
    }
    auto* window = new SensitivityWindow(session_, *prompter_);
    window->set_origin(session_.data_set_origin().serial);
    QMdiSubWindow* sub = add_child(window, window->sizeHint());
    if (!sub->isMaximized()) sub->move(0, 0);
    return window;
}

void MainWindow::convert_size_to_age() {
    AgeConversion conversion;
    BusyCursor busy;
    const Outcome converted = session_.convert_size_to_age(conversion);
    busy.release();
    // What the ages hold is told before the files are saved.
    prompter_->tell(converted);
    if (!converted.ok) return;
    // Both dialogs are shown; a cancelled one writes nothing.
    const QString data_path =
        prompter_->save_file_name_as(tr("Save data file"), kSaveDataFilter, "dat");
    prompter_->tell(session_.save_age_data_file(data_path, conversion));
    const QString parameter_path =
        prompter_->save_file_name_as(tr("Save parameter file"), kSaveParameterFilter, "ini");
    prompter_->tell(session_.save_age_parameter_file(parameter_path, conversion));
}

// Tool bar ----------------------------------------------------------------------

void MainWindow::copy_active() {
    run_guarded(*prompter_, tr("Copy"), [this] {
        if (GraphAssistant* assistant = active_graph_assistant())
            QGuiApplication::clipboard()->setImage(assistant->chart()->picture());
        else if (ResultWindow* window = active_result_window())
            if (const auto text = output_text(*window, tr("Copying...")))
                QGuiApplication::clipboard()->setText(*text);
    });
}

std::optional<QString> MainWindow::output_text(const ResultWindow& window, const QString& label) {
    // The text of a large window takes some seconds: its progress is shown, and Cancel
    // leaves nothing to put out.
    RunProgressDialog progress(this, label);
    try {
        return window.output_text(&progress);
    } catch (const RunCancelled&) {
        return std::nullopt;
    }
}

void MainWindow::print_active() {
    run_guarded(*prompter_, tr("Print"), [this] {
        if (GraphAssistant* assistant = active_graph_assistant())
            prompter_->print_picture(
                assistant->print_title(),
                [assistant](QPainter& painter, const QRectF& page, RunProgress* progress) {
                    assistant->chart()->paint(painter, page, progress);
                });
        else if (ResultWindow* window = active_result_window())
            if (const auto text = output_text(*window, tr("Preparing the text...")))
                prompter_->print_text(window->print_title(), *text);
    });
}

QWidget* MainWindow::graph_active() {
    // The assistant charts the series of the window active now, as that window holds them.
    ResultWindow* source = active_result_window();
    std::optional<GraphSource> series;
    if (source && !run_guarded(*prompter_, tr("the Graph Assistant"),
                               [&] { series = source->graph_source(); }))
        return nullptr;
    if (!series) {
        prompter_->error(kNoGraphSource, kHelpGraphSource, QString());
        return nullptr;
    }
    if (!series->refusal.empty()) {
        prompter_->information(QString::fromStdString(series->refusal));
        return nullptr;
    }
    auto* assistant = new GraphAssistant(*series, *prompter_);
    assistant->set_origin(source->origin());
    assistant->set_source_window(source);
    QMdiSubWindow* sub = add_child(assistant, assistant->sizeHint());
    if (!sub->isMaximized()) sub->move(0, 0);
    return assistant;
}

// Window menu -------------------------------------------------------------------

void MainWindow::tile_vertical() {
    tile(Qt::Horizontal);
}

void MainWindow::tile_horizontal() {
    tile(Qt::Vertical);
}

void MainWindow::tile(Qt::Orientation direction) {
    // Minimised windows stay icons, lined up along the bottom of the frame; the others
    // share the room above them. The active window keeps the keyboard.
    QList<QMdiSubWindow*> open;
    bool icons = false;
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        if (w->isHidden()) continue;
        if (w->isMinimized())
            icons = true;
        else
            open.append(w);
    }
    if (open.isEmpty()) return;
    QMdiSubWindow* const active = mdi_->activeSubWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const QSize area = mdi_->viewport()->size();
    int room = area.height();
    if (icons) {
        arrange_icons();
        for (QMdiSubWindow* w : mdi_->subWindowList())
            if (!w->isHidden() && w->isMinimized()) room = std::min(room, w->y());
        room = std::max(room, 1);
    }
    const bool side_by_side = direction == Qt::Horizontal;
    const int count = static_cast<int>(open.size());
    const int step = std::max(1, (side_by_side ? area.width() : room) / count);
    int offset = 0;
    for (QMdiSubWindow* w : open) {
        if (w->isMaximized()) w->showNormal();
        if (side_by_side)
            w->setGeometry(offset, 0, step, room);
        else
            w->setGeometry(0, offset, area.width(), step);
        offset += step;
    }
    if (active && mdi_->activeSubWindow() != active) mdi_->setActiveSubWindow(active);
    if (focus && focus != QApplication::focusWidget()) focus->setFocus(Qt::OtherFocusReason);
}

void MainWindow::arrange_icons() {
    // Minimised windows in a row along the bottom of the frame.
    int x = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        if (!w->isMinimized()) continue;
        w->move(x, mdi_->viewport()->height() - w->height());
        x += w->width();
    }
}

void MainWindow::close_all() {
    const auto windows = mdi_->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->close();
}

void MainWindow::mark_results_of(const DataSetOrigin& replaced) {
    // The windows keep their results (they are the user's until closed), under the name
    // of the data set they belong to.
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (auto* window = qobject_cast<ResultWindow*>(sub->widget())) {
            if (window->shows_results() && !window->origin().replaced() &&
                window->origin().serial() == replaced.serial)
                window->mark_replaced(replaced.name);
        } else if (auto* assistant = qobject_cast<GraphAssistant*>(sub->widget())) {
            if (!assistant->origin().replaced() && assistant->origin().serial() == replaced.serial)
                assistant->mark_replaced(replaced.name);
        }
    }
}

void MainWindow::rebuild_window_menu() {
    for (QAction* action : window_list_) {
        window_menu_->removeAction(action);
        delete action;
    }
    window_list_.clear();
    const auto windows = mdi_->subWindowList();
    if (windows.isEmpty()) return;
    window_list_.append(window_menu_->addSeparator());
    int number = 1;
    for (QMdiSubWindow* w : windows) {
        // A "&" of the title is shown as it is, not taken as an access key.
        QString title = w->windowTitle();
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = window_menu_->addAction(QString("&%1 %2").arg(number++).arg(title));
        action->setCheckable(true);
        action->setChecked(w == mdi_->currentSubWindow());
        connect(action, &QAction::triggered, this, [this, w] { mdi_->setActiveSubWindow(w); });
        window_list_.append(action);
    }
}

// Options, help and about ---------------------------------------------------------

void MainWindow::create_options_help_and_about() {
    about_ = new AboutBox(this);
    about_->setObjectName("about_box");
    options_ = new VpaOptionsDialog(this);
    options_->setObjectName("vpa_options");
    connect(options_, &VpaOptionsDialog::options_changed, this, [this](const VpaOptions& o) {
        session_.modify([&o](AssessmentData& d) {
            d.vpa_precision = o.precision;
            d.plus_method = o.plus_method;
            d.younger_ages = o.younger_ages;
        });
    });
    connect(options_, &VpaOptionsDialog::status_changed, this, &MainWindow::set_status);
    show_options_of_data_set();
    set_status(2, VpaOptionsDialog::precision_status(session_.data().vpa_precision));
    // F1 anywhere in the frame opens the page of the VPA options.
    auto* help_key = new QAction(tr("Help"), this);
    help_key->setShortcut(QKeySequence::HelpContents);
    connect(help_key, &QAction::triggered, this,
            [] { HelpViewer::show_topic(QLatin1String(help::kMainWindowF1Topic)); });
    addAction(help_key);
}

void MainWindow::show_options_of_data_set() {
    const AssessmentData& d = session_.data();
    options_->set_options({d.vpa_precision, d.plus_method, d.younger_ages});
}

void MainWindow::show_vpa_options() {
    show_options_of_data_set();
    options_->exec();
}

void MainWindow::show_help_contents() {
    HelpViewer::show_contents();
}

void MainWindow::show_about() {
    about_->exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (prompter_->confirm_exit())
        event->accept();
    else
        event->ignore();
}

}  // namespace qel
