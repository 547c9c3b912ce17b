// For tests of the plot window: its controls, looked up by the resource ids that name them.
#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include "gui/plot_window.h"
#include "testing/gui/widgets.h"

namespace kovra::testing {

// The tabs of the four groups of pages.
inline QTabWidget* page_groups(const gui::PlotWindow& w) {
    return child<QTabWidget>(w, gui::plot_window_control::groups);
}

// The Index list.
inline QComboBox* index_list(const gui::PlotWindow& w) {
    return child<QComboBox>(w, gui::plot_window_control::index_list);
}

// Save, Print, Copy or Close, by its id in gui::plot_window_control.
inline QPushButton* button(const gui::PlotWindow& w, int id) {
    return child<QPushButton>(w, id);
}

}  // namespace kovra::testing
