# Tests of the pages, models, views and dialogs.
set(OVK_GUI_TESTS
    tst_treenodemodel
    tst_elementswidgetproxymodel
    tst_lazyfetch
    tst_elementwidget
    tst_singlechoicedialog
    tst_supplementelementspage)
foreach(test IN LISTS OVK_GUI_TESTS)
    ovk_add_test(${test} SOURCES ${test}.cpp)
endforeach()
set_tests_properties(tst_treenodemodel PROPERTIES LABELS sanitize)

# Under OVK_SANITIZE, leaks that Qt keeps on purpose are not reported.
if(OVK_SANITIZE)
    set_property(TEST ${OVK_GUI_TESTS} APPEND PROPERTY ENVIRONMENT
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/testsupport/sanitizer/lsan.supp"
        "ASAN_OPTIONS=fast_unwind_on_malloc=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
