# Helpers shared by every subsystem: tests, fuzz targets and the libraries of one folder.

set(VESKA_LSAN_SUPP ${CMAKE_SOURCE_DIR}/cmake/lsan.supp)

# add_unit_test(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# Builds one QtTest executable and registers it with CTest. Every test runs offscreen, with its
# own configuration, data and data-root folders below the build tree, and with the clock scaled
# down so fixed waits take milliseconds.
function(add_unit_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                          ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set(envroot ${CMAKE_BINARY_DIR}/testenv/${T_NAME})
    file(MAKE_DIRECTORY ${envroot}/config ${envroot}/data ${envroot}/home)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${envroot}/config;XDG_DATA_HOME=${envroot}/data;VESKA_HOME=${envroot}/home;VESKA_TIME_SCALE=0.01;VESKA_BIN_DIR=${CMAKE_BINARY_DIR}/bin;VESKA_SOURCE_DIR=${CMAKE_SOURCE_DIR};UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1;LSAN_OPTIONS=suppressions=${VESKA_LSAN_SUPP}:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1;${T_ENV}")
endfunction()

# add_fuzz_target(NAME <name> SOURCES <files...> LIBS <targets...>)
# With VESKA_FUZZ the target is a libFuzzer binary. Otherwise it is a replay program that feeds
# every file of fuzz/corpus/<name> to the same entry point; CTest runs it over that corpus.
function(add_fuzz_target)
    cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
    set(target fuzz_${F_NAME})
    set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${F_NAME})
    if(VESKA_FUZZ)
        add_executable(${target} ${F_SOURCES})
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    else()
        add_executable(${target} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    endif()
    target_link_libraries(${target} PRIVATE ${F_LIBS})
    # Shared test doubles live with the tests.
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                          ${CMAKE_BINARY_DIR}/fuzz)
    if(VESKA_TESTS AND NOT VESKA_FUZZ)
        add_test(NAME ${target} COMMAND ${target} ${corpus})
        set_tests_properties(${target} PROPERTIES LABELS fuzz
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1;LSAN_OPTIONS=suppressions=${VESKA_LSAN_SUPP}")
    endif()
endfunction()
