#include "app/StartUp.h"
#include "bench/Benchmark.h"
#include "devtools/ArenaTour.h"
#include "engine/math/Random.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/device/GlContext.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "presentation/quality/QualityDataConfig.h"

#include <chrono>
#include <fmt/core.h>

namespace {

using namespace Engine;

constexpr int ViewCount = 120;
constexpr int Seed = 20261230;
constexpr double FrameSeconds = 1.0 / 60;

struct Eye {
    Vector3 position, forward;
};

/// Anywhere over the harbour, looking any way but straight up or down; every third one at the heroes from a few
/// metres off, so that models with many faces are chosen as well as the scenery.
std::vector<Eye> SeededEyes(Vector3 heroes) {
    RandomGenerator chance(Seed);
    std::vector<Eye> eyes;
    for (int index = 0; index < ViewCount; ++index) {
        if (index % 3 == 0) {
            const Vector3 at = heroes + Vector3{chance.Range(-3.0f, 3.0f), 1, chance.Range(-2.0f, 1.0f)};
            const Vector3 from = at + Quaternion::Euler(chance.Range(-10.0f, 40.0f), chance.Range(0.0f, 360.0f), 0) *
                                          Vector3::Forward * chance.Range(-9.0f, -2.5f);
            eyes.push_back({from, at - from});
        } else {
            const Vector3 from{chance.Range(-30.0f, 30.0f), chance.Range(1.2f, 9.0f), chance.Range(-20.0f, 20.0f)};
            eyes.push_back({from, Quaternion::Euler(chance.Range(-15.0f, 25.0f), chance.Range(0.0f, 360.0f), 0) *
                                      Vector3::Forward});
        }
    }
    return eyes;
}

uint64_t Digest(const Picture& picture, uint64_t digest) {
    for (const Picture::Pixel& pixel : picture.pixels)
        for (const uint8_t channel : pixel) digest = (digest ^ channel) * 1099511628211u;
    return digest;
}

/// Draws every eye once and returns the digest of their pictures.
uint64_t DrawEachEye(std::span<const Eye> eyes, double& milliseconds, int& triangles) {
    const Ref<SceneObject> camera = Scenes::FindWithTag("OverviewCamera");
    uint64_t digest = 14695981039346656037u;
    triangles = 0;
    milliseconds = 0;
    for (const Eye& eye : eyes) {
        camera->SetPosition(eye.position);
        camera->SetForward(eye.forward);
        const auto start = std::chrono::steady_clock::now();
        Rendering::DrawFrame();
        RenderDevice::Current().Finish();
        milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        triangles += Rendering::LastFrame().triangles;
        digest = Digest(RenderDevice::Current().ReadPixels({0, 0, Screen::Width(), Screen::Height()}), digest);
        FrameLoop::Step(FrameSeconds);
    }
    return digest;
}

/// The pass that is measured, in a function of its own so that an instruction counter can be told to count only
/// inside it (`valgrind --tool=callgrind --toggle-collect='*MeasuredPass*'`).
[[gnu::noinline]] uint64_t MeasuredPass(std::span<const Eye> eyes, double& milliseconds, int& triangles) {
    return DrawEachEye(eyes, milliseconds, triangles);
}

/// The harbour on the lowest tier with its heroes out, from the same seeded eyes in every run, at 1280 x 720: a
/// frame's time and triangles, and a digest of every picture, to compare builds that should draw the same. The eyes
/// are drawn once before they are measured, so that what is made on first sight is made by then.
Figures Faces(double) {
    using Ombrial::GFX::QualityDataConfig;
    GlContext::StartOffscreen();
    ArenaTour::OpenPackedBundles();
    StartUp::QualitySystems();
    QualityDataConfig::LoadQualitySettings(QualityDataConfig::GetBuiltInQualitySettingsJson());
    Scenes::LoadNow("ArenaTour");
    FrameLoop::Step(FrameSeconds);
    Scenes::FindComponent<ArenaTour>()->Look(ArenaTour::View::Heroes);
    const std::vector<Eye> eyes = SeededEyes(Scenes::FindObject("Heroes")->Position());
    double milliseconds = 0;
    int triangles = 0;
    DrawEachEye(eyes, milliseconds, triangles);
    const uint64_t digest = MeasuredPass(eyes, milliseconds, triangles);
    GlContext::Stop();
    // Whole, as the last line rounds its figures.
    fmt::print("digest={:016x}\n", digest);
    return {{"views", ViewCount},
            {"frame_ms", milliseconds / ViewCount},
            {"triangles", static_cast<double>(triangles) / ViewCount}};
}

BENCHMARK("faces", Faces);

} // namespace
