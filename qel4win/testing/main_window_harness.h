// The main window of the window tests, over a session of its own and driven headless
// through a RecordingPrompter. A QtTest class derives from QObject and from the harness,
// starts it in init() and stops it in cleanup().
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QString>
#include <QtTest>
#include <memory>

#include "gui/main_window.h"
#include "session/session.h"
#include "testing/recording_prompter.h"
#include "testing/window_parts.h"

namespace qel::test {

// A fixture of our own, by its file name.
inline QString fixture(const QString& name) {
    return QStringLiteral(QEL_TEST_DATA_DIR "/") + name;
}

// The child window of the frame that holds `w`.
inline QMdiSubWindow* sub_window_of(QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

class MainWindowHarness {
  protected:
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
    RecordingPrompter* prompter = nullptr;

    // A new session and main window, shown at `size` (its own size when empty).
    void start(QSize size = {}) {
        session = std::make_unique<Session>();
        auto recording = std::make_unique<RecordingPrompter>();
        prompter = recording.get();
        window = std::make_unique<MainWindow>(*session, std::move(recording));
        if (size.isValid()) window->resize(size);
        window->show();
    }
    void stop() {
        if (prompter) prompter->exit_answer = true;
        window.reset();
        session.reset();
        prompter = nullptr;
    }

    // The frame of the child windows.
    QMdiArea* mdi_area() const { return test::mdi_area(window.get()); }
    void activate(QWidget* child) { mdi_area()->setActiveSubWindow(sub_window_of(child)); }

    // The fixture's data and parameter files opened in the session, then a VPA of
    // `method` run from the main window; the boxes shown so far are forgotten.
    void open_and_run(const QString& name, VpaMethod method = VpaMethod::standard) {
        QVERIFY(session->open_data_file(fixture(name + ".dat")).ok);
        QVERIFY(session->open_parameter_file(fixture(name + ".ini")).ok);
        if (method == VpaMethod::standard)
            window->run_standard_vpa();
        else
            window->run_cohort_analysis();
        QVERIFY(session->has_results());
        prompter->boxes.clear();
    }
};

}  // namespace qel::test
