# Windows build (mingw-w64 i686): the organizer, its uninstaller, the Windows tests.
enable_language(RC)
enable_testing()

if(NOT LC_PACKTOOL)
    message(FATAL_ERROR "LC_PACKTOOL must name the native lc-pack tool (build the native tree first)")
endif()

# The uninstaller, built first because the organizer carries it in its resource pack.
file(GLOB LC_UNINST_SRC CONFIGURE_DEPENDS uninstaller/*.cpp)
list(FILTER LC_UNINST_SRC EXCLUDE REGEX "_model\\.cpp$")
add_executable(uninstall-linkcellar WIN32 ${LC_UNINST_SRC} resources/uninstaller.rc)
set_property(SOURCE resources/uninstaller.rc APPEND PROPERTY INCLUDE_DIRECTORIES ${LC_ROOT}/resources)
target_link_options(uninstall-linkcellar PRIVATE -municode -s)
target_link_libraries(uninstall-linkcellar PRIVATE lc_uninstaller lc_win)
set_target_properties(uninstall-linkcellar PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_definitions(uninstall-linkcellar PRIVATE LC_WEB_HOST="${LC_WEB_HOST}")

# The resource pack: built from resources/pack by the native tool, compressed, compiled in as data.
file(GLOB_RECURSE LC_PACK_INPUTS CONFIGURE_DEPENDS ${LC_ROOT}/resources/pack/*)
set(LC_PACK_CPP ${CMAKE_BINARY_DIR}/generated/pack_data.cpp)
add_custom_command(
    OUTPUT ${LC_PACK_CPP}
    COMMAND ${LC_PACKTOOL} build --dir ${LC_ROOT}/resources/pack --host ${LC_WEB_HOST}
            --uninstaller $<TARGET_FILE:uninstall-linkcellar> --out ${LC_PACK_CPP}
    DEPENDS ${LC_PACK_INPUTS} uninstall-linkcellar ${LC_PACKTOOL}
    COMMENT "Building the resource pack")
add_library(lc_pack_data STATIC ${LC_PACK_CPP})

set(LC_RC ${LC_ROOT}/resources/linkcellar.rc)
set_property(SOURCE ${LC_RC} APPEND PROPERTY INCLUDE_DIRECTORIES ${LC_ROOT}/resources)
file(GLOB LC_RC_INPUTS CONFIGURE_DEPENDS ${LC_ROOT}/resources/*.rc ${LC_ROOT}/resources/*.h
     ${LC_ROOT}/resources/images/* ${LC_ROOT}/resources/*.manifest)
set_property(SOURCE ${LC_RC} APPEND PROPERTY OBJECT_DEPENDS ${LC_RC_INPUTS})

add_executable(Linkcellar WIN32 app/main.cpp ${LC_RC})
# Large-address-aware: on 64-bit Windows the 32-bit program gets 4 GB of address space, not 2.
target_link_options(Linkcellar PRIVATE -municode -s -Wl,--large-address-aware)
target_link_libraries(Linkcellar PRIVATE lc_app lc_pack_data)
set_target_properties(Linkcellar PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The installer finds its setup marker by its bytes: they must occur exactly once in the program file.
add_custom_command(TARGET Linkcellar POST_BUILD
    COMMAND ${LC_PACKTOOL} count-marker $<TARGET_FILE:Linkcellar> --expect 1
    COMMENT "Checking the setup marker")

# The same program with its web site at a plain-http address, for the end-to-end tests: they answer
# its update check themselves, through the system's proxy setting, from a server on 127.0.0.1.
set(LC_PACK_E2E_CPP ${CMAKE_BINARY_DIR}/generated/pack_data_e2e.cpp)
add_custom_command(
    OUTPUT ${LC_PACK_E2E_CPP}
    COMMAND ${LC_PACKTOOL} build --dir ${LC_ROOT}/resources/pack --host ${LC_WEB_HOST} --site http://linkcellar.test
            --uninstaller $<TARGET_FILE:uninstall-linkcellar> --out ${LC_PACK_E2E_CPP}
    DEPENDS ${LC_PACK_INPUTS} uninstall-linkcellar ${LC_PACKTOOL}
    COMMENT "Building the resource pack of the end-to-end program")
add_library(lc_pack_data_e2e STATIC ${LC_PACK_E2E_CPP})
add_executable(Linkcellar-e2e WIN32 app/main.cpp ${LC_RC})
target_link_options(Linkcellar-e2e PRIVATE -municode -s -Wl,--large-address-aware)
target_link_libraries(Linkcellar-e2e PRIVATE lc_app lc_pack_data_e2e)
set_target_properties(Linkcellar-e2e PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_custom_command(TARGET Linkcellar-e2e POST_BUILD
    COMMAND ${LC_PACKTOOL} count-marker $<TARGET_FILE:Linkcellar-e2e> --expect 1
    COMMENT "Checking the setup marker")

# Command-line companion, when present.
file(GLOB LC_TOOL_SRC CONFIGURE_DEPENDS tools/linkcellar-tool/*.cpp)
if(LC_TOOL_SRC)
    add_executable(linkcellar-tool ${LC_TOOL_SRC})
    target_link_options(linkcellar-tool PRIVATE -municode -Wl,--large-address-aware)
    target_link_libraries(linkcellar-tool PRIVATE lc_app)
    set_target_properties(linkcellar-tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

# GoogleTest for the Windows tests.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# One Windows test program per file under tests/win; each carries the program's resources.
file(GLOB LC_WINTEST_SRC CONFIGURE_DEPENDS ${LC_ROOT}/tests/win/*_test.cpp)
file(GLOB LC_WINTEST_SUPPORT CONFIGURE_DEPENDS ${LC_ROOT}/tests/win/support/*.cpp)
if(LC_WINTEST_SUPPORT)
    add_library(lc_wintest_support STATIC ${LC_WINTEST_SUPPORT})
    target_link_libraries(lc_wintest_support PUBLIC lc_app gtest)
endif()
foreach(src ${LC_WINTEST_SRC})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src} ${LC_RC})
    target_link_libraries(${name} PRIVATE lc_app lc_pack_data gtest)
    if(LC_WINTEST_SUPPORT)
        target_link_libraries(${name} PRIVATE lc_wintest_support)
    endif()
    target_compile_definitions(${name} PRIVATE LC_TEST_DATA="${LC_ROOT}/tests/data"
                               LC_BUILD_DIR="${CMAKE_BINARY_DIR}")
    # A test with a script of the same name runs under it: the script starts the servers the test
    # meets on 127.0.0.1 and stops them after.
    if(EXISTS ${LC_ROOT}/tests/win/${name}.py)
        find_program(LC_PYTHON3 NAMES python3 REQUIRED)
        add_test(NAME win_${name} COMMAND ${LC_PYTHON3} ${LC_ROOT}/tests/win/${name}.py ${WINE_EXECUTABLE}
                 $<TARGET_FILE:${name}>)
    else()
        add_test(NAME win_${name} COMMAND ${name})
    endif()
endforeach()

# Sync through a real WebDAV server: the script starts Apache httpd with mod_dav on 127.0.0.1 and
# runs the WebDAV tests and the tool under Wine against it.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND AND TARGET sync_webdav_test AND TARGET linkcellar-tool)
    add_test(NAME win_sync_webdav_apache
             COMMAND ${Python3_EXECUTABLE} ${LC_ROOT}/tests/tool/webdav_apache_test.py ${WINE_EXECUTABLE}
                     $<TARGET_FILE:sync_webdav_test> $<TARGET_FILE:linkcellar-tool>)
    set_tests_properties(win_sync_webdav_apache PROPERTIES TIMEOUT 600)
endif()

# Benchmarks of the real windows, run under Wine by scripts/bench.sh: one program per file.
file(GLOB LC_WINE_BENCH_SRC CONFIGURE_DEPENDS ${LC_ROOT}/bench/wine/*.cpp)
foreach(src ${LC_WINE_BENCH_SRC})
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench-${name} ${src} ${LC_RC})
    target_link_libraries(bench-${name} PRIVATE lc_app lc_pack_data)
    set_target_properties(bench-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endforeach()

# The end-to-end driver: finds, inspects and closes the program's windows from inside Wine.
file(GLOB LC_E2E_DRIVER CONFIGURE_DEPENDS ${LC_ROOT}/tests/e2e/driver/*.cpp)
if(LC_E2E_DRIVER)
    add_executable(lc-e2e-driver ${LC_E2E_DRIVER})
    target_link_options(lc-e2e-driver PRIVATE -municode)
    target_link_libraries(lc-e2e-driver PRIVATE lc_win psapi ole32 shell32 uuid)
    set_target_properties(lc-e2e-driver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

# The control gallery: every kit control in its states in one window, for screenshots.
file(GLOB LC_GALLERY_SRC CONFIGURE_DEPENDS ${LC_ROOT}/tests/e2e/gallery/*.cpp)
if(LC_GALLERY_SRC)
    add_executable(lc-gallery WIN32 ${LC_GALLERY_SRC} ${LC_RC})
    target_link_options(lc-gallery PRIVATE -municode)
    target_link_libraries(lc-gallery PRIVATE lc_app lc_pack_data)
    set_target_properties(lc-gallery PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
