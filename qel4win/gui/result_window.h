// A result window: a child window of the main frame that shows result tables on tab
// pages, below a header that belongs to all of them when it has one. Its text copy, on
// which the tool bar's Copy and Print act, is made from the same tables. The tables are
// made when the window is opened and never refreshed; only a window that runs its
// analysis again on the user's request replaces them (set_tables()).
//
// A window for a new analysis derives from ResultWindow, takes its tables, and lays
// them out on pages with add_page() and ResultGrid. A window whose results the graph
// assistant can chart says so with graph_source().
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "analyses/run_progress.h"
#include "gui/results_origin.h"
#include "reports/graph_sources.h"
#include "tables/result_table.h"

class QTabWidget;

namespace qel {

class ResultWindow : public QWidget {
    Q_OBJECT
  public:
    ResultWindow(const QString& caption, ResultTables tables, QWidget* parent = nullptr);

    const ResultTables& tables() const { return *tables_; }
    // The tables, shared: the graph assistant draws from them after the window is gone.
    std::shared_ptr<const ResultTables> shared_tables() const { return tables_; }
    // The text copy, in the user's conventions: the copy lines of every table joined by
    // line ends. Tells its progress, when given one (see text_copy_text()).
    QString text_copy(RunProgress* progress = nullptr) const;
    QTabWidget* pages() const { return pages_; }

    // The size that shows the header, the whole tab row and the whole of the first page.
    QSize sizeHint() const override;

    // What the graph assistant charts from this window, made from its own tables;
    // nothing for a window that it does not chart.
    virtual std::optional<GraphSource> graph_source() const { return std::nullopt; }

    // The data set of the results shown: set when they are computed, marked when another
    // data set replaces it.
    const ResultsOrigin& origin() const { return origin_; }
    void set_origin(int serial);
    void mark_replaced(const QString& name);
    // Whether the window shows results yet (an analysis window shows none before its first
    // run).
    virtual bool shows_results() const { return !tables_->empty(); }
    // What the tool bar's Copy and Print put out: the text copy, after a line that names
    // the earlier data set when the results are of one.
    QString output_text(RunProgress* progress = nullptr) const;
    // The title of what Print puts out: the caption without the mark of an earlier data
    // set, which the printed text names itself. The print dialog proposes a file name
    // made from the title, taking what follows its last "." for an extension: the mark's
    // "hake.dat]" would leave "Summary [earlier data set: hake.pdf".
    QString print_title() const { return caption_; }

  signals:
    // A window that runs its analysis again shows the results of the new run.
    void results_replaced();

  protected:
    const ResultTable& table(const char* name) const;
    // A new page captioned `caption` showing `content`, which scrolls when the window is
    // smaller than it.
    void add_page(const QString& caption, QWidget* content);
    // A new page showing one grid at its top left.
    void add_grid_page(const QString& caption, QWidget* grid);
    // Shows `header` above the pages; a window smaller than the two need scrolls.
    void set_header(QWidget* header);
    QWidget* header() const { return header_; }
    void set_tables(ResultTables tables) {
        tables_ = std::make_shared<const ResultTables>(std::move(tables));
    }

  private:
    std::shared_ptr<const ResultTables> tables_;
    QTabWidget* pages_;
    QWidget* header_ = nullptr;
    QString caption_;
    ResultsOrigin origin_;
};

}  // namespace qel
