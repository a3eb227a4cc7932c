/*
 * Signs a file with generated keys and runs verify_signature over its bytes, the signature and a
 * public key. Two key pairs are made once for the suite, while the file is rewritten and reloaded
 * before each test, so a test may alter the bytes in memory. verify_error turns the outcome into
 * text, which lets success and refusals be compared in the same way.
 */
#include "services/update/signature.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "services/update/update_error.hpp"
#include "tests/update/test_support.hpp"

namespace talvo::update {
namespace {

using namespace testing;

// Signatures come from the minisign program, the reference for the format.
class Signature : public ::testing::Test {
protected:
    // Making a key pair starts a process, so both pairs are made once and shared; tests must leave
    // them unchanged.
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        key = std::make_unique<MinisignKey>(dir->path() / "key");
        other_key = std::make_unique<MinisignKey>(dir->path() / "other");
    }
    static void TearDownTestSuite() {
        // The folder goes last because the key files live in it.
        other_key.reset();
        key.reset();
        dir.reset();
    }
    void SetUp() override {
        file_ = dir->path() / "installer.exe";
        write_text(file_, "MZ the installer " + std::string(70000, 'x'));
        // Tests sign the file on disk but verify this copy, so changing data_ alone makes the two
        // differ.
        data_ = read_bytes(file_);
    }
    // The parameter hides the fixture's `key`: in here the name means the public key text.
    std::string verify_error(const std::string& signature, const std::string& key) {
        std::string error = error_of([&] { verify_signature(data_, signature, key); });
        return error == "no error" ? "verified" : error;
    }

    static inline std::unique_ptr<TempDir> dir;
    static inline std::unique_ptr<MinisignKey> key;
    static inline std::unique_ptr<MinisignKey> other_key;
    std::filesystem::path file_;
    std::vector<std::uint8_t> data_;
};

TEST_F(Signature, AcceptsPrehashedAndLegacySignaturesOfTheKey) {
    EXPECT_EQ(verify_error(key->sign(file_), key->public_key()), "verified");
    // The second argument asks for a legacy signature, made over the file itself instead of its
    // hash.
    EXPECT_EQ(verify_error(key->sign(file_, true), key->public_key()), "verified");
}

TEST_F(Signature, RefusesAnotherKeyAlteredBytesAndAlteredTrustedComments) {
    EXPECT_EQ(
        verify_error(other_key->sign(file_), key->public_key()).rfind("the signature was made with another key", 0),
        0u);

    std::string signature = key->sign(file_);
    // One flipped bit in the last byte has to be enough. The same XOR below restores it, so the
    // trusted comment is then tested with matching data.
    data_.back() ^= 1;
    EXPECT_EQ(verify_error(signature, key->public_key()),
              "signature verification failed: the update does not match its signature");
    data_.back() ^= 1;

    // sign leaves the plain signature file next to the signed one. Editing its comment keeps the
    // signature over the data valid and breaks only the one that covers the comment.
    std::string text = read_text(file_.string() + ".minisig");
    auto at = text.find("timestamp:0");
    // The text comes from sign's default comment; if that changes, the test stops here instead of
    // passing npos to replace.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "timestamp:1");
    EXPECT_EQ(verify_error(base64(text), key->public_key()),
              "signature verification failed: the trusted comment was altered");
}

TEST_F(Signature, ExplainsUndecodableTexts) {
    std::string signature = key->sign(file_);
    EXPECT_EQ(verify_error("not base64!", key->public_key()),
              "failed to decode the base64 signature: it must be the contents of the signature file produced by the "
              "packaging step");
    EXPECT_EQ(verify_error(signature, "not base64!"),
              "failed to decode the base64 public key: it must be the contents of the public key file produced by the "
              "packaging step");
    EXPECT_EQ(verify_error(signature, ""), "no update public key is configured");
    // Here and in the last check the outer base64 decodes but the content is incomplete, so the
    // error is about the format and only its start is compared.
    EXPECT_EQ(verify_error(base64("untrusted comment: x\nRWQ=\n"), key->public_key()).rfind("invalid signature:", 0),
              0u);
    EXPECT_EQ(verify_error(signature, base64("just one line")).rfind("invalid public key:", 0), 0u);
}

}  // namespace
}  // namespace talvo::update
