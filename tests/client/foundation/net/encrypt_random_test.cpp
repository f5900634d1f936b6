// Bounded randomized checks of the codec, seeded so that a failure repeats.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "client/foundation/net/encrypt.h"
#include "client/foundation/net/encrypt_reference.h"

using Game::TDecode;
using Game::TEncrypt;
using TestSupport::LzwReferenceDecode;

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t Sum(const Bytes& b) {
  uint32_t s = 0;
  for (uint8_t c : b) s += c;
  return s;
}

// Inputs of several kinds: noise, few distinct bytes, long runs, and records
// of repeated structure like the server's messages.
Bytes MakeInput(std::mt19937& rng, size_t size, int kind) {
  Bytes b(size);
  switch (kind) {
    case 0:
      for (auto& c : b) c = uint8_t(rng());
      break;
    case 1:
      for (auto& c : b) c = uint8_t('a' + rng() % 3);
      break;
    case 2: {
      size_t i = 0;
      while (i < size) {
        const uint8_t v = uint8_t(rng() % 4);
        for (size_t n = 1 + rng() % 5000; n > 0 && i < size; --n) b[i++] = v;
      }
      break;
    }
    default:
      for (size_t i = 0; i < size; ++i) {
        const size_t field = i % 24;
        b[i] = field < 4 ? uint8_t(i / 24) : field < 8 ? uint8_t(rng() % 8) : uint8_t(field * 11);
      }
      break;
  }
  return b;
}

Bytes Container(TEncrypt& encrypt, const Bytes& input) {
  std::unique_ptr<uint8_t[]> out;
  uint32_t capacity = uint32_t(input.size() * 2 + 64);
  EXPECT_TRUE(encrypt.LzwCompress(input.data(), uint32_t(input.size()), out, capacity));
  return out ? Bytes(out.get(), out.get() + capacity) : Bytes{};
}

// Decode and the plain reference expander must agree on every container:
// both reject it, or both give the same bytes.
void ExpectSameAsReference(TDecode& decode, const Bytes& container, const char* what, int round) {
  std::unique_ptr<uint8_t[]> data;
  uint32_t length = 0;
  const bool ok = decode.Decode(container.data(), uint32_t(container.size()), data, length);
  const auto reference = LzwReferenceDecode(container.data(), container.size());
  ASSERT_EQ(ok, reference.Ok) << what << " round " << round;
  if (ok) {
    ASSERT_EQ(Bytes(data.get(), data.get() + length), reference.Data) << what << " round " << round;
  }
}

}  // namespace

TEST(TEncryptRandom, RoundTripsOfManySizes) {
  std::mt19937 rng(4107);
  TEncrypt encrypt;
  TDecode decode;
  std::vector<size_t> sizes;
  for (size_t n = 1; n <= 300; ++n) sizes.push_back(n);
  for (int i = 0; i < 40; ++i) sizes.push_back(1 + rng() % 70'000);
  for (size_t n : {511, 512, 513, 4095, 4096, 4097, 200'000}) sizes.push_back(n);

  int round = 0;
  for (size_t n : sizes) {
    const int kind = round++ % 4;
    const Bytes input = MakeInput(rng, n, kind);
    const Bytes container = Container(encrypt, input);
    ASSERT_EQ(container.at(container.size() - 9), 'U') << n;
    std::unique_ptr<uint8_t[]> data;
    uint32_t length = 0;
    ASSERT_TRUE(decode.Decode(container.data(), uint32_t(container.size()), data, length)) << n << " kind " << kind;
    ASSERT_EQ(Bytes(data.get(), data.get() + length), input) << n << " kind " << kind;

    // Encode as the login sends: capacity equal to the length.
    if (n <= 300) {
      std::unique_ptr<uint8_t[]> encoded;
      uint32_t capacity = uint32_t(n);
      ASSERT_TRUE(encrypt.Encode(input.data(), uint32_t(n), encoded, capacity));
      ASSERT_EQ(Bytes(encoded.get(), encoded.get() + capacity), container) << n;
    }
  }
}

TEST(TEncryptRandom, LargeRandomInputsPassSeveralClears) {
  std::mt19937 rng(40000);
  TEncrypt encrypt;
  TDecode decode;
  for (size_t n : {40'000, 300'000}) {
    const Bytes input = MakeInput(rng, n, 0);
    const Bytes container = Container(encrypt, input);
    const auto reference = LzwReferenceDecode(container.data(), container.size());
    ASSERT_TRUE(reference.Ok);
    EXPECT_GE(reference.Clears, int(n / 5000)) << n;
    // The server's compressor clears only once code 4095 is taken; one that
    // cleared sooner would still decode but no longer match it byte for byte.
    EXPECT_EQ(reference.EarlyClears, 0) << n;
    std::unique_ptr<uint8_t[]> data;
    uint32_t length = 0;
    ASSERT_TRUE(decode.Decode(container.data(), uint32_t(container.size()), data, length));
    ASSERT_EQ(Bytes(data.get(), data.get() + length), input) << n;
  }
}

TEST(TEncryptRandom, DamagedContainersAreRejectedOrMatchTheReference) {
  std::mt19937 rng(1107);
  TEncrypt encrypt;
  TDecode decode;
  std::vector<Bytes> bases;
  for (int i = 0; i < 24; ++i) bases.push_back(Container(encrypt, MakeInput(rng, 1 + rng() % 3000, i % 4)));
  // Runs give long strings; damage there gives codes beyond the dictionary.
  bases.push_back(Container(encrypt, Bytes(8000, 'z')));

  for (int round = 0; round < 3000; ++round) {
    Bytes c = bases[rng() % bases.size()];
    const size_t payload = c.size() - 9;
    switch (rng() % 6) {
      case 0:  // a few flipped bits anywhere
        for (int k = 1 + rng() % 4; k > 0; --k) c[rng() % c.size()] ^= uint8_t(1u << (rng() % 8));
        break;
      case 1:  // a byte of the code stream overwritten
        c[rng() % payload] = uint8_t(rng());
        break;
      case 2:  // cut short anywhere, also inside the trailer
        c.resize(rng() % c.size());
        break;
      case 3:  // code stream cut short, trailer kept
        c.erase(c.begin() + rng() % payload, c.begin() + payload);
        break;
      case 4:  // bytes dropped from or put into the code stream
        if (rng() % 2) c.erase(c.begin() + rng() % payload);
        else c.insert(c.begin() + rng() % payload, uint8_t(rng()));
        break;
      default:  // another length, sum or flag
        c[c.size() - 1 - rng() % 9] = uint8_t(rng() % 3 == 0 ? rng() : c[c.size() - 1 - rng() % 9] + 1);
        break;
    }
    ExpectSameAsReference(decode, c, "damaged", round);
  }
}

// Streams of codes chosen at random, many of them referring to codes not yet
// assigned, with a trailer that fits what they decode to.
TEST(TEncryptRandom, RandomCodeStreamsMatchTheReference) {
  std::mt19937 rng(2107);
  TDecode decode;
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint32_t> codes = {256, uint32_t(rng() % 256)};
    uint32_t next = 258;
    for (int n = 1 + rng() % 300; n > 0; --n) {
      const uint32_t pick = rng() % 100;
      uint32_t code;
      if (pick < 40) code = rng() % 256;
      else if (pick < 85) code = next > 258 ? 258 + rng() % (next - 258) : next;
      else if (pick < 95) code = next;
      else if (pick < 99) code = next + 1 + rng() % 40;
      else code = 256;
      if (code == 256) {
        codes.push_back(256);
        codes.push_back(uint32_t(rng() % 256));
        next = 258;
        continue;
      }
      codes.push_back(std::min<uint32_t>(code, 4095));
      ++next;
    }
    codes.push_back(257);
    // Expand once with a length no stream reaches, to learn what it gives.
    const Bytes probe = TestSupport::LzwPackCodes(codes, 19'999'999, 0);
    const auto first = LzwReferenceDecode(probe.data(), probe.size());
    const uint32_t length = uint32_t(std::max<size_t>(first.Data.size(), 1));
    const Bytes container = TestSupport::LzwPackCodes(codes, length, Sum(first.Data));
    if (first.Ended) ++accepted;
    ExpectSameAsReference(decode, container, "codes", round);
  }
  EXPECT_GT(accepted, 700);
}
