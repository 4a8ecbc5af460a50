// GCC 12, optimising (and under the sanitizers), reports an overlapping copy
// inside std::string's own assignment or concatenation of a short literal:
// a fault of its analysis, not of the line it names. Such a line stands
// between these two, which silence -Wrestrict for that line alone; other
// compilers see nothing.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#define PX_FALSE_RESTRICT_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define PX_FALSE_RESTRICT_END _Pragma("GCC diagnostic pop")
#else
#define PX_FALSE_RESTRICT_BEGIN
#define PX_FALSE_RESTRICT_END
#endif
