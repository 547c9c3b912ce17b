#include "status_bar.h"

#include <QSizePolicy>
#include <algorithm>
#include <stdexcept>

namespace kovra::kit {

PartStatusBar::PartStatusBar(QStatusBar& bar, const std::vector<int>& widths) {
    int used = 0;
    for (int w : widths) used += w > 0 ? w : 0;
    for (int w : widths) {
        auto* label = new QLabel(&bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A long text (a deep folder) is cut at the part's edge instead of widening
        // the window.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setMinimumWidth(1);
        const int stretch = w > 0 ? w : std::max(1, kStatusBarSpan - used);
        bar.addWidget(label, stretch);
        labels_.push_back(label);
        whole_.push_back(false);
    }
}

QLabel* PartStatusBar::label(int part) const {
    if (part < 1 || part > parts()) throw std::out_of_range("status bar part");
    return labels_[static_cast<std::size_t>(part - 1)];
}

void PartStatusBar::set_text(int part, const QString& text) {
    label(part)->setText(text);
    fit(part);
}

void PartStatusBar::keep_whole(int part) {
    label(part);  // checks the number
    whole_[static_cast<std::size_t>(part - 1)] = true;
    fit(part);
}

void PartStatusBar::fit(int part) {
    QLabel* l = label(part);
    l->setMinimumWidth(whole_[static_cast<std::size_t>(part - 1)] ? l->sizeHint().width() : 1);
}

QString PartStatusBar::text(int part) const {
    return label(part)->text();
}

}  // namespace kovra::kit
