# Writes the header with the date of the build, rewriting it only when the date has
# changed, so that the program is recompiled at most once a day for it.
# Called with -DOUTPUT=<header>.
string(TIMESTAMP year "%Y")
string(TIMESTAMP month "%m")
string(TIMESTAMP day "%d")
math(EXPR month "${month}")
math(EXPR day "${day}")
set(content "// The date of the build; written by build_date.cmake.
#pragma once
inline constexpr int kBuildYear = ${year};
inline constexpr int kBuildMonth = ${month};
inline constexpr int kBuildDay = ${day};
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
