/* A client in plain C, over the C library's files. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <qorm/mp4/zr7.h>

/* A short read at the end of the file is no failure: count_read tells how much came, and only a
   stream error gives a nonzero code. */
static int read_file(void* file, void* buffer, uint64_t count, uint64_t* count_read) {
  *count_read = fread(buffer, 1, count, file);
  return ferror(file);
}

static int seek_file(void* file, int64_t offset, uint32_t origin) {
  return origin != 0 || fseek(file, offset, SEEK_SET);
}

static int size_file(void* file, uint64_t* size) {
  /* The position is left at the end, so a read has to be preceded by a seek. */
  if (fseek(file, 0, SEEK_END) != 0) return 1;
  *size = (uint64_t)ftell(file);
  return 0;
}

/* `blocks` is the counter in sum_sample_sizes, which release lowers again. */
static void* allocate(void* blocks, uint64_t size) {
  ++*(int*)blocks;
  return malloc(size);
}

static void release(void* blocks, void* block) {
  --*(int*)blocks;
  free(block);
}

static int compare(void* user, const void* a, const void* b, uint64_t count) {
  (void)user;
  return memcmp(a, b, count);
}

/* Serves as both memcpy and memmove, hence memmove, which allows overlap. */
static void* copy(void* user, void* destination, uint64_t capacity, const void* source, uint64_t count) {
  (void)user;
  return count <= capacity ? memmove(destination, source, count) : NULL;
}

static void* fill(void* user, void* block, int value, uint64_t count) {
  (void)user;
  return memset(block, value, count);
}

/* Adds up the sizes of the samples of a track, within 64 KiB. */
zr7_retcode sum_sample_sizes(const char* path, uint32_t track, uint64_t* total) {
  int blocks = 0;
  const zr7_init callbacks = {.user = &blocks,
                              .fread = read_file,
                              .fseek = seek_file,
                              .fsize = size_file,
                              .malloc = allocate,
                              .free = release,
                              .memcmp = compare,
                              .memcpy = copy,
                              .memmove = copy,
                              .memset = fill};
  const zr7_play_init_opt options = {.total_memory = 65536, .cache_percent = 50};
  FILE* const file = fopen(path, "rb");
  void* com = NULL;
  void* play = NULL;
  uint32_t status = 0;
  uint32_t count = 0;

  /* The first failure skips the later steps but not the closing calls below. */
  zr7_retcode code = zr7_com_init(&callbacks, &com);
  if (code == ZR7_OK) code = zr7_play_init(com, file, &options, &play, &status);
  if (code == ZR7_OK) code = zr7_play_use_track(play, track);
  if (code == ZR7_OK) code = zr7_play_get_sample_num(play, track, &count);
  for (uint32_t sample = 1; code == ZR7_OK && sample <= count; ++sample) {
    zr7_play_sample_info info;
    code = zr7_play_get_sample_info_by_sampleno(play, track, sample, 0, &info);
    /* The sizes are added to what the caller left in *total, which therefore has to be set
       beforehand. */
    if (code == ZR7_OK) *total += info.size;
  }
  /* The play context was made from `com`, so it goes first. */
  zr7_play_fin(play);
  zr7_com_fin(com);
  if (file) fclose(file);
  /* A block still out after both are closed overrides any other code. */
  return blocks == 0 ? code : ZR7_ERR_INTERNAL;
}
