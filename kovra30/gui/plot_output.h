// Output of a plot page: saved as a graphics file in one of six formats, printed, or copied
// to the clipboard. Every output shows the recorded picture of the page, the same that the
// plot window shows.
#pragma once

#include <QString>
#include <string_view>

#include "devices/page.h"
#include "gui/kit/dialogs.h"
#include "picture/picture.h"

class QWidget;

namespace kovra::gui {

// What the plot window's Save, Print and Copy buttons call, with the plot name of the
// visible page and its picture.
class PlotOutput {
  public:
    virtual ~PlotOutput() = default;
    virtual void save(QWidget* parent, std::string_view plot_name,
                      const picture::Picture& picture) = 0;
    virtual void print(QWidget* parent, std::string_view plot_name,
                       const picture::Picture& picture) = 0;
    virtual void copy(QWidget* parent, std::string_view plot_name,
                      const picture::Picture& picture) = 0;
};

// The output through the program's dialogs:
// - save asks for a file in the save dialog (the plot name preset, the six formats as its
//   filters), takes the format from a typed extension that is one of the six or else from
//   the filter (whose extension a name without one gets), and writes the whole file or
//   nothing, saying why when it cannot;
// - print asks for a printer in the print dialog and prints the picture on one page,
//   landscape unless the user turns it, as large as it fits, in as many copies as asked
//   for; a page range without that page prints nothing and says so, and a print to a PDF
//   file writes the file whole or not at all;
// - copy puts the picture on the clipboard as an image, an SVG document and a Windows
//   Metafile.
class DialogPlotOutput : public PlotOutput {
  public:
    // `version` is the program's version text ("3.0 "), part of the dialogs' titles.
    DialogPlotOutput(kit::Dialogs& dialogs, QString version);

    void save(QWidget* parent, std::string_view plot_name,
              const picture::Picture& picture) override;
    void print(QWidget* parent, std::string_view plot_name,
               const picture::Picture& picture) override;
    void copy(QWidget* parent, std::string_view plot_name,
              const picture::Picture& picture) override;

  private:
    void report(QWidget* parent, const QString& text, kit::Icon icon);
    // The page of a plot's file, titled "KOVRA 3.0 : year effects".
    devices::PageOptions page_options(std::string_view plot_name) const;

    kit::Dialogs& dialogs_;
    QString version_;
};

}  // namespace kovra::gui
