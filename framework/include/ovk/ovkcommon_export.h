// Export macro of the console framework library.
#pragma once

#include <QtGlobal>

#if defined(OVK_COMMON_LIBRARY)
#define OVK_COMMON_EXPORT Q_DECL_EXPORT
#else
#define OVK_COMMON_EXPORT Q_DECL_IMPORT
#endif
