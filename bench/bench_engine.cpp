// The cost of one frame of the engine: a tree of 1000 objects, each with a component that updates.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Headless.h"
#include "engine/Object.h"

namespace {

class Spinner : public engine::Component {
  public:
    float angle = 0.0f;

  protected:
    void Update() override { angle += 1.0f; }
};

// 10 panels of 10 rows of 10 cells under one canvas: 1111 objects, the size of a busy screen.
void BuildTree() {
    engine::Object* canvas = engine::Object::Create("Canvas");
    for (int p = 0; p < 10; ++p) {
        engine::Object* panel = canvas->CreateChild("Panel" + std::to_string(p));
        panel->AddComponent<Spinner>();
        for (int r = 0; r < 10; ++r) {
            engine::Object* row = panel->CreateChild("Row" + std::to_string(r));
            row->AddComponent<Spinner>();
            for (int c = 0; c < 10; ++c)
                row->CreateChild("Cell" + std::to_string(c))->AddComponent<Spinner>();
        }
    }
}

void BM_FrameOfAThousandObjects(benchmark::State& state) {
    engine::Headless app;
    BuildTree();
    app.Step(1);  // Start runs once; the frames measured are steady ones.
    for (auto _ : state)
        app.Step(1);
    state.SetItemsProcessed(state.iterations() * 1111);
}
BENCHMARK(BM_FrameOfAThousandObjects);

void BM_FindByPath(benchmark::State& state) {
    engine::Headless app;
    BuildTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Object::Find("Canvas/Panel9/Row9/Cell9"));
}
BENCHMARK(BM_FindByPath);

}  // namespace

BENCHMARK_MAIN();
