#pragma once

// Real peers on 127.0.0.1 for the ranking request and the lap upload, started by the test and
// stopped with it: a ranking service that records every request and answers a canned reply, a
// pyftpdlib FTP server, a server that accepts connections and never answers, and a port where
// nothing listens.

#include <QProcess>
#include <algorithm>
#include <QStringList>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "support/temp_folder.h"

namespace lapscope {

// Debian's python, where python3-pyftpdlib installs the FTP server.
inline constexpr char system_python[] = "/usr/bin/python3";

// A helper script of tests/support run with the system python; it prints its port first.
class PythonServer {
public:
    PythonServer(const char* script, const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(system_python, QStringList{QString(LAPSCOPE_SOURCE_DIR "/tests/support/") + script} + arguments);
        if (process_.waitForReadyRead(10000))
            port_ = process_.readLine().trimmed().toInt();
        EXPECT_GT(port_, 0) << script << " did not start";
    }
    ~PythonServer()
    {
        process_.kill();
        process_.waitForFinished();
    }
    PythonServer(const PythonServer&) = delete;
    PythonServer& operator=(const PythonServer&) = delete;

    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    QProcess process_;
    int port_ = 0;
};

class RankingService {
public:
    explicit RankingService(const std::string& reply) { set_reply(reply); }

    void set_reply(const std::string& reply) const { folder_.write("reply", reply); }
    // Every later reply waits this long.
    void set_delay(double seconds) const { folder_.write("reply.delay", std::to_string(seconds)); }
    std::string base_url() const { return "http://" + server_.address(); }
    // The path and query of every request, in order.
    std::vector<std::string> requests() const
    {
        std::vector<std::string> lines;
        const std::string text = folder_.read("requests");
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

private:
    TempFolder folder_;
    PythonServer server_{"ranking_service.py",
                         {QString::fromStdString((folder_.path() / "reply").string()),
                          QString::fromStdString((folder_.path() / "requests").string())}};
};

class FtpServer {
public:
    static constexpr char user[] = "ranking";
    static constexpr char password[] = "upload pass";
    // May read but not write, with the same password.
    static constexpr char reader[] = "reader";

    const std::filesystem::path& home() const { return home_; }
    std::string address() const { return server_.address(); }
    // Connections the server has seen.
    int connections() const
    {
        const std::string text = folder_.read("connections");
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

private:
    static std::filesystem::path made_folder(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        return folder;
    }

    TempFolder folder_;
    std::filesystem::path home_ = made_folder(folder_.path() / "home");
    PythonServer server_{"ftp_server.py",
                         {QString::fromStdString(home_.string()), user, password,
                          QString::fromStdString((folder_.path() / "connections").string())}};
};

// A socket bound to a free port of 127.0.0.1. Listening, it accepts connections (the system
// completes them) and never answers; not listening, every connection is refused.
class QuietPort {
public:
    explicit QuietPort(bool listening)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const bool bound = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
                           (!listening || ::listen(socket_, 4) == 0);
        EXPECT_TRUE(bound);
        port_ = ntohs(address.sin_port);
    }
    ~QuietPort() { ::close(socket_); }
    QuietPort(const QuietPort&) = delete;
    QuietPort& operator=(const QuietPort&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace lapscope
