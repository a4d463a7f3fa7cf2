# Pages, models, views and dialogs of the console framework.
list(APPEND OVK_COMMON_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/elementswidgetproxymodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/elementtreeview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/listelementwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/singlechoicedialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/supplementelementselementwidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/treenodemodel.cpp
)

# AddressSanitizer and UBSan build: cmake -DOVK_SANITIZE=ON. The option applies to the framework,
# its tests and the console (console/CMakeLists.txt checks it too).
option(OVK_SANITIZE "Build with -fsanitize=address,undefined" OFF)
if(OVK_SANITIZE)
    set(OVK_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_compile_options(${OVK_SANITIZE_FLAGS})
    add_link_options(${OVK_SANITIZE_FLAGS})
endif()
