/*
 * Starts the program: points the help viewer at the help collection beside the executable, then
 * runs the main window over one session.
 */
#include <QDir>

#include "gui/application.h"
#include "gui/help_topics.h"
#include "gui/help_viewer.h"
#include "gui/main_window.h"
#include "session/session.h"

int main(int argc, char** argv) {
    qel::Application app(argc, argv);
    app.setApplicationName("QELwin");
    // The help files are beside the program.
    qel::HelpViewer::set_collection_file(
        QDir(QCoreApplication::applicationDirPath()).filePath(qel::help::kCollectionFileName));
    // Declared before the window, so the session is destroyed after the window that uses it.
    qel::Session session;
    qel::MainWindow window(session);
    window.show();
    return app.exec();
}
