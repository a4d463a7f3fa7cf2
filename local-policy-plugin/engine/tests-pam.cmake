# Tests of the task frame, lockout, complexity and default expiration.
ovk_add_test(tst_localpolicytaskframe
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_localpolicytaskframe.cpp
    LIBRARIES ovk-local-policy-engine)
ovk_add_test(tst_localpolicylockouttasks
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_localpolicylockouttasks.cpp
    LIBRARIES ovk-local-policy-engine)
ovk_add_test(tst_localpolicypasswordcomplexitytasks
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_localpolicypasswordcomplexitytasks.cpp
    LIBRARIES ovk-local-policy-engine)
ovk_add_test(tst_localpolicypasswordexpirationtasks
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_localpolicypasswordexpirationtasks.cpp
    LIBRARIES ovk-local-policy-engine)
ovk_add_test(tst_localpolicytaskfailures
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_localpolicytaskfailures.cpp
    LIBRARIES ovk-local-policy-engine)
