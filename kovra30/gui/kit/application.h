// The application object of kovra30, and its last resort: an exception that escapes an
// event handler (one that no command or window caught itself) is caught where the
// application hands the event over. The program writes it to standard error with the
// event it escaped from (the event's type; the receiver and the object that holds it, by
// class and object name), tells it in an error box and goes on. What the failed action
// had changed until then stays changed, and the box says so.
#pragma once

#include <QApplication>
#include <QString>

namespace kovra::kit {

class Application : public QApplication {
  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The text of the error box for `detail`.
    static QString failure_text(const QString& detail);

  private:
    // Tells `detail` once the event loop is back: not inside the handler that failed, which
    // may be painting. Further failures until then are not told again.
    void report_later(const QString& detail);

    bool report_pending_ = false;
};

}  // namespace kovra::kit
