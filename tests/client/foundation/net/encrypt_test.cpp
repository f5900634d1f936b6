#include "client/foundation/net/encrypt.h"

#include <gtest/gtest.h>

#include "client/foundation/net/encrypt_reference.h"

#include <string>
#include <vector>
#include "support/bytes.h"

using Game::TDecode;
using Game::TEncrypt;

namespace {

using TestSupport::Bytes;
using TestSupport::PutU32;

Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Compress(TEncrypt& encrypt, const Bytes& input, uint32_t capacity) {
  std::unique_ptr<uint8_t[]> container;
  uint32_t length = capacity;
  EXPECT_TRUE(encrypt.LzwCompress(input.data(), uint32_t(input.size()), container, length));
  if (!container) return {};
  return Bytes(container.get(), container.get() + length);
}

// True with the expanded bytes in out; checks that a failure leaves nothing.
bool Expand(TDecode& decode, const Bytes& container, Bytes& out) {
  std::unique_ptr<uint8_t[]> data(new uint8_t[1]);
  uint32_t length = 77;
  const bool ok = decode.Decode(container.data(), uint32_t(container.size()), data, length);
  if (!ok) {
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
    return false;
  }
  out.assign(data.get(), data.get() + length);
  return true;
}

Bytes Stream(const std::vector<uint32_t>& codes, uint32_t length, uint32_t sum) {
  return TestSupport::LzwPackCodes(codes, length, sum);
}

uint32_t ByteSum(const Bytes& b) {
  uint32_t s = 0;
  for (uint8_t c : b) s += c;
  return s;
}

}  // namespace

TEST(TEncrypt, KnownContainers) {
  TEncrypt encrypt;
  TDecode decode;
  const Bytes abc = {0x00, 0xc3, 0x88, 0x19, 0x13, 0x10, 0x55, 0x26, 0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};
  const Bytes a = {0x00, 0xc3, 0x04, 0x04, 0x55, 0x61, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
  const Bytes abcStored = {0x61, 0x62, 0x63, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};

  EXPECT_EQ(Compress(encrypt, Of("abc"), 100), abc);
  EXPECT_EQ(Compress(encrypt, Of("a"), 100), a);
  EXPECT_EQ(Compress(encrypt, Of("abc"), 3), abcStored);

  // The login records go through Encode with their own length as capacity:
  // the stored first try is replaced by the LZW form (capacity 13 = 1.1 x 12).
  std::unique_ptr<uint8_t[]> container;
  uint32_t capacity = 3;
  ASSERT_TRUE(encrypt.Encode(reinterpret_cast<const uint8_t*>("abc"), 3, container, capacity));
  EXPECT_EQ(Bytes(container.get(), container.get() + capacity), abc);

  Bytes out;
  for (const Bytes* c : {&abc, &abcStored}) {
    ASSERT_TRUE(Expand(decode, *c, out));
    EXPECT_EQ(out, Of("abc"));
  }
  // A literal right after the clear may complete the output.
  ASSERT_TRUE(Expand(decode, a, out));
  EXPECT_EQ(out, Of("a"));
}

TEST(TEncrypt, BadArgumentsGiveNoContainer) {
  TEncrypt encrypt;
  const uint8_t data[] = {1, 2, 3};
  std::unique_ptr<uint8_t[]> container;
  uint32_t capacity = 10;
  EXPECT_FALSE(encrypt.LzwCompress(nullptr, 3, container, capacity));
  EXPECT_FALSE(encrypt.LzwCompress(data, 0, container, capacity));
  EXPECT_FALSE(encrypt.Encode(data, 0, container, capacity));
  capacity = 0;
  EXPECT_FALSE(encrypt.LzwCompress(data, 3, container, capacity));
  EXPECT_FALSE(encrypt.Encode(data, 3, container, capacity));
  EXPECT_EQ(container, nullptr);
}

// The stored form is given exactly when the code stream would pass the
// capacity, whichever code crosses it.
TEST(TEncrypt, CapacityDecidesTheForm) {
  TEncrypt encrypt;
  TDecode decode;
  Bytes input;
  for (int i = 0; i < 3000; ++i) input.push_back(uint8_t((i * 7) % 13 + (i / 100)));
  const Bytes lzw = Compress(encrypt, input, 1u << 30);
  ASSERT_EQ(lzw[lzw.size() - 9], 'U');
  const uint32_t payload = uint32_t(lzw.size() - 9);
  ASSERT_LT(payload, input.size());

  EXPECT_EQ(Compress(encrypt, input, payload), lzw);
  for (uint32_t capacity : {payload - 1, payload / 2, 1u}) {
    const Bytes stored = Compress(encrypt, input, capacity);
    ASSERT_EQ(stored.size(), input.size() + 9) << capacity;
    EXPECT_TRUE(std::equal(input.begin(), input.end(), stored.begin()));
    Bytes trailer = {0, 0, 0, 0, 0};
    PutU32(trailer, uint32_t(input.size()));
    EXPECT_EQ(Bytes(stored.end() - 9, stored.end()), trailer);
    Bytes out;
    ASSERT_TRUE(Expand(decode, stored, out));
    EXPECT_EQ(out, input);
  }
}

// Every compression starts a new dictionary; one encoder that has started
// more of them than its table can tell apart must still give what a fresh
// one gives. Here the strings of its first compression would come back to
// life when the count of dictionaries comes round to it again (one-byte
// inputs in between store no strings).
TEST(TEncrypt, ALongUsedEncoderGivesWhatAFreshOneGives) {
  Bytes input;
  for (int i = 0; i < 600; ++i) input.push_back(uint8_t((i * 31) % 7 + (i / 50)));
  TEncrypt fresh;
  const Bytes expected = Compress(fresh, input, 1u << 20);
  TEncrypt used;
  Compress(used, Bytes(input.rbegin(), input.rend()), 1u << 20);
  for (int i = 0; i < 65534; ++i) Compress(used, Of("a"), 100);
  EXPECT_EQ(Compress(used, input, 1u << 20), expected);
  EXPECT_EQ(Compress(used, input, 1u << 20), expected);
}

TEST(TEncrypt, EncodeAlwaysGivesTheLzwForm) {
  TEncrypt encrypt;
  TDecode decode;
  // Incompressible input: the code stream is longer than the input itself.
  Bytes input;
  uint32_t x = 12345;
  for (int i = 0; i < 5000; ++i) input.push_back(uint8_t((x = x * 1103515245 + 12345) >> 16));
  std::unique_ptr<uint8_t[]> container;
  uint32_t capacity = uint32_t(input.size());
  ASSERT_TRUE(encrypt.Encode(input.data(), uint32_t(input.size()), container, capacity));
  const Bytes got(container.get(), container.get() + capacity);
  EXPECT_EQ(got, Compress(encrypt, input, 1u << 30));
  // Longer than 1.1 times the stored form: more than one retry was needed.
  EXPECT_GT(got.size(), (input.size() + 9) * 11 / 10);
  Bytes out;
  ASSERT_TRUE(Expand(decode, got, out));
  EXPECT_EQ(out, input);
}

TEST(TDecode, RejectsBadContainers) {
  TEncrypt encrypt;
  TDecode decode;
  const Bytes abc = Compress(encrypt, Of("abc"), 100);
  auto withTrailer = [](Bytes payload, uint8_t flag, uint32_t sum, uint32_t length) {
    payload.push_back(flag);
    PutU32(payload, sum);
    PutU32(payload, length);
    return payload;
  };
  auto cut = [](Bytes b, size_t n) { return Bytes(b.begin(), b.end() - n); };
  auto dropPayloadByte = [&](size_t n) {
    Bytes b = abc;
    b.erase(b.begin() + (6 - n), b.begin() + 6);
    return b;
  };
  const Bytes aaa = Of("aaa");
  // 3839 literals after a clear fill the dictionary to its last code; one
  // more needs a code that does not exist.
  std::vector<uint32_t> full = {256};
  full.insert(full.end(), 3840, 'x');
  full.push_back(257);

  struct Case {
    const char* what;
    Bytes container;
  };
  const Case cases[] = {
      {"empty", {}},
      {"shorter than the trailer", cut(abc, 7)},
      {"trailer only, LZW flag", withTrailer({}, 'U', 0, 1)},
      {"length 0", withTrailer(Of("abc"), 0, 0, 0)},
      {"length 20,000,000", withTrailer(Of("abc"), 0, 0, 20'000'000)},
      {"stored length past the payload", withTrailer(Of("abc"), 0, 0, 4)},
      {"unknown flag", withTrailer(Of("abc"), 'V', 0, 3)},
      {"wrong sum", withTrailer(cut(abc, 9), 'U', 295, 3)},
      {"stream ends before the length", withTrailer(cut(abc, 9), 'U', 294, 4)},
      {"stream goes past the length", withTrailer(cut(abc, 9), 'U', 294, 2)},
      {"literal after a clear goes past the length", Stream({256, 'a', 256, 'b', 257}, 1, 'a')},
      {"end code runs off the payload", dropPayloadByte(1)},
      {"codes run off the payload", dropPayloadByte(3)},
      {"no end code at all", withTrailer(Bytes(abc.begin(), abc.begin() + 4), 'U', 294, 3)},
      {"first code not a clear", Stream({'a', 'a', 'a', 257}, 3, ByteSum(aaa))},
      {"end code first", Stream({257}, 1, 0)},
      {"code after a clear not a literal", Stream({256, 300, 257}, 3, ByteSum(aaa))},
      {"end code right after a clear", Stream({256, 257}, 1, 0)},
      {"dictionary overflow", Stream(full, 3840, 3840u * 'x')},
      // Code 300 is defined as itself plus a byte: a string without end.
      {"string longer than the stack", Stream({256, 'a', 300, 300, 257}, 6, 6 * 'a')},
  };
  for (const Case& c : cases) {
    Bytes out;
    EXPECT_FALSE(Expand(decode, c.container, out)) << c.what;
  }
  std::unique_ptr<uint8_t[]> data;
  uint32_t length = 0;
  EXPECT_FALSE(decode.Decode(nullptr, 20, data, length));

  // The boundaries of the same rules, accepted.
  full.erase(full.end() - 2);
  const struct {
    const char* what;
    Bytes container;
    Bytes expected;
  } good[] = {
      {"stored, shorter than its payload", withTrailer(Of("abcd"), 0, 0, 3), Of("abc")},
      {"the last dictionary code", Stream(full, 3839, 3839u * 'x'), Bytes(3839, 'x')},
      // A code beyond the next one stands for the previous string plus its
      // first byte.
      {"code beyond the next", Stream({256, 'a', 300, 257}, 3, ByteSum(aaa)), aaa},
      {"clear code mid-stream", Stream({256, 'a', 'b', 256, 'c', 258, 257}, 5, ByteSum(Of("abccc"))), Of("abccc")},
  };
  for (const auto& g : good) {
    Bytes out;
    EXPECT_TRUE(Expand(decode, g.container, out)) << g.what;
    EXPECT_EQ(out, g.expected) << g.what;
  }
}

TEST(TDecode, LargestLengthIsAccepted) {
  TDecode decode;
  Bytes stored(19'999'999 + 9, 'q');
  std::fill(stored.end() - 9, stored.end(), 0);
  stored[stored.size() - 4] = uint8_t(19'999'999 & 0xff);
  stored[stored.size() - 3] = uint8_t(19'999'999 >> 8);
  stored[stored.size() - 2] = uint8_t(19'999'999 >> 16);
  stored[stored.size() - 1] = uint8_t(19'999'999 >> 24);
  std::unique_ptr<uint8_t[]> data;
  uint32_t length = 0;
  ASSERT_TRUE(decode.Decode(stored.data(), uint32_t(stored.size()), data, length));
  EXPECT_EQ(length, 19'999'999u);
  EXPECT_EQ(data[length - 1], 'q');
}
