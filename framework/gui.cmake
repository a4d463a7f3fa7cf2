# Pages, models, views and dialogs of the console framework.
list(APPEND OVK_COMMON_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/elementswidgetproxymodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/elementtreeview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/listelementwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/singlechoicedialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/supplementelementselementwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/treenodemodel.cpp
)
