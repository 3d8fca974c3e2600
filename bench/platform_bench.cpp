/*
 * Times small platform jobs: encoding and decoding a list as AMF3, writing a stored value and
 * reading it back, and posting a task and running it. Both AMF3 benchmarks build the same list
 * before their timed loops, and the decoder is fed the encoder's own output. The storage benchmark
 * works in a temporary folder of its own and removes it at the end.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Amf3.h"
#include "platform/Files.h"
#include "platform/TaskQueue.h"

namespace {

using namespace platform;

// The sticker album's list: 60 entries of [identifier, x, y].
amf3::Value albumList() {
  amf3::Array list;
  for (int k = 0; k < 60; ++k) {
    // Entry 5, for example, is "st1_1" at 156.75, 38; the quotient and remainder by 4 keep the
    // identifiers distinct.
    list.dense.push_back(amf3::Array{{amf3::Value("st" + std::to_string(k / 4) + "_" + std::to_string(k % 4)),
                                      amf3::Value(120.5 + k * 7.25), amf3::Value(33 + k)},
                                     {}});
  }
  return amf3::Object{{{"value", amf3::Value(std::move(list))}}};
}

void BM_Amf3EncodeAlbum(benchmark::State& state) {
  const amf3::Value album = albumList();
  for (auto _ : state) benchmark::DoNotOptimize(amf3::encode(album));
}
BENCHMARK(BM_Amf3EncodeAlbum);

void BM_Amf3DecodeAlbum(benchmark::State& state) {
  const Bytes bytes = amf3::encode(albumList());
  for (auto _ : state) {
    auto result = amf3::decode(bytes);
    if (!result.value) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Amf3DecodeAlbum);

void BM_StorageWriteReadKey(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nitzi-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here on tmpl names the folder actually created.
  if (!::mkdtemp(tmpl.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  StorageFolder store(tmpl);
  const Bytes bytes{0x0A, 0x0B, 0x01, 0x0B, 0x76, 0x61, 0x6C, 0x75, 0x65, 0x04, 0x01, 0x01};
  for (auto _ : state) {
    if (!store.write("barWidth", bytes)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(store.read("barWidth"));
  }
  std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_StorageWriteReadKey)->Unit(benchmark::kMicrosecond);

void BM_TaskQueuePostAndRun(benchmark::State& state) {
  TaskQueue queue;
  int runs = 0;
  for (auto _ : state) {
    // The capture by reference is sound because runPending is called while runs is still in scope.
    queue.post([&runs] { ++runs; });
    queue.runPending();
  }
  benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_TaskQueuePostAndRun);

}  // namespace
