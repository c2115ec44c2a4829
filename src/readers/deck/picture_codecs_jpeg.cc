// JPEG through libjpeg-turbo: checked by decoding it. C style throughout
// (see picture_codecs.h): libjpeg's errors jump to the setjmp in
// CheckJpeg, across libjpeg's frames and these callbacks only.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>
#include <jerror.h>

#include "readers/deck/picture_codecs.h"

namespace foilsmith {
namespace codecs {
namespace {

constexpr int kMaxScans = 500;
constexpr long kMaxLibraryMemory = 512L << 20;

struct JpegErrors {
  jpeg_error_mgr manager;  // first: libjpeg sees a pointer to it
  jmp_buf jump;
  int cut_short;
  int too_many_scans;
};

void JpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Warnings (level -1) are counted by libjpeg itself; the one that the data
// stopped early marks the picture cut short. Nothing is printed.
void JpegEmit(j_common_ptr cinfo, int level) {
  JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) errors->cut_short = 1;
}

void JpegOutput(j_common_ptr) {}

void JpegProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
    reinterpret_cast<JpegErrors*>(cinfo->err)->too_many_scans = 1;
    JpegErrorExit(cinfo);
  }
}

// Some cameras write bytes after the end mark, so it is looked for near the
// end, as the Linux program does.
bool HasEndMark(const unsigned char* data, size_t size) {
  const size_t from = size > 4096 ? size - 4096 : 0;
  for (size_t i = from; i + 1 < size; ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xD9) return true;
  }
  return false;
}

}  // namespace

Verdict CheckJpeg(const unsigned char* data, size_t size, uint64_t max_pixels, uint32_t* width,
                  uint32_t* height) {
  if (!HasEndMark(data, size)) return kCodecDamaged;
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegErrorExit;
  errors.manager.emit_message = JpegEmit;
  errors.manager.output_message = JpegOutput;
  errors.cut_short = 0;
  errors.too_many_scans = 0;
  progress.progress_monitor = JpegProgress;
  cinfo.mem = nullptr;  // what jpeg_destroy_decompress tells a struct never created by
  if (setjmp(errors.jump)) {
    // Past its buffers' bound, the library asks for a backing store, which
    // this build has none of: the picture is too large, not damaged.
    const bool too_large = errors.manager.msg_code == JERR_NO_BACKING_STORE;
    jpeg_destroy_decompress(&cinfo);
    return too_large ? kCodecTooLarge : kCodecDamaged;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  *width = cinfo.image_width;
  *height = cinfo.image_height;
  if (static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height > max_pixels) {
    jpeg_destroy_decompress(&cinfo);
    return kCodecTooLarge;
  }
  cinfo.scale_num = 1;
  cinfo.scale_denom = 8;
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&cinfo);
  // One row, from the library's own pool: freed with it, whatever happens.
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              cinfo.output_width * cinfo.output_components, 1);
  while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, row, 1);
  jpeg_finish_decompress(&cinfo);
  const int cut_short = errors.cut_short;
  jpeg_destroy_decompress(&cinfo);
  return cut_short ? kCodecDamaged : kCodecOk;
}

}  // namespace codecs
}  // namespace foilsmith
