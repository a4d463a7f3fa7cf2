# Task frame, lockout, complexity and default expiration.
list(APPEND POLICY_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/localpolicyrecordkeys.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicyprogrammessages.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicyprogrammessages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localpolicytaskframe.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicytaskframe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localpolicypamfilecorrection.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicypamfilecorrection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localpolicylockoutreadtask.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicylockoutreadtask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localpolicylockoutupdatetask.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicylockoutupdatetask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localpolicypasswordcomplexityreadtask.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicypasswordcomplexityreadtask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localpolicypasswordcomplexityupdatetask.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicypasswordcomplexityupdatetask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localpolicypasswordexpirationreadtask.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicypasswordexpirationreadtask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/localpolicypasswordexpirationupdatetask.h
    ${CMAKE_CURRENT_LIST_DIR}/localpolicypasswordexpirationupdatetask.cpp
)
