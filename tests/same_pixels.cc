// Whether two pictures hold the same pixels, decoded by gdk-pixbuf: the
// same width, height and RGBA values (an opaque picture's alpha 255),
// whatever their files' bytes.
//
//   same_pixels A B     exit status 0 when they do, 1 when not, 2 when
//                       either cannot be read; a line says what differs
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <string>

namespace {

bool Read(const char* path, int& width, int& height, std::string& rgba) {
  GError* error = nullptr;
  GdkPixbuf* p = gdk_pixbuf_new_from_file(path, &error);
  if (p == nullptr) {
    std::fprintf(stderr, "same_pixels: %s: %s\n", path, error->message);
    g_error_free(error);
    return false;
  }
  width = gdk_pixbuf_get_width(p);
  height = gdk_pixbuf_get_height(p);
  const int channels = gdk_pixbuf_get_n_channels(p);
  for (int y = 0; y < height; ++y) {
    const guchar* row = gdk_pixbuf_read_pixels(p) + y * gdk_pixbuf_get_rowstride(p);
    for (int x = 0; x < width; ++x) {
      rgba.append(reinterpret_cast<const char*>(row + x * channels), 3);
      rgba += channels == 4 ? static_cast<char>(row[x * channels + 3]) : '\xFF';
    }
  }
  g_object_unref(p);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: same_pixels A B\n");
    return 2;
  }
  int wa = 0, ha = 0, wb = 0, hb = 0;
  std::string a, b;
  if (!Read(argv[1], wa, ha, a) || !Read(argv[2], wb, hb, b)) return 2;
  if (wa != wb || ha != hb) {
    std::printf("%s is %dx%d, %s %dx%d\n", argv[1], wa, ha, argv[2], wb, hb);
    return 1;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      const size_t pixel = i / 4;
      std::printf("%s and %s differ at (%zu, %zu)\n", argv[1], argv[2], pixel % wa, pixel / wa);
      return 1;
    }
  }
  return 0;
}
