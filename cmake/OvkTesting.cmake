# ovk_add_test(<name> SOURCES <files...> [LIBRARIES <targets...>] [TIMEOUT <s>] [LABELS <labels...>])
# One executable per test, run offscreen, with the fixture directory of the calling folder known
# to the test as OVK_FIXTURE_DIR.
function(ovk_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ovk-testsupport ${ARG_LIBRARIES} Qt5::Test)
    target_compile_definitions(${name} PRIVATE
        OVK_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
        OVK_BUILD_PLUGIN_DIR="${OVK_BUILD_PLUGIN_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8")
    if(OVK_SANITIZE)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${OVK_SANITIZE_ENVIRONMENT})
    endif()
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()
