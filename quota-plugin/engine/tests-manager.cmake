# Tests of devices, switching, limits, tasks and elements.
set(QUOTA_MANAGER_TEST_DIR ${CMAKE_CURRENT_LIST_DIR}/tests)
ovk_add_test(tst_fstabeditor SOURCES ${QUOTA_MANAGER_TEST_DIR}/tst_fstabeditor.cpp
    LIBRARIES ovk-quota-engine)
ovk_add_test(tst_blkidlisting SOURCES ${QUOTA_MANAGER_TEST_DIR}/tst_blkidlisting.cpp
    LIBRARIES ovk-quota-engine)
ovk_add_test(tst_quotaelements SOURCES ${QUOTA_MANAGER_TEST_DIR}/tst_quotaelements.cpp
    LIBRARIES ovk-quota-engine)

# The sample quota system of the manager and task tests.
add_library(ovk-quota-systemtree STATIC
    ${QUOTA_MANAGER_TEST_DIR}/quotasystemtree.cpp
    ${QUOTA_MANAGER_TEST_DIR}/quotasystemtree.h)
target_include_directories(ovk-quota-systemtree PUBLIC ${QUOTA_MANAGER_TEST_DIR})
target_link_libraries(ovk-quota-systemtree PUBLIC ovk-testsupport Qt5::Core)

foreach(test tst_quotadevices tst_quotaswitching tst_quotalimits tst_quotatasks)
    ovk_add_test(${test} SOURCES ${QUOTA_MANAGER_TEST_DIR}/${test}.cpp
        LIBRARIES ovk-quota-systemtree ovk-quota-testsupport ovk-quota-engine)
endforeach()

# The users list over a large generated system; run by hand, it is not a ctest.
add_executable(bench_quotalist ${QUOTA_MANAGER_TEST_DIR}/bench_quotalist.cpp)
target_link_libraries(bench_quotalist PRIVATE ovk-quota-systemtree ovk-quota-testsupport
    ovk-quota-engine ovk-testsupport Qt5::Test)
