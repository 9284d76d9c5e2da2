# Shared build settings and helpers.

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endif()

find_program(BELVANE_CCACHE ccache)
if(BELVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${BELVANE_CCACHE})
endif()


# Collects the sources of a folder tree, so that each area adds files without touching a shared list.
function(belvane_sources out dir)
  file(GLOB_RECURSE _found CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# AUTOMOC keeps its list of headers from its last run, and Ninja reruns it only when a known input
# changes: when a globbed file appears or goes, drop its timestamp so that new Q_OBJECT headers
# are moc'ed.
function(belvane_autogen_follows_sources target)
  get_target_property(_sources ${target} SOURCES)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.list)
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL "${_sources}")
    file(WRITE ${_list} "${_sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# belvane_test(<name> SOURCES ... [LIBS ...] [RESOURCE_LOCK ...] [ENV ...] [TIMEOUT s] [COMMAND ...])
# One QtTest executable registered in CTest, run offscreen in a fixed time zone.
function(belvane_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;RESOURCE_LOCK;ENV;COMMAND;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_COMMAND)
    add_test(NAME ${name} COMMAND ${T_COMMAND})
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Paris;LC_ALL=C.UTF-8;BELVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR};BELVANE_BINARY_DIR=${CMAKE_BINARY_DIR};${T_ENV}")
  if(T_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# belvane_bench(<name> SOURCES ... [LIBS ...])
function(belvane_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(belvane_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()
