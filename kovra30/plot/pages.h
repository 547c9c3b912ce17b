// The 23 plot pages of the plot window, in their four groups, with the plot name by which
// output knows each page and the function that draws its picture. The window builds its
// tabs from this table, and saving, printing and copying draw a page through it.
#pragma once

#include <span>
#include <string_view>

#include "picture/kit.h"
#include "picture/picture.h"
#include "plot/plot_data.h"

namespace kovra::plot {

// Draws a page's picture for the given Index choice (1..S one series, S + 1 "All");
// pages that show no survey series ignore it.
using DrawPage = void (*)(picture::Kit& kit, const PlotData& d, int index_choice);

struct Page {
    std::string_view group;      // caption of the group's tab
    std::string_view caption;    // caption of the page's tab
    std::string_view plot_name;  // name of the plot for output
    DrawPage draw;
    bool depends_on_index;  // the picture changes with the Index choice
};

// The four group captions in tab order.
std::span<const std::string_view> page_groups();

// The 23 pages in tab order, group by group.
std::span<const Page> plot_pages();

// The picture of a page.
picture::Picture draw_page(const Page& page, const PlotData& d, int index_choice);

}  // namespace kovra::plot
