// The parts of the windows that the window tests work with, each found in its window by
// its object name (the name of the control, where the program's description gives one), so
// that the windows need no accessors for the tests.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QtGlobal>

#include "analyses/transition.h"
#include "gui/about_box.h"
#include "gui/data_editor.h"
#include "gui/full_results_window.h"
#include "gui/graph_assistant.h"
#include "gui/help_viewer.h"
#include "gui/main_window.h"
#include "gui/parameter_editor.h"
#include "gui/recruitment_assistants.h"
#include "gui/result_grid.h"
#include "gui/sensitivity_window.h"
#include "gui/series_chart.h"
#include "gui/transition_window.h"
#include "gui/vpa_options_dialog.h"
#include "gui/ypr_options_dialog.h"
#include "reports/result_reports.h"

namespace qel::test {

// The child of `window` of type T named `name`; a window without one is a fault of the
// program that ends the test at once.
template <class T>
T* part(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no %s named \"%s\"", window->metaObject()->className(),
               T::staticMetaObject.className(), name);
    return found;
}

// The main window: the frame of the child windows, two of its menus and the dialogs made
// at start-up.
inline QMdiArea* mdi_area(const MainWindow* w) {
    return part<QMdiArea>(w, "mdi_area");
}
inline QMenu* results_menu(const MainWindow* w) {
    return part<QMenu>(w, "results_menu");
}
inline QMenu* analyses_menu(const MainWindow* w) {
    return part<QMenu>(w, "analyses_menu");
}
// The text of a panel of the status bar, from 0.
inline QString status_text(const MainWindow* w, int panel) {
    const QByteArray name = "status panel " + QByteArray::number(panel);
    return part<QLabel>(w, name.constData())->text();
}
// A menu item or tool button of the main window by its name ("transition", "tool_copy").
inline QAction* action(const MainWindow* w, const char* name) {
    return part<QAction>(w, name);
}
// The data or parameter editor opened last, while it is open; null otherwise.
template <class Editor>
Editor* last_editor(const MainWindow* w) {
    const QList<QMdiSubWindow*> windows =
        part<QMdiArea>(w, "mdi_area")->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* editor = qobject_cast<Editor*>((*it)->widget()); editor && !(*it)->isHidden())
            return editor;
    return nullptr;
}
inline DataEditor* data_editor(const MainWindow* w) {
    return last_editor<DataEditor>(w);
}
inline ParameterEditor* parameter_editor(const MainWindow* w) {
    return last_editor<ParameterEditor>(w);
}
inline VpaOptionsDialog* vpa_options_dialog(const MainWindow* w) {
    return part<VpaOptionsDialog>(w, "vpa_options");
}
inline AboutBox* about_box(const MainWindow* w) {
    return part<AboutBox>(w, "about_box");
}

// The about box: the label of the JPEG picture (the picture, or why it could not be
// shown), the version and the last credit line, which show the build date and the joke.
inline QLabel* picture_label(const AboutBox* b) {
    return part<QLabel>(b, "picture");
}
inline QLabel* version_text(const AboutBox* b) {
    return part<QLabel>(b, "version");
}
inline QLabel* joke_text(const AboutBox* b) {
    return part<QLabel>(b, "joke");
}

// The data editor; its header fields are field("ETitle"), "Enum_classes", "Enum_gears",
// "Elo_limit" and "Eclass_int". The class type's ids: Age 0, Size 1; the plus class's: no
// plus class 0, plus class 1.
inline NumberGrid* grid(const DataEditor* e) {
    return part<NumberGrid>(e, "StringGrid1");
}
inline QButtonGroup* class_type(const DataEditor* e) {
    return part<QButtonGroup>(e, "Rclass_code");
}
inline QButtonGroup* plus_class(const DataEditor* e) {
    return part<QButtonGroup>(e, "Rplus_class");
}
// Whether the data editor shows a data set read from a file, which it does not change: its
// fields are read-only.
inline bool read_only(const DataEditor* e) {
    return e->field("ETitle")->isReadOnly();
}
inline QPushButton* create_button(const DataEditor* e) {
    return part<QPushButton>(e, "Bcreate_ds");
}
inline QPushButton* general_info_button(const DataEditor* e) {
    return part<QPushButton>(e, "BGnrl_info");
}
inline QPushButton* save_button(const DataEditor* e) {
    return part<QPushButton>(e, "BSave_ds");
}

// The parameter editor; its fields are field("ELinf"), "Ek", "Et0", "Ea", "Eb", "EFterm"
// and "Ebiomassa_total". The conversion's ids: Number 0, Weight 1.
inline QButtonGroup* conversion(const ParameterEditor* e) {
    return part<QButtonGroup>(e, "RGProp");
}
inline QLabel* total_catch_label(const ParameterEditor* e) {
    return part<QLabel>(e, "Lbiomassa_total");
}
inline NumberGrid* gear_grid(const ParameterEditor* e) {
    return part<NumberGrid>(e, "StringGrid1");
}
inline NumberGrid* class_grid(const ParameterEditor* e) {
    return part<NumberGrid>(e, "StringGrid2");
}

// The text in the corner of an editor's grid, which names its rows.
inline QString corner_text(const NumberGrid* grid) {
    return part<QAbstractButton>(grid, "corner")->text();
}

// The label of the balance of the general biomass equation.
inline QLabel* balance_label(const FullResultsWindow* w) {
    return part<QLabel>(w, kBalanceTable);
}

// The graph assistant.
inline QLabel* prompt(const GraphAssistant* a) {
    return part<QLabel>(a, "ST");
}
inline QListWidget* series_list(const GraphAssistant* a) {
    return part<QListWidget>(a, "ChLB");
}
// Checks or unchecks item `index` (from 0) of the check list, as a click on its box does.
inline void check(const GraphAssistant* a, int index, bool checked = true) {
    series_list(a)->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// The help window's page.
inline QTextBrowser* browser(const HelpViewer* v) {
    return part<QTextBrowser>(v, "browser");
}

// The help window, once it was shown; none before, nor once another collection was set.
inline HelpViewer* help_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<HelpViewer*>(w)) return help;
    return nullptr;
}
// The page the help window shows, with its anchor; none without a help window.
inline QUrl help_page() {
    const HelpViewer* help = help_window();
    return help ? browser(help)->source() : QUrl();
}

// The parameters assistant.
inline QLabel* model_line(const ParametersAssistant* a) {
    return part<QLabel>(a, "StaticText1");
}
inline QButtonGroup* items(const ParametersAssistant* a) {
    return part<QButtonGroup>(a, "RG1");
}
inline QLineEdit* value_edit(const ParametersAssistant* a) {
    return part<QLineEdit>(a, "Evalor");
}
inline QPushButton* ok_button(const ParametersAssistant* a) {
    return part<QPushButton>(a, "Bok_");
}
inline SeriesChart* chart(const ParametersAssistant* a) {
    return part<SeriesChart>(a, "Chart1");
}

// The variance assistant.
inline QLineEdit* value_edit(const VarianceAssistant* v) {
    return part<QLineEdit>(v, "Evalor");
}
inline QPushButton* ok_button(const VarianceAssistant* v) {
    return part<QPushButton>(v, "Bokey");
}
inline QLabel* result_line(const VarianceAssistant* v) {
    return part<QLabel>(v, "StaticText2");
}
inline SeriesChart* chart(const VarianceAssistant* v) {
    return part<SeriesChart>(v, "Chart1");
}

// The sensitivity window.
inline QListWidget* parameter_list(const SensitivityWindow* w) {
    return part<QListWidget>(w, "parameters");
}
inline QButtonGroup* mode_group(const SensitivityWindow* w) {
    return part<QButtonGroup>(w, "RGAnal_mode");
}
inline QLineEdit* factor_edit(const SensitivityWindow* w) {
    return part<QLineEdit>(w, "Eprct");
}
inline QPlainTextEdit* result_text(const SensitivityWindow* w) {
    return part<QPlainTextEdit>(w, "result_text");
}

// The transition window. The buttons of a group have the codes of their choices as ids:
// FChange, ChangeYears, RecruitModel; simulation 0 deterministic, 1 stochastic.
inline QButtonGroup* f_change(const TransitionWindow* w) {
    return part<QButtonGroup>(w, "RG_F");
}
inline QButtonGroup* apply(const TransitionWindow* w) {
    return part<QButtonGroup>(w, "RG_years");
}
inline QButtonGroup* simulation(const TransitionWindow* w) {
    return part<QButtonGroup>(w, "RG_iatz");
}
inline QButtonGroup* model(const TransitionWindow* w) {
    return part<QButtonGroup>(w, "RG_reclut");
}
inline QTableWidget* factor_grid(const TransitionWindow* w) {
    return part<QTableWidget>(w, "factor grid");
}
inline QLineEdit* a_edit(const TransitionWindow* w) {
    return part<QLineEdit>(w, "Epa");
}
inline QLineEdit* b_edit(const TransitionWindow* w) {
    return part<QLineEdit>(w, "Epb");
}
inline QLineEdit* variance_edit(const TransitionWindow* w) {
    return part<QLineEdit>(w, "Ev");
}
inline QLineEdit* years_edit(const TransitionWindow* w) {
    return part<QLineEdit>(w, "Eiter");
}
inline QLineEdit* iterations_edit(const TransitionWindow* w) {
    return part<QLineEdit>(w, "Eiatz");
}
inline QPushButton* proceed_button(const TransitionWindow* w) {
    return part<QPushButton>(w, "BProceed");
}
// A result grid as the user sees it: the rows and columns of its table, headings included
// (a scrolling grid shows its heading row, and its heading column if any, in its headers),
// and the text shown in each.
inline int grid_rows(const ResultGrid* g) {
    return g->model()->rowCount() + (g->horizontalHeader()->isHidden() ? 0 : 1);
}
inline int grid_columns(const ResultGrid* g) {
    return g->model()->columnCount() + (g->verticalHeader()->isHidden() ? 0 : 1);
}
inline QString grid_text(const ResultGrid* g, int row, int column) {
    const QAbstractItemModel* m = g->model();
    if (g->horizontalHeader()->isHidden()) return m->index(row, column).data().toString();
    const int heading_columns = g->verticalHeader()->isHidden() ? 0 : 1;
    if (row == 0 && column < heading_columns) return part<QAbstractButton>(g, "corner")->text();
    if (row == 0) return m->headerData(column - heading_columns, Qt::Horizontal).toString();
    if (column < heading_columns) return m->headerData(row - 1, Qt::Vertical).toString();
    return m->index(row - 1, column - heading_columns).data().toString();
}

// The grid of the last run; null before the first.
inline ResultGrid* results_grid(const TransitionWindow* w) {
    return w->findChild<ResultGrid*>(kTransitionTable);
}

// The VPA options dialog.
inline QSpinBox* precision_spin(const VpaOptionsDialog* d) {
    return part<QSpinBox>(d, "SpinEdit1");
}
inline QButtonGroup* method_group(const VpaOptionsDialog* d) {
    return part<QButtonGroup>(d, "RadioGroup1");
}
inline QLineEdit* younger_ages_edit(const VpaOptionsDialog* d) {
    return part<QLineEdit>(d, "Edit1");
}
inline QLabel* younger_ages_label(const VpaOptionsDialog* d) {
    return part<QLabel>(d, "Label1");
}

// The options dialog of yield per recruit; the factor's group of buttons stands in the box
// of the same name.
inline QButtonGroup* weight_group(const YprOptionsDialog* d) {
    return part<QButtonGroup>(d, "RG_ibana");
}
inline QButtonGroup* factor_group(const YprOptionsDialog* d) {
    return part<QButtonGroup>(d, "RG_ivf");
}
inline QGroupBox* factor_box(const YprOptionsDialog* d) {
    return part<QGroupBox>(d, "RG_ivf");
}
inline QButtonGroup* select_group(const YprOptionsDialog* d) {
    return part<QButtonGroup>(d, "RG_IBAN");
}
inline QLineEdit* points_edit(const YprOptionsDialog* d) {
    return part<QLineEdit>(d, "Enum_points");
}
inline QLineEdit* max_factor_edit(const YprOptionsDialog* d) {
    return part<QLineEdit>(d, "Ephi");
}

}  // namespace qel::test
