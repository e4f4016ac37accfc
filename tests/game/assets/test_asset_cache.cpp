// The disk cache of generated assets: what it gives back equals what the makers make, and a
// damaged, foreign or unreadable entry is made afresh (and written again), never trusted.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "game/assets/asset_cache.h"
#include "game/assets/sounds.h"
#include "game/assets/surface_textures.h"
#include "game/assets/ui_sprites.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;
using namespace mk::game;

// Runs the tests against a cache directory named after the process id, emptied before each test
// and deleted after it. The tests tell a disk read from a fresh make by passing makers that count
// their calls or return null, and they compare the result with assets taken straight from the
// makers, past the cache. The directory is a process-wide setting, so TearDown has to reset it
// whatever a test did to it.
class AssetCacheTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("mk_asset_cache_" + std::to_string(::getpid()));
    void SetUp() override {
        Log::setEcho(false);
        // Process ids get reused, so a run killed before TearDown could have left entries here. A
        // stale one would turn the first read into a hit and leave the count at 0 instead of 1.
        fs::remove_all(dir);
        setAssetCacheDir(dir);
    }
    void TearDown() override {
        setAssetCacheDir({});
        fs::remove_all(dir);
        Log::resetEcho();
    }
    // A texture through the cache, counting how often the maker ran.
    std::shared_ptr<Texture> wood(int& made) {
        return cachedTexture("wood", [&made] {
            ++made;
            return textures::wood(6);
        });
    }
};

TEST_F(AssetCacheTest, CachedAssetsEqualFreshlyMadeOnes) {
    int made = 0;
    const auto first = wood(made);
    const auto again = wood(made);
    EXPECT_EQ(made, 1) << "the second read comes from the disk";
    const auto fresh = textures::wood(6);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(again->width(), fresh->width());
    EXPECT_EQ(again->height(), fresh->height());
    EXPECT_EQ(again->filter(), fresh->filter());
    EXPECT_EQ(again->pixels(), fresh->pixels());
    // A sprite with nearest filtering and a sound keep everything too.
    const auto sprite = cachedTexture("sprite_crosshair", [] { return sprites::crosshair(); });
    // This maker has no picture to give, so a non-null result can only have come from the entry
    // stored by the call before.
    const auto spriteAgain = cachedTexture("sprite_crosshair", [] { return std::shared_ptr<Texture>(); });
    ASSERT_TRUE(spriteAgain);
    EXPECT_EQ(spriteAgain->filter(), sprite->filter());
    EXPECT_EQ(spriteAgain->pixels(), sprite->pixels());
    const std::string sound = soundNames().front();
    const auto clip = cachedSound(sound, [&] { return synthesizeSound(sound); });
    const auto clipAgain = cachedSound(sound, [] { return AudioClipPtr(); });
    ASSERT_TRUE(clip && clipAgain);
    EXPECT_EQ(clipAgain->name(), clip->name());
    EXPECT_EQ(clipAgain->format(), clip->format());
    EXPECT_EQ(clipAgain->channels(), clip->channels());
    EXPECT_EQ(clipAgain->sampleRate(), clip->sampleRate());
    EXPECT_EQ(clipAgain->float32(), clip->float32());
    EXPECT_EQ(clipAgain->pcm16(), clip->pcm16());
}

TEST_F(AssetCacheTest, ABadEntryIsMadeAfreshAndWrittenAgain) {
    struct Damage {
        const char* what;
        std::function<void(const fs::path&)> apply;
    } damages[] = {
        {"emptied", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"a flipped byte", [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // Changing one byte in place keeps the file's length, so a check of the size alone
             // would not notice this damage.
             io.seekp(static_cast<std::streamoff>(fs::file_size(f) / 2));
             io.put('\x5a' ^ static_cast<char>(io.peek()));
         }},
        {"another entry's file", [](const fs::path& f) {
             (void)cachedTexture("metal", [] { return textures::metal(0.f, 4); });
             // The copied file is undamaged but belongs to another key, so an entry has to be tied
             // to its own name to be turned down here.
             fs::copy_file(assetCacheFile("texture", "metal"), f, fs::copy_options::overwrite_existing);
         }},
        {"garbage", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << std::string(5000, 'x'); }},
        {"a directory", [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         }},
    };
    const auto fresh = textures::wood(6);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        int made = 0;
        wood(made);
        const fs::path file = assetCacheFile("texture", "wood");
        ASSERT_TRUE(fs::exists(file));
        d.apply(file);
        // The counter runs on across the cases, so it is read after the damage is done and only
        // its growth is tested.
        const int rejected = assetCacheCounts().rejected;
        // The call that wrote the entry already raised the count to 1. Starting again from 0 makes
        // the check below count only the read of the damaged entry.
        made = 0;
        const auto t = wood(made);
        ASSERT_TRUE(t);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(t->pixels(), fresh->pixels());
        // In the directory case the path may still not be a regular file, and then only the
        // returned texture is checked, not the counter or the rewrite.
        if (fs::is_regular_file(file)) {
            EXPECT_GT(assetCacheCounts().rejected, rejected);
            made = 0;
            wood(made);
            EXPECT_EQ(made, 0) << "the rewritten entry is good again";
        }
        // Clears the path for the next case, which needs its first call to write a new entry.
        // remove_all also copes with a directory.
        fs::remove_all(file);
    }
}

TEST_F(AssetCacheTest, NoDirectoryMeansEverythingIsMadeInMemory) {
    setAssetCacheDir({});
    int made = 0;
    wood(made);
    wood(made);
    EXPECT_EQ(made, 2);
    // A cache path that cannot be a directory turns the cache off with a message.
    std::ofstream(dir.string() + "_file") << "x";
    setAssetCacheDir(dir.string() + "_file");
    EXPECT_TRUE(assetCacheDir().empty());
    // This file lies beside the test directory, not in it, so TearDown would not delete it.
    fs::remove(dir.string() + "_file");
}

}  // namespace
}  // namespace mk::test
