#include "lapscope/data/setup_view/password_hash.h"

#include <gtest/gtest.h>
#include <sodium.h>

namespace lapscope {
namespace {

TEST(PasswordHash, VerifiesOnlyTheRightPassword)
{
    const std::string hash = hash_password("admin password");
    ASSERT_FALSE(hash.empty());
    EXPECT_EQ(hash.find("admin password"), std::string::npos);
    EXPECT_NE(hash, hash_password("admin password"));  // salted
    EXPECT_TRUE(password_matches(hash, "admin password"));
    EXPECT_FALSE(password_matches(hash, "admin passwore"));
    EXPECT_FALSE(password_matches(hash, ""));
    EXPECT_FALSE(password_matches("", "admin password"));
    EXPECT_FALSE(password_matches("$argon2id$garbage", "admin password"));
}

// The cost stands in the hash: one changed to ask for more work than the program hashes with
// would take hours, so it is refused before any work, even when the rest of it matches.
TEST(PasswordHash, RefusesHashesOfAnotherCost)
{
    char cheaper[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(cheaper, "answer", 6, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_MIN),
              0);
    EXPECT_FALSE(password_matches(cheaper, "answer"));

    std::string costlier = hash_password("answer");
    const std::size_t passes = costlier.find(",t=") + 3;
    costlier.replace(passes, costlier.find(',', passes) - passes, "4294967295");
    EXPECT_FALSE(password_matches(costlier, "answer"));
}

}  // namespace
}  // namespace lapscope
