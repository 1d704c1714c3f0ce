/*
 * Turns a tape bitmap into an 8-bit grey buffer with a white margin and hands it to zbar, with
 * every symbology enabled, or to libdmtx for a single DataMatrix region. Both readers work on the
 * buffer Grey returns. That buffer stays owned by the calling function for the whole decode, and
 * each reader's objects are destroyed before it returns.
 */
#include "tests/testbench/pages/graphics/Decoders.h"

#include <dmtx.h>
#include <zbar.h>

namespace zel::test {

using namespace zbar;

namespace {

constexpr int kBorder = 20;  // white around the picture, a quiet zone for the readers

// Set pixels become 0 and all others 255. w and h come back with the margin added, so a 576 × 20
// bitmap gives a 616 × 60 buffer.
std::vector<unsigned char> Grey(const emu::TBitmap& p, int& w, int& h) {
  w = p.Width + 2 * kBorder;
  h = p.Height + 2 * kBorder;
  std::vector<unsigned char> grey(static_cast<std::size_t>(w) * h, 255);
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x)
      if (p.Pixel(x, y)) grey[static_cast<std::size_t>(y + kBorder) * w + x + kBorder] = 0;
  return grey;
}

}  // namespace

std::vector<std::string> ReadWithZbar(const emu::TBitmap& picture) {
  int w = 0, h = 0;
  std::vector<unsigned char> grey = Grey(picture, w, h);
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  // ZBAR_NONE with ZBAR_CFG_ENABLE turns every symbology on at once.
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* image = zbar_image_create();
  // Y800 is one grey byte per pixel, matching the buffer Grey builds.
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, static_cast<unsigned>(w), static_cast<unsigned>(h));
  // With no cleanup handler, zbar leaves freeing the data to grey, which outlives the scan.
  zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
  std::vector<std::string> found;
  // zbar_scan_image returns how many symbols it found; only a positive count walks the list.
  if (zbar_scan_image(scanner, image) > 0)
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
      found.emplace_back(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return found;
}

std::string ReadDataMatrix(const emu::TBitmap& picture) {
  int w = 0, h = 0;
  std::vector<unsigned char> grey = Grey(picture, w, h);
  DmtxImage* image = dmtxImageCreate(grey.data(), w, h, DmtxPack8bppK);
  DmtxDecode* decode = dmtxDecodeCreate(image, 1);
  // The region search gives up 10 000 ms from now.
  DmtxTime until = dmtxTimeAdd(dmtxTimeNow(), 10000);
  std::string text;
  // Only the first region found is decoded. If no region is found or its decoding fails, the empty
  // string is returned.
  if (DmtxRegion* region = dmtxRegionFindNext(decode, &until)) {
    if (DmtxMessage* message = dmtxDecodeMatrixRegion(decode, region, DmtxUndefined)) {
      text.assign(reinterpret_cast<const char*>(message->output), message->outputIdx);
      dmtxMessageDestroy(&message);
    }
    dmtxRegionDestroy(&region);
  }
  dmtxDecodeDestroy(&decode);
  dmtxImageDestroy(&image);
  return text;
}

}  // namespace zel::test
