# Records, sizes, the quotactl wrapper and the system file cache.
list(APPEND QUOTA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dimension.h
    ${CMAKE_CURRENT_LIST_DIR}/memorysize.h
    ${CMAKE_CURRENT_LIST_DIR}/gracetime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gracetime.h
    ${CMAKE_CURRENT_LIST_DIR}/memorysizetransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memorysizetransfer.h
    ${CMAKE_CURRENT_LIST_DIR}/devicequota.h
    ${CMAKE_CURRENT_LIST_DIR}/devicequotastate.h
    ${CMAKE_CURRENT_LIST_DIR}/deviceinfo.h
    ${CMAKE_CURRENT_LIST_DIR}/abstractelementdata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/abstractelementdata.h
    ${CMAKE_CURRENT_LIST_DIR}/userdata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/userdata.h
    ${CMAKE_CURRENT_LIST_DIR}/groupdata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/groupdata.h
    ${CMAKE_CURRENT_LIST_DIR}/generaldata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/generaldata.h
    ${CMAKE_CURRENT_LIST_DIR}/devicesrecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/devicesrecord.h
)

# The quotactl wrapper.
list(APPEND QUOTA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/quotactl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quotactl.h
)

# The system file and command cache.
list(APPEND QUOTA_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/mountrecord.h
    ${CMAKE_CURRENT_LIST_DIR}/passwdrecord.h
    ${CMAKE_CURRENT_LIST_DIR}/grouprecord.h
    ${CMAKE_CURRENT_LIST_DIR}/bufferdata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bufferdata.h
)
