set(QV_STD_PCH <algorithm> <cmath> <cstring> <functional> <map> <memory> <string> <vector>)
# With clang the Qt headers most files include are precompiled too: a fifth of a library's
# compile time and a tenth of a test file's went to parsing them. Qt's headers depend on none of
# the QT_*_LIB definitions by which the targets differ (QTest does, so it stays out), and their
# version tag, a symbol reference in every object, would ask programs without Qt to link it.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  list(APPEND QV_STD_PCH <QApplication> <QCoreApplication> <QEvent> <QFile> <QFileInfo> <QImage> <QKeyEvent>
                         <QPainter> <QString> <QWidget>)
  add_compile_definitions(QT_NO_VERSION_TAGGING)
  foreach(qt IN ITEMS Core Gui Widgets Platform)
    list(APPEND QV_PCH_INCLUDES $<TARGET_PROPERTY:Qt6::${qt},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endif()

# The standard headers are precompiled once for every library, and once with the test framework
# for every test program: the targets share the same compile options, and the headers use none of
# the definitions by which they differ. Qt's targets compile position-independent code, and a
# precompiled header serves only code of the same kind: every target sharing one is built so.
set(QV_PCH_OPTIONS -fPIC)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # ccache caches clang's precompiled headers only without their time stamp.
  list(APPEND QV_PCH_OPTIONS "SHELL:-Xclang -fno-pch-timestamp")
endif()
set(QV_PCH_SOURCE ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
add_library(qv_pch OBJECT ${QV_PCH_SOURCE})
set_target_properties(qv_pch PROPERTIES UNITY_BUILD OFF)
target_compile_options(qv_pch PRIVATE ${QV_PCH_OPTIONS})
target_precompile_headers(qv_pch PRIVATE ${QV_STD_PCH})
target_include_directories(qv_pch SYSTEM PRIVATE ${QV_PCH_INCLUDES})

# One static library per folder: every .cpp below the folder belongs to it, except below a
# sub-folder with a CMakeLists.txt of its own, which builds a target of its own.
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS own)
    cmake_path(GET list_file PARENT_PATH sub)
    foreach(src IN LISTS srcs)
      cmake_path(IS_PREFIX sub "${src}" below)
      if(below)
        list(REMOVE_ITEM srcs ${src})
      endif()
    endforeach()
  endforeach()
  if(NOT srcs)
    # A folder with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  # The standard headers nearly every file includes are parsed once for all libraries.
  target_precompile_headers(${name} REUSE_FROM qv_pch)
  target_compile_options(${name} PRIVATE ${QV_PCH_OPTIONS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY QV_ALL_LIBS ${name})
endfunction()

# Programs and tests link the libraries as plain static archives. A class that is created only
# by name from an archive must be referenced by the program (the page factories reference every
# shape class), or its registration is not linked.
function(qv_link target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# A program links every project library whole, once, so that every class that a file can name is
# there to be created (registration by static objects would otherwise be dropped by the linker).
# Programs of the sanitizer build, which the tests run, take the test programs' sanitizer
# defaults: a leak inside a third-party library is not the program's.
function(qv_sanitizer_defaults name)
  if(QV_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/sanitizer_defaults.cpp)
  endif()
endfunction()

function(qv_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  qv_sanitizer_defaults(${name})
  get_property(all_libs GLOBAL PROPERTY QV_ALL_LIBS)
  set(files "")
  foreach(lib IN LISTS all_libs)
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_options(${name} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  target_link_libraries(${name} PRIVATE ${all_libs})
endfunction()

# The compile options of test programs (and of their shared precompiled header).
function(qv_test_options name)
  target_compile_options(${name} PRIVATE ${QV_PCH_OPTIONS})
  # Test files need no debug information of their own (a failure names its file and line;
  # sanitizer reports still locate the libraries' code): a quarter less compile time.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND QV_DEBUG_INFO STREQUAL "-g1")
    target_compile_options(${name} PRIVATE -g0)
  endif()
  # Test code itself is not instrumented: the libraries under test are, and the runtimes still
  # watch every allocation and every library call. About 40% less compile time.
  if(QV_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=address,undefined)
  endif()
  # Not position-independent: nothing to relocate at start-up, and a far smaller file.
  target_link_options(${name} PRIVATE -no-pie)
  # A fixture in a test file's anonymous namespace is that file's own; merged into a batch, gcc
  # takes the file for a header and warns of every test derived from the fixture.
  if(QV_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
endfunction()

function(qv_test_pch)
  if(NOT TARGET qv_test_pch)
    add_library(qv_test_pch OBJECT ${QV_PCH_SOURCE})
    set_target_properties(qv_test_pch PROPERTIES UNITY_BUILD OFF)
    qv_test_options(qv_test_pch)
    target_precompile_headers(qv_test_pch PRIVATE ${QV_STD_PCH} <gtest/gtest.h> <gmock/gmock.h>)
    target_include_directories(qv_test_pch SYSTEM PRIVATE ${QV_PCH_INCLUDES})
  endif()
endfunction()

# One GoogleTest program per library: tests/<folder>/*.cpp. CTest runs it as SHARDS processes
# (GoogleTest's own sharding), each entry named <program>/<index>; choose SHARDS so that each
# shard runs for a few seconds. LOCK cups: the program prints, restarts the CUPS server or reads
# its queues' output, so each shard runs with a private CUPS server of its own
# (support/cups-own.sh) and the shards run beside every other test. Any other LOCK names a
# resource that the shards of programs using it never share at the same time. COST: shards that
# run long start early on a clean checkout, which has no timings of an earlier run. One case
# alone: <program> --gtest_filter=Suite.Case.
function(qv_test name)
  cmake_parse_arguments(ARG "" "SHARDS;LOCK;COST" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  add_executable(${name} ${srcs} $<TARGET_OBJECTS:qv_test_support>)
  # Test files include many headers and are compiled in larger batches.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${QV_TEST_UNITY_BATCH})
  qv_link(${name} ${ARG_LIBS})
  # The test framework's headers are parsed once for all test programs.
  qv_test_pch()
  target_precompile_headers(${name} REUSE_FROM qv_test_pch)
  qv_test_options(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE QV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
                                             QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(i RANGE ${last})
    if(ARG_LOCK STREQUAL "cups")
      add_test(NAME ${name}/${i} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/cups-own.sh
                                         ${PROJECT_SOURCE_DIR}/scripts/cups-test.sh $<TARGET_FILE:${name}>)
    else()
      add_test(NAME ${name}/${i} COMMAND ${name})
    endif()
    # Brief output: a failing case is still printed with its file, line and name.
    set_tests_properties(${name}/${i} PROPERTIES
      LABELS ${name}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i};GTEST_BRIEF=1")
    if(ARG_COST)
      set_tests_properties(${name}/${i} PROPERTIES COST ${ARG_COST})
    endif()
    if(ARG_LOCK)
      # The printing tests are the longest: without timings of an earlier run (a clean
      # checkout) they start first, and the other tests fill the cores beside them.
      set_tests_properties(${name}/${i} PROPERTIES COST 100)
      if(NOT ARG_LOCK STREQUAL "cups")
        set_tests_properties(${name}/${i} PROPERTIES RESOURCE_LOCK ${ARG_LOCK})
      endif()
    endif()
  endforeach()
endfunction()
