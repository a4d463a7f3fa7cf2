# Tests of per-user expiration, the expiration templates, the system locks and the elements.
ovk_add_test(tst_localpolicyelements
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_localpolicyelements.cpp
    LIBRARIES ovk-local-policy-engine)
ovk_add_test(tst_localpolicypasswordexpirationtemplates
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_localpolicypasswordexpirationtemplates.cpp
    LIBRARIES ovk-local-policy-engine)
ovk_add_test(tst_localuserpolicypasswordexpiration
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_localuserpolicypasswordexpiration.cpp
    LIBRARIES ovk-local-policy-engine)
ovk_add_test(tst_localpolicysystemparameters
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_localpolicysystemparameters.cpp
    LIBRARIES ovk-local-policy-engine)
