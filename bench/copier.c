/* The floor for the end-to-end comparison: a plain C program that copies a
 * file line by line with getline and fwrite, flushing after every line.
 * That is the baseline the speed goal is set against. Given a line start
 * that begins a frame in the input (a title paragraph), it flushes before
 * every such line instead, and at the end, so that it makes as many write
 * calls as the converter, which writes each frame's LaTeX in one piece:
 * the lab notes' stricter comparison.
 *
 *   foilsmith_copier INPUT OUTPUT [FRAME_LINE_START]
 */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    fprintf(stderr, "usage: foilsmith_copier INPUT OUTPUT [FRAME_LINE_START]\n");
    return 2;
  }
  const char* frame_start = argc == 4 ? argv[3] : NULL;
  const size_t frame_start_length = frame_start == NULL ? 0 : strlen(frame_start);
  FILE* in = fopen(argv[1], "rb");
  FILE* out = fopen(argv[2], "wb");
  if (in == NULL || out == NULL) {
    fprintf(stderr, "cannot open %s\n", in == NULL ? argv[1] : argv[2]);
    return 1;
  }
  /* The lines of one frame gather in a buffer of their own and go out in
   * one write, as the converter's frame does. */
  static char frame[1 << 20];
  if (setvbuf(out, frame, _IOFBF, sizeof frame) != 0) return 1;
  char* line = NULL;
  size_t capacity = 0;
  ssize_t length;
  int failed = 0;
  while ((length = getline(&line, &capacity, in)) > 0) {
    if (frame_start != NULL && (size_t)length >= frame_start_length &&
        memcmp(line, frame_start, frame_start_length) == 0 && fflush(out) != 0) {
      failed = 1;
    }
    if (fwrite(line, 1, (size_t)length, out) != (size_t)length) failed = 1;
    if (frame_start == NULL && fflush(out) != 0) failed = 1;
  }
  failed |= ferror(in);
  free(line);
  fclose(in);
  return (fclose(out) != 0 || failed) ? 1 : 0;
}
