// Save, Print and Copy of the plot window, end to end: the North Sea turbot data set
// imported with the series dialog's defaults and fitted by Analysis Standard, pages shown
// in the window, the buttons pressed with the dialogs scripted, and every written file
// read back by a program of its own (Ghostscript, libwmf, ezdxf, ImageMagick, Qt's XML
// reader, the CGM walk).
#include "gui/plot_output.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QXmlStreamReader>
#include <filesystem>
#include <functional>
#include <memory>

#include "analysis/analysis_commands.h"
#include "devices/plot_devices.h"
#include "devices/text_encoding.h"
#include "full_disk.h"
#include "gui/plot_window.h"
#include "pdf_pages.h"
#include "temp_dir.h"
#include "testing/answer_no.h"
#include "testing/cgm_reader.h"
#include "testing/device_output.h"
#include "testing/dxf_reader.h"
#include "testing/gui/plot_window_controls.h"
#include "testing/gui/qt_paths.h"
#include "testing/gui/scripted_dialogs.h"
#include "testing/real_data.h"
#include "testing/test_picture.h"

namespace kovra::gui {
namespace {

namespace fs = std::filesystem;
using devices::PlotFileFormat;
using namespace testing;
namespace id = plot_window_control;

// Creates the QApplication once for the whole test program; widgets and the clipboard below need
// it. gtest owns the registered environment.
const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>("output_test"));

// The texts of an SVG document, its title first.
QStringList svg_texts(const QString& svg, QString* error = nullptr) {
    // Text and title elements are collected at any depth.
    QXmlStreamReader xml(svg);
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            (xml.name() == QStringLiteral("text") || xml.name() == QStringLiteral("title")))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    // The error is stored only when a pointer is given; texts read before a parse error are still
    // returned.
    if (error && xml.hasError()) *error = xml.errorString();
    return texts;
}

QStringList svg_texts(const QByteArray& svg, QString* error = nullptr) {
    // The bytes are taken as UTF-8, the encoding the SVG writer and the clipboard data are read
    // with here.
    return svg_texts(QString::fromUtf8(svg), error);
}

// Windows-1252 bytes as text: libwmf writes the metafile's bytes into its SVG document as
// they are, in the metafile's character set.
QString from_windows1252(const std::string& bytes) {
    // Builds the text one byte at a time.
    QString text;
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        char32_t c = byte;
        // Bytes 0x80 to 0x9F are looked up by searching U+0100 to U+21FF for the code point that
        // windows1252_byte maps to that byte. A byte with no match, and every other byte, keeps
        // its own value as a Latin-1 code point.
        if (byte >= 0x80 && byte < 0xA0)
            for (char32_t u = 0x100; u < 0x2200; ++u)
                if (devices::windows1252_byte(u) == byte) c = u;
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

// Reads a written file with a reader of its format; gives the texts it found in it, all in
// one line, or fails the test.
QString read_back(PlotFileFormat format, const fs::path& file) {
    // The path is quoted because the names used here contain spaces.
    const std::string name = quoted(file.string());
    switch (format) {
        case PlotFileFormat::windows_metafile: {
            // wmf2svg writes its SVG next to the file, and it is removed after reading so that the
            // folder holds only the saved files the tests count.
            const fs::path svg = file.string() + ".wmf.svg";
            const auto run = run_command("wmf2svg -o " + quoted(svg.string()) + " " + name);
            EXPECT_EQ(run.status, 0) << run.output;
            QString error;
            const QStringList texts =
                svg_texts(from_windows1252(test_helpers::read_file(svg)), &error);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            fs::remove(svg);
            return texts.join(' ');
        }
        case PlotFileFormat::postscript: {
            // The txtwrite device prints the text of each page to standard output, and -dSAFER
            // with -dBATCH and -dNOPAUSE runs it without prompts.
            const auto run = run_command(
                "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- " + name);
            EXPECT_EQ(run.status, 0) << run.output;
            return QString::fromStdString(run.output).simplified();
        }
        case PlotFileFormat::bitmap: {
            // A bitmap holds no texts, so only its type and size are checked, and the empty result
            // tells the caller to skip the title check.
            const auto run = run_command("identify -format '%m %w %h' " + name);
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_EQ(run.output, "BMP3 1192 800");  // a Windows 3 bitmap
            return {};
        }
        case PlotFileFormat::svg: {
            QString error;
            const QStringList texts =
                svg_texts(QByteArray::fromStdString(test_helpers::read_file(file)), &error);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            return texts.join(' ');
        }
        case PlotFileFormat::dxf: {
            // ezdxf's audit must find no errors in the file; the second member of each text entry
            // is its string.
            const DxfFacts dxf = read_with_ezdxf(file);
            EXPECT_EQ(dxf.audit_errors, 0);
            QStringList texts;
            for (const auto& t : dxf.texts) texts << QString::fromStdString(t.second);
            return texts.join(' ');
        }
        case PlotFileFormat::cgm: {
            const std::vector<Element> cgm = walk(test_helpers::read_file(file));
            // A well-formed CGM starts with BEGIN METAFILE (class 0, id 1) and ends with END
            // METAFILE (class 0, id 2).
            EXPECT_TRUE(!cgm.empty() && cgm.front().is(0, 1) && cgm.back().is(0, 2));
            // The first string of BEGIN METAFILE carries the page title.
            QStringList texts(QString::fromLatin1(cgm.front().string(0)));  // the title
            for (const std::string& text : testing::texts(cgm))
                texts << QString::fromStdString(text);
            return texts.join(' ');
        }
    }
    // Reached only for a format that the switch does not list.
    return {};
}

// The text highest on a picture: a page's title.
QString top_title(const picture::Picture& picture) {
    // The largest y wins, so y grows upward in picture coordinates; of two texts at the same
    // height, the first one is kept.
    const picture::Text* top = nullptr;
    for (const auto& item : picture.items)
        if (const auto* t = std::get_if<picture::Text>(&item); t && (!top || t->at.y > top->at.y))
            top = t;
    return top ? QString::fromStdString(top->text) : QString();
}

// Sorted, so that comparisons with expected lists do not depend on the order the directory lists
// its entries.
std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class PlotOutputTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The real data is imported and analysed once for the whole suite. A missing data folder
        // leaves dm_ null, and every test then skips in SetUp.
        const fs::path folder = testing::real_data_folder("tur.27.4_IBP2018");
        if (!fs::exists(folder)) return;
        copy_ = std::make_unique<testing::RealDataCopy>(folder);
        dm_ = std::make_unique<DataModel>();
        LineBuffer text;
        copy_->import_with_regressions(*dm_, text);
        // Answers no to every question that the standard analysis asks.
        testing::AnswerNo no;
        standard_analysis(*dm_, text, no);
    }
    static void TearDownTestSuite() {
        dm_.reset();
        copy_.reset();
    }

    void SetUp() override {
        if (!dm_) GTEST_SKIP() << "no real data in " << SHARED_DATA_DIR;
        ASSERT_TRUE(dm_->model_fitted);
        // Fresh plot data and a fresh window for each test, so a change such as a renamed series
        // stays within its test.
        data_ = std::make_unique<plot::PlotData>(plot::plot_data(*dm_));
        window_ = std::make_unique<PlotWindow>(*data_, output_);
    }

    // Makes the page of a plot name the visible one.
    void show(std::string_view plot_name) {
        // Visits every page of every group tab, making it current, until the visible page has the
        // plot name.
        QTabWidget* groups = page_groups(*window_);
        for (int g = 0; g < groups->count(); ++g) {
            auto* pages = qobject_cast<QTabWidget*>(groups->widget(g));
            for (int p = 0; p < pages->count(); ++p) {
                groups->setCurrentIndex(g);
                pages->setCurrentIndex(p);
                if (window_->visible_page()->plot_name == plot_name) return;
            }
        }
        // FAIL returns only from show, so the calling test goes on and fails later as well.
        FAIL() << "no page " << plot_name;
    }

    // Presses Save on a page, the dialog answering `name` with `filter` chosen.
    void save(std::string_view plot_name, const fs::path& name, PlotFileFormat filter) {
        show(plot_name);
        // Scripted answers are queued: each Save consumes one name and one filter.
        dialogs_.save_names.push_back(testing::qt_path(name));
        dialogs_.save_filters.push_back(
            QString::fromStdString(devices::dialog_filter(devices::plot_file_type(filter))));
        button(*window_, id::save)->click();
    }

    inline static std::unique_ptr<testing::RealDataCopy> copy_;
    inline static std::unique_ptr<DataModel> dm_;
    std::unique_ptr<plot::PlotData> data_;
    testing::ScriptedDialogs dialogs_;
    // Declared after dialogs_ and before window_, so the reference is valid when it is bound, and
    // the window, destroyed first, never outlives the output.
    DialogPlotOutput output_{dialogs_, QStringLiteral("3.0 ")};
    std::unique_ptr<PlotWindow> window_;
    // Each test writes into its own temporary folder.
    test_helpers::TempDir out_{"plot-output"};
};

TEST_F(PlotOutputTest, SaveWritesThePageInTheFormatOfTheChosenFilter) {
    REQUIRE_PROGRAM("gs", "ghostscript");
    REQUIRE_PROGRAM("wmf2svg", "libwmf-bin");
    REQUIRE_PROGRAM("identify", "imagemagick");
    // A page of each group, each in another format, and the Summary page in all six.
    const std::string_view pages[] = {
        "time series yearclass", "year effects",  "residuals", "retro ssb",
        "age regressions",       "cohort effects"};
    // The six pages are used in order, one for each file type.
    int n = 0;
    for (const auto& type : devices::plot_file_types) {
        // Each type saves its own page and the Summary page, which makes 12 files.
        for (const std::string_view page : {pages[n++], std::string_view("summary")}) {
            // The base name holds the extension without a dot, e.g. "residuals svg", and the
            // filter adds ".svg", so the file is named "residuals svg.svg".
            const std::string base = std::string(page) + " " + std::string(type.extension);
            save(page, out_ / base, type.format);
            const fs::path file = out_ / (base + "." + std::string(type.extension));
            ASSERT_TRUE(fs::exists(file)) << file;
            // The file must be byte for byte what plot_file_bytes gives for the visible page's
            // picture, titled "KOVRA 3.0 : " plus the page name.
            EXPECT_EQ(
                test_helpers::read_file(file),
                devices::plot_file_bytes(type.format, window_->picture(*window_->visible_page()),
                                         {1.49, "KOVRA 3.0 : " + std::string(page)}))
                << file;
            const QString texts = read_back(type.format, file);
            // read_back has already checked the bitmap's type and size, and it has no title to
            // look for.
            if (type.format == PlotFileFormat::bitmap) continue;
            const QString title = top_title(window_->picture(*window_->visible_page()));
            ASSERT_FALSE(title.isEmpty());
            EXPECT_TRUE(texts.contains(title))
                << file << " lacks " << title.toStdString() << ": " << texts.toStdString();
        }
    }
    // The count is 12 only because read_back removed the SVG files that wmf2svg wrote.
    EXPECT_EQ(files_in(out_.path()).size(), 12u);
    EXPECT_TRUE(dialogs_.boxes.empty());
    EXPECT_EQ(dialogs_.unscripted, 0);

    // The dialog: its title, the plot name preset in the current directory, the six
    // formats with Windows Metafile first and shown.
    ASSERT_EQ(dialogs_.choosers.size(), 12u);
    // The last chooser is the Summary page of the last type, the CGM.
    const auto& request = dialogs_.choosers.back();
    EXPECT_EQ(request.title, "KOVRA 3.0 : Choose filename for plot output");
    EXPECT_EQ(request.start, QDir::current().absoluteFilePath("summary"));
    EXPECT_EQ(request.filters, QStringList({"Windows Metafile (*.wmf)", "Postscript (*.ps)",
                                            "Bitmap (*.bmp)", "Scalable vector graphics (*.svg)",
                                            "AutoCAD DXF (*.dxf)", "CG Metafile (*.cgm)"}));
    EXPECT_EQ(request.filter, "Windows Metafile (*.wmf)");
}

// A series named with characters beyond Latin-1, an en dash and a euro sign: every format
// that holds texts holds the name as the window shows it.
TEST_F(PlotOutputTest, ASeriesNameBeyondLatin1KeepsItsCharactersInEveryFormat) {
    REQUIRE_PROGRAM("gs", "ghostscript");
    REQUIRE_PROGRAM("wmf2svg", "libwmf-bin");
    // Beyond Latin-1: u-umlaut is within Latin-1, but the en dash and euro sign are not.
    const QString name = QStringLiteral("SNS Z\u00FCrich\u2013\u20AC");
    data_->survey_names[0] = name.toStdString();
    // The window is rebuilt so that its pages use the renamed series.
    window_ = std::make_unique<PlotWindow>(*data_, output_);
    // Index 0 selects the first series, the one renamed above.
    index_list(*window_)->setCurrentIndex(0);
    for (const auto& type : devices::plot_file_types) {
        // Bitmaps are skipped because they hold no text.
        if (type.format == PlotFileFormat::bitmap) continue;
        const std::string base = "zurich " + std::string(type.extension);
        save("time series year", out_ / base, type.format);
        const fs::path file = out_ / (base + "." + std::string(type.extension));
        ASSERT_TRUE(fs::exists(file)) << file;
        const QString texts = read_back(type.format, file);
        EXPECT_TRUE(texts.contains(name)) << type.description << ": " << texts.toStdString();
    }
    EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(PlotOutputTest, CancelSaysNoFileSelectedOnceAndWritesNothing) {
    // The imported data's folder is recorded so the test can show that a cancel writes nowhere,
    // not only in the output folder.
    const auto before = files_in(copy_->dir());
    show("year effects");
    // A missing name scripts a cancel in the save dialog.
    dialogs_.save_names.push_back(std::nullopt);
    button(*window_, id::save)->click();
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].text, "No file selected");
    // The title is "KOVRA " plus the version text exactly as given, trailing space included.
    EXPECT_EQ(dialogs_.boxes[0].title, "KOVRA 3.0 ");
    EXPECT_EQ(dialogs_.boxes[0].icon, kit::Icon::information);
    EXPECT_EQ(dialogs_.boxes[0].buttons, kit::Buttons::ok);
    EXPECT_EQ(files_in(copy_->dir()), before);
    EXPECT_TRUE(files_in(out_.path()).empty());
}

TEST_F(PlotOutputTest, ATypedExtensionOfTheSixDecidesTheFormat) {
    // ".SVG" typed with Windows Metafile chosen: an SVG document under the name as typed.
    save("year effects", out_ / "effects.SVG", PlotFileFormat::windows_metafile);
    // Another extension is part of the name, and the filter's is added.
    save("year effects", out_ / "effects.v2", PlotFileFormat::postscript);
    // The extension as typed is kept in upper case.
    EXPECT_EQ(files_in(out_.path()),
              (std::vector<fs::path>{out_ / "effects.SVG", out_ / "effects.v2.ps"}));
    QString error;
    EXPECT_TRUE(
        svg_texts(QByteArray::fromStdString(test_helpers::read_file(out_ / "effects.SVG")), &error)
            .contains("Year effects"));
    EXPECT_TRUE(error.isEmpty());
    // The first 11 bytes are the PostScript header.
    EXPECT_EQ(test_helpers::read_file(out_ / "effects.v2.ps").substr(0, 11), "%!PS-Adobe-");
    EXPECT_TRUE(dialogs_.boxes.empty());
}

TEST_F(PlotOutputTest, AnAddedExtensionAsksBeforeReplacingAFile) {
    const fs::path existing = out_ / "ssb.cgm";
    // An existing file stands under the name that the added extension produces.
    std::ofstream(existing) << "older plot";
    // No: the dialog comes back with the full name, and Cancel there writes nothing.
    show("ssb");
    dialogs_.answers.push_back(kit::Answer::no);
    // The first name, "ssb", becomes "ssb.cgm" and draws the replace question; the second name
    // cancels the reopened chooser.
    dialogs_.save_names = {testing::qt_path(out_ / "ssb"), std::nullopt};
    dialogs_.save_filters = {"CG Metafile (*.cgm)"};
    button(*window_, id::save)->click();
    ASSERT_EQ(dialogs_.boxes.size(), 2u);
    EXPECT_EQ(dialogs_.boxes[0].text, "ssb.cgm already exists.\nDo you want to replace it?");
    EXPECT_EQ(dialogs_.boxes[0].buttons, kit::Buttons::yes_no);
    EXPECT_EQ(dialogs_.boxes[0].default_button, kit::Answer::no);
    EXPECT_EQ(dialogs_.boxes[1].text, "No file selected");
    ASSERT_EQ(dialogs_.choosers.size(), 2u);
    // The reopened chooser starts at the full name, and the filter is kept.
    EXPECT_EQ(dialogs_.choosers[1].start, testing::qt_path(existing));
    EXPECT_EQ(dialogs_.choosers[1].filter, "CG Metafile (*.cgm)");
    EXPECT_EQ(test_helpers::read_file(existing), "older plot");

    // Yes: replaced.
    dialogs_.boxes.clear();
    dialogs_.answers.push_back(kit::Answer::yes);
    // save queues a second CGM filter; the answer yes lets it replace the file.
    save("ssb", out_ / "ssb", PlotFileFormat::cgm);
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    // The replaced file's BEGIN METAFILE title shows that the new plot was written.
    EXPECT_EQ(walk(test_helpers::read_file(existing)).front().string(0), "KOVRA 3.0 : ssb");
    EXPECT_EQ(files_in(out_.path()), std::vector<fs::path>{existing});
}

TEST_F(PlotOutputTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    // The folder "missing" does not exist, so opening the file fails.
    const fs::path file = out_ / "missing" / "residuals.ps";
    save("residuals", file, PlotFileFormat::postscript);
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].text,
              "Cannot write the file " + testing::qt_path(file) + ": No such file or directory");
    EXPECT_EQ(dialogs_.boxes[0].title, "KOVRA 3.0 ");
    EXPECT_EQ(dialogs_.boxes[0].icon, kit::Icon::stop);
    // A folder in the way of the name.
    fs::create_directory(out_ / "summary.bmp");
    save("summary", out_ / "summary.bmp", PlotFileFormat::windows_metafile);
    ASSERT_EQ(dialogs_.boxes.size(), 2u);
    EXPECT_EQ(
        dialogs_.boxes[1].text,
        "Cannot write the file " + testing::qt_path(out_ / "summary.bmp") + ": it is a folder");
    EXPECT_EQ(files_in(out_.path()), std::vector<fs::path>{out_ / "summary.bmp"});
    // The folder is left empty: nothing was written into it.
    EXPECT_TRUE(fs::is_empty(out_ / "summary.bmp"));
}

TEST_F(PlotOutputTest, PrintPutsThePageOnALandscapePageThatGhostscriptReads) {
    REQUIRE_PROGRAM("gs", "ghostscript");
    show("summary");
    // The scripted print dialog accepts and prints to this PDF file.
    dialogs_.print_to_pdf = testing::qt_path(out_ / "summary.pdf");
    button(*window_, id::print)->click();
    EXPECT_EQ(dialogs_.print_requests, 1);
    EXPECT_TRUE(dialogs_.boxes.empty());
    const std::string pdf = quoted((out_ / "summary.pdf").string());
    const auto text =
        run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=- " + pdf);
    ASSERT_EQ(text.status, 0) << text.output;
    for (const char* title :
         {"Mean total mortality", "Spawning stock biomass", "Total stock biomass", "Recruitment"})
        EXPECT_TRUE(QString::fromStdString(text.output).simplified().contains(title)) << title;
    const auto page =
        run_command("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r20 -sOutputFile=- " + pdf);
    ASSERT_EQ(page.status, 0);
    const Image image = read_ppm(page.output);
    EXPECT_GT(image.width, image.height);

    // Cancelled: nothing; a file that cannot be written: said so.
    dialogs_.print_to_pdf.clear();
    button(*window_, id::print)->click();
    EXPECT_TRUE(dialogs_.boxes.empty());
    dialogs_.print_to_pdf = testing::qt_path(out_ / "missing" / "summary.pdf");
    button(*window_, id::print)->click();
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].text, "Cannot print to the file " +
                                          testing::qt_path(out_ / "missing" / "summary.pdf") + ".");
    EXPECT_EQ(files_in(out_.path()), std::vector<fs::path>{out_ / "summary.pdf"});
}

// Print: every copy the dialog asks for on a page of its own; a page range without the
// plot's one page prints nothing, and the user is told.
TEST(PlotPrint, TheCopiesAskedForAndNothingForARangeWithoutItsPage) {
    using Settings = std::function<void(QPrinter&)>;
    // Builds printer settings for a page range with a number of copies and collation.
    const auto range = [](int from, int to, int copies, bool collate) {
        return Settings([=](QPrinter& printer) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
            printer.setCopyCount(copies);
            printer.setCollateCopies(collate);
        });
    };
    // Each case gives the number of PDF pages expected, or the message expected instead.
    const struct {
        const char* what;
        Settings settings;
        std::size_t pages;
        const char* box;
    } cases[] = {
        {"all pages", {}, 1, nullptr},
        {"three copies", [](QPrinter& p) { p.setCopyCount(3); }, 3, nullptr},
        {"page 1, two copies", range(1, 1, 2, false), 2, nullptr},
        {"pages 1 to 4, two copies", range(1, 4, 2, true), 2, nullptr},
        {"pages 2 to 3", range(2, 3, 1, true), 0,
         "Pages 2 to 3 cannot be printed: the plot fills 1 page."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test_helpers::TempDir dir("plot-print");
        const QString pdf = testing::qt_path(dir / "ssb.pdf");
        testing::ScriptedDialogs dialogs;
        dialogs.print_to_pdf = pdf;
        dialogs.print_settings = c.settings;
        // A temporary output with no parent window, printing the fixture picture under the plot
        // name "ssb".
        DialogPlotOutput(dialogs, QStringLiteral("3.0 ")).print(nullptr, "ssb", fixture_picture());
        if (!c.box) {
            EXPECT_TRUE(dialogs.boxes.empty());
            // pdf_pages gives the texts of each page of the PDF.
            const auto pages = test_helpers::pdf_pages(pdf);
            ASSERT_TRUE(pages);
            ASSERT_EQ(pages->size(), c.pages);
            for (const QStringList& page : *pages)
                EXPECT_TRUE(
                    page.join(QLatin1Char(' ')).contains(QString::fromUtf8(testing::title)));
            continue;
        }
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, c.box);
        EXPECT_EQ(dialogs.boxes[0].title, "KOVRA 3.0 ");
        EXPECT_EQ(dialogs.boxes[0].icon, kit::Icon::information);
        // A refused range writes no file at all.
        EXPECT_TRUE(files_in(dir.path()).empty());
    }
}

// A print to a PDF file that fails part-way (here at the file size limit) is told, and
// leaves the older file of that name as it was, with nothing beside it.
TEST(PlotPrint, AFailedPrintToAFileKeepsTheOlderFileAndIsTold) {
    const test_helpers::TempDir dir("plot-print");
    const fs::path file = dir / "summary.pdf";
    test_helpers::write_file(file, "an earlier print");
    testing::ScriptedDialogs dialogs;
    dialogs.print_to_pdf = testing::qt_path(file);
    DialogPlotOutput output(dialogs, QStringLiteral("3.0 "));

    {
        // The file size limit of 2048 bytes holds only while full is alive, so the checks below
        // run without it.
        const test_helpers::FullDisk full(2048);
        output.print(nullptr, "summary", fixture_picture());
    }

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Cannot print to the file " + testing::qt_path(file) + ".");
    EXPECT_EQ(dialogs.boxes[0].icon, kit::Icon::stop);
    // The earlier print is unchanged, and no other file is left beside it.
    EXPECT_EQ(test_helpers::read_file(file), "an earlier print");
    EXPECT_EQ(files_in(dir.path()), std::vector<fs::path>{file});
}

TEST_F(PlotOutputTest, CopyPutsAnImageAnSvgDocumentAndAWindowsMetafileOnTheClipboard) {
    show("residuals");
    // The entry after the last series is "All", which draws one panel for each series.
    index_list(*window_)->setCurrentIndex(data_->num_surveys);  // "All"
    button(*window_, id::copy)->click();
    EXPECT_TRUE(dialogs_.boxes.empty());
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    // The image has the same size as the saved bitmap.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(1192, 800));
    const picture::Picture picture = window_->picture(*window_->visible_page());
    const QStringList texts = svg_texts(data->data("image/svg+xml"));
    // One panel per series, each titled with its name.
    for (int s = 1; s <= data_->num_surveys; ++s)
        EXPECT_TRUE(texts.contains(QString::fromStdString(data_->name(s)))) << s;
    EXPECT_TRUE(texts.contains("KOVRA 3.0 : residuals"));
    // The metafile on the clipboard must match plot_file_bytes for the visible page's picture,
    // called without page options.
    EXPECT_EQ(data->data("image/x-wmf").toStdString(),
              devices::plot_file_bytes(PlotFileFormat::windows_metafile, picture));
}

}  // namespace
}  // namespace kovra::gui
