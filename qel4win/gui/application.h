// The application object of qel4win, and its last resort: an exception that escapes an
// event handler (a fault that the guard of no command caught) is caught where the
// application hands the event over. The program writes it to standard error with the
// event it escaped from (the event's type; the receiver and the object that holds it, by
// class and object name), tells it in an internal-error box and goes on: nothing is
// closed, so no edit in an open window is lost. What the failed action had changed until
// then stays changed, and the box says so.
#pragma once

#include <QApplication>
#include <QString>

namespace qel {

class Application : public QApplication {
  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The text of the internal-error box.
    static QString failure_text();

  private:
    // Tells `detail` in the internal-error box over the active window once the event loop
    // is back: not inside the handler that failed, which may be painting. Further failures
    // until then are not told again.
    void report_later(const QString& detail);

    bool report_pending_ = false;
};

}  // namespace qel
