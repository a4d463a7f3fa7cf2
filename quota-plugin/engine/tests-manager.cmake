# Tests of devices, switching, limits, tasks and elements.
set(QUOTA_MANAGER_TEST_DIR ${CMAKE_CURRENT_LIST_DIR}/tests)
ovk_add_test(tst_fstabeditor SOURCES ${QUOTA_MANAGER_TEST_DIR}/tst_fstabeditor.cpp
    LIBRARIES ovk-quota-engine)
ovk_add_test(tst_blkidlisting SOURCES ${QUOTA_MANAGER_TEST_DIR}/tst_blkidlisting.cpp
    LIBRARIES ovk-quota-engine)
ovk_add_test(tst_quotaelements SOURCES ${QUOTA_MANAGER_TEST_DIR}/tst_quotaelements.cpp
    LIBRARIES ovk-quota-engine)
