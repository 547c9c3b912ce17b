# Runs kovra_plot_pages as from a terminal without a display (no DISPLAY, WAYLAND_DISPLAY
# or QT_QPA_PLATFORM) on a copy of the tiny data set, and checks that it drew its pages.
#   cmake -DTOOL=<kovra_plot_pages> -DDATA=<data set folder> -DWORK=<scratch folder> -P ...
file(REMOVE_RECURSE "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/data")
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
execute_process(COMMAND "${TOOL}" "${WORK}/data/index.txt" "${WORK}/pages" 200 150
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kovra_plot_pages ended with ${status}:\n${out}\n${err}")
endif()
file(GLOB before "${WORK}/pages/before-*.png")
file(GLOB fitted "${WORK}/pages/fitted-*.png")
list(LENGTH before nbefore)
list(LENGTH fitted nfitted)
if(nbefore LESS 23 OR NOT nbefore EQUAL nfitted)
  message(FATAL_ERROR "pages drawn: ${nbefore} before the fit, ${nfitted} after")
endif()
file(REMOVE_RECURSE "${WORK}")
