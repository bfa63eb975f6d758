/*
 * Tests that hash_password gives a salted hash that does not contain the password, and that
 * password_matches accepts only the right password, rejecting empty and malformed hashes.
 */
#include "lapscope/data/password_hash.h"

#include <gtest/gtest.h>

namespace lapscope {
namespace {

TEST(PasswordHash, VerifiesOnlyTheRightPassword)
{
    const std::string hash = hash_password("admin password");
    ASSERT_FALSE(hash.empty());
    EXPECT_EQ(hash.find("admin password"), std::string::npos);
    // Two hashes of one password differ, so each call uses a fresh salt.
    EXPECT_NE(hash, hash_password("admin password"));  // salted
    EXPECT_TRUE(password_matches(hash, "admin password"));
    EXPECT_FALSE(password_matches(hash, "admin passwore"));
    EXPECT_FALSE(password_matches(hash, ""));
    EXPECT_FALSE(password_matches("", "admin password"));
    EXPECT_FALSE(password_matches("$argon2id$garbage", "admin password"));
}

} // namespace
} // namespace lapscope
