/*
 * Tests loading animation files against a part tree and posing parts from them. A track's keys are
 * interpolated per frame into its part's rotation, offset and mesh source, and tracks are tied to
 * parts up to the file's last track index. A bad file is refused, some refusals emptying what was
 * loaded before. A character definition loads its numbered animation sets and poses its model.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/character_animation.h"
#include "model/objects.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/test_cases.h"

namespace model {
namespace {

using test::encoded;

// An animation file for hero.mdl with the given last track index and track lines.
std::string animeFile(const std::string& body, int lastTrackIndex = 0, const std::string& modelName = "Hero.mdl") {
    return encoded("format anime\nversion 1\nmodelName \"" + modelName + "\"\nlastTrackIndex " +
                   std::to_string(lastTrackIndex) + "\nframeCount 20\n" + body);
}

// Parts 0, 1, 2 and 5 are used. The file name's case differs from the files' model names, and
// those loads still pass.
PartTree heroTree() {
    PartTree tree;
    tree.fileName = "hero.MDL";
    for (const int used : {0, 1, 2, 5}) tree.parts[used].used = 1;
    return tree;
}

struct PoseCase {
    std::string name;
    std::string keys;  // key lines of track 0
    int frame;
    D3DVECTOR rotation;
    float offsetY;
    int meshSource;
};

class PoseTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseTest, InterpolatesBetweenKeys) {
    const PoseCase& c = GetParam();
    PartTree tree = heroTree();
    // This rotation, set before posing, shows whether interpolateTrack touched the part:
    // BeforeTheFirstKey expects it unchanged, and every other case expects it overwritten.
    tree.parts[0].animRotation = {7, 8, 9};
    AnimeSet set;
    ASSERT_TRUE(loadAnimeBytes(set, tree, animeFile("track 0\n" + c.keys)));
    interpolateTrack(set.tracks[0], c.frame);
    const ModelPart& part = tree.parts[0];
    EXPECT_EQ(part.animRotation.x, c.rotation.x);
    EXPECT_EQ(part.animRotation.y, c.rotation.y);
    EXPECT_EQ(part.animRotation.z, c.rotation.z);
    EXPECT_EQ(part.animOffset.y, c.offsetY);
    EXPECT_EQ(part.meshSource, c.meshSource);
}

// Upward from 350 to 10 passes through 360, so frame 5, halfway, lands on 0. The mesh source stays
// the earlier key's until frame 10.
const std::string kWrapUp = "key 0 frame 0 rotY 350 meshSource 2\nkey 1 frame 10 rotY 10 dirY 1 meshSource 3\n";

// A key naming no meshSource gives -1. Downward from 350 to 10 covers 340 degrees, so halfway is
// 180. With no direction the shorter way is taken, and a 180-degree tie turns upward, 90 becoming
// 180 at frame 5. Rotations land on whole numbers: 0 to 10 over 3 frames gives 6 at frame 2, not
// 6.67.
INSTANTIATE_TEST_SUITE_P(
    Cases, PoseTest,
    ::testing::Values(
        PoseCase{"UpwardThroughZero", kWrapUp, 5, {0, 0, 0}, 0, 2},
        PoseCase{"AtTheLastKey", kWrapUp, 10, {0, 10, 0}, 0, 3},
        PoseCase{"PastTheLastKey", kWrapUp, 15, {0, 10, 0}, 0, 3},
        PoseCase{"Downward", "key 0 frame 0 rotY 350\nkey 1 frame 10 rotY 10 dirY -1\n", 5, {0, 180, 0}, 0, -1},
        PoseCase{"OffsetsLinear", "key 0 frame 0\nkey 1 frame 4 offsetY 2\n", 1, {0, 0, 0}, 0.5f, -1},
        PoseCase{"BeforeTheFirstKey", "key 0 frame 5 rotX 30\nkey 1 frame 9\n", 2, {7, 8, 9}, 0, 0},
        PoseCase{"IntegerStepPerFrame", "key 0 frame 0\nkey 1 frame 3 rotX 10\n", 2, {6, 0, 0}, 0, -1},
        PoseCase{"NoDirectionTurnsTheShorterWay",
                 "key 0 frame 0 rotZ 350\nkey 1 frame 10 rotZ 10 dirZ 0\n",
                 5,
                 {0, 0, 0},
                 0,
                 -1},
        PoseCase{"NoDirectionTieTurnsUpward",
                 "key 0 frame 0 rotZ 90\nkey 1 frame 10 rotZ 270 dirZ 0\n",
                 5,
                 {0, 0, 180},
                 0,
                 -1},
        PoseCase{
            "NoDirectionDownward", "key 0 frame 0 rotX 10\nkey 1 frame 10 rotX 350 dirX 0\n", 5, {0, 0, 0}, 0, -1}),
    testing_support::NameField());

TEST(AnimationTest, TracksFollowTheUsedParts) {
    PartTree tree = heroTree();
    AnimeSet set;
    ASSERT_TRUE(loadAnimeBytes(set, tree, animeFile("", 3)));
    EXPECT_EQ(set.frameCount, 20);
    // Of the used parts 0, 1, 2 and 5, only those up to track 3.
    const bool enabled[] = {true, true, true, false, false, false};
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(set.tracks[t].enabled, enabled[t]);
    }
    // Track 3 keeps its part though part 3 is unused and the track disabled; track 4, past
    // lastTrackIndex 3, has none.
    EXPECT_EQ(set.tracks[3].part, &tree.parts[3]);
    EXPECT_EQ(set.tracks[4].part, nullptr);
}

struct RefusalCase {
    std::string name;
    std::string modelName;
    int version;
    int lastTrackIndex;
    std::size_t cutTo;  // 0: whole
    bool emptiesTheSet;
};

class AnimeRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(AnimeRefusalTest, FailsTheLoad) {
    const RefusalCase& c = GetParam();
    PartTree tree = heroTree();
    AnimeSet set;
    ASSERT_TRUE(loadAnimeBytes(set, tree, animeFile("track 0\nkey 0 frame 0\n")));
    std::string bytes = encoded("format anime\nversion " + std::to_string(c.version) + "\nmodelName \"" + c.modelName +
                                "\"\nlastTrackIndex " + std::to_string(c.lastTrackIndex) + "\n");
    if (c.cutTo != 0) bytes.resize(c.cutTo);
    // A refusal at the version leaves the earlier load in place. This covers a version 2 file or
    // one cut to its first byte. A refusal at the model name, the track index or the length leaves
    // the set emptied.
    EXPECT_FALSE(loadAnimeBytes(set, tree, bytes));
    EXPECT_EQ(set.frameCount, c.emptiesTheSet ? 0 : 20);
    EXPECT_EQ(set.tracks[0].enabled, !c.emptiesTheSet);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimeRefusalTest,
                         ::testing::Values(RefusalCase{"AnotherModel", "villain.mdl", 1, 0, 0, true},
                                           RefusalCase{"TrackIndexOutOfRange", "hero.mdl", 1, 120, 0, true},
                                           RefusalCase{"NegativeTrackIndex", "hero.mdl", 1, -1, 0, true},
                                           RefusalCase{"ShorterThanItsTracks", "hero.mdl", 1, 3, 2000, true},
                                           RefusalCase{"ShorterThanItsHeader", "hero.mdl", 1, 0, 100, true},
                                           RefusalCase{"Version2", "hero.mdl", 2, 0, 0, false},
                                           RefusalCase{"NoVersion", "hero.mdl", 1, 0, 1, false}),
                         testing_support::NameField());

class CharaAnimationTest : public test::ModelFolderTest {};

TEST_F(CharaAnimationTest, BuildLoadsTheNamedSetsAndPoses) {
    folder.write("chara/hero.mdl",
                 encoded("format part\nlastPartIndex 1\nrootIndex 0\npart 0\nused 1\npart 1\nused 1\nparent 0\n"));
    folder.write("chara/walk.anm",
                 animeFile("track 1\nkey 0 frame 0 rotX 0\nkey 1 frame 10 rotX 100\n", 1, "HERO.MDL"));
    folder.write("chara/hero.cha", "MODEL:[hero.mdl]ANIME:[2,walk.anm]");
    folder.write("chara/lost.cha", "MODEL:[hero.mdl]ANIME:[0,walk.anm]ANIME:[1,gone.anm]");
    const auto chara = std::make_unique<CHARA>(services);
    // hero.cha puts walk.anm in set 2, whose model name HERO.MDL matches hero.mdl despite its
    // case.
    ASSERT_TRUE(loadDefinition(*chara, "chara\\hero.cha"));
    chara->animeIndex = 2;
    // The fractional frame counts as 5: rotX 0 to 100 over 10 frames gives 50 there, where 5.9
    // would give 59.
    chara->animeFrame = 5.9f;
    applyAnimeFrame(*chara);
    EXPECT_EQ(chara->tree.parts[1].animRotation.x, 50.0f);
    EXPECT_EQ(chara->tree.parts[0].meshSource, 0);  // a track without keys

    // Set 0 of lost.cha loads, then the missing gone.anm fails the definition; set 0 stays.
    EXPECT_FALSE(loadDefinition(*chara, "chara\\lost.cha"));
    EXPECT_EQ(chara->frameCount(0), 20);
    EXPECT_EQ(chara->frameCount(2), 0);  // released with the previous load
}

}  // namespace
}  // namespace model
