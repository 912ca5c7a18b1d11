// Web fetches against a server on the loopback address that each test starts and stops.
#include <gtest/gtest.h>

#include "engine/core/TextFile.h"
#include "engine/net/WebGet.h"
#include "engine/testing/Harness.h"
#include "tests/engine/LoopbackHttpServer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using engine::WebGet;
using testing_http::LoopbackHttpServer;
using testing_http::Reply;

namespace {

// Waits on the real clock (the fetch runs on real time, whatever the frame clock does).
bool WaitDone(WebGet& g, double seconds) {
    // The steady clock does not jump when the system time is set, so the limit holds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (g.Done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, for a fetch that finished during the final sleep.
    return g.Done();
}

}  // namespace

// Each row fetches one path and compares the whole result. A reply outside the 200s still hands
// over its status and body, but ok is false and error is filled in. The path /unknown is not
// registered, so it tests the server's own 404 answer.
TEST(WebGet, AnswersOfALoopbackServer) {
    // Capture has to be on before the fetches, as the log is searched for the 404 line after the
    // loop.
    engine::Log::SetCapture(true);
    LoopbackHttpServer server({
        {"/data.json", Reply{200, R"([{"rank":1}])"}},
        {"/text", Reply{200, "plain words, not JSON"}},
        {"/gone", Reply{404, "missing"}},
        {"/broken", Reply{500, "oops"}},
    });
    struct Case {
        std::string path;
        bool ok;
        long status;
        std::string body;
    };
    const Case cases[] = {
        {"/data.json", true, 200, R"([{"rank":1}])"},
        {"/text", true, 200, "plain words, not JSON"},  // the body is for the caller to judge
        {"/gone", false, 404, "missing"},
        {"/unknown", false, 404, "not here"},
        {"/broken", false, 500, "oops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WebGet g(server.Url(c.path), 5);
        ASSERT_TRUE(WaitDone(g, 10));
        EXPECT_EQ(g.Result().ok, c.ok);
        EXPECT_EQ(g.Result().status, c.status);
        EXPECT_EQ(g.Result().body, c.body);
        // The error text is empty exactly when the fetch succeeded.
        EXPECT_EQ(g.Result().error.empty(), c.ok);
    }
    EXPECT_TRUE(engine::Log::Contains("HTTP status 404"));
    engine::Log::SetCapture(false);
}

// Three moments are timed from one start: the constructor's return, the request still pending, and
// the timeout.
TEST(WebGet, DoesNotBlockTheCallerAndGivesUpAtItsTimeout) {
    LoopbackHttpServer server({{"/slow", Reply{200, "[]", 30}}});
    const auto start = std::chrono::steady_clock::now();
    WebGet g(server.Url("/slow"), 2.0);
    // Starting returns well before the timeout and the request stays pending while the
    // server waits (the margin is wide: a loaded machine starts threads slowly).
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    EXPECT_FALSE(g.Done());
    ASSERT_TRUE(WaitDone(g, 10));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(g.Result().ok);
    EXPECT_EQ(g.Result().error, "timed out");
    // Slightly under the 2 s limit, to allow for rounding between clocks. The upper bound matches
    // the wait above and leaves room for a slow machine.
    EXPECT_GE(took, 1.9);
    EXPECT_LT(took, 10.0);
}

// The third constructor argument caps the body in bytes. With a cap of 100000, a body of 300000
// fails and one of 1000 passes.
TEST(WebGet, RefusesABodyOverTheCap) {
    LoopbackHttpServer server({{"/big", Reply{200, std::string(300000, 'x')}},
                               {"/fits", Reply{200, std::string(1000, 'y')}}});
    WebGet big(server.Url("/big"), 5, 100000);
    ASSERT_TRUE(WaitDone(big, 10));
    EXPECT_FALSE(big.Result().ok);
    // No partial body is handed over when the cap is passed.
    EXPECT_TRUE(big.Result().body.empty());
    EXPECT_NE(big.Result().error.find("larger than"), std::string::npos);

    WebGet fits(server.Url("/fits"), 5, 100000);
    ASSERT_TRUE(WaitDone(fits, 10));
    EXPECT_TRUE(fits.Result().ok);
    EXPECT_EQ(fits.Result().body.size(), 1000u);
}

// A refused address must be done as soon as the constructor returns, so there is no waiting here.
TEST(WebGet, FetchesOnlyHttpAndHttps) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "://nothing"}) {
        SCOPED_TRACE(url);
        WebGet g(url, 1);
        ASSERT_TRUE(g.Done());  // refused at once, nothing started
        EXPECT_FALSE(g.Result().ok);
        EXPECT_TRUE(g.Result().body.empty());
    }
    // IsUrl is wider than what can be fetched: a jar: address counts as a URL, while a plain
    // absolute path does not.
    EXPECT_TRUE(WebGet::IsUrl("jar:file:///data/app.apk!/assets"));
    EXPECT_TRUE(WebGet::IsUrl("http://host/dir"));
    EXPECT_FALSE(WebGet::IsUrl("/usr/share/volley"));
}

TEST(TextFile, ReadsWholeFilesAndRefusesWhatItShouldNot) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("volley-textfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string small = (dir / "small.json").string(), big = (dir / "big.json").string();
    // The unnamed stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(small) << "[1,2,3]";
    std::ofstream(big) << std::string(5000, 'z');
    std::string out, err;
    EXPECT_TRUE(engine::TextFile::Read(small, out, err, 4096));
    EXPECT_EQ(out, "[1,2,3]");
    EXPECT_FALSE(engine::TextFile::Read(big, out, err, 4096));
    // The read before left "[1,2,3]" in out, so an empty string here proves that a failed read
    // clears it. The file has 5000 bytes against a limit of 4096.
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(engine::TextFile::Read((dir / "none.json").string(), out, err));
    EXPECT_FALSE(engine::TextFile::Read(dir.string(), out, err));  // a folder is not a file
    std::filesystem::remove_all(dir);
}
