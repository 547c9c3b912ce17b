// kovra30: survey-based assessment of fish stocks.
#include "build_date.h"
#include "gui/kit/application.h"
#include "gui/kit/dialogs.h"
#include "gui/main_window.h"
#include "gui/shell_texts.h"

int main(int argc, char** argv) {
    kovra::kit::Application app(argc, argv);
    // The program ends through Exit or a close request only, with its own status.
    app.setQuitOnLastWindowClosed(false);

    kovra::kit::SystemDialogs dialogs;
    kovra::MainWindow window({dialogs,
                              kovra::kit::local_now,
                              {},
                              kovra::run_date_text(kBuildYear, kBuildMonth, kBuildDay)});
    window.start();
    return app.exec();
}
