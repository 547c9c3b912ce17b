// The plot window of kovra30: the 23 plot pages in four groups of tabs, an Index list
// that chooses the survey series (or "All") for the pages that show series, and the
// buttons Save, Print, Copy and Close shared by every page. Each page draws its plot
// whenever it is painted, so it always shows the data model as it is; Save, Print and Copy
// send the visible page's picture to the output the window is given. A plot that fails to
// draw leaves its page blank, and the window says so (failed()) and goes on.
#pragma once

#include <QDialog>
#include <QWidget>

#include "gui/kit/dialogs.h"
#include "gui/plot_output.h"
#include "model/data_model.h"
#include "picture/picture.h"
#include "plot/pages.h"
#include "plot/plot_data.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace kovra::gui {

// The picture field of one page: the page's picture in its own shape, as large as the
// field allows, centred on white.
class PlotPicture : public QWidget {
    Q_OBJECT

  public:
    PlotPicture(const plot::Page& page, const plot::PlotData& data, const int& index_choice,
                QWidget* parent = nullptr);
    const plot::Page& page() const { return page_; }

  signals:
    // The plot could not be drawn; said once the paint is over, and once until the page
    // draws again.
    void draw_failed(const QString& what);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const plot::Page& page_;
    const plot::PlotData& data_;
    const int& index_choice_;
    bool failing_ = false;
};

// The resource ids of the window's controls, which are also their object names.
namespace plot_window_control {
inline constexpr int copy = 1020;
inline constexpr int close = 1021;
inline constexpr int save = 1022;
inline constexpr int print = 1023;
inline constexpr int groups = 1024;
inline constexpr int index_label = 1027;
inline constexpr int index_list = 1028;
}  // namespace plot_window_control

class PlotWindow : public QDialog {
    Q_OBJECT

  public:
    // `data` and `output` must stay valid while the window is open.
    PlotWindow(const plot::PlotData& data, PlotOutput& output, QWidget* parent = nullptr);

    // The page of the visible group's visible tab.
    PlotPicture* visible_picture() const;
    const plot::Page* visible_page() const;
    // The picture of a page for the current Index choice: the same as it shows on screen,
    // for output.
    picture::Picture picture(const plot::Page& page) const;

  signals:
    // A page could not be drawn, saved, printed or copied: `what` says which and why.
    void failed(const QString& what);

  protected:
    // Opens centred (see kit::centre_on_owner).
    void showEvent(QShowEvent* event) override;

  private:
    void index_chosen(int entry);
    // Sends the visible page to `send` (one of the output's three); nothing without one.
    // A page that cannot be drawn or sent is told by failed(), as not `done` ("saved").
    using Send = void (PlotOutput::*)(QWidget*, std::string_view, const picture::Picture&);
    void send_visible_page(Send send, const QString& done);

    const plot::PlotData& data_;
    PlotOutput& output_;
    int index_choice_ = 1;
    QTabWidget* groups_ = nullptr;
    QComboBox* index_list_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* close_ = nullptr;
};

// The Plot command: the plot window on the data model, until the user closes it; its
// output goes through the program's dialogs.
void kovra_plot_window(const DataModel& dm, kit::Dialogs& dialogs, QWidget* parent);

}  // namespace kovra::gui
