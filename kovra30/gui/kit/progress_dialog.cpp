#include "progress_dialog.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

namespace kovra::kit {

namespace {

// The bar's length: it moves, and the events wait, at most this many times.
constexpr int kBarLength = 1000;
constexpr int kShowAfterMs = 500;

}  // namespace

ProgressDialog::ProgressDialog(QWidget* parent, const QString& title, const QString& label)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, kBarLength,
                                                parent)) {
    dialog_->setObjectName(QStringLiteral("progress"));
    dialog_->setWindowTitle(title);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setMinimumDuration(kShowAfterMs);
    dialog_->setValue(0);  // the time to showing runs from here
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::set_steps(qint64 steps) {
    steps_ = std::max<qint64>(steps, 1);
}

bool ProgressDialog::step(qint64 done) {
    done_ += done;
    const auto value = static_cast<int>(std::min(done_, steps_) * kBarLength / steps_);
    if (value != dialog_->value()) {
        // Once shown, the modal dialog takes the events itself as its bar moves.
        dialog_->setValue(value);
        if (!dialog_->isVisible())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !dialog_->wasCanceled();
}

bool ProgressDialog::cancelled() const {
    return dialog_->wasCanceled();
}

}  // namespace kovra::kit
