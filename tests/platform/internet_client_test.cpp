/*
 * Runs http_get and FtpSession against local test servers. One ranking service returns a fixed
 * body and records request paths, a quiet port either refuses connections or accepts them and
 * never answers, and an FTP server has a writing user and a reader. The tests cover the body, the
 * exact request path, the cap at chosen::ranking_reply_limit, the wait callback being called, and
 * timeout errors that do not echo the query's password. For FTP they check byte-exact uploads and
 * that each step fails without spoiling the session.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lapscope/platform/ftp_client.h"
#include "lapscope/platform/http_client.h"
#include "support/local_servers.h"

namespace lapscope {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

// Short limits, so a server that never answers ends the test quickly.
constexpr TransferLimits short_limits{2000ms, 300ms};

TEST(HttpGet, ReturnsTheBodyAndSendsTheAddressAsItIs)
{
    const RankingService service("STATUS:0:ok");
    int waits = 0;
    // The escaped %26 must reach the server unchanged, and the callback must be called at least
    // once while the reply is awaited.
    const HttpReply reply = http_get(service.base_url() + "/upload.php?id=a%26b&x=1", [&] { ++waits; });
    EXPECT_TRUE(reply.received);
    EXPECT_EQ(reply.body, "STATUS:0:ok");
    EXPECT_THAT(service.requests(), testing::ElementsAre("/upload.php?id=a%26b&x=1"));
    EXPECT_GT(waits, 0);
}

TEST(HttpGet, CutsALongBodyAtTheLimit)
{
    // The body is about 100 KiB, longer than the limit, so the reply is cut to exactly the limit
    // and keeps its start.
    const RankingService service("STATUS:0:ok " + std::string(100 * 1024, 'x'));
    const HttpReply reply = http_get(service.base_url() + "/", {});
    EXPECT_TRUE(reply.received);
    EXPECT_EQ(reply.body.size(), chosen::ranking_reply_limit);
    EXPECT_TRUE(reply.body.starts_with("STATUS:0:ok xxx"));
}

TEST(HttpGet, NoServerOrNoAnswerInTimeIsNotAReply)
{
    const QuietPort refusing(false);
    const HttpReply refused = http_get("http://" + refusing.address() + "/?password=secret", {}, short_limits);
    EXPECT_FALSE(refused.received);
    EXPECT_FALSE(refused.error.empty());

    const QuietPort silent(true);
    int waits = 0;
    const HttpReply late = http_get(
        "http://" + silent.address() + "/?password=secret", [&] { ++waits; }, short_limits);
    EXPECT_FALSE(late.received);
    EXPECT_TRUE(late.body.empty());
    EXPECT_THAT(late.error, HasSubstr("timed out"));
    // The error text must not carry the password from the query string.
    EXPECT_THAT(late.error, Not(HasSubstr("secret")));
    EXPECT_GT(waits, 0);
}

TEST(HttpGet, OnlyWebAddressesAreFetched)
{
    EXPECT_FALSE(http_get("file:///etc/hostname", {}).received);
}

struct FtpUpload : testing::Test {
    FtpServer server;
    TempFolder local;
    // The length is given explicitly because the bytes include a NUL. The CR LF, 0x1A and 0xFF
    // bytes would not survive a text-mode transfer.
    std::filesystem::path lap_file = local.write("lap.bin", std::string("lap\r\n\0\x1A\xFF bytes", 14));

    FtpSession session(const std::string& user = FtpServer::user, const std::string& password = FtpServer::password)
    {
        return FtpSession({server.address(), user, password}, {});
    }
};

TEST_F(FtpUpload, SendsTheFileInBinaryModeIntoTheFolder)
{
    std::filesystem::create_directories(server.home() / "laps" / "my folder");
    FtpSession ftp = session();
    ASSERT_TRUE(ftp.connect()) << ftp.error_text();
    ASSERT_TRUE(ftp.change_folder("/laps/my folder/")) << ftp.error_text();
    // The remote name has a space and non-ASCII UTF-8 bytes and must be stored under exactly those
    // bytes.
    ASSERT_TRUE(ftp.put_file(lap_file, "12 caf\xC3\xA9.lap")) << ftp.error_text();
    EXPECT_EQ(read_whole_file(server.home() / "laps" / "my folder" / "12 caf\xC3\xA9.lap"), local.read("lap.bin"));
    EXPECT_TRUE(ftp.error_text().empty());
}

TEST_F(FtpUpload, EachStepFailsOnItsOwn)
{
    FtpSession wrong_password = session(FtpServer::user, "wrong");
    EXPECT_FALSE(wrong_password.connect());
    EXPECT_THAT(wrong_password.error_text(), Not(HasSubstr("wrong")));

    FtpSession ftp = session();
    ASSERT_TRUE(ftp.connect());
    // A failed folder change leaves the session usable, as the later change to the root shows.
    EXPECT_FALSE(ftp.change_folder("/laps/missing/"));
    EXPECT_FALSE(ftp.error_text().empty());
    ASSERT_TRUE(ftp.change_folder("/"));
    EXPECT_FALSE(ftp.put_file(local.path() / "missing.lap", "12.lap"));
    EXPECT_THAT(ftp.error_text(), HasSubstr("missing.lap"));

    // The reader account can log in and change folders, but its store must fail and leave no file
    // behind.
    FtpSession reader = session(FtpServer::reader);
    ASSERT_TRUE(reader.connect());
    ASSERT_TRUE(reader.change_folder("/"));
    EXPECT_FALSE(reader.put_file(lap_file, "12.lap"));
    EXPECT_FALSE(std::filesystem::exists(server.home() / "12.lap"));
}

TEST(FtpSession, NoServerOrNoAnswerInTimeFailsTheConnection)
{
    const QuietPort refusing(false);
    EXPECT_FALSE(FtpSession({refusing.address(), "u", "p"}, {}, short_limits).connect());
    const QuietPort silent(true);
    FtpSession ftp({silent.address(), "u", "p"}, {}, short_limits);
    EXPECT_FALSE(ftp.connect());
    EXPECT_THAT(ftp.error_text(), HasSubstr("timed out"));
}

}  // namespace
}  // namespace lapscope
