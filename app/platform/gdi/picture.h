// Picture files: JPEG (through libjpeg) and Windows BMP, decoded into a
// QImage of format RGB32.
//
// BMP layout read here (little-endian):
//   file header, 14 bytes: 0 "BM", 2 u32 file size (not trusted), 6 u32
//   reserved, 10 u32 offset of the pixel rows;
//   info header at 14: u32 its size (12 for the old core header, 40 or more
//   otherwise). Core header: 4 u16 width, 6 u16 height, 8 u16 planes, 10 u16
//   bits. Info header: 4 i32 width, 8 i32 height (negative: rows top-down),
//   12 u16 planes, 14 u16 bits per pixel, 16 u32 compression (0 only),
//   32 u32 colours used (0: all 256);
//   palette right after the info header: 4 bytes B, G, R, 0 per colour (3 bytes
//   B, G, R with the core header); rows of 8 (palette index) or 24 (B, G, R)
//   bits per pixel, each padded to a multiple of 4 bytes, bottom row first
//   unless the height is negative.
// Every size and offset is checked against the data before it is used.
#pragma once
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

// Decoders of data in memory; false (and a null image) when the data is not a
// picture of the kind they read, is damaged or is cut short.
bool DecodeJpeg(const uint8_t* data, size_t size, QImage& image);
bool DecodeBmp(const uint8_t* data, size_t size, QImage& image);

// The picture file at path, decoded by its extension (.JPG, .JPEG or .BMP in
// any letter case). A missing or unreadable file leaves the image null and
// answers false without a report. A file is decoded once per run: a later
// load of the same, unchanged file (size, time and identity on disk) shares
// the pixels decoded before.
bool LoadJpegOrBmp(const std::string& path, QImage& image);

// The size of the picture in a JPEG file, read from its headers alone with
// the checks the decoder makes there, so that a caller can take a picture's
// measure without decoding it. False for a missing or unreadable file and for
// headers the decoder refuses; a file whose data is damaged past its headers
// passes here and fails the decoding.
bool ReadJpegSize(const std::string& path, int& width, int& height);

// The same, reporting "Could not load resource: <path>" when the file gives no
// picture; the caller decides whether that ends the program.
bool LoadPictureFile(const std::string& path, QImage& image);

// The largest picture the decoders accept, in pixels of either side.
constexpr int kMaxPictureSide = 16384;

}  // namespace Platform
