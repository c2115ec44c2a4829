/* Reads an SVG file and writes it as a one-page PDF, as the deck reader's
   picture converter does: svg2pdf IN.svg OUT.pdf */
#include <stdio.h>
#include <stdlib.h>
#include <cairo.h>
#include <cairo-pdf.h>
#include <librsvg/rsvg.h>

/* Cairo hands over the PDF in pieces; a short write returns an error status that stays on the
   surface, where main finds it after finishing. */
static cairo_status_t append(void *out, const unsigned char *data, unsigned int length) {
  return fwrite(data, 1, length, (FILE *)out) == length ? CAIRO_STATUS_SUCCESS
                                                        : CAIRO_STATUS_WRITE_ERROR;
}

int main(int argc, char **argv) {
  if (argc != 3) { fprintf(stderr, "usage: svg2pdf IN.svg OUT.pdf\n"); return 2; }
  FILE *in = fopen(argv[1], "rb");
  if (!in) { perror(argv[1]); return 1; }
  /* 4 MiB (1 << 22), static because an array this large could overflow the stack. */
  static unsigned char bytes[1 << 22];
  size_t n = fread(bytes, 1, sizeof bytes, in);
  fclose(in);
  GError *error = NULL;
  RsvgHandle *handle = rsvg_handle_new_from_data(bytes, n, &error);
  if (!handle) { fprintf(stderr, "svg: %s\n", error ? error->message : "?"); return 1; }
  gdouble w = 0, h = 0;
  /* No pixel size can be had when, for example, the width is a percentage; the page is then 75 x
     75 pt. */
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) { w = 100; h = 100; }
  /* CSS pixels are 1/96 inch and PDF points 1/72, hence 0.75. */
  double pw = w * 0.75, ph = h * 0.75;
  FILE *out = fopen(argv[2], "wb");
  if (!out) { perror(argv[2]); return 1; }
  cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(append, out, pw, ph);
  cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_5);
  /* A fixed date keeps the current time out of the output. */
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2000-01-01T00:00:00Z");
  cairo_t *cr = cairo_create(surface);
  RsvgRectangle viewport = {0, 0, pw, ph};
  gboolean drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  /* Finishing writes the rest of the PDF through append, so it must precede the status check and
     fclose. */
  cairo_surface_finish(surface);
  int ok = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  fclose(out);
  if (!ok) { fprintf(stderr, "render: %s\n", error ? error->message : "?"); return 1; }
  printf("%s: %.2f x %.2f pt\n", argv[2], pw, ph);
  return 0;
}
