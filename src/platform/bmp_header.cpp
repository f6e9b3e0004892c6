/*
 * Refuses a bitmap by its header alone, before anything decodes it. Both entry points cap the
 * file's size and hand the leading bytes to CheckHeader: one has the whole file in memory, the
 * other reads just the start from disk and asks the file system for the size. CheckHeader reads
 * the fields, then tests picture size, depth, pixel offset and length in that order, the later
 * sums relying on the earlier limits. The first failure comes back as a phrase to follow the
 * file's name, and the caller's header is filled only on success.
 */
#include "platform/bmp_header.h"

#include "shell/data_file.h"

namespace pomute {

namespace {

constexpr size_t kFileHeaderBytes = 14;
// The file header, the longest picture header (version 5) and its masks.
constexpr size_t kLongestHeaderBytes = kFileHeaderBytes + 124;

// Builds the value byte by byte, lowest first, as BMP stores it, so neither the machine's byte
// order nor the pointer's alignment matters.
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Checks the header at the start of `bytes` (`available` of them) for a
// file of `fileSize` bytes.
std::string CheckHeader(const unsigned char* bytes, size_t available, uint64_t fileSize,
                        BmpHeader* out) {
  // 26 bytes hold the file header and the shortest picture header; the 18 that must be at hand
  // reach to the end of HeaderSize, read below.
  if (fileSize < kFileHeaderBytes + 12 || available < kFileHeaderBytes + 4)
    return "is " + std::to_string(fileSize) + " bytes long, too short for a bitmap's header";
  if (bytes[0] != 'B' || bytes[1] != 'M') return "is not a BMP file (it does not start with BM)";
  BmpHeader h;
  h.DataOffset = U32(bytes + 10);
  h.HeaderSize = U32(bytes + 14);
  const unsigned char* info = bytes + kFileHeaderBytes;
  if (h.HeaderSize == 12) {
    h.Width = U16(info + 4);
    h.Height = U16(info + 6);
    h.BitsPerPixel = U16(info + 10);
  } else if (h.HeaderSize >= 40 && h.HeaderSize <= 124) {
    if (available < kFileHeaderBytes + 40 || fileSize < kFileHeaderBytes + 40)
      return "is " + std::to_string(fileSize) + " bytes long, too short for a bitmap's header";
    h.Width = static_cast<int32_t>(U32(info + 4));
    // Widened to 64 bits before the sign is dropped: -2147483648 has no positive counterpart in 32
    // bits.
    const int64_t height = static_cast<int32_t>(U32(info + 8));
    h.TopDown = height < 0;
    h.Height = height < 0 ? -height : height;
    h.BitsPerPixel = U16(info + 14);
    h.Compression = U32(info + 16);
  } else {
    return "has a picture header of " + std::to_string(h.HeaderSize) +
           " bytes, which no BMP file has";
  }
  const std::string claimed = std::to_string(h.Width) + " x " +
                              std::to_string(h.TopDown ? -h.Height : h.Height) + " pixels";
  if (h.Width <= 0 || h.Height <= 0) return "claims " + claimed + ", which is no picture";
  // 4096 x 4096 is exactly the pixel limit and passes; 16384 x 16384 passes the side test and
  // fails on the product.
  if (h.Width > kMaxBmpSide || h.Height > kMaxBmpSide || h.Width * h.Height > kMaxBmpPixels)
    return "claims " + claimed + ", more than a sheet may have (at most " +
           std::to_string(kMaxBmpSide) + " on a side and " + std::to_string(kMaxBmpPixels) +
           " in all)";
  if (h.BitsPerPixel == 0 || h.BitsPerPixel > 32)
    return "claims " + std::to_string(h.BitsPerPixel) + " bits per pixel, which no BMP file has";
  if (h.DataOffset < kFileHeaderBytes + h.HeaderSize || h.DataOffset >= fileSize)
    return "says its pixels start at byte " + std::to_string(h.DataOffset) +
           ", outside the " + std::to_string(fileSize) + "-byte file";
  // Unpacked rows are padded to whole 32-bit words; run-length packed
  // pixels have no size known in advance.
  if (h.Compression == 0 || h.Compression == 3) {
    // A row of 3 pixels at 24 bits has 72 bits: (72 + 31) / 32 gives 3 words, so 12 bytes. The
    // side and depth limits above keep these 64-bit sums far from overflowing.
    const uint64_t rowBytes = (static_cast<uint64_t>(h.Width) * h.BitsPerPixel + 31) / 32 * 4;
    const uint64_t needed = h.DataOffset + rowBytes * static_cast<uint64_t>(h.Height);
    if (fileSize < needed)
      return "is cut short: " + std::to_string(fileSize) + " bytes, but " + claimed + " at " +
             std::to_string(h.BitsPerPixel) + " bits need " + std::to_string(needed);
  }
  if (out != nullptr) *out = h;
  return "";
}

}  // namespace

std::string CheckBmpHeader(const unsigned char* bytes, size_t size, BmpHeader* header) {
  if (size > kMaxBmpFileBytes)
    return "is " + std::to_string(size) + " bytes, more than the " +
           std::to_string(kMaxBmpFileBytes) + " a sheet may take";
  return CheckHeader(bytes, size, size, header);
}

std::string CheckBmpFile(const std::filesystem::path& path, BmpHeader* header) {
  // Only the header is read; the file's size comes from the file system.
  std::string start;
  std::string why;
  if (!ReadDataFile(path, DataFileRules{kLongestHeaderBytes, true}, start, why)) return why;
  std::error_code ec;
  const uintmax_t fileSize = std::filesystem::file_size(path, ec);
  if (ec) return "cannot be looked at: " + ec.message();
  if (fileSize > kMaxBmpFileBytes)
    return "is " + std::to_string(fileSize) + " bytes, more than the " +
           std::to_string(kMaxBmpFileBytes) + " a sheet may take";
  return CheckHeader(reinterpret_cast<const unsigned char*>(start.data()), start.size(), fileSize,
                     header);
}

}  // namespace pomute
