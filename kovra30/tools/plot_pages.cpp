// Developer tool: imports a Lowestoft data set with the series dialog's defaults, draws
// every plot page before a fit, runs the standard analysis with its retrospective runs,
// and draws every page again, each for every Index choice, as PNG files to look at.
//
//   kovra_plot_pages <index file> <output folder> [width height]
//
// The data set's folder becomes the current directory, as in the program, so the
// analysis writes its result files there: run it on a copy. Without a display it draws
// on the offscreen platform.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis/analysis_commands.h"
#include "devices/picture_painter.h"
#include "import/default_answers.h"
#include "import/lowestoft_import.h"
#include "plot/pages.h"
#include "report/prompts.h"

namespace {

namespace fs = std::filesystem;
using namespace kovra;

std::string file_name(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

// Nobody is there to answer: a fit that converges slowly is not run again.
struct NoToAll : Prompts {
    bool ask_yes_no(const std::string&) override { return false; }
};

void render_all(const plot::PlotData& d, const QString& folder, const QString& stage, QSize size) {
    for (const auto& page : plot::plot_pages()) {
        const int last = page.depends_on_index ? d.num_surveys + 1 : 1;
        for (int index = 1; index <= last; ++index) {
            const picture::Picture picture = plot::draw_page(page, d, index);
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            devices::paint_picture(painter, picture, QRectF(QPointF(0, 0), size));
            painter.end();
            const QString name =
                QStringLiteral("%1/%2-%3-%4.png")
                    .arg(folder, stage,
                         QString::fromStdString(file_name(std::string(page.plot_name))))
                    .arg(index == d.num_surveys + 1 ? QStringLiteral("all")
                                                    : QString::number(index));
            image.save(name);
        }
    }
}

// The tool draws into images only: where there is no display and no platform chosen,
// it takes the offscreen one rather than fail to start.
void choose_platform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int main(int argc, char** argv) {
    choose_platform();
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <index file> <output folder> [width height]\n", argv[0]);
        return 2;
    }
    const fs::path index = fs::absolute(argv[1]);
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(out);
    const QSize size = argc >= 5 ? QSize(std::atoi(argv[3]), std::atoi(argv[4])) : QSize(660, 480);

    lowestoft::DefaultAnswers answers(index);
    DataModel dm;
    LineBuffer text;
    lowestoft::LowestoftImport importer;
    const auto result = importer.run(dm, answers, text);
    if (dm.import_status != 0 || !dm.data_loaded) {
        std::fprintf(stderr, "import failed: %s\n", dm.import_message.c_str());
        return 1;
    }
    (void)result;
    regressions_after_import(dm, text);
    render_all(plot::plot_data(dm), out, QStringLiteral("before"), size);
    NoToAll no;
    standard_analysis(dm, text, no);
    render_all(plot::plot_data(dm), out, QStringLiteral("fitted"), size);
    std::printf("%d series, ages %d-%d, years %d-%d, %d peels\n", dm.num_surveys,
                dm.model_first_age, dm.model_last_age, dm.model_first_year, dm.model_last_year,
                dm.num_retro_years);
    return 0;
}
