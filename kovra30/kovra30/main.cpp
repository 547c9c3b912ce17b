/*
 * Starts the Qt application with an empty main window and runs its event loop.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("KOVRA 3.0 ");
    w.show();
    return app.exec();
}
