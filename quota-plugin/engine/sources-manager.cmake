# Devices, switching, limits, tasks and elements.
list(APPEND QUOTA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/abstractupdatetask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/abstractupdatetask.h
    ${CMAKE_CURRENT_LIST_DIR}/blkidlisting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/blkidlisting.h
    ${CMAKE_CURRENT_LIST_DIR}/fstabeditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fstabeditor.h
)
