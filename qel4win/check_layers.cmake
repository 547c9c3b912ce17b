# Checks that qel4win runs down its layers, in its includes and in its link lines: every
# source of a folder includes headers of its own folder and of the folders below it (before
# it in the README's table) only, and every library and program of a folder links only
# libraries of those folders; the computation (dataset, tables, vpa, analyses, reports)
# and the tools over it neither include nor link Qt, session nothing of Qt beyond Qt Core,
# and no layer includes or links GSL. Run as
#   cmake -DSOURCE_DIR=<qel4win folder> -DQT_HEADERS_DIR=<folder of Qt's headers>
#         -DLINKS=<the link lines that the build wrote> -P check_layers.cmake
# Headers are included by their folder ("session/session.h"), from which the check reads
# their layer. A folder with sources must have a rule here, so a new layer is placed on purpose.

cmake_minimum_required(VERSION 3.22)

# Folders below each layer, whose headers it may include and whose libraries it may link.
set(below_dataset "")
set(below_tables dataset)
set(below_vpa dataset)
set(below_analyses dataset tables vpa)
set(below_reports dataset tables vpa analyses)
set(below_session dataset tables vpa analyses reports)
set(below_help "")
set(below_gui dataset tables vpa analyses reports session)
set(below_app dataset tables vpa analyses reports session gui)
set(below_testing dataset tables vpa analyses reports session gui)
set(below_tools dataset tables vpa analyses reports)
set(layers dataset tables vpa analyses reports session help gui app testing tools)
# The tests of every layer may also use the helpers in testing/.
set(tests_use_testing ${layers})
# Layers without Qt, and the layer of Qt Core alone.
set(without_qt dataset tables vpa analyses reports tools)
set(qt_core_only session)
# No layer of qel4win uses GSL.
set(gsl_layers "")
# A header of a file's own folder is named by its folder too.
set(own_headers_by_folder ON)
# Targets of the tree outside qel4win that its targets may link: the tests' shared helpers.
set(shared_libraries test_helpers)

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/layer_check.cmake)
layer_check(qel4win)
