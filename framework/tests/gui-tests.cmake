# Tests of the pages, models, views and dialogs.
ovk_add_test(tst_treenodemodel SOURCES tst_treenodemodel.cpp LABELS sanitize)
ovk_add_test(tst_elementswidgetproxymodel SOURCES tst_elementswidgetproxymodel.cpp)
ovk_add_test(tst_lazyfetch SOURCES tst_lazyfetch.cpp)
ovk_add_test(tst_elementwidget SOURCES tst_elementwidget.cpp)
ovk_add_test(tst_singlechoicedialog SOURCES tst_singlechoicedialog.cpp)
