/*
 * Moves tape pictures between TBitmap and PNG files and stacks two pictures. WritePng writes
 * through libpng's write structs into a side file, which is renamed into place only when every
 * step succeeded; ReadPng uses libpng's simplified reader and thresholds its gray bytes back to
 * dots.
 */
#include "emulator/model/TapePng.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace zel::emu {

namespace {
struct TPngWrite {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~TPngWrite() { png_destroy_write_struct(&png, &info); }
};
}  // namespace

void WritePng(const TBitmap& bitmap, const std::string& path) {
  // On any failure the .part file is removed, so path changes only by the rename of a complete
  // file.
  const std::string temp = path + ".part";
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(temp.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot write the tape picture " + path);
  volatile bool ok = false;  // set after setjmp: kept in memory across a longjmp
  // Made before setjmp: a libpng error jumps back over nothing that owns memory.
  const TBitmap blank(bitmap.Width > 0 ? bitmap.Width : 1, 1);
  {
    TPngWrite w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (w.png) w.info = png_create_info_struct(w.png);
    // setjmp gives 0 on entry; a libpng error longjmps back here with a nonzero value, skipping
    // the block with ok still false.
    if (w.png && w.info && setjmp(png_jmpbuf(w.png)) == 0) {
      png_init_io(w.png, file.get());
      // A picture needs at least one row: an empty tape is one white row.
      const int height = bitmap.Height > 0 ? bitmap.Height : 1;
      png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(bitmap.Width > 0 ? bitmap.Width : 1),
                   static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(w.png, w.info);
      png_set_invert_mono(w.png);  // our 1 is black, PNG gray 1 is white
      for (int y = 0; y < height; ++y) {
        // An empty bitmap has no row, so blank's zero row is written, which the inversion makes
        // white.
        const std::uint8_t* row = bitmap.Height > 0 ? bitmap.Row(y) : blank.Row(0);
        png_write_row(w.png, const_cast<png_bytep>(row));
      }
      png_write_end(w.png, nullptr);
      ok = true;
    }
  }
  // Flushing can fail at fclose, so its result counts; release() stops the unique_ptr from closing
  // the file again.
  ok = std::fclose(file.release()) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw std::runtime_error("cannot write the tape picture " + path);
  }
}

std::optional<TBitmap> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_GRAY;
  // One byte per pixel, with rows packed at exactly width bytes (the stride of 0 below), so pixel
  // (x, y) is at y * width + x.
  std::vector<std::uint8_t> gray(PNG_IMAGE_SIZE(image));
  if (image.width == 0 || image.height == 0 || !png_image_finish_read(&image, nullptr, gray.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  TBitmap b(static_cast<int>(image.width), static_cast<int>(image.height));
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x)
      if (gray[static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)] < 128) b.Set(x, y);
  return b;
}

TBitmap Stacked(const TBitmap& top, const TBitmap& bottom) {
  // A 384x10 top over a 200x5 bottom gives 384x15, with the bottom from row 10 at the left edge.
  TBitmap out(std::max(top.Width, bottom.Width), top.Height + bottom.Height);
  for (const auto& [part, from] : {std::pair{&top, 0}, std::pair{&bottom, top.Height}})
    for (int y = 0; y < part->Height; ++y)
      for (int x = 0; x < part->Width; ++x)
        if (part->Pixel(x, y)) out.Set(x, from + y);
  return out;
}

}  // namespace zel::emu
