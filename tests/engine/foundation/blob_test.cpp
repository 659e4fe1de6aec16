// Blobs: appending, sections, the Base64 form and bzip2 compression, with their failures.
#include "engine/foundation/blob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Takes the length from the blob, so zero bytes inside it do not end the string.
std::string Bytes(CBlob const& blob) {
  return std::string(blob.GetData(), blob.GetSize());
}

// Appends the whole string by its size, zeros included and without an extra terminator.
CBlob BlobOf(const std::string& bytes) {
  CBlob blob;
  blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
  return blob;
}

TEST(Blob, AppendsTextsWithTheirZeroAndNumbersLeastSignificantFirst) {
  CBlob blob;
  blob.Append(CString("ab"));
  blob.Append(static_cast<uint32_t>(258));
  blob.Append(static_cast<unsigned char>(9));
  // The source is the blob itself, so its bytes must survive if the storage has to move while
  // growing.
  blob.Append(blob);
  // 258 is 0x102, stored as 02 01 00 00. The literal is split after \x09 because a and b would
  // otherwise be read as further hex digits. Twice 3 + 4 + 1 bytes make 16.
  EXPECT_EQ(Bytes(blob), std::string("ab\0\x02\x01\0\0\x09" "ab\0\x02\x01\0\0\x09", 16));
  // SetCapacity changes the size as well, cutting off the bytes past it.
  blob.SetCapacity(2);
  EXPECT_EQ(Bytes(blob), "ab");
  // Growing must write zeros: the byte at index 3 held 2 before the cut and may not come back.
  blob.SetCapacity(4);
  EXPECT_EQ(Bytes(blob), std::string("ab\0\0", 4));
  EXPECT_EQ(blob.GetCapacity(), 4u);
}

TEST(Blob, SectionsClampToTheSize) {
  CBlob blob = BlobOf("12345");
  // The arguments are a start and an end, not a length; the end is excluded and clamped to the
  // size. A start past the size, or past the end, gives an empty blob.
  EXPECT_EQ(Bytes(blob.GetSection(2, 100)), "345");
  EXPECT_EQ(Bytes(blob.GetSection(1, 3)), "23");
  EXPECT_EQ(blob.GetSection(7, 9).GetSize(), 0u);
  EXPECT_EQ(blob.GetSection(3, 2).GetSize(), 0u);
}

TEST(Blob, CopyKeepsBytesAssignmentAlsoTheText) {
  CBlob blob = BlobOf("x");
  blob.SetDataString(CString("note"));
  CBlob copy(blob);
  // The copy constructor leaves the attached text behind, unlike the assignment below.
  EXPECT_EQ(copy.GetDataString(), CString());
  CBlob assigned;
  assigned = blob;
  EXPECT_EQ(assigned.GetDataString(), CString("note"));
  EXPECT_EQ(Bytes(assigned), "x");
}

// Every way of changing a blob, over a long sequence, against the same changes of plain bytes:
// appends that fit and that grow the storage, appending the blob to itself, shrinking and
// zero-filled growing, and assigning blobs both larger and smaller than the storage held.
TEST(Blob, LongSequenceOfChangesKeepsTheBytesOfAPlainString) {
  CBlob blob;
  std::string plain;
  std::string const source = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (unsigned step = 0; step < 3000; ++step) {
    // Runs through all lengths from 0 to 28, since 7 and 29 share no factor. The start offset is
    // at most 6, so a read ends by index 34 of the 36-character source.
    unsigned const n = (step * 7 + 3) % 29;
    switch (step % 9) {
      case 0: case 1: case 2:
        blob.Append(source.data() + step % 7, n);
        plain.append(source.data() + step % 7, n);
        break;
      case 3:
        // Appending a text adds its terminating zero, which the plain string has to be given by
        // hand.
        blob.Append(CString(source.substr(0, n % 5)));
        plain.append(source.substr(0, n % 5)).push_back('\0');
        break;
      case 4:
        // The product may wrap; it is unsigned, so the blob and the shifts below see the same
        // wrapped value.
        blob.Append(static_cast<uint32_t>(0x01020304u * step));
        for (int shift = 0; shift < 32; shift += 8) plain.push_back(static_cast<char>(((0x01020304u * step) >> shift) & 0xFF));
        blob.Append(static_cast<unsigned char>(step));
        plain.push_back(static_cast<char>(static_cast<unsigned char>(step)));
        break;
      case 5:
        // Doubling without this bound would grow the data exponentially over 3000 steps.
        if (plain.size() < 4000) {
          blob.Append(blob);
          plain += plain;
        }
        break;
      case 6:
        // Shrinks or grows depending on n: 100 bytes with n 3 become 53, 10 bytes with n 20 become
        // 25 with zeros at the end.
        blob.SetCapacity(static_cast<unsigned long>(plain.size() / 2 + n));
        plain.resize(plain.size() / 2 + n, '\0');
        break;
      case 7: {
        // A target a third as large makes the assignment grow; assigning one byte to the large
        // blob below tests the opposite case.
        CBlob other = BlobOf(plain.substr(0, plain.size() / 3));
        other = blob;
        ASSERT_EQ(Bytes(other), plain);
        ASSERT_TRUE(other == blob);
        CBlob small = BlobOf("q");
        blob = small;
        plain = "q";
        // Brings the long contents back through a copy, so that the sequence does not start again
        // from one byte.
        CBlob back(other);
        blob = back;
        plain = Bytes(other);
        break;
      }
      default:
        // The start is clamped because substr throws past the end, whereas GetSection returns an
        // empty blob.
        ASSERT_EQ(Bytes(blob.GetSection(n, n + 11)), plain.substr(std::min<std::size_t>(n, plain.size()), 11));
        break;
    }
    ASSERT_EQ(Bytes(blob), plain) << "step " << step;
  }
  blob.SetCapacity(0);
  EXPECT_EQ(blob.GetSize(), 0u);
  EXPECT_TRUE(blob == CBlob());
}

// A blob grown piece by piece to tens of megabytes passes through every size below; what is
// kept of that storage afterwards is one blob's worth, and the next such blob grows straight
// into it, so that saving again and again keeps no more.
TEST(Blob, LargeStorageKeptIsOneBlobsWorthAndTakenAgainWhole) {
  std::string const piece(256 << 10, 'x');
  // Earlier tests in the same process may have left storage behind, so the checks are made against
  // this starting value.
  std::size_t const kept = BlobStorage::KeptBytes();
  // The blob dies at the end of each call, which is when its storage can be kept for the next one.
  // 80 pieces of 256 KiB make 20 MiB.
  auto const grow = [&piece] {
    CBlob blob;
    for (int i = 0; i < 80; ++i) blob.Append(piece.data(), static_cast<unsigned long>(piece.size()));
    EXPECT_EQ(blob.GetSize(), 80ul * piece.size());
    EXPECT_EQ(blob.GetData()[blob.GetSize() - 1], 'x');
  };
  grow();
  std::size_t const afterFirst = BlobStorage::KeptBytes();
  EXPECT_GT(afterFirst, kept);
  EXPECT_LE(afterFirst, std::max<std::size_t>(kept, std::size_t(32) << 20))
      << "the 20 MiB blob's storage of 32 MiB, not also the 2 to 16 MiB it grew through";
  grow();
  // An equal count shows that the second blob reused the kept storage and added none.
  EXPECT_EQ(BlobStorage::KeptBytes(), afterFirst);
}

TEST(Base64, KnownTexts) {
  struct Case {
    // A std::string, since one case is a single zero byte that a C string would lose.
    std::string bytes;
    const char* text;
  } cases[] = {
      {"", ""}, {std::string(1, '\0'), "AA=="}, {"abc", "YWJj"}, {"ab", "YWI="},
      {"\xFF\xFE\xFD", "//79"}, {"any carnal pleas", "YW55IGNhcm5hbCBwbGVhcw=="},
  };
  for (const Case& c : cases) {
    CBlob blob = BlobOf(c.bytes);
    EXPECT_EQ(blob.GetBase64(), CString(c.text));
    // The "=" already in the blob shows that decoding appends and leaves earlier bytes alone.
    CBlob decoded = BlobOf("=");
    EXPECT_TRUE(decoded.AppendBase64(CString(c.text))) << c.text;
    EXPECT_EQ(Bytes(decoded), "=" + c.bytes) << c.text;
  }
}

TEST(Base64, RoundTripsEveryLength) {
  std::string bytes;
  // Lengths 0 to 399 meet all three remainders modulo 3, and so each amount of padding.
  for (int n = 0; n < 400; ++n) {
    CBlob blob = BlobOf(bytes);
    CString text = blob.GetBase64();
    EXPECT_EQ(static_cast<unsigned long>(text.GetSize()), CyoEncode::Base64EncodeGetLength(n));
    CBlob back;
    ASSERT_TRUE(back.AppendBase64(text));
    ASSERT_EQ(Bytes(back), bytes) << n;
    // 37 is odd, so the low byte of n * 37 takes all 256 values before it repeats.
    bytes += static_cast<char>(n * 37);
  }
}

TEST(Base64, BadTextIsAFailureAndChangesNothing) {
  const char* bad[] = {
      "YWJjZ",     // length 5
      "YW",        // length 2
      "YW*j",      // outside the alphabet
      "YWJj\nYWJj",
      "Y===",      // padding too early
      "=AAA",
      "YW=j",      // data after padding
  };
  for (const char* text : bad) {
    CBlob blob = BlobOf("keep");
    EXPECT_FALSE(blob.AppendBase64(CString(text))) << text;
    EXPECT_EQ(Bytes(blob), "keep") << text;
  }
  CBlob blob = BlobOf("keep");
  // The explicit size of 8 keeps the zero byte inside the text. Eight is a multiple of four, so
  // the length is no reason to refuse it.
  EXPECT_FALSE(blob.AppendBase64(CString("YWJj\0AAA", 8)));
  char out[8];
  EXPECT_THROW(CyoDecode::Base64Decode(out, "abcde", 5), std::runtime_error);
  // EXPECT_THROW checks the type alone; the message needs a catch block of its own.
  try {
    CyoDecode::Base64Decode(out, "abcde", 5);
  } catch (std::runtime_error const& e) {
    EXPECT_STREQ(e.what(), "Invalid source, size is not a multiple of 4");
  }
  EXPECT_THROW(CyoEncode::Base64Encode(nullptr, "a", 1), std::runtime_error);
}

TEST(Base64, PaddedGroupsMayStandInsideJoinedPieces) {
  CBlob blob;
  // The padding closes its own group of four, so a new group may follow: AA== gives one zero byte
  // and YWJj gives abc. Data after padding within a group is refused, as in "YW=j".
  EXPECT_TRUE(blob.AppendBase64(CString("AA==YWJj")));
  EXPECT_EQ(Bytes(blob), std::string("\0abc", 4));
}

TEST(Base32, KnownTexts) {
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {{"f", "MY======"}, {"fo", "MZXQ===="}, {"foo", "MZXW6==="},
               {"foob", "MZXW6YQ="}, {"fooba", "MZXW6YTB"}, {"foobar", "MZXW6YTBOI======"}};
  for (const Case& c : cases) {
    std::string bytes(c.bytes);
    std::string out(CyoEncode::Base32EncodeGetLength(bytes.size()), '?');
    // The buffer is sized by the length function and then cut to the count the encoder returns, so
    // a leftover '?' would show in the comparison.
    out.resize(CyoEncode::Base32Encode(out.data(), bytes.data(), bytes.size()));
    EXPECT_EQ(out, c.text);
  }
}

TEST(Zip, RoundTrips) {
  std::string repetitive;
  for (int i = 0; i < 200000; ++i) repetitive += "province=" + std::to_string(i % 97) + "\n";
  std::string noisy;
  // A fixed start value makes the noise the same on each run. The top byte is used because the low
  // bits of such a generator repeat after short periods.
  uint32_t state = 1;
  for (int i = 0; i < 100000; ++i) {
    state = state * 1103515245u + 12345u;
    noisy += static_cast<char>(state >> 24);
  }
  for (const std::string& bytes : {std::string(), std::string("a"), repetitive, noisy}) {
    CBlob source = BlobOf(bytes);
    CBlob packed = BlobOf("pre");
    CZip zip;
    ASSERT_TRUE(zip.Compress(&source, &packed));
    // Compress appends behind the existing "pre"; BZh is the signature that opens a bzip2 stream.
    EXPECT_EQ(Bytes(packed).substr(0, 6), "preBZh");
    CBlob stream = packed.GetSection(3, packed.GetSize());
    CBlob unpacked = BlobOf("pre");
    ASSERT_TRUE(zip.DeCompress(&stream, &unpacked));
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of text.
    EXPECT_TRUE(Bytes(unpacked) == "pre" + bytes);
  }
}

TEST(Zip, CompressionMatchesTheLibraryBufferToBuffer) {
  std::string bytes(5000, 'x');
  CBlob source = BlobOf(bytes);
  CBlob packed;
  CZip().Compress(&source, &packed);
  std::string direct(6000, '\0');
  // Holds the room in the output buffer on entry and the number of bytes written on return.
  unsigned int length = direct.size();
  ASSERT_TRUE(CBzip().CompressBuffer(direct.data(), &length, bytes.data(), bytes.size()));
  EXPECT_EQ(Bytes(packed), direct.substr(0, length));
  std::string back(5000, '\0');
  unsigned int backLength = back.size();
  ASSERT_TRUE(CBzip().DecompressBuffer(back.data(), &backLength, direct.data(), length));
  EXPECT_EQ(backLength, 5000u);
  // Ten bytes of room for 5000 must fail rather than return a shortened result.
  backLength = 10;
  EXPECT_FALSE(CBzip().DecompressBuffer(back.data(), &backLength, direct.data(), length));
}

TEST(Zip, CorruptDataIsAFailureAndLeavesTheDestination) {
  CBlob source = BlobOf(std::string(100000, 'q') + "tail");
  CBlob packed;
  ASSERT_TRUE(CZip().Compress(&source, &packed));
  // A bzip2 stream ends with an end mark and a checksum, so losing 5 bytes damages the closing
  // part while the block before it stays whole.
  CBlob truncated = packed.GetSection(0, packed.GetSize() - 5);
  CBlob flipped = packed;
  // Changes the copy; packed itself stays intact.
  flipped.GetData()[packed.GetSize() / 2] ^= 0x55;
  for (CBlob* bad : {&truncated, &flipped}) {
    CBlob dest = BlobOf("keep");
    EXPECT_FALSE(CZip().DeCompress(bad, &dest));
    EXPECT_EQ(Bytes(dest), "keep");
  }
  // Empty input is a failure and not an empty result, since even zero bytes compress to a stream
  // with a header. "BZh9" is such a header with nothing behind it.
  for (const std::string& bytes : {std::string(), std::string("not bzip2 at all"), std::string("BZh9")}) {
    CBlob input = BlobOf(bytes);
    CBlob dest = BlobOf("keep");
    EXPECT_FALSE(CZip().DeCompress(&input, &dest));
    EXPECT_EQ(Bytes(dest), "keep");
  }
}

TEST(Zip, OutputBeyondTheLimitIsRefused) {
  // 120,000,000 zero bytes pack into a few hundred bytes; unpacking must stop at the limit.
  std::string zeros(120000000, '\0');
  std::string packed(1 << 20, '\0');
  unsigned int length = packed.size();
  ASSERT_TRUE(CBzip().CompressBuffer(packed.data(), &length, zeros.data(), zeros.size()));
  // clear alone would keep the 120 MB allocated, so shrink_to_fit asks for its release before the
  // unpacking needs memory.
  zeros.clear();
  zeros.shrink_to_fit();
  CBlob bomb = BlobOf(packed.substr(0, length));
  CBlob dest;
  EXPECT_FALSE(CZip().DeCompress(&bomb, &dest));
  // Output made before the limit was reached must not be left in the destination.
  EXPECT_EQ(dest.GetSize(), 0u);
}

}  // namespace
