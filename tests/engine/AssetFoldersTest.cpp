// Where files are looked for: beside the binary first (build tree, then an installed tree),
// then $VOLLEY_ASSETS, then the compiled-in default; and which font faces text is drawn in.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "engine/core/AssetFolders.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/FontLookup.h"

using engine::AssetFolders;
namespace fs = std::filesystem;

// Candidates works purely on the strings in Places, so invented paths can be used: nothing in
// these rows needs to exist on disk.
TEST(AssetFolders, SearchOrder) {
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        // Filled in order: the binary's folder, the environment value as one colon-separated
        // string, then the list of defaults. An empty string means that source is unknown or unset
        // and adds no folder.
        AssetFolders::Places places;
        V want;
    };
    // The binary's folder yields two entries, its own assets and a share/volley beside it:
    // /b/build gives /b/build/assets and /b/share/volley. Paths are tidied before duplicates are
    // dropped, so /usr/share/volley/ with its trailing slash counts as the folder already listed.
    const Case cases[] = {
        {"build tree, then the installed layout beside the binary, then the default",
         {"/b/build", "", {"/usr/share/volley"}},
         {"/b/build/assets", "/b/share/volley", "/usr/share/volley"}},
        {"an installed binary finds its own prefix before the environment",
         {"/opt/game/bin", "/env/a", {"/usr/local/share/volley"}},
         {"/opt/game/bin/assets", "/opt/game/share/volley", "/env/a", "/usr/local/share/volley"}},
        {"several environment folders keep their order; empty entries are skipped",
         {"", "/x::/y/:", {"/d"}},
         {"/x", "/y", "/d"}},
        {"a folder named twice is searched once, where it first comes",
         {"/usr/bin", "/usr/share/volley", {"/usr/share/volley/"}},
         {"/usr/bin/assets", "/usr/share/volley"}},
        {"unknown binary and no environment: only the default",
         {"", "", {"/usr/share/volley"}},
         {"/usr/share/volley"}},
    };
    for (auto& c : cases) EXPECT_EQ(AssetFolders::Candidates(c.places), c.want) << c.what;
}

// The test binary sits in the build tree: its own folder's assets are found with no help
// from the environment or compiled-in paths, and files are taken from the first folder.
TEST(AssetFolders, ThisProcessFindsTheBuildTreeBesideItsBinary) {
    AssetFolders::Places p = AssetFolders::OfThisProcess();
    ASSERT_FALSE(p.binaryDir.empty());
    // Kept as a normalised string because the checks below compare it character by character with
    // the folders the engine reports.
    const std::string own = (fs::path(p.binaryDir) / "assets").lexically_normal().string();
    EXPECT_EQ(fs::path(own), fs::path(VOLLEY_BUILD_ASSETS).lexically_normal());
    auto existing = AssetFolders::Existing();
    // Must stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(existing.empty());
    EXPECT_EQ(existing.front(), own);
    EXPECT_EQ(engine::Assets::SearchDirs().front(), own);

    // A later folder with the same file does not win over the first.
    const fs::path later = fs::temp_directory_path() / ("volley-assets-later-" + std::to_string(::getpid()));
    fs::create_directories(later / "Sounds");
    const std::string clip = "Sounds/sound_common_btn_in.wav";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // lookup runs.
    std::ofstream(later / clip) << "not a clip";
    // A reference to the shared search list, so the folder pushed here is seen by FindFile and
    // must be popped again for later tests.
    auto& dirs = engine::Assets::SearchDirs();
    dirs.push_back(later.string());
    EXPECT_EQ(engine::Assets::FindFile(clip), own + "/" + clip);
    EXPECT_EQ(engine::Assets::FindFile("Sounds/no_such_clip.wav"), "");
    dirs.pop_back();
    fs::remove_all(later);
}

TEST(FontLookup, FindsTheFamilyOrFallsBackWithOneLine) {
    const std::string regularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    struct Case {
        const char* family;
        bool bold;
        // Where the family is installed this names a file that does not exist, so a correct answer
        // can only have come from the lookup.
        std::string fallback;
        const char* wantFileEnd;  // "" : any existing file other than the fallback
        const char* logged;       // "" : nothing logged
    };
    const Case cases[] = {
        {"DejaVu Sans", false, "/nonexistent/x.ttf", "/DejaVuSans.ttf", ""},
        {"DejaVu Sans", true, "/nonexistent/x.ttf", "/DejaVuSans-Bold.ttf", ""},
        {"No Such Family 7f3a", false, regularFile, "/DejaVuSans.ttf", "using " },
        {"No Such Family 7f3a", true, "/nonexistent/x.ttf", "", "is not installed"},
    };
    for (auto& c : cases) {
        // Capture is emptied for each row, so the count below covers this one Find call.
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
        const std::string f = engine::FontLookup::Find(c.family, c.bold, c.fallback);
        const auto lines = engine::Log::Captured();
        engine::Log::SetCapture(false);
        std::error_code ec;
        EXPECT_TRUE(fs::is_regular_file(f, ec)) << c.family << ": " << f;
        if (*c.wantFileEnd) {
            // The length is tested first because the unsigned subtraction would wrap on a shorter
            // path. The leading slash in the wanted ending makes it match a whole file name.
            EXPECT_TRUE(f.size() >= std::strlen(c.wantFileEnd) &&
                        f.compare(f.size() - std::strlen(c.wantFileEnd), std::string::npos, c.wantFileEnd) == 0)
                << c.family << (c.bold ? " bold" : "") << ": " << f;
        } else {
            EXPECT_NE(f, c.fallback);
        }
        if (*c.logged) {
            // Exactly one line is required, and the test stops otherwise because lines[0] is read
            // next.
            ASSERT_EQ(lines.size(), 1u) << c.family;
            EXPECT_NE(lines[0].text.find(c.logged), std::string::npos) << lines[0].text;
        } else {
            EXPECT_TRUE(lines.empty()) << c.family << ": " << (lines.empty() ? "" : lines[0].text);
        }
    }
}
