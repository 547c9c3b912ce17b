#include "gui/application.h"
#include "gui/main_window.h"
#include "session/session.h"

int main(int argc, char** argv) {
    qel::Application app(argc, argv);
    app.setApplicationName("QELwin");
    qel::Session session;
    qel::MainWindow window(session);
    window.show();
    return app.exec();
}
