#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <QStatusBar>

#include "about_dialog.h"
#include "devices/picture_painter.h"
#include "menu_ids.h"
#include "program_icon.h"
#include "report/output_file.h"
#include "shell_texts.h"

namespace kovra {

namespace {

// Placement of the windows at start-up and after Clear text window, in screen pixels;
// the sizes are those of the client areas.
constexpr int kMainClientWidth = 500;
constexpr int kMainClientHeight = 1;
constexpr int kTextWindowY = 75;
constexpr int kTextClientWidth = 500;
constexpr int kTextClientHeight = 400;

// Widths of the main window's status bar parts; the last takes the rest.
const std::vector<int> kStatusWidths = {2000, 2000, 2000, -1};

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// While a command runs: the menus of both windows are greyed, the user's input to the
// two windows, and to every other window open when the command started (the text
// window's Find dialog), is dropped and their close boxes do nothing, so that no second
// command can start and the text does not change under the command; meanwhile every
// line of output is followed by the pending events, which keeps the windows painted and
// the output visible. The dialogs and question boxes that the command opens take input
// as usual.
class MainWindow::BusyGuard {
  public:
    explicit BusyGuard(MainWindow& w)
        : w_(w), open_before_(open_windows()), block_([this](const QWidget* window) {
              return window == &w_ || window == w_.text_window_.data() ||
                     open_before_.contains(window);
          }) {
        w_.busy_ = true;
        w_.set_menus_enabled(false);
        w_.output_.set_keep_painted(true);
        kit::process_pending_events();  // the greyed menus, and what a menu covered
    }
    ~BusyGuard() {
        w_.output_.set_keep_painted(false);
        w_.busy_ = false;
        w_.set_menus_enabled(true);
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

  private:
    static QList<QPointer<QWidget>> open_windows() {
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
        return windows;
    }

    MainWindow& w_;
    const QList<QPointer<QWidget>> open_before_;
    kit::InputBlock block_;
};

MainWindow::MainWindow(Services services)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      services_(std::move(services)),
      prompts_(services_.dialogs, this, main_window_title(model_.version)) {
    if (!services_.quit) services_.quit = [](int status) { QCoreApplication::exit(status); };
    if (!services_.clock) services_.clock = kit::local_now;
    setWindowIcon(program_icon());
    auto* client = new QWidget(this);
    client->setFixedHeight(kMainClientHeight);
    client->setMinimumWidth(kMainClientWidth);
    setCentralWidget(client);
    create_menus();
    status_ = std::make_unique<kit::PartStatusBar>(*statusBar(), kStatusWidths);
}

MainWindow::~MainWindow() {
    output_.attach(nullptr, nullptr);
}

void MainWindow::create_menus() {
    auto item = [this](QMenu* menu, int id, const QString& text) {
        QAction* action = menu->addAction(text);
        menus_.add(id, action);
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    menus_.add(menu_id::file, file);
    item(file, menu_id::select_working_directory, QStringLiteral("&Select working directory"));
    file->addSeparator();
    QMenu* import = file->addMenu(QStringLiteral("Import data"));
    menus_.add(menu_id::import_data, import);
    item(import, menu_id::lowestoft_files, QStringLiteral("&Lowestoft VPA files"));
    item(import, menu_id::kovra_data_file, QStringLiteral("&KOVRA data file"));
    file->addSeparator();
    item(file, menu_id::exit, QStringLiteral("E&xit"));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    menus_.add(menu_id::edit, edit);
    item(edit, menu_id::clear_text_window, QStringLiteral("&Clear text window"));

    QMenu* analysis = menuBar()->addMenu(QStringLiteral("&Analysis"));
    menus_.add(menu_id::analysis, analysis);
    item(analysis, menu_id::standard, QStringLiteral("&Standard"));
    item(analysis, menu_id::scan_settings, QStringLiteral("S&can settings"));

    menus_.add(menu_id::plot, menuBar()->addAction(QStringLiteral("&Plot")));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    menus_.add(menu_id::help, help);
    item(help, menu_id::about, QStringLiteral("&About KOVRA"));

    // Analysis and Plot wait for a complete import; there is no KOVRA data file import.
    menus_.set_enabled(menu_id::kovra_data_file, false);
    menus_.set_enabled(menu_id::analysis, false);
    menus_.set_enabled(menu_id::plot, false);

    for (int id = menu_id::file; id <= menu_id::plot; ++id) {
        if (QAction* action = menus_.action(id)) {
            connect(action, &QAction::triggered, this, [this, id] { dispatch(id); });
        }
    }
}

void MainWindow::start() {
    setWindowTitle(qs(main_window_title(model_.version)));
    move(0, 0);
    resize(kMainClientWidth,
           menuBar()->sizeHint().height() + kMainClientHeight + statusBar()->sizeHint().height());
    show();

    model_.data_loaded = false;
    model_.model_fitted = false;

    // The one built-in setting: the run starts in the user's home folder. Should the
    // change fail, the run goes on in the folder it was started in.
    working_directory_ = QDir::toNativeSeparators(QDir::homePath());
    kit::change_directory(working_directory_);
    // The two captions show whole; the folder takes the room of the empty fourth part
    // as far as it needs, and is cut in the middle, with the whole folder as the
    // tooltip, beyond that.
    status_->keep_whole(1);
    status_->keep_whole(3);
    status_->widen_to_text(2);
    status_->set_text(1, QStringLiteral("Working directory:"));
    status_->set_text(2, working_directory_);
    status_->set_text(3, QStringLiteral("Filename:"));

    // The texts of the plots are set in Arial.
    devices::set_graphics_font_family(QStringLiteral("Arial"));
    clear_text_window();
}

CommandContext MainWindow::command_context() {
    return {model_, output_, prompts_, services_.dialogs, menus_, this, &index_folder_};
}

void MainWindow::set_menus_enabled(bool enabled) {
    menuBar()->setEnabled(enabled);
    if (text_window_) text_window_->set_busy(!enabled);
}

void MainWindow::dispatch(int id) {
    const Command command = command_for_id(id);
    if (command == Command::none) return;
    run_command([this, command] {
        CommandContext c = command_context();
        switch (command) {
            case Command::select_working_directory:
                select_working_directory();
                break;
            case Command::exit:
                end_program(0);
                break;
            case Command::import_lowestoft:
                import_lowestoft_files(c);
                break;
            case Command::standard_analysis:
                run_standard_analysis(c);
                break;
            case Command::scan:
                run_scan(c);
                break;
            case Command::clear_text_window:
                clear_text_window();
                break;
            case Command::about:
                show_about();
                break;
            case Command::plot:
                show_plot_window(c);
                break;
            case Command::none:
                break;
        }
    });
}

void MainWindow::run_command(const std::function<void()>& command) {
    if (busy_ || ended_) return;
    BusyGuard guard(*this);
    try {
        command();
    } catch (const OutputFileError& e) {
        prompts_.show_error("Error", e.what());
    } catch (const std::exception& e) {
        end_program_on_error(QString::fromUtf8(e.what()));
    } catch (...) {
        end_program_on_error(QStringLiteral("unknown error"));
    }
}

void MainWindow::clear_text_window() {
    if (text_window_) {
        output_.attach(nullptr, nullptr);
        delete text_window_;
    }
    auto* window = new TextOutputWindow(qs(text_window_caption(model_.version)), program_icon(),
                                        services_.dialogs, this);
    window->move(0, kTextWindowY);
    window->resize(kTextClientWidth, window->menuBar()->sizeHint().height() + kTextClientHeight +
                                         window->statusBar()->sizeHint().height());
    // Exit in the text window is a close request, which ends the program.
    connect(window, &TextOutputWindow::close_requested, this, [this] {
        if (!busy_) end_program(0);
    });
    text_window_ = window;
    output_.attach(window->editor(), window);
    output_.select();

    const kit::LocalDateTime now = services_.clock();
    const std::string stamp =
        run_stamp(now.year, now.month, now.day, now.hour, now.minute, now.second);
    for (const std::string& line : run_heading(model_.version, stamp)) output_.text(line);

    raise();
    activateWindow();
}

void MainWindow::select_working_directory() {
    const auto chosen = services_.dialogs.choose_folder(
        this, QStringLiteral("Select working directory"), working_directory_);
    if (!chosen) return;
    const QString folder = QDir::toNativeSeparators(*chosen);
    if (!kit::change_directory(folder)) {
        prompts_.show_error("Error",
                            "Cannot make " + folder.toStdString() + " the working directory.");
        return;
    }
    working_directory_ = folder;
    index_folder_.clear();  // the import's file dialog starts in the new folder
    output_.select();
    output_.text("Working directory: " + folder.toStdString());
    raise();
    activateWindow();
    status_->set_text(2, folder);
}

void MainWindow::show_about() {
    AboutDialog about(qs(model_.version), qs(services_.build_date), program_icon(), this);
    about.exec();
}

void MainWindow::end_program(int status) {
    if (ended_) return;
    ended_ = true;
    if (text_window_) text_window_->hide();
    hide();
    services_.quit(status);
}

void MainWindow::end_program_on_error(const QString& message) {
    services_.dialogs.message_box(
        this, {QStringLiteral("Error"),
               QStringLiteral("KOVRA cannot go on after this error and will end:\n") + message,
               kit::Buttons::ok, kit::Icon::stop, kit::Answer::ok});
    if (text_window_) text_window_->offer_save_before_end();
    end_program(kExitOnError);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close box is a close request: Exit, without a question.
    event->ignore();
    if (!busy_) end_program(0);
}

}  // namespace kovra
