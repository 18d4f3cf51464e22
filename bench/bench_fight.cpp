// One simulation step of a fight between two computer fighters on the
// shipped content (contacts, both fighters' moves and poses with hair and
// body physics, sparks and blood), with no window: time per step, and heap
// allocations per step, which should be none. With shadow detail HIGH the
// step also refreshes the planes of the stencil shadows.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "core/settings.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "headless_fight.h"
#include "math/random.h"

namespace {

void BM_FightStep(benchmark::State& state) {
    settings.shadowDetail = state.range(0) ? ShadowHigh : ShadowMedium;
    if (!headless::LoadContent(SCUFFLER_DATA_DIR "/")) {
        state.SkipWithError("no content in " SCUFFLER_DATA_DIR);
        return;
    }
    SeedRandom(5);
    if (!StartMatch(nullptr, true, nullptr, true)) {
        headless::FreeContent();
        state.SkipWithError("the fighters could not be built");
        return;
    }
    while (matchPhase == Countdown) headless::StepFrame();
    for (int frame = 0; frame < 120; ++frame) headless::StepFrame();  // into the thick of it

    long steps = 0;
    StartCountingAllocations();
    for (auto _ : state) {
        // Nobody falls, so the bout never ends and every step is a fighting one.
        fighter1->health = fighter2->health = kStartHealth;
        headless::StepFrame();
        ++steps;
    }
    const long allocations = StopCountingAllocations();
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocations) / steps : 0;
    headless::FreeContent();
}
BENCHMARK(BM_FightStep)->Arg(0)->Arg(1)->ArgName("high_shadows")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
