# Native Linux build: portable libraries, unit tests, benchmarks and build tools.
enable_testing()

find_package(GTest REQUIRED)
find_package(Python3 COMPONENTS Interpreter)

# Includes point down the layers only; the check runs on the sources, so one tree is enough.
if(Python3_FOUND AND NOT LC_SANITIZE)
    add_test(NAME include_directions COMMAND ${Python3_EXECUTABLE} ${LC_ROOT}/scripts/check_includes.py ${LC_ROOT})
    add_test(NAME include_check COMMAND ${Python3_EXECUTABLE} ${LC_ROOT}/tests/tool/include_check_test.py
             ${LC_ROOT}/scripts/check_includes.py)
endif()

# Build-time tools (the resource-pack builder, the command-line companion ...): one folder or file each.
add_executable(lc-pack tools/lc_pack.cpp)
target_link_libraries(lc-pack PRIVATE lc_portable)

file(GLOB LC_TOOL_SRC CONFIGURE_DEPENDS tools/linkcellar-tool/*.cpp)
if(LC_TOOL_SRC)
    add_executable(linkcellar-tool ${LC_TOOL_SRC})
    target_link_libraries(linkcellar-tool PRIVATE lc_portable)
    set_target_properties(linkcellar-tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    if(Python3_FOUND)
        add_test(NAME linkcellar_tool COMMAND ${Python3_EXECUTABLE} ${LC_ROOT}/tests/tool/tool_test.py
                 $<TARGET_FILE:linkcellar-tool> $<TARGET_FILE:lc-pack>)
        add_test(NAME sync_kill COMMAND ${Python3_EXECUTABLE} ${LC_ROOT}/tests/tool/sync_kill_test.py
                 $<TARGET_FILE:linkcellar-tool>)
        # The data folder that `make run` prepares with both tools, which sit in this folder.
        add_test(NAME run_folder COMMAND ${Python3_EXECUTABLE} ${LC_ROOT}/tests/tool/run_folder_test.py
                 $<TARGET_FILE_DIR:lc-pack>)
    endif()
endif()

# One unit-test binary per folder under tests/unit.
file(GLOB LC_UNIT_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${LC_ROOT}/tests/unit/*)
foreach(dir ${LC_UNIT_DIRS})
    if(IS_DIRECTORY ${dir})
        get_filename_component(name ${dir} NAME)
        file(GLOB src CONFIGURE_DEPENDS ${dir}/*.cpp)
        if(src)
            add_executable(unit_${name} ${src})
            target_link_libraries(unit_${name} PRIVATE lc_portable GTest::gtest GTest::gtest_main)
            target_compile_definitions(unit_${name} PRIVATE LC_TEST_DATA="${LC_ROOT}/tests/data")
            add_test(NAME unit_${name} COMMAND unit_${name})
        endif()
    endif()
endforeach()

# The import tests make real Firefox backups with Debian's LZ4 library as the reference compressor.
find_path(LC_LZ4_INCLUDE lz4.h REQUIRED)
find_library(LC_LZ4_LIBRARY lz4 REQUIRED)
if(TARGET unit_exchange)
    target_include_directories(unit_exchange PRIVATE ${LC_LZ4_INCLUDE})
    target_link_libraries(unit_exchange PRIVATE ${LC_LZ4_LIBRARY})
endif()

# Benchmarks: one binary per file under bench/.
find_package(benchmark QUIET)
if(benchmark_FOUND)
    file(GLOB LC_BENCH_SRC CONFIGURE_DEPENDS ${LC_ROOT}/bench/*.cpp)
    foreach(src ${LC_BENCH_SRC})
        get_filename_component(name ${src} NAME_WE)
        add_executable(bench_${name} ${src})
        target_link_libraries(bench_${name} PRIVATE lc_portable benchmark::benchmark)
    endforeach()
endif()

# Fuzz targets also build here as plain programs that replay files given on the command line,
# so a crash found by the fuzzer can be debugged without clang.
file(GLOB LC_FUZZ_SRC CONFIGURE_DEPENDS ${LC_ROOT}/tests/fuzz/*.cpp)
list(FILTER LC_FUZZ_SRC EXCLUDE REGEX "replay_main\\.cpp$")
foreach(src ${LC_FUZZ_SRC})
    get_filename_component(name ${src} NAME_WE)
    add_executable(replay_${name} ${src} ${LC_ROOT}/tests/fuzz/replay_main.cpp)
    target_link_libraries(replay_${name} PRIVATE lc_portable)
endforeach()

# The import benchmark sets our LZ4 decoder against Debian's liblz4 on the same block.
if(TARGET bench_browser_import)
    target_include_directories(bench_browser_import PRIVATE ${LC_LZ4_INCLUDE})
    target_link_libraries(bench_browser_import PRIVATE ${LC_LZ4_LIBRARY})
endif()

# The bookmarks benchmark measures Debian's gumbo HTML parser beside the reader when it is installed.
if(TARGET bench_bookmarks)
    find_path(LC_GUMBO_INCLUDE gumbo.h)
    find_library(LC_GUMBO_LIBRARY gumbo)
    if(LC_GUMBO_INCLUDE AND LC_GUMBO_LIBRARY)
        target_include_directories(bench_bookmarks PRIVATE ${LC_GUMBO_INCLUDE})
        target_link_libraries(bench_bookmarks PRIVATE ${LC_GUMBO_LIBRARY})
        target_compile_definitions(bench_bookmarks PRIVATE LC_HAVE_GUMBO=1)
    endif()
endif()
