// The log file: it gets the lines at or above the level, with the time; debug lines exist
// only at the debug level; the file turns over to <file>.1 at its cap, so the two together
// never pass twice the cap, and the newest line is always in the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("volley-log-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetLevel(LogLevel::Info);
        Log::SetQuiet(false);
        fs::remove_all(dir_);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};
}  // namespace

TEST_F(LogFileTest, KeepsTheLevelAskedForWithTheTime) {
    const fs::path file = dir_ / "state" / "volley" / "volley.log";  // folders are made
    ASSERT_TRUE(Log::OpenFile(file.string()));
    EXPECT_EQ(Log::FilePath(), file.string());
    Log::Debug("not kept: debug is off");
    Log::Info("kept: info");
    Log::SetLevel(LogLevel::Warning);
    Log::Info("not kept: below warning");
    Log::Error("kept: error");
    Log::SetLevel(LogLevel::Debug);
    EXPECT_TRUE(Log::DebugOn());
    Log::Debug("kept: debug");
    const std::string text = Read(file);
    EXPECT_EQ(text.find("not kept"), std::string::npos) << text;
    EXPECT_NE(text.find("[I] kept: info\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[E] kept: error\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[D] kept: debug\n"), std::string::npos) << text;
    // Each line starts with the date and time.
    EXPECT_EQ(text.size() > 20 ? text[4] : ' ', '-') << text;
    EXPECT_EQ(text.size() > 20 ? text[13] : ' ', ':') << text;
    // A second run appends.
    Log::CloseFile();
    ASSERT_TRUE(Log::OpenFile(file.string()));
    Log::Info("second run");
    EXPECT_NE(Read(file).find("[I] kept: info\n"), std::string::npos);
    EXPECT_NE(Read(file).find("second run"), std::string::npos);
}

TEST_F(LogFileTest, TurnsOverAtItsCap) {
    const fs::path file = dir_ / "volley.log";
    constexpr int kCap = 2000;
    ASSERT_TRUE(Log::OpenFile(file.string(), kCap));
    for (int i = 0; i < 500; ++i) {
        Log::Info("line " + std::to_string(i) + " of a long run");
        ASSERT_LE(fs::file_size(file), static_cast<std::uintmax_t>(kCap)) << "after line " << i;
    }
    ASSERT_TRUE(fs::exists(dir_ / "volley.log.1"));
    EXPECT_LE(fs::file_size(dir_ / "volley.log.1"), static_cast<std::uintmax_t>(kCap));
    EXPECT_GT(fs::file_size(dir_ / "volley.log.1"), static_cast<std::uintmax_t>(kCap / 2));
    EXPECT_NE(Read(file).find("line 499 of a long run\n"), std::string::npos);
    // Only the file and one older one.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
    // A file already past the cap when a run starts turns over at the first line.
    Log::CloseFile();
    std::ofstream(file, std::ios::binary | std::ios::app) << std::string(3 * kCap, 'x') << "\n";
    ASSERT_TRUE(Log::OpenFile(file.string(), kCap));
    Log::Info("fresh");
    EXPECT_LE(fs::file_size(file), static_cast<std::uintmax_t>(kCap));
}

TEST_F(LogFileTest, AFileThatCannotBeWrittenLeavesTheLogGoing) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "blocker") << "a file where a folder should be";
    EXPECT_FALSE(Log::OpenFile((dir_ / "blocker" / "volley.log").string()));
    EXPECT_EQ(Log::FilePath(), "");
    Log::SetCapture(true);
    Log::ClearCaptured();
    Log::Info("still logging");
    EXPECT_TRUE(Log::Contains("still logging"));
    Log::SetCapture(false);
}
