// kovra30: survey-based assessment of fish stocks.
#include <QApplication>

#include "gui/kit/dialogs.h"
#include "gui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program ends through Exit or a close request only, with its own status.
    app.setQuitOnLastWindowClosed(false);

    kovra::kit::SystemDialogs dialogs;
    kovra::MainWindow window({dialogs, kovra::kit::local_now, {}});
    window.start();
    return app.exec();
}
