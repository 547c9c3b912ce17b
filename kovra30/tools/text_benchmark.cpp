// Times the text of two commands on the North Sea turbot data set, written in memory and
// into a shown text window as the program writes it while a command runs (the windows
// painted every few milliseconds): the import's listing with the regressions between
// ages, and Analysis Standard with its retrospective peels. Each case runs several times;
// the figures are the medians of the CPU time of its runs, each also as a line of JSON
// like those of kovra_fit_benchmark.
//
//   kovra_text_benchmark [--repeats N]
//
// Without a display it draws on Qt's offscreen platform; under xvfb-run the window is
// painted as on a screen.
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_commands.h"
#include "gui/kit/editor_output.h"
#include "gui/kit/input_block.h"
#include "import/default_answers.h"
#include "import/lowestoft_import.h"
#include "temp_dir.h"
#include "testing/answer_no.h"

namespace {

using namespace kovra;

int g_repeats = 7;

double cpu_seconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// The median CPU time of g_repeats runs of `run`, each after `prepare`; and the number of
// lines the last run wrote.
double median_cpu(const std::function<void()>& prepare, const std::function<long()>& run,
                  long& lines) {
    std::vector<double> times;
    for (int i = 0; i < g_repeats; ++i) {
        prepare();
        const double t0 = cpu_seconds();
        lines = run();
        times.push_back(cpu_seconds() - t0);
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

void report(const std::string& name, double seconds, long lines, int fits) {
    std::printf("  %-44s %8.2f ms  %6ld lines  %7.3f ms per 100 lines\n", name.c_str(),
                1e3 * seconds, lines, lines ? 1e5 * seconds / double(lines) : 0.0);
    std::printf("{\"case\": \"%s\", \"cpu_ms\": %.2f, \"fits\": %d}\n", name.c_str(), 1e3 * seconds,
                fits);
}

// A shown text window and the program's output into it, as while a command runs.
struct TextWindow {
    QMainWindow window;
    QPlainTextEdit* editor = new QPlainTextEdit(&window);
    kit::EditorTextOutput out;

    TextWindow() {
        window.setCentralWidget(editor);
        window.resize(800, 500);
        window.show();
        out.attach(editor, &window);
    }
    void clear() {
        editor->clear();
        kit::process_pending_events();
    }
    // Runs `command` with the output as during a command: the window's input blocked and
    // its painting kept up. The lines in the editor after it.
    long run(const std::function<void(TextOutput&)>& command) {
        {
            const kit::InputBlock block([this](const QWidget* w) { return w == &window; });
            out.set_keep_painted(true);
            command(out);
            out.set_keep_painted(false);
        }
        return editor->document()->blockCount() - 1;
    }
};

int run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--repeats" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            g_repeats = std::atoi(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "usage: kovra_text_benchmark [--repeats N]\n");
        return 2;
    }
    const std::filesystem::path data =
        std::filesystem::path(SHARED_DATA_DIR) / "lowestoft" / "tur.27.4_IBP2018";
    if (!std::filesystem::exists(data)) {
        std::printf("turbot data set not found: nothing to time\n");
        return 0;
    }
    // The import runs on a copy in a temporary folder, where the analysis then writes
    // its result files.
    const test_helpers::TempCurrentDir dir("kovra-text-benchmark");
    test_helpers::copy_writable(data, dir.path());
    lowestoft::DefaultAnswers answers(dir.path() / "index-kovra.txt");
    testing::AnswerNo prompts;
    TextWindow window;
    std::printf("Medians of %d runs of each case, CPU time\n", g_repeats);

    std::printf("North Sea turbot: the import's listing with the regressions between ages\n");
    long lines = 0;
    DataModel dm;
    auto import = [&](TextOutput& out) {
        if (lowestoft::LowestoftImport().run(dm, answers, out).loaded)
            regressions_after_import(dm, out);
    };
    double t = median_cpu([] {},
                          [&] {
                              LineBuffer out;
                              import(out);
                              return long(out.lines.size());
                          },
                          lines);
    report("turbot import listing, in memory", t, lines, 0);
    t = median_cpu([&] { window.clear(); }, [&] { return window.run(import); }, lines);
    report("turbot import listing, text window", t, lines, 0);

    std::printf("North Sea turbot: Analysis Standard with its retrospective peels\n");
    const int fits = 1 + dm.num_retro_years;
    auto standard = [&](TextOutput& out) { standard_analysis(dm, out, prompts); };
    t = median_cpu([] {},
                   [&] {
                       LineBuffer out;
                       standard(out);
                       return long(out.lines.size());
                   },
                   lines);
    report("turbot Standard with peels, in memory", t, lines, fits);
    t = median_cpu([&] { window.clear(); }, [&] { return window.run(standard); }, lines);
    report("turbot Standard with peels, text window", t, lines, fits);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return run(argc, argv);
}
