#include "engine/platform/Crypto.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Hex.h"

namespace {

using engine::Crypto;

using testsupport::Hex;

std::string Unhex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

TEST(Base64, RfcVectorsBothWays) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Crypto::Base64Encode(plain), encoded);
        EXPECT_EQ(Crypto::Base64Decode(encoded), plain) << encoded;
    }
}

TEST(Base64, EveryByteRoundTrips) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (std::size_t n = 0; n <= all.size(); n += 37) {
        std::string part = all.substr(0, n);
        EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(part)), part);
    }
}

TEST(Base64, RejectsAnythingNotStrict) {
    const char* bad[] = {"Zg",       "Zg=",      "Z===",     "====",     "Zm9v\n",  " Zm9v",
                         "Zm 9",     "Zm=v",     "Zg==Zg==", "Zh==",     "Zm9=",    "Zm-_",
                         "Zm9v====", "Zm8=\r\n", "\xc3\xa9\xc3\xa9"};
    for (const char* text : bad) EXPECT_FALSE(Crypto::Base64Decode(text).has_value()) << text;
}

TEST(Sha1, KnownAnswers) {
    EXPECT_EQ(Hex(std::string_view(reinterpret_cast<const char*>(Crypto::Sha1("").data()), 20)),
              "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Hex(std::string_view(reinterpret_cast<const char*>(Crypto::Sha1("abc").data()), 20)),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// NIST SP 800-38A, F.2.5 (CBC-AES256), first block; PKCS#7 adds one block after it.
TEST(Aes, NistCbcVectorAndRoundTrip) {
    const std::string key = Unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::string iv = Unhex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = Unhex("6bc1bee22e409f96e93d7e117393172a");
    auto cipher = Crypto::AesCbcEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(Hex(cipher->substr(0, 16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    EXPECT_EQ(Crypto::AesCbcDecrypt(*cipher, key, iv), plain);

    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
        std::string text(n, 'x');
        auto c = Crypto::AesCbcEncrypt(text, key, iv);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->size(), (n / 16 + 1) * 16);
        EXPECT_EQ(Crypto::AesCbcDecrypt(*c, key, iv), text);
    }
}

TEST(Aes, FailuresGiveNullopt) {
    const std::string key(32, 'k');
    const std::string iv(16, 'i');
    EXPECT_FALSE(Crypto::AesCbcEncrypt("x", std::string(31, 'k'), iv));
    EXPECT_FALSE(Crypto::AesCbcEncrypt("x", key, std::string(15, 'i')));
    EXPECT_FALSE(Crypto::AesCbcDecrypt("", key, iv));
    EXPECT_FALSE(Crypto::AesCbcDecrypt(std::string(17, 'c'), key, iv));
    // The first block alone of a plain text ending in 0x00 decrypts to a pad byte of 0.
    auto c = Crypto::AesCbcEncrypt(std::string(16, '\0'), key, iv);
    ASSERT_TRUE(c);
    EXPECT_FALSE(Crypto::AesCbcDecrypt(c->substr(0, 16), key, iv));
}

}  // namespace
