/// Return codes, the client's callbacks, and the functions that need no file.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#define ZR7_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define ZR7_EXPORT __attribute__((visibility("default")))
#endif

/// One of the values of `enum zr7_code`.
typedef uint32_t zr7_retcode;

enum zr7_code {
  ZR7_OK = 0,
  ZR7_ERR_ARGUMENT = 1,          ///< A null pointer, a value out of range or a buffer that is too small.
  ZR7_ERR_STATE = 2,             ///< The track, entry or fragment is not in the state or of the kind needed.
  ZR7_ERR_MEMORY = 0x100,        ///< An allocation failed or would pass the cap of its pool.
  ZR7_ERR_IO = 0x101,            ///< A file callback failed, or a read came up short.
  ZR7_ERR_NOT_FOUND = 0x200,     ///< The box, entry, sample or time is absent.
  ZR7_ERR_OVERFLOW = 0x201,      ///< A result does not fit its type.
  ZR7_ERR_FORMAT = 0x1000,       ///< The file breaks the box format.
  ZR7_ERR_INTERNAL = 0x10000000  ///< The library's own state is inconsistent.
};

/// The library reaches files and memory only through these callbacks. The file callbacks get the `file` given to
/// zr7_play_init and return 0 for success; the others get `user`. A C++ exception thrown by a file callback passes
/// through the library, which leaks nothing and stays usable.
typedef struct zr7_init {
  void* user;
  /// A short read is not a failure: the library compares the counts itself.
  int (*fread)(void* file, void* buffer, uint64_t count, uint64_t* count_read);
  /// Never called.
  int (*fwrite)(void* file, const void* buffer, uint64_t count, uint64_t* count_written);
  /// Precedes every read. `origin` is always 0, the start of the file.
  int (*fseek)(void* file, int64_t offset, uint32_t origin);
  /// Never called.
  int (*ftell)(void* file, uint64_t* position);
  int (*fsize)(void* file, uint64_t* size);
  /// Returns a block aligned to at least 8 bytes, or null.
  void* (*malloc)(void* user, uint64_t size);
  void (*free)(void* user, void* block);
  /// Never called.
  int (*strncmp)(void* user, const char* a, const char* b, uint64_t count);
  /// Never called.
  char* (*strncpy)(void* user, char* destination, uint64_t destination_size, const char* source, uint64_t count);
  int (*memcmp)(void* user, const void* a, const void* b, uint64_t count);
  void* (*memcpy)(void* user, void* destination, uint64_t destination_size, const void* source, uint64_t count);
  void* (*memmove)(void* user, void* destination, uint64_t destination_size, const void* source, uint64_t count);
  void* (*memset)(void* user, void* block, int value, uint64_t count);
} zr7_init;

/// Pool 1 holds structures, pool 2 the caches of sample tables and fragments. Use is counted only under a cap.
typedef struct zr7_com_memory_manager_info {
  uint64_t pool1_capacity;
  uint64_t pool1_used;
  uint64_t pool1_free;
  uint64_t pool2_capacity;
  uint64_t pool2_used;
  uint64_t pool2_free;
} zr7_com_memory_manager_info;

typedef struct zr7_com_date {
  uint16_t year;
  uint16_t month;  ///< 1 to 12.
  uint16_t day;    ///< 1 to 31.
  uint16_t hour;
  uint16_t minute;
  uint16_t second;  ///< 0 to 60.
} zr7_com_date;

typedef struct zr7_fixed_16_16 {
  uint16_t integer;
  uint16_t fraction;
} zr7_fixed_16_16;

typedef struct zr7_fixed_8_8 {
  uint8_t integer;
  uint8_t fraction;
} zr7_fixed_8_8;

/// The halves of a 32-bit word.
typedef struct zr7_word_pair {
  uint16_t high;
  uint16_t low;
} zr7_word_pair;

/// File offsets and sizes of a box and of what follows its header.
typedef struct zr7_play_box_location {
  uint64_t box_offset;
  uint64_t box_size;
  uint64_t payload_offset;
  uint64_t payload_size;
} zr7_play_box_location;

/// Makes a common context, which keeps a copy of `init`. It serves one play context at a time.
ZR7_EXPORT zr7_retcode zr7_com_init(const zr7_init* init, void** com);
ZR7_EXPORT zr7_retcode zr7_com_fin(void* com);
ZR7_EXPORT zr7_retcode zr7_com_get_memory_manager_info(void* com, zr7_com_memory_manager_info* info);

/// Converts between dates and seconds since 1904-01-01 00:00:00. A year past 65535 is ZR7_ERR_OVERFLOW.
ZR7_EXPORT zr7_retcode zr7_com_convert_time_to_date(void* com, uint64_t seconds, zr7_com_date* date);
ZR7_EXPORT zr7_retcode zr7_com_convert_date_to_time(void* com, const zr7_com_date* date, uint64_t* seconds);

/// value * to_scale / from_scale, truncated.
ZR7_EXPORT zr7_retcode zr7_com_convert_timescale(uint64_t value, uint32_t from_scale, uint32_t to_scale,
                                                 uint64_t* result);
