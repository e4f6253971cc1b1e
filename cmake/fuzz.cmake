# libFuzzer targets: clang, with AddressSanitizer and UndefinedBehaviorSanitizer. Undefined behaviour
# stops the run at its first report, as a memory fault does, so that a fuzz run fails on it.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LC_FUZZ needs clang (configure with CXX=clang++)")
endif()
foreach(layer ${LC_LAYERS})
    get_target_property(type ${layer} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
        target_compile_options(${layer} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                               -fno-sanitize-recover=all -g)
    endif()
endforeach()

file(GLOB LC_FUZZ_SRC CONFIGURE_DEPENDS ${LC_ROOT}/tests/fuzz/*.cpp)
list(FILTER LC_FUZZ_SRC EXCLUDE REGEX "replay_main\\.cpp$")
foreach(src ${LC_FUZZ_SRC})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -g)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE lc_portable)
endforeach()
