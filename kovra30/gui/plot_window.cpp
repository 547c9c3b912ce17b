/*
 * Builds the plot window: a dialog with Save, Print, Copy, an Index list and Close above a tab
 * widget of groups, each group holding one PlotPicture per page that belongs to it. Every
 * PlotPicture holds references to the window's plot data and to its index_choice_ field. Changing
 * the Index list therefore only sets that integer and repaints the visible picture, and each paint
 * draws the page afresh. Save, Print and Copy draw the visible page again through picture() and
 * pass it to the matching PlotOutput member. Failures in drawing and in output both end in the
 * window's failed signal, which kovra_plot_window shows in an error box while the window stays
 * open.
 */
#include "gui/plot_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "devices/picture_painter.h"
#include "devices/plot_devices.h"
#include "gui/kit/dialog_layout.h"
#include "gui/kit/placement.h"

namespace kovra::gui {
namespace {

// Copies by explicit size, so the view need not end in a null character; the bytes are read as
// UTF-8.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// "The plot "<name>" cannot be <done>:", and why.
QString failure_text(std::string_view plot_name, const QString& done, const std::exception& e) {
    // Example: page "age regressions" with done "saved" gives: The plot "age regressions" cannot
    // be saved: and the exception's message on the next line.
    return QStringLiteral("The plot \"") + qs(plot_name) + QStringLiteral("\" cannot be ") + done +
           QStringLiteral(":\n") + QString::fromUtf8(e.what());
}

}  // namespace

PlotPicture::PlotPicture(const plot::Page& page, const plot::PlotData& data,
                         const int& index_choice, QWidget* parent)
    : QWidget(parent), page_(page), data_(data), index_choice_(index_choice) {
    // The paint fills the whole rect with white before drawing, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

void PlotPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    try {
        const picture::Picture picture = plot::draw_page(page_, data_, index_choice_);
        // The page keeps the shape it is drawn for, as large as the field allows, centred.
        devices::paint_picture(painter, picture,
                               devices::fit_rect(QRectF(rect()), picture::kPictureAspect));
        // A successful draw rearms the report, so a later failure is told again.
        failing_ = false;
    } catch (const std::exception& e) {
        // The page stays blank. A box inside a paint would be painted over and over: the
        // failure is told after it, once.
        if (failing_) return;
        failing_ = true;
        const QString what = failure_text(page_.plot_name, QStringLiteral("drawn"), e);
        // The zero-delay timer emits after this paint returns, so a modal box opened by the
        // handler is not shown from inside a paint; the lambda keeps its own copy of the text, and
        // the timer is dropped if this picture is destroyed first.
        QTimer::singleShot(0, this, [this, what] { emit draw_failed(what); });
    }
}

PlotWindow::PlotWindow(const plot::PlotData& data, PlotOutput& output, QWidget* parent)
    : QDialog(parent), data_(data), output_(output) {
    setWindowTitle(QStringLiteral("KOVRA ") + QString::fromStdString(data.version));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    namespace id = plot_window_control;
    save_ = kit::place(new QPushButton(QStringLiteral("&Save"), this), id::save, {});
    print_ = kit::place(new QPushButton(QStringLiteral("&Print"), this), id::print, {});
    copy_ = kit::place(new QPushButton(QStringLiteral("&Copy"), this), id::copy, {});
    auto* index_label = kit::place(new QLabel(QStringLiteral("Index:"), this), id::index_label, {});
    index_list_ = kit::place(new QComboBox(this), id::index_list, {});
    close_ = kit::place(new QPushButton(QStringLiteral("C&lose"), this), id::close, {});
    groups_ = kit::place(new QTabWidget(this), id::groups, {});
    save_->setDefault(true);
    index_label->setBuddy(index_list_);

    const kit::DialogUnits du(font());
    // All four buttons get one width, 40 by 15 dialog units converted through the window's font.
    for (auto* b : {save_, print_, copy_, close_}) b->setFixedWidth(du.rect(0, 0, 40, 15).width());
    index_list_->setMinimumWidth(du.rect(0, 0, 80, 12).width());
    // Entry e of the list is choice e + 1: entries 0 to num_surveys - 1 are the series, and the
    // last entry, All, is choice num_surveys + 1.
    for (int s = 1; s <= data.num_surveys; ++s)
        index_list_->addItem(QString::fromStdString(data.name(s)));
    index_list_->addItem(QStringLiteral("All"));
    // This is set before currentIndexChanged is connected below, so it does not reach
    // index_chosen; entry 0 agrees with the start value of 1 in index_choice_.
    index_list_->setCurrentIndex(0);

    auto* top = new QHBoxLayout;
    top->addWidget(save_);
    top->addWidget(print_);
    top->addWidget(copy_);
    top->addSpacing(du.rect(0, 0, 16, 0).width());
    top->addWidget(index_label);
    top->addWidget(index_list_, 1);
    top->addStretch(1);
    top->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(groups_, 1);

    // One inner tab widget per group, one picture per page, in the order of the table.
    for (const auto& group : plot::page_groups()) {
        auto* pages = new QTabWidget(groups_);
        pages->setObjectName(qs(group));
        for (const auto& page : plot::plot_pages())
            if (page.group == group) {
                // The picture reads the window's index_choice_ by reference, so a new Index choice
                // reaches every page without telling each one.
                auto* picture = new PlotPicture(page, data_, index_choice_, pages);
                connect(picture, &PlotPicture::draw_failed, this, &PlotWindow::failed);
                pages->addTab(picture, qs(page.caption));
            }
        groups_->addTab(pages, qs(group));
    }
    resize(du.rect(0, 0, 500, 400).size());

    connect(index_list_, &QComboBox::currentIndexChanged, this, &PlotWindow::index_chosen);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(save_, &QPushButton::clicked, this,
            [this] { send_visible_page(&PlotOutput::save, QStringLiteral("saved")); });
    connect(print_, &QPushButton::clicked, this,
            [this] { send_visible_page(&PlotOutput::print, QStringLiteral("printed")); });
    connect(copy_, &QPushButton::clicked, this,
            [this] { send_visible_page(&PlotOutput::copy, QStringLiteral("copied")); });
}

void PlotWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show that the program asks for recentres the window; a spontaneous show from the
    // window system keeps its current place.
    if (!event->spontaneous()) kit::centre_on_owner(*this);
}

void PlotWindow::index_chosen(int entry) {
    // Ignores the -1 that QComboBox sends when no entry is current, and any entry past All.
    if (entry < 0 || entry > data_.num_surveys) return;
    index_choice_ = entry + 1;
    // Hidden pages are not updated here; they draw with the new choice when they are next painted.
    if (auto* picture = visible_picture()) picture->update();
}

PlotPicture* PlotWindow::visible_picture() const {
    auto* pages = qobject_cast<QTabWidget*>(groups_->currentWidget());
    // Null when no group or page is current, or when the current widget is not a picture.
    return pages ? qobject_cast<PlotPicture*>(pages->currentWidget()) : nullptr;
}

const plot::Page* PlotWindow::visible_page() const {
    const PlotPicture* picture = visible_picture();
    return picture ? &picture->page() : nullptr;
}

picture::Picture PlotWindow::picture(const plot::Page& page) const {
    return plot::draw_page(page, data_, index_choice_);
}

void PlotWindow::send_visible_page(Send send, const QString& done) {
    const plot::Page* page = visible_page();
    if (!page) return;
    // picture() draws inside the try, so a page that cannot be drawn is told the same way as an
    // output that fails.
    try {
        (output_.*send)(this, page->plot_name, picture(*page));
    } catch (const std::exception& e) {
        emit failed(failure_text(page->plot_name, done, e));
    }
}

void kovra_plot_window(const DataModel& dm, kit::Dialogs& dialogs, QWidget* parent) {
    const plot::PlotData data = plot::plot_data(dm);
    DialogPlotOutput output(dialogs, QString::fromStdString(data.version));
    // data and output are locals; exec below blocks until the dialog closes, so both outlive the
    // window's use of them.
    PlotWindow window(data, output, parent);
    // A plot that fails is told in an error box, and the window goes on.
    QObject::connect(
        &window, &PlotWindow::failed, &window, [&window, &dialogs](const QString& what) {
            dialogs.message_box(&window, {QStringLiteral("Error"), what, kit::Buttons::ok,
                                          kit::Icon::stop, kit::Answer::ok});
        });
    // Runs a modal loop until Close accepts the dialog or the user dismisses it.
    window.exec();
}

}  // namespace kovra::gui
