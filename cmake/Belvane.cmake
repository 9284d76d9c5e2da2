# Shared build settings and helpers. docs/build.md says how the build is kept fast.

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endif()

# AddressSanitizer and UndefinedBehaviorSanitizer on everything we compile, for a build of its own
# (docs/build.md: build-asan). Given to every target, the precompiled headers included, so their
# flags agree. The tests run with leak detection off (Qt and the system libraries keep allocations
# until exit) and stop at the first undefined behaviour, so that it fails the test.
option(BELVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(BELVANE_SANITIZE_ENV "")
if(BELVANE_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "BELVANE_SANITIZE needs g++ or clang++")
  endif()
  # -O1 and line tables only: with the instrumentation, g++ takes more than twice as long over a
  # coroutine-heavy screen at -O2 -g, and the reports need no more than file and line.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
  set(BELVANE_SANITIZE_ENV
    "ASAN_OPTIONS=detect_leaks=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endif()

# The build type of CI: optimised enough for the tests to run fast, no debug information to write and
# link. A developer's build stays RelWithDebInfo (scripts/build.sh). Its flags are set before project()
# in the top CMakeLists.txt (CMAKE_CXX_FLAGS_CI_INIT). At -Og, g++ 12 reports reads of uninitialised
# memory in copies of std::optional<QString> that do not happen (its known false positive); the
# developer's -O2 build keeps the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<CONFIG:CI>:-Wno-maybe-uninitialized>)
endif()

# A program is not linked again when a shared library it uses (App, toolkit) changes: it loads the
# library when it starts. Touching one screen then links libApp.so alone, not the sixty programs that
# load it; a program is still linked again when its own units change.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

option(BELVANE_PCH "Precompile the heavy headers every unit includes" ON)
option(BELVANE_UNITY "Compile the small units of the data code one folder at a time" ON)
if(CMAKE_BUILD_TYPE STREQUAL "CI")
  set(_unity_ci ON)
else()
  set(_unity_ci OFF)
endif()
option(BELVANE_UNITY_CI "Also group the screens, the toolkit's widgets and the tests (CI build)" ${_unity_ci})

find_program(BELVANE_CCACHE ccache)
set(BELVANE_CCACHE_SLOPPINESS pch_defines,time_macros,include_file_mtime,include_file_ctime)
if(BELVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # Without these, ccache declines every unit that uses a precompiled header.
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${BELVANE_CCACHE_SLOPPINESS} ${BELVANE_CCACHE})
  set(_belvane_ccache_ours ON)
endif()

# AUTOMOC runs moc through cmake/moc_projet.sh.in, which hides the system include folders from it.
option(BELVANE_MOC_PROJET "Run moc on the project's include folders only" ON)
if(BELVANE_MOC_PROJET AND TARGET Qt6::moc AND CMAKE_HOST_UNIX)
  get_target_property(BELVANE_MOC_QT Qt6::moc IMPORTED_LOCATION)
  if(NOT BELVANE_MOC_QT)
    get_target_property(BELVANE_MOC_QT Qt6::moc IMPORTED_LOCATION_RELEASE)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc_projet.sh.in ${CMAKE_BINARY_DIR}/cmake/moc_projet.sh
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
  get_target_property(_configs Qt6::moc IMPORTED_CONFIGURATIONS)
  foreach(_config ${_configs})
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION_${_config} ${CMAKE_BINARY_DIR}/cmake/moc_projet.sh)
  endforeach()
  set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/cmake/moc_projet.sh)
endif()

# mold or lld link several times faster than ld.bfd; the first that works is used.
option(BELVANE_FAST_LINKER "Link with mold or lld when one is installed" ON)
if(BELVANE_FAST_LINKER AND NOT APPLE AND NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckLinkerFlag)
  foreach(_ld mold lld)
    check_linker_flag(CXX "-fuse-ld=${_ld}" BELVANE_LINKER_${_ld})
    if(BELVANE_LINKER_${_ld})
      add_link_options(-fuse-ld=${_ld})
      break()
    endif()
  endforeach()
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

# Precompiled headers, one per kind of unit, each compiled once and reused by every target of its kind
# (their compile flags must then agree: -Winvalid-pch says when they do not). Kept to headers that
# change only with the system packages.
#   noyau: Qt Core and Network, QCoro, Boost.JSON, the standard library: the data code.
#   ui:    noyau and the Qt Widgets classes that nearly every screen includes.
#   tests: ui and QtTest, and the header that lets the tests of a folder share one executable.
set(BELVANE_PCH_NOYAU
  <QByteArray> <QDateTime> <QHash> <QList> <QObject> <QPointer> <QString> <QStringList> <QUrl>
  <QVariant> <QNetworkReply> <QCoroTask> <boost/json/array.hpp> <boost/json/object.hpp>
  <boost/json/value.hpp> <chrono> <functional> <memory> <optional> <vector>)
set(BELVANE_PCH_UI ${BELVANE_PCH_NOYAU}
  <QAbstractButton> <QHBoxLayout> <QLabel> <QPainter> <QPushButton> <QVBoxLayout> <QWidget>)
set(BELVANE_PCH_TESTS ${BELVANE_PCH_UI} <QSignalSpy> <QTest>
  ${CMAKE_SOURCE_DIR}/tests/support/groupe_tests.h)

# Qt6::Test defines the folders of each test target, which no two test folders share, so one header
# could not serve them all; no test looks its data up through them (QFINDTESTDATA).
set(BELVANE_SANS_DOSSIERS_TEST -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)

if(BELVANE_PCH)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
  set(_vide ${CMAKE_BINARY_DIR}/cmake/pch_vide.cpp)
  file(CONFIGURE OUTPUT ${_vide} CONTENT "// Compiled only for its precompiled header.\n")
  foreach(_kind noyau ui tests)
    add_library(belvane_pch_${_kind} OBJECT ${_vide})
    set_target_properties(belvane_pch_${_kind} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    string(TOUPPER ${_kind} _KIND)
    target_precompile_headers(belvane_pch_${_kind} PRIVATE ${BELVANE_PCH_${_KIND}})
  endforeach()
  target_precompile_headers(belvane_pch_noyau PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sans_widgets.h)
  # pch_defines lets ccache key a precompiled header on its preprocessed text on a miss of its direct
  # mode, and that text holds no #define: a change to a header that only touches macros would bring
  # the old header back from the cache. In depend mode ccache keys it on the contents of every header
  # it includes, as the compiler lists them, and never looks at the preprocessed text.
  if(_belvane_ccache_ours)
    foreach(_kind noyau ui tests)
      set_target_properties(belvane_pch_${_kind} PROPERTIES CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=${BELVANE_CCACHE_SLOPPINESS};CCACHE_DEPEND=1;${BELVANE_CCACHE}")
    endforeach()
  endif()
  target_link_libraries(belvane_pch_noyau PRIVATE Qt6::Core Qt6::Network QCoro6::Core Boost::json)
  target_link_libraries(belvane_pch_ui PRIVATE Qt6::Widgets Qt6::Network QCoro6::Core Boost::json)
  target_link_libraries(belvane_pch_tests PRIVATE Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
    Boost::json)
  target_compile_options(belvane_pch_tests PRIVATE ${BELVANE_SANS_DOSSIERS_TEST})
endif()

# belvane_pch(<target> noyau|ui|tests)
function(belvane_pch target kind)
  if(BELVANE_PCH)
    target_precompile_headers(${target} REUSE_FROM belvane_pch_${kind})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(kind STREQUAL "tests")
      target_compile_options(${target} PRIVATE ${BELVANE_SANS_DOSSIERS_TEST})
    endif()
  elseif(kind STREQUAL "tests")
    target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/groupe_tests.h)
  endif()
endfunction()

# belvane_unites_de_test(<target> <pch>): how a target's test units are compiled. With the tests'
# precompiled header when the tests link the application or the toolkit (`pch` true); always with the
# registration of groupe_tests.h, which that header holds.
function(belvane_unites_de_test target pch)
  if(pch)
    belvane_pch(${target} tests)
    belvane_moc_sans_pch(${target})
  else()
    target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/groupe_tests.h)
  endif()
endfunction()

# belvane_moc_sans_pch(<target>): the unit that gathers a target's moc output is compiled without the
# precompiled header. A test includes its own "<file>.moc", so that unit is empty or holds the moc of a
# small helper header, which includes what it needs; loading the header would cost it several seconds.
function(belvane_moc_sans_pch target)
  get_target_property(_automoc ${target} AUTOMOC)
  if(_automoc)
    get_target_property(_dir ${target} BINARY_DIR)
    set_source_files_properties(${_dir}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# belvane_sans_widgets(<target>): a layer that must not use Qt Widgets. Link it with no target that
# brings Qt6::Widgets; this also stops <QtWidgets/...> includes.
function(belvane_sans_widgets target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(BELVANE_PCH)
    belvane_pch(${target} noyau)
  else()
    target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/sans_widgets.h)
  endif()
endfunction()

# belvane_unity_by_folder(<target> [<batch>]): the units of one folder are compiled as one (their
# headers parsed once), or, with <batch>, in units of at most <batch> files of the folder taken in name
# order. A folder's set changes only when a file is added there, and two files that define the same
# helper at file scope fail to compile: give one a more precise name, or set the source property
# SKIP_UNITY_BUILD_INCLUSION on it.
function(belvane_unity_by_folder target)
  if(NOT BELVANE_UNITY)
    return()
  endif()
  set(_batch 0)
  if(ARGC GREATER 1)
    set(_batch ${ARGV1})
  endif()
  get_target_property(_sources ${target} SOURCES)
  list(SORT _sources)
  foreach(_src ${_sources})
    if(_src MATCHES "\\.cpp$")
      get_filename_component(_dir ${_src} DIRECTORY)
      file(RELATIVE_PATH _group ${CMAKE_SOURCE_DIR} ${_dir})
      string(MAKE_C_IDENTIFIER "${_group}" _group)
      if(_batch GREATER 0)
        if(NOT DEFINED _count_${_group})
          set(_count_${_group} 0)
        endif()
        math(EXPR _part "${_count_${_group}} / ${_batch}")
        math(EXPR _count_${_group} "${_count_${_group}} + 1")
        set(_group ${_group}_${_part})
      endif()
      set_source_files_properties(${_src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${_group})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # In a unity unit, g++ takes a file-local type held by a coroutine frame for one from a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# belvane_unity_ci(<target> <batch>): the same, for the screens, the toolkit's widgets and the tests,
# in the CI build only (BELVANE_UNITY_CI): there a whole build counts, while a developer's touched
# screen must rebuild alone.
function(belvane_unity_ci target batch)
  if(BELVANE_UNITY_CI)
    belvane_unity_by_folder(${target} ${batch})
  endif()
endfunction()

# belvane_test(<name> SOURCES ... [LIBS ...] [RESOURCE_LOCK ...] [ENV ...] [TIMEOUT s] [COMMAND ...]
#              [LABELS ...])
# One QtTest test registered in CTest under <name>, run offscreen in a fixed time zone.
#
# The tests of one folder share one executable, <folder>_tests: each test is an object library
# <name> (target_compile_definitions(<name> ...) and the like still apply to it), its QTEST_*MAIN
# registers it under the name of its file, and CTest runs `<folder>_tests <file name>`. With
# BELVANE_UNITY_CI, the sources of a folder's tests are compiled in the executable itself, a few files
# to a unit and one moc step for the folder; <name> then compiles nothing, and the compile
# definitions, options and include folders set on it apply to the whole folder's units. In COMMAND, $<TARGET_FILE:<name>> stands for
# that, and the target property BELVANE_TEST_COMMAND holds the command that runs <name>. A test whose
# sources define main() themselves stays an executable of its own.
function(belvane_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;RESOURCE_LOCK;ENV;COMMAND;LABELS" ${ARGN})

  # The registration names a test after the file of its QTEST_*MAIN, which the command passes on.
  set(_own_main FALSE)
  set(_entry ${name})
  foreach(_src ${T_SOURCES})
    get_filename_component(_abs ${_src} ABSOLUTE)
    if(_abs MATCHES "\\.cpp$" AND EXISTS ${_abs})
      file(STRINGS ${_abs} _mains REGEX "^int main\\(")
      if(_mains)
        set(_own_main TRUE)
      endif()
      file(STRINGS ${_abs} _qtest REGEX "^QTEST_[A-Z_]*MAIN\\(")
      if(_qtest)
        get_filename_component(_entry ${_abs} NAME_WE)
      endif()
    endif()
  endforeach()

  # Units that link the application or the toolkit share the tests' precompiled header.
  set(_pch FALSE)
  foreach(_lib App toolkit belvane_test_support belvane_host)
    if(_lib IN_LIST T_LIBS)
      set(_pch TRUE)
    endif()
  endforeach()

  if(_own_main)
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(_pch)
      belvane_pch(${name} tests)
      belvane_moc_sans_pch(${name})
    endif()
    set(_exe $<TARGET_FILE:${name}>)
  else()
    file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "${_folder}_tests" _group)
    if(NOT TARGET ${_group})
      add_executable(${_group})
      target_link_libraries(${_group} PRIVATE belvane_test_main)
      set_target_properties(${_group} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      if(BELVANE_UNITY_CI)
        cmake_language(EVAL CODE "cmake_language(DEFER CALL belvane_test_group_done ${_group})")
      else()
        # It has no source of its own: nothing to moc.
        set_target_properties(${_group} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
      endif()
    endif()
    # A source listed by several tests of the folder is compiled once, with the first.
    get_target_property(_taken ${_group} BELVANE_GROUP_SOURCES)
    if(NOT _taken)
      set(_taken "")
    endif()
    set(_own "")
    foreach(_src ${T_SOURCES})
      get_filename_component(_abs ${_src} ABSOLUTE)
      if(NOT _abs IN_LIST _taken)
        list(APPEND _own ${_abs})
        list(APPEND _taken ${_abs})
      endif()
    endforeach()
    set_target_properties(${_group} PROPERTIES BELVANE_GROUP_SOURCES "${_taken}")

    if(BELVANE_UNITY_CI)
      # <name> compiles nothing; what a test's CMakeLists.txt sets on it applies to the folder's units.
      set(_reglages ${CMAKE_CURRENT_BINARY_DIR}/${name}_reglages.h)
      file(CONFIGURE OUTPUT ${_reglages} CONTENT "// Holds the compile settings of ${name}.\n")
      add_library(${name} OBJECT ${_reglages})
      set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
      target_compile_definitions(${_group} PRIVATE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
      target_include_directories(${_group} PRIVATE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
      target_compile_options(${_group} PRIVATE $<TARGET_PROPERTY:${name},COMPILE_OPTIONS>)
      add_dependencies(${_group} ${name})
      target_sources(${_group} PRIVATE ${_own})
      target_link_libraries(${_group} PRIVATE Qt6::Test ${T_LIBS})
      if(_pch)
        set_target_properties(${_group} PROPERTIES BELVANE_GROUP_PCH TRUE)
      endif()
    else()
      add_library(${name} OBJECT ${_own})
      target_link_libraries(${name} PUBLIC Qt6::Test ${T_LIBS})
      belvane_unites_de_test(${name} ${_pch})
      target_link_libraries(${_group} PRIVATE ${name})
    endif()
    set(_exe $<TARGET_FILE:${_group}> ${_entry})
  endif()

  # For a test declared by hand that runs the same executable with other arguments.
  set_target_properties(${name} PROPERTIES BELVANE_TEST_COMMAND "${_exe}")

  if(T_COMMAND)
    string(REPLACE "$<TARGET_FILE:${name}>" "${_exe}" _command "${T_COMMAND}")
    add_test(NAME ${name} COMMAND ${_command})
  else()
    add_test(NAME ${name} COMMAND ${_exe})
  endif()
  if(NOT T_TIMEOUT)
    # A guard against a hang, not a measure: a test of a minute on a quiet machine takes several
    # on a busy one.
    set(T_TIMEOUT 300)
  endif()
  if(BELVANE_SANITIZE)
    # Instrumented code runs several times slower.
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Paris;LC_ALL=C.UTF-8;BELVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR};BELVANE_BINARY_DIR=${CMAKE_BINARY_DIR};${T_ENV}")
  if(BELVANE_SANITIZE_ENV)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${BELVANE_SANITIZE_ENV})
  endif()
  if(T_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# Called once the folder's CMakeLists.txt is read: the folder's tests share the tests' precompiled
# header when one of them links the application or the toolkit, and are compiled a few files to a unit.
function(belvane_test_group_done group)
  get_target_property(_pch ${group} BELVANE_GROUP_PCH)
  belvane_unites_de_test(${group} ${_pch})
  belvane_unity_by_folder(${group} 6)
endfunction()

# belvane_bench(<name> SOURCES ... [LIBS ...])
function(belvane_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
  if("App" IN_LIST B_LIBS)
    belvane_pch(${name} ui)
    belvane_moc_sans_pch(${name})
  endif()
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
