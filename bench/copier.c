/* The floor for the end-to-end comparison: a plain C program that copies a
 * file line by line with getline and fwrite, flushing after every line, so
 * that it makes as many write calls as the converter does with its flush
 * after every frame and every bullet.
 *
 *   foilsmith_copier INPUT OUTPUT
 */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: foilsmith_copier INPUT OUTPUT\n");
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  FILE* out = fopen(argv[2], "wb");
  if (in == NULL || out == NULL) {
    fprintf(stderr, "cannot open %s\n", in == NULL ? argv[1] : argv[2]);
    return 1;
  }
  char* line = NULL;
  size_t capacity = 0;
  ssize_t length;
  int failed = 0;
  while ((length = getline(&line, &capacity, in)) > 0) {
    if (fwrite(line, 1, (size_t)length, out) != (size_t)length || fflush(out) != 0) failed = 1;
  }
  failed |= ferror(in);
  free(line);
  fclose(in);
  return (fclose(out) != 0 || failed) ? 1 : 0;
}
