// Cost of reading spline paths: 100,000 evaluations of a 20-point track.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/spline/spline_path.h"

namespace {

constexpr int kEvaluations = 100000;

std::vector<engine::Vec3> WindingTrack(int points) {
    std::vector<engine::Vec3> out;
    for (int i = 0; i < points; ++i) {
        float t = static_cast<float>(i);
        out.push_back({6 * std::sin(t * 0.7f), 0.5f * std::sin(t * 0.3f), 8 * t});
    }
    return out;
}

// The next fraction of a sequence that visits the whole track in no useful order.
double Scrambled(double f) {
    f += 0.6180339887498949;
    return f >= 1 ? f - 1 : f;
}

struct Track {
    Track() {
        engine::GameObject* go = world.CreateObject("Track");
        go->transform().SetPosition({3, 0, -20});
        path = go->AddComponent<engine::SplinePath>();
        path->SetPoints(WindingTrack(20));
        path->Rebuild();
    }
    engine::World world;
    engine::SplinePath* path = nullptr;
};

// Positions at fractions spread over the whole track, in a scrambled order.
void BM_SplinePositionAt(benchmark::State& state) {
    Track track;
    for (auto _ : state) {
        engine::Vec3 sum(0);
        double f = 0;
        for (int i = 0; i < kEvaluations; ++i) {
            sum += track.path->PositionAt(f);
            f = Scrambled(f);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_SplinePositionAt)->Unit(benchmark::kMillisecond);

// Position with direction, up and right: what a follower or a ribbon builder reads.
void BM_SplineFrameAt(benchmark::State& state) {
    Track track;
    for (auto _ : state) {
        engine::Vec3 sum(0);
        double f = 0;
        for (int i = 0; i < kEvaluations; ++i) {
            engine::SplineFrame frame = track.path->FrameAt(f);
            sum += frame.position + frame.up + frame.right;
            f = Scrambled(f);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_SplineFrameAt)->Unit(benchmark::kMillisecond);

// Re-measuring the track after its points changed.
void BM_SplineRebuild(benchmark::State& state) {
    Track track;
    for (auto _ : state) {
        track.path->Rebuild();
        benchmark::DoNotOptimize(track.path->Length());
    }
}
BENCHMARK(BM_SplineRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
