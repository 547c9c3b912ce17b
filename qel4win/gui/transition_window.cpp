#include "gui/transition_window.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <memory>

#include "dataset/messages.h"
#include "dataset/number_format.h"
#include "gui/busy_cursor.h"
#include "gui/prompter.h"
#include "gui/radio_box.h"
#include "gui/recruitment_assistants.h"
#include "gui/result_grid.h"
#include "gui/run_progress_dialog.h"
#include "session/number_text.h"
#include "session/session.h"
#include "session/transition_commands.h"

namespace qel {

namespace {

const QString kTransitionFilter = QStringLiteral("DAT (Transition) (*.dat)");
constexpr int kColumnWidth = 80;
// A table of more rows (a run of some hundred years, or stochastic) scrolls under its
// headings: laying out every row of thousands would keep the window busy for seconds.
constexpr int kWholeGridRows = 1000;
constexpr int kVisibleRows = 24;

QString fixed_8_5(long double v) {
    return QString::fromStdString(
        localise(fixed_text(v, 8, 5), user_number_conventions().decimal_point, ""));
}

}  // namespace

TransitionWindow::TransitionWindow(Session& session, Prompter& prompter, QWidget* parent)
    : ResultWindow(tr("Transition"), {}, parent),
      session_(session),
      prompter_(prompter),
      f_change_(new QButtonGroup(this)),
      apply_(new QButtonGroup(this)),
      simulation_(new QButtonGroup(this)),
      model_(new QButtonGroup(this)) {
    f_change_->setObjectName("RG_F");
    apply_->setObjectName("RG_years");
    simulation_->setObjectName("RG_iatz");
    model_->setObjectName("RG_reclut");
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(fishing_panel());
    layout->addWidget(simulation_panel());
    // What the user must know about the last run, right above its rows.
    notes_ = new QLabel;
    notes_->setWordWrap(true);
    notes_->hide();
    layout->addWidget(notes_);
    results_layout_ = new QVBoxLayout;
    layout->addLayout(results_layout_);
    layout->addStretch();
    // One page whose tab row is never seen: the window scrolls as a whole.
    add_page(tr("Transition"), content);
    pages()->tabBar()->hide();
    pages()->setDocumentMode(true);

    qApp->installEventFilter(this);
    connect(f_change_, &QButtonGroup::idClicked, this, &TransitionWindow::f_change_clicked);
    connect(apply_, &QButtonGroup::idClicked, this, &TransitionWindow::apply_clicked);
}

TransitionWindow::~TransitionWindow() = default;

QPushButton* TransitionWindow::button_of(const QKeyEvent* key) const {
    if (key->modifiers() != Qt::AltModifier) return nullptr;
    const QKeySequence pressed(key->modifiers() | key->key());
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled() &&
            QKeySequence::mnemonic(button->text()) == pressed)
            return button;
    return nullptr;
}

bool TransitionWindow::eventFilter(QObject* watched, QEvent* e) {
    if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) &&
        watched == QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget())) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (QPushButton* button = button_of(key)) {
            // Taken before the shortcuts, the key press follows and presses the button
            // without reaching the focused field. It presses it at once: Proceed runs on
            // the settings as they are when the key is pressed, and the keys typed after
            // it reach no field while it runs.
            e->accept();
            if (e->type() == QEvent::KeyPress) button->click();
            return true;
        }
    }
    return ResultWindow::eventFilter(watched, e);
}

QWidget* TransitionWindow::fishing_panel() {
    auto* panel = new QWidget;
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        radio_box(tr("Changes in Fishing Mortalities"),
                  {tr("Multiply vectors of F by factors"), tr("Modify values in vectors of F")},
                  f_change_, int(FChange::multiply)),
        0, Qt::AlignTop);
    layout->addWidget(
        radio_box(tr("How to Apply changes"),
                  {tr("All changes in the first year"), tr("Different changes for each year")},
                  apply_, int(ChangeYears::first_year)),
        0, Qt::AlignTop);

    // The factor of each gear, typed in column 1; the cells start empty.
    factors_ = new QTableWidget(1, 2);
    factors_->horizontalHeader()->hide();
    factors_->verticalHeader()->hide();
    factors_->setObjectName("factor grid");
    set_heading(0, 0, QString());
    set_heading(0, 1, tr("Factor"));
    fit_factor_grid();
    // A data set of another number of gears changes the rows.
    connect(&session_, &Session::data_changed, this, &TransitionWindow::fit_factor_grid);
    layout->addWidget(factors_, 0, Qt::AlignTop);
    layout->addStretch();
    return panel;
}

void TransitionWindow::set_heading(int row, int column, const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled);
    cell->setBackground(factors_->palette().button());
    factors_->setItem(row, column, cell);
}

void TransitionWindow::fit_factor_grid() {
    // The gears that the arrays of the data set hold: a number typed in the data editor's
    // header has its rows once the arrays are made for it.
    const int g = gears_in_arrays(session_.data());
    const int rows = factors_->rowCount();
    if (rows == g + 1) return;
    factors_->setRowCount(g + 1);
    for (int k = rows; k <= g; ++k) {
        set_heading(k, 0, tr("Gear %1").arg(k));
        factors_->setItem(k, 1, new QTableWidgetItem);
    }
    // At most four rows in view; more scroll.
    int height = 2 * factors_->frameWidth();
    for (int r = 0; r < std::min(g + 1, 4); ++r) height += factors_->rowHeight(r);
    const int scroll_bar =
        g + 1 > 4 ? factors_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    factors_->setFixedSize(2 * factors_->frameWidth() + factors_->columnWidth(0) +
                               factors_->columnWidth(1) + scroll_bar,
                           height);
}

QWidget* TransitionWindow::simulation_panel() {
    auto* panel = new QWidget;
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(radio_box(tr("Select simulation conditions"),
                                {tr("Deterministic"), tr("Stochastic")}, simulation_),
                      0, Qt::AlignTop);
    layout->addWidget(radio_box(tr("Select Recruitmet Model"),
                                {tr("Constant"), tr("Beverton and Holt"), tr("Ricker")}, model_,
                                int(RecruitModel::constant)),
                      0, Qt::AlignTop);

    // The values, a row for each thing they set.
    auto* values = new QVBoxLayout;
    const auto edit = [](QHBoxLayout* row, const QString& label, const QString& text, int width) {
        auto* e = new QLineEdit(text);
        e->setFixedWidth(width);
        auto* l = new QLabel(label);
        l->setBuddy(e);
        row->addWidget(l);
        row->addWidget(e);
        return e;
    };
    const auto row = [values] {
        auto* r = new QHBoxLayout;
        values->addLayout(r);
        return r;
    };
    QHBoxLayout* model_row = row();
    a_ = edit(model_row, tr("A"), "1", 80);
    a_->setObjectName("Epa");
    b_ = edit(model_row, tr("B"), "0", 80);
    b_->setObjectName("Epb");
    auto* parameters = new QPushButton(tr("&Parameters assistant"));
    model_row->addWidget(parameters);
    model_row->addStretch();
    QHBoxLayout* variance_row = row();
    variance_ = edit(variance_row, tr("Variance"), "0", 80);
    variance_->setObjectName("Ev");
    auto* variance = new QPushButton(tr("&Variance assistant"));
    variance_row->addWidget(variance);
    variance_row->addStretch();
    auto* counts = new QGridLayout;
    const auto count = [counts](int r, const QString& label, const QString& text) {
        auto* e = new QLineEdit(text);
        e->setFixedWidth(60);
        auto* l = new QLabel(label);
        l->setBuddy(e);
        counts->addWidget(l, r, 0);
        counts->addWidget(e, r, 1);
        return e;
    };
    years_ = count(0, tr("Number of years to simulate"), "20");
    years_->setObjectName("Eiter");
    iterations_ = count(1, tr("Number of iterartions"), "30");
    iterations_->setObjectName("Eiatz");
    counts->setColumnStretch(2, 1);
    values->addLayout(counts);

    proceed_ = new QPushButton(tr("P&roceed"));
    proceed_->setObjectName("BProceed");
    QFont font = proceed_->font();
    font.setPixelSize(15);
    proceed_->setFont(font);
    proceed_->setMinimumSize(120, 34);
    values->addWidget(proceed_, 0, Qt::AlignLeft);
    values->addStretch();
    layout->addLayout(values);
    layout->addStretch();

    connect(parameters, &QPushButton::clicked, this, &TransitionWindow::open_parameters_assistant);
    connect(variance, &QPushButton::clicked, this, &TransitionWindow::open_variance_assistant);
    connect(proceed_, &QPushButton::clicked, this, &TransitionWindow::proceed);
    return panel;
}

QSize TransitionWindow::sizeHint() const {
    // The settings whole, and room for the first rows of results below them.
    const auto* scroll = qobject_cast<const QScrollArea*>(pages()->widget(0));
    const QSize settings = scroll && scroll->widget() ? scroll->widget()->sizeHint() : QSize();
    return {std::max(710, settings.width() + 24), std::max(485, settings.height() + 160)};
}

// Choices -------------------------------------------------------------------------

bool TransitionWindow::choose_file() {
    const QString path = prompter_.open_file_name(kTransitionFilter);
    if (path.isEmpty()) return false;
    file_ = path;
    return true;
}

void TransitionWindow::show_factor_grid(bool shown) {
    factors_->setVisible(shown);
}

void TransitionWindow::f_change_clicked(int id) {
    const bool first_year = apply_->checkedId() == int(ChangeYears::first_year);
    if (id == int(FChange::multiply)) {
        if (first_year) {
            show_factor_grid(true);
            return;
        }
        // One line of factors for each year: from a file. Without one the group stays
        // where it is.
        show_factor_grid(false);
        file_.clear();
        choose_file();
        return;
    }
    // New values of F, from a file; without one, back to the factors.
    show_factor_grid(false);
    file_.clear();
    if (choose_file()) return;
    f_change_->button(int(FChange::multiply))->setChecked(true);
    f_change_clicked(int(FChange::multiply));
}

void TransitionWindow::apply_clicked(int id) {
    const bool multiply = f_change_->checkedId() == int(FChange::multiply);
    if (id == int(ChangeYears::first_year)) {
        if (multiply) show_factor_grid(true);
        return;
    }
    show_factor_grid(false);
    if (!multiply) return;
    file_.clear();
    if (choose_file()) return;
    apply_->button(int(ChangeYears::first_year))->setChecked(true);
    apply_clicked(int(ChangeYears::first_year));
}

RecruitModel TransitionWindow::chosen_model() const {
    return static_cast<RecruitModel>(model_->checkedId());
}

bool TransitionWindow::stochastic() const {
    return simulation_->checkedId() == 1;
}

// Proceed -------------------------------------------------------------------------

std::optional<long double> TransitionWindow::number_in(QLineEdit* edit) {
    const std::optional<long double> v = user_number(edit->text());
    if (v) return v;
    prompter_.information(kEnterANumber);
    edit->setFocus();
    edit->selectAll();
    return std::nullopt;
}

std::optional<TransitionSettings> TransitionWindow::settings() {
    TransitionSettings s;
    s.f_change = static_cast<FChange>(f_change_->checkedId());
    s.apply = static_cast<ChangeYears>(apply_->checkedId());
    s.model = chosen_model();
    s.stochastic = stochastic();
    for (QLineEdit* count : {years_, iterations_}) {
        if (count == iterations_ && !s.stochastic) break;
        // A count beyond the range of an int reads as the largest int: the years are then
        // refused as too many by the check of the settings, the iterations here.
        const std::optional<int> v = user_count(count->text());
        const bool too_many_iterations = count == iterations_ &&
                                         v == std::numeric_limits<int>::max() &&
                                         !user_integer(count->text());
        if (!v || too_many_iterations) {
            prompter_.information(v ? tr("The number of iterations must not exceed %1").arg(*v)
                                    : QString::fromLatin1(kEnterANumber));
            count->setFocus();
            count->selectAll();
            return std::nullopt;
        }
        (count == years_ ? s.years : s.iterations) = *v;
    }
    if (!s.stochastic) s.iterations = 1;
    const std::pair<QLineEdit*, long double*> values[] = {
        {a_, &s.A}, {b_, &s.B}, {variance_, &s.V}};
    for (const auto& [edit, value] : values) {
        // A deterministic run takes no variance.
        if (edit == variance_ && !s.stochastic) break;
        const std::optional<long double> v = number_in(edit);
        if (!v) return std::nullopt;
        *value = *v;
    }
    // A factor still being typed counts as typed: Alt+R presses Proceed without taking the
    // keyboard from its cell.
    if (QWidget* cell = factors_->indexWidget(factors_->currentIndex()))
        emit factors_->itemDelegate()->commitData(cell);
    // A factor cell that does not hold a number stops the run (NaN).
    for (int k = 1; k < factors_->rowCount(); ++k) {
        const QTableWidgetItem* cell = factors_->item(k, 1);
        const std::optional<long double> v = user_number(cell ? cell->text() : QString());
        s.factors.push_back(v ? *v : std::numeric_limits<long double>::quiet_NaN());
    }
    s.transition_file = QFile::encodeName(file_).toStdString();
    return s;
}

void TransitionWindow::proceed() {
    // One run at a time: a run takes the events of the windows while it goes on.
    if (running_) return;
    const std::optional<TransitionSettings> s = settings();
    if (!s) return;
    TransitionResult result;
    Outcome outcome;
    {
        const RunningProceed running(proceed_, running_);
        BusyCursor busy;
        RunProgressDialog progress(this, tr("Running the transition analysis..."));
        outcome = run_transition(session_, *s, clock_, result, &progress);
    }
    // A cancelled run leaves the window as it was; one that failed leaves no rows, as the
    // rows of the run before are not those of the settings it ran with.
    if (outcome.cancelled) return;
    if (!outcome.ok) clear_results();
    prompter_.tell(outcome);
    if (!outcome.ok) {
        if (!outcome.notices.empty() && outcome.notices.front().text == kIncorrectFactors)
            focus_incorrect_factor();
        return;
    }
    show_results(result);
}

void TransitionWindow::focus_incorrect_factor() {
    factors_->setFocus();
    for (int k = 1; k < factors_->rowCount(); ++k) {
        const QTableWidgetItem* cell = factors_->item(k, 1);
        const std::optional<long double> v = user_number(cell ? cell->text() : QString());
        if (!v || *v < 0) {
            factors_->setCurrentCell(k, 1);
            return;
        }
    }
}

void TransitionWindow::show_results(const TransitionResult& result) {
    // The table and the notes of the run first: when they cannot be made, the window keeps
    // what it showed.
    ResultTables tables;
    QStringList notes;
    const bool made = run_guarded(prompter_, tr("the transition analysis"), [&] {
        tables = {transition_table(result)};
        for (const std::string& note :
             transition_notes(result, user_number_conventions().decimal_point))
            notes << QString::fromStdString(note);
    });
    if (!made) return;
    // The grid shows its table as long as it lives: it goes before its table does.
    delete grid_;
    grid_ = nullptr;
    set_tables(std::move(tables));
    // Results of the data set open now.
    set_origin(session_.data_set_origin().serial);
    const ResultTable& t = table(kTransitionTable);
    grid_ = t.rows() > kWholeGridRows ? ResultGrid::scrolling(t, kColumnWidth, kVisibleRows)
                                      : new ResultGrid(t, kColumnWidth);
    results_layout_->addWidget(grid_, 0, Qt::AlignLeft | Qt::AlignTop);
    notes_->setText(notes.join("\n"));
    notes_->setVisible(!notes.isEmpty());
    emit results_replaced();
}

void TransitionWindow::clear_results() {
    if (tables().empty()) return;
    delete grid_;
    grid_ = nullptr;
    set_tables({});
    notes_->clear();
    notes_->hide();
    // No results, so none of an earlier data set.
    set_origin(session_.data_set_origin().serial);
    emit results_replaced();
}

std::optional<GraphSource> TransitionWindow::graph_source() const {
    if (tables().empty()) return std::nullopt;
    const std::shared_ptr<const ResultTables> tables = shared_tables();
    return transition_graph_source(
        std::shared_ptr<const ResultTable>(tables, &table_named(*tables, kTransitionTable)));
}

// Assistants ----------------------------------------------------------------------

void TransitionWindow::open_parameters_assistant() {
    const RecruitModel model = chosen_model();
    if (model == RecruitModel::constant) {
        prompter_.information(kNoAssistantForConstant);
        return;
    }
    ParametersAssistantSetup setup;
    const Outcome outcome = parameters_assistant_setup(session_, model, setup);
    if (!outcome.ok) {
        prompter_.tell(outcome);
        return;
    }
    ParametersAssistant assistant(setup, prompter_, this);
    assistant.setWindowTitle(tr("Model Parameters Assistant"));
    if (assistant.exec() != QDialog::Accepted || !assistant.result()) return;
    a_->setText(fixed_8_5(assistant.result()->A));
    b_->setText(fixed_8_5(assistant.result()->B));
}

void TransitionWindow::open_variance_assistant() {
    if (!stochastic()) {
        prompter_.information(kNoVarianceWhenDeterministic);
        return;
    }
    const RecruitModel model = chosen_model();
    ModelParameters parameters;
    if (model != RecruitModel::constant) {
        const std::optional<long double> A = number_in(a_);
        if (!A) return;
        const std::optional<long double> B = number_in(b_);
        if (!B) return;
        parameters = {*A, *B};
    }
    long double S_star = 0;
    const Outcome outcome = variance_assistant_S(session_, model, S_star);
    if (!outcome.ok) {
        prompter_.tell(outcome);
        return;
    }
    VarianceAssistant assistant(model, parameters, S_star, prompter_, this);
    assistant.setWindowTitle(tr("Variance Parameter Assistant"));
    if (assistant.exec() != QDialog::Accepted || !assistant.result()) return;
    variance_->setText(fixed_8_5(*assistant.result()));
}

}  // namespace qel
