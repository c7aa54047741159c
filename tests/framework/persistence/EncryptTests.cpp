#include "framework/calyx/persistence/Encrypt.h"

#include <gtest/gtest.h>

#include "tests/framework/persistence/SaveStoreFixture.h"

namespace calyx::test {
namespace {

// The key derivation against the openssl command line: 99 chained SHA-1 digests of the
// pass phrase, then SHA-1 of that for bytes 0-19 and of "1" + it for bytes 20-31.
TEST(Encrypt, DerivedKeyMatchesAnIndependentSha1Chain) {
    std::string pattern = (std::filesystem::temp_directory_path() / "duskmere-kdf-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    for (const std::string& phrase : {PassPhrase(), std::string("short")}) {
        WriteRaw(dir / "b", phrase);
        const std::string d = "'" + dir.string() + "'";
        int status = -1;
        std::string hex = Shell(
            "cd " + d + " && i=0; while [ $i -lt 99 ]; do openssl dgst -sha1 -binary b > n && mv n b; i=$((i+1)); done;"
            " openssl dgst -sha1 -binary b | od -An -tx1 | tr -d ' \\n';"
            " printf 1 > c && cat b >> c && openssl dgst -sha1 -binary c | od -An -tx1 | tr -d ' \\n' | cut -c1-24 | tr -d '\\n'",
            &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(Hex(Encrypt::DeriveKey(phrase)), hex);
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(Encrypt::keysize, 256);
    EXPECT_EQ(Encrypt::DeriveKey("x").size(), 32u);
    EXPECT_EQ(Encrypt::InitVector().size(), 16u);
}

TEST(Encrypt, RoundTripAndFailuresGiveEmptyText) {
    const std::string plain = R"({"$type":"Duskmere.SaveTable","LastSave":1})";
    const std::string cipher = Encrypt::EncryptString(plain, "phrase");
    EXPECT_EQ(Encrypt::DecryptString(cipher, "phrase"), plain);
    EXPECT_EQ(Encrypt::DecryptString(cipher.substr(0, cipher.size() - 4), "phrase"), "");
    EXPECT_EQ(Encrypt::DecryptString("not base64!", "phrase"), "");
    EXPECT_EQ(Encrypt::DecryptString("", "phrase"), "");
    // The other key's output is garbage at best; it must never read as the plain text.
    EXPECT_NE(Encrypt::DecryptString(cipher, "other"), plain);
}

// The keys come from the app at start; without them, or with a vector of the wrong size,
// nothing is enciphered (a save under a wrong key would be unreadable later).
TEST(Encrypt, RefusesToWorkWithoutValidKeyMaterial) {
    const std::string phrase(Encrypt::PassPhrase());
    const std::string vector(Encrypt::InitVector());
    ASSERT_TRUE(Encrypt::HasKeyMaterial());
    const std::string cipher = Encrypt::EncryptString("{}", phrase);
    ASSERT_FALSE(cipher.empty());

    Encrypt::SetKeyMaterial(phrase, "fifteen bytes..");
    EXPECT_FALSE(Encrypt::HasKeyMaterial());
    EXPECT_EQ(Encrypt::InitVector(), "");
    EXPECT_EQ(Encrypt::EncryptString("{}", phrase), "");
    EXPECT_EQ(Encrypt::DecryptString(cipher, phrase), "");

    Encrypt::SetKeyMaterial(phrase, vector);
    EXPECT_EQ(Encrypt::DecryptString(cipher, phrase), "{}");
}

}  // namespace
}  // namespace calyx::test
