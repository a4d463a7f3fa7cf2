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
