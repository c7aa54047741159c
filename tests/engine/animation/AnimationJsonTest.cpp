#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationJson.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

TEST(AnimationJson, ReadsAClipWithCurvesWrapModesAndEvents) {
    const char* text = R"({
        "name": "PopIn",
        "wrapMode": "pingPong",
        "curves": [
            {"path": "Icon", "property": "Transform.localScale.x", "tangents": "linear",
             "keys": [[0, 0], [0.25, 1.2], [0.5, 1, 0, 0]]},
            {"property": "SpriteRenderer.color.a", "postWrap": "loop",
             "keys": [[0, 1, 0, "step"], [0.4, 0]]}
        ],
        "events": [{"time": 0.5, "id": 3}, {"time": 0.1, "id": -2}]
    })";
    std::string error;
    auto clip = ParseAnimationClip(text, "clips/pop.json", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), "PopIn");
    EXPECT_EQ(clip->WrapMode(), ClipWrapMode::PingPong);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);  // latest key or event
    ASSERT_EQ(clip->Bindings().size(), 2u);

    const AnimationCurve* scale = clip->FindCurve("Icon", AnimProperty::LocalScaleX);
    ASSERT_NE(scale, nullptr);
    EXPECT_NEAR(scale->Evaluate(0.125f), 0.6f, 1e-5f);  // linear tangents
    EXPECT_EQ(scale->Keys()[2].inTangent, 0);           // written slopes win
    const AnimationCurve* alpha = clip->FindCurve("", AnimProperty::SpriteColorA);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->Evaluate(0.3f), 1);  // step
    EXPECT_EQ(alpha->PostWrapMode(), WrapMode::Loop);
    EXPECT_EQ(clip->Events(), (std::vector<AnimationEvent>{{0.1f, -2}, {0.5f, 3}}));

    auto explicitLength = ParseAnimationClip(R"({"name": "Idle", "length": 2, "wrapMode": "loop"})", "idle.json");
    ASSERT_NE(explicitLength, nullptr);
    EXPECT_EQ(explicitLength->Length(), 2);
}

TEST(AnimationJson, RejectsBadClipsNamingTheFieldAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"name": "A",)", "a.json: not valid JSON ("},
        {R"([1, 2])", "a.json: expected an object"},
        {R"({"curves": []})", "a.json: missing field \"name\""},
        {R"({"name": ""})", "a.json: name: must not be empty"},
        {R"({"name": "A", "lenght": 1})", "a.json: unknown field \"lenght\""},
        {R"({"name": "A", "length": -1})", "a.json: length: -1 is negative"},
        {R"({"name": "A", "wrapMode": "forever"})", "a.json: wrapMode: \"forever\" is not one of \"once\", \"loop\""},
        {R"({"name": "A", "curves": [{"property": "Transform.localScale.w", "keys": [[0, 1]]}]})",
         "a.json: curves[0].property: unknown property \"Transform.localScale.w\""},
        {R"({"name": "A", "curves": [{"keys": [[0, 1]]}]})", "a.json: curves[0]: missing field \"property\""},
        {R"({"name": "A", "curves": [{"property": "Transform.localPosition.x", "keys": []}]})",
         "a.json: curves[0].keys: expected a non-empty array of keys"},
        {R"({"name": "A", "curves": [{"property": "Transform.localPosition.x", "keys": [[0, 1], [0, 2]]}]})",
         "a.json: curves[0].keys[1]: time 0 is not after the previous key's 0"},
        {R"({"name": "A", "curves": [{"property": "Transform.localPosition.x", "keys": [[0, 1, 2]]}]})",
         "a.json: curves[0].keys[0]: expected [time, value] or [time, value, inTangent, outTangent]"},
        {R"({"name": "A", "curves": [{"property": "Transform.localPosition.x", "keys": [[0, "1"]]}]})",
         "a.json: curves[0].keys[0][1]: expected a number"},
        {R"({"name": "A", "curves": [{"property": "Transform.localPosition.x", "keys": [[0, 1, "flat", 0]]}]})",
         "a.json: curves[0].keys[0][2]: expected a number or \"step\""},
        {R"({"name": "A", "curves": [{"property": "Transform.localPosition.x", "keys": [[0, 1]], "tangents": "wobbly"}]})",
         "a.json: curves[0].tangents: \"wobbly\" is not one of"},
        {R"({"name": "A", "curves": [{"property": "Transform.localPosition.x", "keys": [[0, 1]]},
                                      {"property": "Transform.localPosition.x", "keys": [[0, 2]]}]})",
         "a.json: curves[1]: a second curve for \"Transform.localPosition.x\" of \"\""},
        {R"({"name": "A", "events": [{"time": 1}]})", "a.json: events[0]: needs \"time\" and \"id\""},
        {R"({"name": "A", "events": [{"time": 1, "id": 1.5}]})", "a.json: events[0].id: expected an integer"},
        {R"({"name": "A", "events": [{"time": -1, "id": 1}]})", "a.json: events[0].time: -1 is negative"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string error;
        EXPECT_EQ(ParseAnimationClip(c.text, "a.json", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.text;
    }
    std::string error;
    LogCapture log;
    EXPECT_EQ(LoadAnimationClip("/nonexistent/clip.json", &error), nullptr);
    EXPECT_EQ(error, "/nonexistent/clip.json: cannot read the file");
}

TEST(AnimationJson, GradientsAndTheirErrors) {
    std::string error;
    auto g = ParseGradient(nlohmann::json::parse(R"({"colors": [["#FF0000", 0], [[0, 0, 1], 1]],
                                                     "alphas": [[1, 0], [0, 1]]})"),
                           "fx.json: colorOverLifetime", error);
    ASSERT_TRUE(g) << error;
    Color mid = g->Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5f);

    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"colors": [["#FF00", 0]]})", "fx.json: g.colors[0][0]: \"#FF00\" is not a colour \"#RRGGBB\""},
        {R"({"colors": [["#FF0000", 1.5]]})", "fx.json: g.colors[0][1]: 1.5 is outside [0, 1]"},
        {R"({"alphas": [[2, 0]]})", "fx.json: g.alphas[0][0]: 2 is outside [0, 1]"},
        {R"({"mode": "smooth"})", "fx.json: g.mode: \"smooth\" is not one of \"blend\", \"fixed\""},
        {R"({"colours": []})", "fx.json: g: unknown field \"colours\""},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(ParseGradient(nlohmann::json::parse(c.text), "fx.json: g", error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
