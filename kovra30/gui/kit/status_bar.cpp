#include "status_bar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace kovra::kit {

namespace {

// A label that shows as much of its text as its width allows: the whole text, or its
// two ends with an ellipsis between them, and then the whole text as its tooltip. Its
// text and size hint are those of the whole text.
class PartLabel : public QLabel {
  public:
    using QLabel::QLabel;

    // What the label shows of its text.
    QString shown_text() const {
        return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(text_rect().width(), 0));
    }
    void update_tooltip() {
        const QString shown = shown_text();
        setToolTip(shown == text() ? QString() : text());
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        style()->drawItemText(&painter, text_rect(),
                              QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                              isEnabled(), shown_text(), foregroundRole());
    }
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        update_tooltip();
    }

  private:
    // Where the text goes, as QLabel places it: inside the frame and the margins, and
    // indented by half an x from the side it is aligned to when the label has a frame.
    QRect text_rect() const {
        QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const int indent = this->indent() < 0 && frameWidth() > 0
                               ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin()
                               : this->indent();
        if (indent > 0) {
            const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
            if (a & Qt::AlignLeft) r.setLeft(r.left() + indent);
            if (a & Qt::AlignRight) r.setRight(r.right() - indent);
        }
        return r;
    }
};

}  // namespace

// The parts side by side, laid out by their relative widths and what their texts need.
class PartsRow : public QWidget {
  public:
    PartsRow(QWidget* parent, const std::vector<int>& widths) : QWidget(parent) {
        int used = 0;
        for (int w : widths) used += w > 0 ? w : 0;
        for (int w : widths) {
            auto* label = new PartLabel(this);
            label->setObjectName(QStringLiteral("part%1").arg(parts_.size() + 1));
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            parts_.push_back({label, w > 0 ? w : std::max(1, kStatusBarSpan - used)});
        }
    }

    struct Part {
        PartLabel* label;
        int units;
        bool whole = false;
        bool widen = false;
    };
    Part& part(int number) {
        if (number < 1 || number > int(parts_.size())) throw std::out_of_range("status bar part");
        return parts_[std::size_t(number - 1)];
    }

    void relayout() {
        updateGeometry();
        lay_out();
    }

    // At least the parts that keep their text whole, whole; a long text of another part
    // never widens the window.
    QSize minimumSizeHint() const override {
        int width = gaps(), height = 0;
        for (const Part& p : parts_) {
            width += p.whole ? hint(p) : 1;
            height = std::max(height, p.label->minimumSizeHint().height());
        }
        return {width, height};
    }
    QSize sizeHint() const override {
        int width = gaps(), height = 0;
        for (const Part& p : parts_) {
            width += hint(p);
            height = std::max(height, p.label->sizeHint().height());
        }
        return {width, height};
    }

  protected:
    void resizeEvent(QResizeEvent*) override { lay_out(); }

  private:
    static constexpr int kGap = 3;
    int gaps() const { return kGap * std::max(int(parts_.size()) - 1, 0); }
    static int hint(const Part& p) { return p.label->sizeHint().width(); }

    // Takes up to `amount` pixels from the parts that `from` accepts, in proportion to
    // what each can spare down to one pixel; returns what it could not take.
    template <class Accepts>
    static int take(std::vector<int>& w, int amount, std::size_t keep, Accepts from) {
        std::vector<int> spare(w.size(), 0);
        int total_spare = 0;
        for (std::size_t i = 0; i < w.size(); ++i)
            if (i != keep && from(i)) total_spare += spare[i] = std::max(w[i] - 1, 0);
        const int taken = std::min(amount, total_spare);
        int left = taken;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const int t = total_spare > 0 ? int((long long)spare[i] * taken / total_spare) : 0;
            w[i] -= t, spare[i] -= t, left -= t;
        }
        for (std::size_t i = 0; i < w.size() && left > 0; ++i)  // what rounding left
            if (spare[i] > 0) --w[i], --spare[i], --left;
        return amount - taken;
    }

    void lay_out() {
        const int total = std::max(width() - gaps(), 0);
        int units = 0;
        for (const Part& p : parts_) units += p.units;
        std::vector<int> w;
        int given = 0;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            // The last part takes what rounding leaves.
            const int share = i + 1 == parts_.size()
                                  ? total - given
                                  : int((long long)total * parts_[i].units / std::max(units, 1));
            w.push_back(std::max(share, 1));
            given += share;
        }
        auto other_kinds = [&](std::size_t i) { return !parts_[i].whole; };
        auto empty = [&](std::size_t i) {
            return !parts_[i].whole && parts_[i].label->text().isEmpty();
        };
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (!parts_[i].whole || hint(parts_[i]) <= w[i]) continue;
            const int need = hint(parts_[i]) - w[i];
            w[i] += need - take(w, need, i, other_kinds);
        }
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (!parts_[i].widen || hint(parts_[i]) <= w[i]) continue;
            const int need = hint(parts_[i]) - w[i];
            w[i] += need - take(w, need, i, empty);
        }
        int x = 0;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            parts_[i].label->setGeometry(x, 0, w[i], height());
            parts_[i].label->update_tooltip();
            x += w[i] + kGap;
        }
    }

    std::vector<Part> parts_;
};

PartStatusBar::PartStatusBar(QStatusBar& bar, const std::vector<int>& widths)
    : row_(new PartsRow(&bar, widths)) {
    bar.addWidget(row_, 1);
}

void PartStatusBar::set_text(int part, const QString& text) {
    row_->part(part).label->setText(text);
    row_->relayout();
}

void PartStatusBar::keep_whole(int part) {
    row_->part(part).whole = true;
    row_->relayout();
}

void PartStatusBar::widen_to_text(int part) {
    row_->part(part).widen = true;
    row_->relayout();
}

}  // namespace kovra::kit
