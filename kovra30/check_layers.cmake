# Checks that kovra30 runs down its layers, in its includes and in its link lines: every
# source of a folder includes from its own folder and from the folders below it only, and
# every library and program of a folder links only libraries of those folders;
# computation neither includes nor links Qt, and only numerics includes and links GSL.
# Run as
#   cmake -DSOURCE_DIR=<kovra30 folder> -DQT_HEADERS_DIR=<folder of Qt's headers>
#         -DLINKS=<the link lines that the build wrote> -P check_layers.cmake
# A folder with sources must have a rule here, so a new layer is placed on purpose.

cmake_minimum_required(VERSION 3.22)

# Folders below each layer, from which its files may include (as "folder/file.h") and
# whose libraries it may link.
set(below_model "")
set(below_report model)
set(below_numerics "")
set(below_import model report)
set(below_analysis model report numerics)
set(below_testing model report numerics import analysis picture)
set(below_picture model)
set(below_plot model report analysis picture)
set(below_devices model picture)
set(below_gui/kit report)
set(below_gui model report numerics import analysis picture plot devices gui/kit)
set(below_app model report numerics import analysis picture plot devices gui/kit gui)
set(below_tools model report numerics import analysis testing picture plot devices gui/kit gui)
set(below_testing/gui picture devices gui/kit gui)
set(layers model report numerics import analysis testing picture plot devices gui/kit gui app
    tools testing/gui)

# Tests of these layers may also use the program's test helpers in testing/, and those of
# the windows the helpers in testing/gui/.
set(tests_use_testing numerics analysis picture plot devices gui/kit gui app)
set(tests_use_testing/gui gui/kit gui app)
# Layers without Qt: they include no Qt header at all and link no Qt.
set(without_qt model report numerics import analysis testing picture plot)
# The one layer over GSL.
set(gsl_layers numerics)
# Targets of the tree outside kovra30 that its targets may link: the tests' shared helpers.
set(shared_libraries test_helpers)

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/layer_check.cmake)
layer_check(kovra30)
