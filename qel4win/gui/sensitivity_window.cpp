#include "gui/sensitivity_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/busy_cursor.h"
#include "gui/prompter.h"
#include "gui/radio_box.h"
#include "gui/run_progress_dialog.h"
#include "session/number_text.h"
#include "session/session.h"

namespace qel {

namespace {

constexpr int kPanelHeight = 176;
constexpr int kAutomatic = static_cast<int>(SensitivityMode::automatic);
constexpr double kStartFactor = 0.1;

}  // namespace

SensitivityWindow::SensitivityWindow(Session& session, Prompter& prompter, QWidget* parent)
    : ResultWindow(tr("Sensitivity"), {}, parent),
      session_(session),
      prompter_(prompter),
      num_gears_(session.data().num_gears) {
    list_ = new QListWidget;
    list_->setObjectName("parameters");
    for (const std::string& name : sensitivity_parameter_names(num_gears_)) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }

    modes_ = new QButtonGroup(this);
    modes_->setObjectName("RGAnal_mode");
    QGroupBox* mode_box = radio_box(tr("Select analysis mode"),
                                    {tr("Automatic analysis for each factor"),
                                     tr("Manual choice and combination of parameters")},
                                    modes_, kAutomatic);
    // The list stays enabled until a mode is clicked; the automatic analysis then disables
    // it, as it changes every parameter.

    factor_ = new QLineEdit(number_text(kStartFactor, general_format(15, 0)));
    factor_->setObjectName("Eprct");
    factor_->setMaximumWidth(80);
    auto* factor_label = new QLabel(tr("Factor"));
    factor_label->setBuddy(factor_);
    proceed_ = new QPushButton(tr("&Proceed"));

    auto* panel = new QWidget;
    panel->setFixedHeight(kPanelHeight);
    auto* panel_layout = new QGridLayout(panel);
    panel_layout->addWidget(list_, 0, 0, 3, 1);
    panel_layout->addWidget(mode_box, 0, 1, 1, 3);
    panel_layout->addWidget(factor_label, 1, 1);
    panel_layout->addWidget(factor_, 1, 2);
    panel_layout->addWidget(proceed_, 2, 1, 1, 2, Qt::AlignLeft);
    panel_layout->setColumnStretch(3, 1);
    panel_layout->setRowStretch(2, 1);
    set_header(panel);

    text_ = new QPlainTextEdit;
    text_->setObjectName("result_text");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFocusPolicy(Qt::ClickFocus);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    text_->setFont(font);
    // A tab stop a little wider than the longest pattern and the number fields.
    const int stop = std::max(12, 7 + num_gears_ + 4);
    text_->setTabStopDistance(text_->fontMetrics().horizontalAdvance(QString(stop, ' ')));
    pages()->setTabBarAutoHide(true);
    pages()->addTab(text_, tr("Results"));

    // The keyboard starts on Proceed when the window becomes active.
    setFocusProxy(proceed_);
    connect(modes_, &QButtonGroup::idClicked, this, &SensitivityWindow::mode_chosen);
    connect(proceed_, &QPushButton::clicked, this, &SensitivityWindow::proceed);
    show_tables({sensitivity_opening_table(num_gears_)});
}

QSize SensitivityWindow::sizeHint() const {
    // The panel, and the whole text of an automatic run: the heading, the base line and
    // two lines per parameter.
    const QFontMetrics metrics = text_->fontMetrics();
    const int lines = 2 + 2 * list_->count();
    const int scroll_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = static_cast<int>(text_->tabStopDistance()) * (5 + num_gears_) +
                      2 * text_->frameWidth() + scroll_bar + 12;
    const int height = kPanelHeight + metrics.lineSpacing() * lines +
                       static_cast<int>(2 * text_->document()->documentMargin()) +
                       2 * text_->frameWidth() + scroll_bar + 8;
    return {std::max(width, header()->sizeHint().width()), height};
}

void SensitivityWindow::mode_chosen(int mode) {
    const bool automatic = mode == kAutomatic;
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(automatic ? Qt::Checked : Qt::Unchecked);
    list_->setEnabled(!automatic);
    proceed_->setFocus();
}

void SensitivityWindow::show_tables(ResultTables tables) {
    // The text first: a table without one leaves the window as it was.
    const QString text = text_copy_text(tables);
    set_tables(std::move(tables));
    text_->setPlainText(text);
}

SensitivityOptions SensitivityWindow::chosen_options(long double factor) const {
    SensitivityOptions o;
    o.mode = static_cast<SensitivityMode>(modes_->checkedId());
    o.factor = factor;
    for (int i = 0; i < list_->count(); ++i)
        o.checked.push_back(list_->item(i)->checkState() == Qt::Checked);
    return o;
}

void SensitivityWindow::proceed() {
    // One run at a time: a run takes the events of the windows while it goes on.
    if (running_) return;
    // The parameters and gears listed are those of the data set the window was opened
    // for, which a VPA run has taken; the run's base line is of its parameters as they
    // stand now.
    if (!session_.has_results() || session_.data().num_gears != num_gears_) {
        prompter_.information(tr(kSensitivityDataSetChanged));
        return;
    }
    const std::optional<long double> factor = user_number(factor_->text());
    if (!factor) {
        prompter_.information(kEnterProportion);
        factor_->setFocus();
        factor_->selectAll();
        return;
    }
    const SensitivityOptions options = chosen_options(*factor);
    // The heading of the run, alone until the run gives its lines; a cancelled run puts
    // back the lines of the run before.
    const ResultTables earlier = tables();
    show_tables({sensitivity_table({num_gears_, {}})});
    if (const std::string why = check_sensitivity_options(options, num_gears_); !why.empty()) {
        prompter_.information(QString::fromStdString(why));
        if (why == kEnterProportion) {
            factor_->setFocus();
            factor_->selectAll();
        } else {
            list_->setFocus();
        }
        return;
    }
    if (session_.sensitivity_asks_about_linf(options) && !prompter_.ask(kLinfBelowLastClass)) {
        factor_->setFocus();
        return;
    }
    ResultTables tables;
    Outcome outcome;
    {
        const RunningProceed running(proceed_, running_);
        BusyCursor busy;
        RunProgressDialog progress(this, tr("Running the sensitivity analysis..."));
        outcome = session_.run_sensitivity(options, tables, &progress);
    }
    if (outcome.cancelled) {
        show_tables(earlier);
        return;
    }
    if (!tables.empty() && run_guarded(prompter_, tr("the sensitivity analysis"),
                                       [&] { show_tables(std::move(tables)); })) {
        // Results of the data set open now.
        has_run_ = true;
        set_origin(session_.data_set_origin().serial);
    }
    prompter_.tell(outcome);
}

}  // namespace qel
