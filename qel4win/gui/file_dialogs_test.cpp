// The open dialog, driven as a user does: a name typed key by key in its name field, then
// Return or the Open button.
#include "gui/file_dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "temp_dir.h"

namespace qel {

namespace {

bool write_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("3 1 1 1 1 1\n") > 0;
}

}  // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    // Folders F (shown by the dialog, holding hake.dat and the folders sub/inner with
    // deep.dat) and G (holding other.dat).
    void initTestCase() {
        folder_ = QString::fromStdString(dir_.path().string());
        QVERIFY(QDir(folder_).mkpath("F/sub/inner") && QDir(folder_).mkpath("G"));
        QVERIFY(write_file(folder_ + "/F/hake.dat") && write_file(folder_ + "/F/hake.ini"));
        QVERIFY(write_file(folder_ + "/F/sub/inner/deep.dat"));
        QVERIFY(write_file(folder_ + "/G/other.dat"));
        QDir::setCurrent(folder_ + "/F");
    }

    void typedNamesOpenTheirFiles_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("button");
        QTest::addColumn<QString>("filter");
        const QString F = folder_ + "/F", G = folder_ + "/G";
        const QString data = "Data files (*.dat)", parameters = "Parameter files (*.INI)";
        QTest::newRow("full path in the folder shown")
            << F + "/hake.dat" << F + "/hake.dat" << false << data;
        QTest::newRow("the same with Open") << F + "/hake.dat" << F + "/hake.dat" << true << data;
        QTest::newRow("bare name") << "hake.dat" << F + "/hake.dat" << false << data;
        QTest::newRow("full path to another folder")
            << G + "/other.dat" << G + "/other.dat" << false << data;
        QTest::newRow("relative path through folders below")
            << "sub/inner/deep.dat" << F + "/sub/inner/deep.dat" << false << data;
        QTest::newRow("relative path with Open")
            << "sub/inner/deep.dat" << F + "/sub/inner/deep.dat" << true << data;
        QTest::newRow("relative path through the folder above")
            << "../G/other.dat" << G + "/other.dat" << false << data;
        QTest::newRow("parameters, full path in the folder shown")
            << F + "/hake.ini" << F + "/hake.ini" << false << parameters;
    }

    // Whatever folder the dialog shows, the file typed opens.
    void typedNamesOpenTheirFiles() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, button);
        QFETCH(QString, filter);
        OpenFileDialog dialog(nullptr, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // It starts in the folder of the file opened last; here in F, which holds hake.dat.
        dialog.setDirectory(folder_ + "/F");
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The folder listed, as the user sees it before typing.
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model);
        QTRY_VERIFY(model->rowCount(model->index(folder_ + "/F")) >= 1);
        auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(field);
        field->setFocus();
        QTest::keyClicks(field, typed, Qt::NoModifier, 15);
        QTest::qWait(100);
        // A box the dialog puts up ("File not found") is closed at once and told.
        QString box_text;
        QTimer boxes;
        connect(&boxes, &QTimer::timeout, [&box_text] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    box_text = box->text();
                    box->done(0);
                }
        });
        boxes.start(20);
        if (button) {
            auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
            QVERIFY(buttons);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        } else {
            QTest::keyClick(field, Qt::Key_Return);
        }
        QTRY_VERIFY2(!dialog.isVisible(),
                     qPrintable("still open, name field: " + field->text() + ", box: " + box_text));
        QCOMPARE(box_text, QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen_file(), expected);
    }

  private:
    test_helpers::TempDir dir_{"qel-dialogs"};
    QString folder_;
};

}  // namespace qel

QTEST_MAIN(qel::FileDialogsTest)
#include "file_dialogs_test.moc"
