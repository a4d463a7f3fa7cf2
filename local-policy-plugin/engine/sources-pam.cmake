# Task frame, lockout, complexity and default expiration.
list(APPEND POLICY_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/localpolicyrecordkeys.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicyprogramrunner.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicyprogramrunner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localpolicytaskframe.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicytaskframe.cpp
)
