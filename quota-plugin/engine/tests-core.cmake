# Tests of the records, sizes, the quotactl wrapper and the system file cache.
set(QUOTA_CORE_TEST_DIR ${CMAKE_CURRENT_LIST_DIR}/tests)

add_library(ovk-quota-records-probe MODULE ${QUOTA_CORE_TEST_DIR}/recordsprobe.cpp)
target_link_libraries(ovk-quota-records-probe PRIVATE ovk-quota-engine)

ovk_add_test(tst_quotarecords SOURCES ${QUOTA_CORE_TEST_DIR}/tst_quotarecords.cpp
    LIBRARIES ovk-quota-engine)
target_compile_definitions(tst_quotarecords PRIVATE
    OVK_QUOTA_RECORDS_PROBE="$<TARGET_FILE:ovk-quota-records-probe>")
add_dependencies(tst_quotarecords ovk-quota-records-probe)

ovk_add_test(tst_memorysizetransfer SOURCES ${QUOTA_CORE_TEST_DIR}/tst_memorysizetransfer.cpp
    ${QUOTA_CORE_TEST_DIR}/prefixtranslator.h LIBRARIES ovk-quota-engine)
ovk_add_test(tst_gracetime SOURCES ${QUOTA_CORE_TEST_DIR}/tst_gracetime.cpp
    ${QUOTA_CORE_TEST_DIR}/prefixtranslator.h LIBRARIES ovk-quota-engine)

# The kernel quota fake, for every test that reaches QuotaCtl.
add_library(ovk-quota-testsupport STATIC
    ${QUOTA_CORE_TEST_DIR}/quotactlfake.cpp
    ${QUOTA_CORE_TEST_DIR}/quotactlfake.h)
target_include_directories(ovk-quota-testsupport PUBLIC ${QUOTA_CORE_TEST_DIR})
target_link_libraries(ovk-quota-testsupport PUBLIC ovk-quota-engine Qt5::Core)

ovk_add_test(tst_quotactl SOURCES ${QUOTA_CORE_TEST_DIR}/tst_quotactl.cpp
    ${QUOTA_CORE_TEST_DIR}/prefixtranslator.h LIBRARIES ovk-quota-testsupport ovk-quota-engine)

ovk_add_test(tst_bufferdata SOURCES ${QUOTA_CORE_TEST_DIR}/tst_bufferdata.cpp
    LIBRARIES ovk-quota-engine)
