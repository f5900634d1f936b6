/*
 * Decodes JPEG and uncompressed BMP data into RGB32 images and loads picture files through a cache
 * shared by all callers. LoadPictureFile adds a report on failure to LoadJpegOrBmp, which answers
 * from the cache while the file's stat data still match, and otherwise reads the file and picks
 * the decoder by extension. ReadJpegSize goes round the cache and reads just the header. The
 * decoders clear the output image first and set it last, so a refused picture leaves it null.
 */
#include "platform/gdi/picture.h"

#include <sys/stat.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include <jpeglib.h>

#include "platform/kernel/report.h"

namespace Platform {

namespace {

// Pixels of the largest picture: sides are bounded too, this keeps the product
// (and the allocation) in reason.
constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;
constexpr std::streamsize kMaxFileSize = 256LL * 1024 * 1024;

// Puts the value together from single bytes, low byte first, so neither the machine's byte order
// nor the alignment of p matters: 28 01 (hex) gives 0x0128 = 296.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// The product test alone lets through up to 67108864 pixels, which is 8192 x 8192.
bool SizeAcceptable(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPixels;
}

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the decoder. Warnings (corrupt or cut-short data) are
// counted, and a picture with any is refused.
struct JpegError {
  // Must stay the first member: JpegErrorExit casts libjpeg's pointer to it back to the whole
  // JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Negative levels are warnings, the others trace messages. This replaces libjpeg's own handler, so
// the count RunJpeg checks at the end has to be kept here.
void JpegMessage(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

void JpegOutputMessage(j_common_ptr) {}

// A cleared decompressor whose errors jump back through error.jump and whose
// messages go nowhere.
void PrepareJpeg(jpeg_decompress_struct& info, JpegError& error) {
  // Zeroed so that jpeg_destroy_decompress can run even when jpeg_create_decompress failed; err is
  // set before the create call because that call may already report through it.
  std::memset(&info, 0, sizeof info);
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegMessage;
  error.manager.output_message = JpegOutputMessage;
}

// Runs the decompression; everything that owns memory lives in the caller, so
// a jump out of libjpeg leaves nothing behind.
bool RunJpeg(jpeg_decompress_struct& info, JpegError& error, const uint8_t* data, size_t size,
             std::vector<uint8_t>& rows, int& width, int& height) {
  // Armed before the first libjpeg call, since an error in any of them jumps back here and becomes
  // the false result.
  if (setjmp(error.jump) != 0) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  // Grey and three-component pictures go on; four-component ones such as CMYK are refused.
  if (info.num_components != 1 && info.num_components != 3) return false;
  if (!SizeAcceptable(info.image_width, info.image_height)) return false;
  // Belongs between these two calls: jpeg_read_header sets a default colour space and
  // jpeg_start_decompress acts on the choice. Grey pictures also come out as three bytes per
  // pixel, which the row arithmetic below counts on.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) return false;
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  rows.resize(static_cast<size_t>(width) * 3 * static_cast<size_t>(height));
  // jpeg_read_scanlines advances output_scanline, which both places the next row and ends the
  // loop.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rows.data() + static_cast<size_t>(info.output_scanline) * width * 3;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&info);
  // Data cut short can still decode to the last row, as libjpeg fills in an end marker with a
  // warning; the count is what gives it away.
  return error.manager.num_warnings == 0;
}

// The header part of RunJpeg: the frame's size as the decoder would accept it.
bool RunJpegHeader(jpeg_decompress_struct& info, JpegError& error, std::FILE* file, int& width, int& height) {
  if (setjmp(error.jump) != 0) return false;
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (info.num_components != 1 && info.num_components != 3) return false;
  if (!SizeAcceptable(info.image_width, info.image_height)) return false;
  width = static_cast<int>(info.image_width);
  height = static_cast<int>(info.image_height);
  // Decompression is never started, so there is nothing to finish; the caller destroys the
  // decompressor on every path.
  return true;
}

// Only the path's letters are raised to capitals, so ext has to be given in capitals.
bool HasExtension(const std::string& path, const char* ext) {
  const size_t n = std::strlen(ext);
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = path[path.size() - n + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != ext[i]) return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  // The file was opened at its end, so the position is its size; a failed tellg gives -1 and is
  // refused below.
  const std::streamsize size = file.tellg();
  if (size <= 0 || size > kMaxFileSize) return false;
  bytes.resize(static_cast<size_t>(size));
  file.seekg(0);
  return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

// Every picture file decoded in this run, with what identified the file then:
// the program's pictures are read once however often windows and games load
// them, and a file that changes on disk is decoded again. A QImage shares its
// pixels until one holder changes them, so handing out copies is cheap.
struct TDecoded {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified = 0;  // ns
  QImage image;
};

// Guards g_Decoded. LoadJpegOrBmp releases it while reading and decoding, so two threads may
// decode the same file at once; the later one to finish replaces the entry.
std::mutex g_DecodedLock;
std::map<std::string, TDecoded> g_Decoded;

// The time must be put together exactly as LoadJpegOrBmp stores it, or no lookup would match.
bool SameFile(const TDecoded& d, const struct stat& st) {
  return d.device == st.st_dev && d.inode == st.st_ino && d.size == st.st_size &&
         d.modified == static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, QImage& image) {
  image = QImage();
  if (data == nullptr || size < 4) return false;
  jpeg_decompress_struct info;
  JpegError error;
  PrepareJpeg(info, error);
  std::vector<uint8_t> rows;
  int width = 0;
  int height = 0;
  const bool ok = RunJpeg(info, error, data, size, rows, width, height);
  // Needed after failures too, as RunJpeg returns without freeing what libjpeg allocated.
  jpeg_destroy_decompress(&info);
  if (!ok) return false;
  QImage decoded(width, height, QImage::Format_RGB32);
  if (decoded.isNull()) return false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = rows.data() + static_cast<size_t>(y) * width * 3;
    QRgb* out = reinterpret_cast<QRgb*>(decoded.scanLine(y));
    for (int x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
  }
  image = std::move(decoded);
  return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, QImage& image) {
  image = QImage();
  if (data == nullptr || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
  const uint64_t pixelOffset = U32(data + 10);
  const uint64_t headerSize = U32(data + 14);
  // A 12-byte header has 16-bit sides and three-byte palette entries; those of 40 bytes and up
  // share the field offsets read below.
  if (headerSize != 12 && headerSize < 40) return false;
  if (14 + headerSize > size) return false;
  const uint8_t* h = data + 14;
  int64_t width = 0;
  int64_t height = 0;
  uint32_t planes = 0;
  uint32_t bits = 0;
  uint32_t compression = 0;
  uint64_t colours = 0;
  uint64_t paletteEntrySize = 4;
  if (headerSize == 12) {
    width = U16(h + 4);
    height = U16(h + 6);
    planes = U16(h + 8);
    bits = U16(h + 10);
    paletteEntrySize = 3;
  } else {
    width = I32(h + 4);
    height = I32(h + 8);
    planes = U16(h + 12);
    bits = U16(h + 14);
    compression = U32(h + 16);
    colours = U32(h + 32);
  }
  const bool topDown = height < 0;
  // A negative height means the top row comes first. In 64 bits even the lowest 32-bit value can
  // be negated.
  if (topDown) height = -height;
  if (planes != 1 || compression != 0 || (bits != 8 && bits != 24)) return false;
  if (!SizeAcceptable(width, height)) return false;

  QRgb palette[256];
  // Presets black for pixels that point past a short palette: with 16 colours stored, value 200
  // reads as black.
  for (QRgb& entry : palette) entry = qRgb(0, 0, 0);
  if (bits == 8) {
    // Zero stands for the full 256 entries.
    if (colours == 0) colours = 256;
    if (colours > 256) return false;
    const uint64_t paletteStart = 14 + headerSize;
    const uint64_t paletteEnd = paletteStart + colours * paletteEntrySize;
    if (paletteEnd > size || paletteEnd > pixelOffset) return false;
    for (uint64_t i = 0; i < colours; ++i) {
      const uint8_t* p = data + paletteStart + i * paletteEntrySize;
      palette[i] = qRgb(p[2], p[1], p[0]);
    }
  }
  // Rows are padded to four bytes: 5 pixels of 24 bits make 120 bits, (120 + 31) / 32 = 4 words,
  // so 16 bytes.
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  if (pixelOffset < 14 + headerSize) return false;
  // The first test keeps the subtraction in the second from wrapping below zero.
  if (pixelOffset > size || stride * static_cast<uint64_t>(height) > size - pixelOffset) return false;

  QImage decoded(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (decoded.isNull()) return false;
  for (int64_t y = 0; y < height; ++y) {
    // Files are normally stored bottom row first: with a height of 10, picture row 0 is file row
    // 9.
    const int64_t fileRow = topDown ? y : height - 1 - y;
    const uint8_t* in = data + pixelOffset + static_cast<uint64_t>(fileRow) * stride;
    QRgb* out = reinterpret_cast<QRgb*>(decoded.scanLine(static_cast<int>(y)));
    if (bits == 8) {
      for (int64_t x = 0; x < width; ++x) out[x] = palette[in[x]];
    } else {
      for (int64_t x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
    }
  }
  image = std::move(decoded);
  return true;
}

bool ReadJpegSize(const std::string& path, int& width, int& height) {
  if (!HasExtension(path, ".JPG") && !HasExtension(path, ".JPEG")) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  jpeg_decompress_struct info;
  JpegError error;
  PrepareJpeg(info, error);
  const bool ok = RunJpegHeader(info, error, file, width, height);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return ok;
}

bool LoadJpegOrBmp(const std::string& path, QImage& image) {
  image = QImage();
  const bool jpeg = HasExtension(path, ".JPG") || HasExtension(path, ".JPEG");
  const bool bmp = HasExtension(path, ".BMP");
  if (!jpeg && !bmp) return false;
  struct stat st {};
  // Taken before the file is read: if it changes in between, the entry carries the older stat data
  // and the next load decodes again.
  if (::stat(path.c_str(), &st) != 0) return false;
  {
    std::lock_guard<std::mutex> lock(g_DecodedLock);
    const auto found = g_Decoded.find(path);
    if (found != g_Decoded.end() && SameFile(found->second, st)) {
      image = found->second.image;
      return true;
    }
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  const bool ok = jpeg ? DecodeJpeg(bytes.data(), bytes.size(), image) : DecodeBmp(bytes.data(), bytes.size(), image);
  std::lock_guard<std::mutex> lock(g_DecodedLock);
  if (ok) {
    g_Decoded[path] = TDecoded{st.st_dev, st.st_ino, st.st_size,
                               static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, image};
  } else {
    // A changed file that fails to decode loses its old entry, which frees the cache's hold on the
    // outdated image.
    g_Decoded.erase(path);
  }
  return ok;
}

bool LoadPictureFile(const std::string& path, QImage& image) {
  if (LoadJpegOrBmp(path, image)) return true;
  Report("Could not load resource: %s", path.c_str());
  return false;
}

}  // namespace Platform
