// One Overlay Test frame at 1920x1080 and 3840x2160 (default parameters,
// Blend 0.5), four ways, on the same machine and thread count:
//   Framework:   the plug-in's Render action through the headless host, CPU
//                back-end, steady state (after warm-up frames);
//   HandWritten: one parallel loop straight over the host's buffers;
//   Fastest:     the fastest loop of the same picture;
//   Floor:       a parallel copy of one frame.
// Then the cost of a pass: the Gaussian Blur bundle (two passes of three
// taps, radius 1) at 1920x1080 and 640x360, in ms per pass per megapixel.
// The framework's and the fastest loop's pictures are checked against the
// hand-written one before timing. The last lines are "ratio_hand=X
// ratio_floor=Y" and "ratio_fastest=X ratio_floor=Y pass_floor=Z" at 1080p.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "FrameworkRender.h"
#include "HandWrittenOverlay.h"
#include "HeapCounter.h"
#include "gpu/cpu/CpuDevice.h"
#include "gpu/cpu/ThreadPool.h"
#include "image/TestPattern.h"
#include "util/Logger.h"

namespace {

constexpr float kBlend = 0.5f;

// CPU time of the whole process (every thread), in milliseconds: unlike
// wall time it hardly moves when other programs share the machine.
double processCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000.0 +
               static_cast<double>(time.tv_usec) / 1000.0;
    };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

// Adds the process's CPU milliseconds per iteration since `start` to the
// table.
void reportCpu(benchmark::State& state, double start) {
    state.counters["cpu_ms_all_threads"] =
        (processCpuMilliseconds() - start) / static_cast<double>(state.iterations());
}
constexpr int kWarmUpFrames = 3;

gpu::cpu::ThreadPool& pool() {
    static gpu::cpu::ThreadPool shared(gpu::cpu::CpuDevice::instance().threadCount());
    return shared;
}

ofxhost::RgbaImage source(const benchmark::State& state) {
    return ofxhost::makePattern(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                ofxhost::Pattern::Gradient);
}

double largestDifference(const ofxhost::RgbaImage& a, const ofxhost::RgbaImage& b) {
    if (a.pixels().size() != b.pixels().size()) {
        return INFINITY;
    }
    double largest = 0.0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) {
        const double difference = std::fabs(double(a.pixels()[i]) - double(b.pixels()[i]));
        largest = std::isnan(difference) ? INFINITY : std::max(largest, difference);
    }
    return largest;
}

// False, with the benchmark skipped, when `picture` differs from the
// hand-written loop's by more than float rounding.
bool matchesHandWritten(benchmark::State& state, const ofxhost::RgbaImage& source,
                        const ofxhost::RgbaImage& picture, const char* who) {
    ofxhost::RgbaImage expected(source.width(), source.height());
    handWrittenOverlay(pool(), source, expected, kBlend);
    const double difference = largestDifference(expected, picture);
    if (difference > 1e-5) {
        state.SkipWithError((std::string(who) + "'s picture differs from the hand-written one by " +
                             std::to_string(difference))
                                .c_str());
        return false;
    }
    return true;
}

void Framework(benchmark::State& state) {
    const ofxhost::RgbaImage picture = source(state);
    FrameworkRender render(linkedOverlayTest(), picture, {"Blend=0.5"});
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        render.renderFrame();
    }
    if (!matchesHandWritten(state, picture, render.output(), "the framework")) {
        return;
    }

    const gpu::cpu::CpuDevice& device = gpu::cpu::CpuDevice::instance();
    const long creations = device.creations();
    const std::uint64_t allocations = heapAllocations();
    const Logger::WriteStatistics log = Logger::getInstance()->writeStatistics();
    const double cpu = processCpuMilliseconds();
    for (auto _ : state) {
        state.SetIterationTime(render.renderFrame() / 1000.0);
    }
    reportCpu(state, cpu);
    const double frames = static_cast<double>(state.iterations());
    const Logger::WriteStatistics logAfter = Logger::getInstance()->writeStatistics();
    state.counters["gpu_objects_made_per_frame"] =
        static_cast<double>(device.creations() - creations) / frames;
    state.counters["heap_allocations_per_frame"] =
        static_cast<double>(heapAllocations() - allocations) / frames;
    state.counters["log_lines_per_frame"] =
        static_cast<double>(logAfter.lines - log.lines) / frames;
    state.counters["log_us_per_frame"] =
        static_cast<double>(logAfter.nanoseconds - log.nanoseconds) / 1000.0 / frames;
}

void HandWritten(benchmark::State& state) {
    const ofxhost::RgbaImage picture = source(state);
    ofxhost::RgbaImage output(picture.width(), picture.height());
    const double cpu = processCpuMilliseconds();
    for (auto _ : state) {
        handWrittenOverlay(pool(), picture, output, kBlend);
        benchmark::DoNotOptimize(output.pixels().data());
    }
    reportCpu(state, cpu);
}

void Fastest(benchmark::State& state) {
    const ofxhost::RgbaImage picture = source(state);
    ofxhost::RgbaImage output(picture.width(), picture.height());
    fastestOverlay(pool(), picture, output, kBlend);
    if (!matchesHandWritten(state, picture, output, "the fastest loop")) {
        return;
    }
    const double cpu = processCpuMilliseconds();
    for (auto _ : state) {
        fastestOverlay(pool(), picture, output, kBlend);
        benchmark::DoNotOptimize(output.pixels().data());
    }
    reportCpu(state, cpu);
}

// The passes of the Gaussian Blur's render.
constexpr int kBlurPasses = 2;

void MultiPass(benchmark::State& state) {
    const ofxhost::RgbaImage picture = source(state);
    FrameworkRender render(bundledPlugin(RENDER_BENCH_BLUR_BUNDLE), picture, {"radius=1"});
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        render.renderFrame();
    }
    const double cpu = processCpuMilliseconds();
    double milliseconds = 0.0;
    for (auto _ : state) {
        const double frame = render.renderFrame();
        milliseconds += frame;
        state.SetIterationTime(frame / 1000.0);
    }
    reportCpu(state, cpu);
    const double megapixels = static_cast<double>(picture.width()) * picture.height() / 1e6;
    state.counters["ms_per_pass_per_megapixel"] =
        milliseconds / static_cast<double>(state.iterations()) / kBlurPasses / megapixels;
}

void Floor(benchmark::State& state) {
    const ofxhost::RgbaImage picture = source(state);
    ofxhost::RgbaImage output(picture.width(), picture.height());
    const double cpu = processCpuMilliseconds();
    for (auto _ : state) {
        parallelCopy(pool(), picture, output);
        benchmark::DoNotOptimize(output.pixels().data());
    }
    reportCpu(state, cpu);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

BENCHMARK(Framework)->Apply(sizes)->UseManualTime();
BENCHMARK(HandWritten)->Apply(sizes)->UseRealTime();
BENCHMARK(Fastest)->Apply(sizes)->UseRealTime();
BENCHMARK(Floor)->Apply(sizes)->UseRealTime();
BENCHMARK(MultiPass)
    ->Args({1920, 1080})
    ->Args({640, 360})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The console table, and the times per run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) {
                continue;
            }
            // With repetitions, their median stands for the benchmark.
            const std::string name = run.run_name.str();
            if (median || _medians.count(name) == 0) {
                _milliseconds[name] = run.GetAdjustedRealTime();
            }
            if (median) {
                _medians.insert(name);
            }
        }
    }

    // For 1080p, "ratio_hand=X ratio_floor=Y", then "ratio_fastest=X
    // ratio_floor=Y pass_floor=Z" (one blur pass over the copy); "nan" where
    // a figure is missing.
    void printRatios() const {
        const double framework = time("Framework/1920/1080/manual_time");
        const double hand = time("HandWritten/1920/1080/real_time");
        const double fastest = time("Fastest/1920/1080/real_time");
        const double floor = time("Floor/1920/1080/real_time");
        const double pass = time("MultiPass/1920/1080/manual_time") / kBlurPasses;
        std::printf("threads=%u\n", pool().threadCount());
        std::printf("ratio_hand=%.2f ratio_floor=%.2f\n", framework / hand, framework / floor);
        std::printf("ratio_fastest=%.2f ratio_floor=%.2f pass_floor=%.2f\n", framework / fastest,
                    framework / floor, pass / floor);
    }

  private:
    double time(const std::string& name) const {
        const auto found = _milliseconds.find(name);
        return found == _milliseconds.end() ? NAN : found->second;
    }

    std::map<std::string, double> _milliseconds;
    std::set<std::string> _medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatios();
    return 0;
}
