// SVG through librsvg, drawn by cairo into a PDF of one page.
//
// The handle is made from memory with no base file: librsvg then loads no
// file and no address that the drawing names (images, xi:include, CSS
// imports); only data: addresses inside the drawing are read. librsvg's
// own limits bound the work: at most a million elements loaded and half a
// million references followed while drawing, and libxml2's limits on
// entities (the handle is not made with the unlimited flag). A drawing
// larger than max_vector_side is scaled down to it, so that the surfaces
// its filters are drawn in stay small. Pictures inside it are checked
// against max_pixels before it is drawn.
#include <cairo-pdf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "readers/deck/picture_convert.h"

namespace foilsmith {
namespace {

cairo_status_t AppendToString(void* out, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The drawing's own size in points (librsvg takes 96 pixels to the inch):
// its width and height, else its viewBox, else what it draws.
bool SizeOf(RsvgHandle* handle, double& width, double& height) {
  gdouble w = 0, h = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) {
    width = w * 0.75;
    height = h * 0.75;
    return true;
  }
  gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
  RsvgLength lw, lh;
  RsvgRectangle viewbox{};
  rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &lw, &has_height, &lh, &has_viewbox,
                                       &viewbox);
  if (has_viewbox && viewbox.width > 0 && viewbox.height > 0) {
    width = viewbox.width * 0.75;
    height = viewbox.height * 0.75;
    return true;
  }
  RsvgRectangle viewport{0, 0, 100, 100}, ink{}, logical{};
  if (rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, nullptr) &&
      ink.width > 0 && ink.height > 0) {
    width = ink.width * 0.75;
    height = ink.height * 0.75;
    return true;
  }
  return false;
}

}  // namespace

ConvertedPicture ConvertSvg(std::string_view bytes, const PictureLimits& limits) {
  ConvertedPicture out;
  out.format = PictureFormat::kSvg;
  out.status = PictureStatus::kDamaged;
#ifdef FOILSMITH_HAVE_PIXBUF
  if (!EmbeddedPicturesWithin(bytes, limits)) {
    out.status = PictureStatus::kTooLarge;
    return out;
  }
#endif
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                 bytes.size(), nullptr);
  if (handle == nullptr) return out;
  double width = 0, height = 0;
  if (!SizeOf(handle, width, height) || !std::isfinite(width) || !std::isfinite(height)) {
    g_object_unref(handle);
    return out;
  }
  // Scaled down to the limit, its shape kept; the thin side at least a
  // hundredth of a point, which a page can hold.
  const double scale = std::min(1.0, limits.max_vector_side / std::max(width, height));
  const double page_width = std::max(0.01, width * scale);
  const double page_height = std::max(0.01, height * scale);

  std::string pdf;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendToString, &pdf, page_width, page_height);
  cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_5);
  // A fixed date, so that the same drawing gives the same bytes.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2000-01-01T00:00:00Z");
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, page_width, page_height};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, nullptr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  if (!drawn || !written) return out;
  out.status = PictureStatus::kOk;
  out.bytes = std::move(pdf);
  out.extension = "pdf";
  out.width = page_width;
  out.height = page_height;
  return out;
}

}  // namespace foilsmith
