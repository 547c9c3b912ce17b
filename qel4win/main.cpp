/*
 * Starts the Qt application, shows one empty titled main window and runs its event loop.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("QELwin");
    QMainWindow w;
    w.setWindowTitle("QEL 1.3");
    w.show();
    return app.exec();
}
